/*
 * Builds a modal, tabbed dialog over the Settings and TUnits it is given, and works on widget
 * contents until OK. The constructor builds the pages, lets fill() load the stored values into
 * them and only then connects the signals that react to the check boxes. A picked port has no
 * field of its own and waits in comPort_. Accepting and rejecting both end in done(), which tidies
 * the names and boxes first and, for OK, calls takeOver() to write the values back and record in
 * outcome_ what the caller has to redraw.
 */
#include "shell/ui/options_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/serial/port_table.h"
#include "views/ui_text.h"

namespace vd::shell {

namespace {

// Put into an empty backup name field when the box is switched on, and once more when the dialog
// closes.
const char* const kDefaultBackupName = "connect.bak";
// The dynamic property in which page() stores a page's help number and from which helpContext()
// reads it.
const char* const kHelpContextProperty = "helpContext";
// The language list's entries in order: automatic, German, English, French.
const std::string kLanguageSettings[] = {"", "de", "en", "fr"};

QCheckBox* checkBox(const char* name, const QString& caption, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QComboBox* dropDown(const char* name, const QStringList& items, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->addItems(items);
    return list;
}

// The page is created without a parent; addTab() in the constructor hands it to the tab widget,
// which then owns it together with the controls on it.
QWidget* page(const char* name, int helpContext) {
    auto* w = new QWidget;
    w->setObjectName(name);
    w->setProperty(kHelpContextProperty, helpContext);
    return w;
}

// A caption label for a field; its mnemonic moves the focus to the field.
QLabel* caption(const char* name, const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
}

// A name field and its label are shown only while their box is checked.
void showField(QLabel* label, QLineEdit* field, bool on) {
    label->setVisible(on);
    field->setVisible(on);
}

// Unit choices 1 are the imperial or US ones; any other value means the metric one.
int unitIndex(int value) {
    return value == 1 ? 1 : 0;
}

// Sets a unit choice from its list, leaving a stored value of the same meaning as it is.
void takeUnit(const QComboBox* list, int current, tour::TUnits& units,
              void (tour::TUnits::*setter)(int)) {
    // The comparison is between list positions, not raw values: a stored 7 shows as 0, so if the
    // list still stands at 0 the setter is not called and the 7 survives. If the user picks entry
    // 1, the setter gets 1.
    if (list->currentIndex() != unitIndex(current))
        (units.*setter)(list->currentIndex());
}

} // namespace

TOptionsDlg::TOptionsDlg(Settings& settings, tour::TUnits& units, bool shiftDown, QWidget* parent)
    : QDialog(parent), settings_(settings), units_(units), comPort_(settings.ComPort) {
    setObjectName("OptionsDlg");
    setWindowTitle(VdText::tr("Optionen"));
    setModal(true);

    pages_ = new QTabWidget(this);
    pages_->setObjectName("PageControl");
    // All page tabs stay in sight: the dialog grows to the width of the tab row.
    pages_->setUsesScrollButtons(false);
    // The build functions create the controls that fill() uses, so all five must have run before
    // it. The page pointers are kept to choose the opening page below.
    pages_->addTab(tabBackup_ = buildBackupPage(), VdText::tr("Backup"));
    pages_->addTab(tabDrucken_ = buildPrintPage(), VdText::tr("Drucken"));
    pages_->addTab(tabAllgemein_ = buildGeneralPage(), VdText::tr("Allgemein"));
    pages_->addTab(tabRegion_ = buildRegionPage(), VdText::tr("Einheiten"));
    pages_->addTab(tabDevice_ = buildDevicePage(shiftDown), VdText::tr("Gerät"));
    pages_->setCurrentWidget(shiftDown ? tabDevice_ : tabRegion_);

    // The Help button emits helpRequested without closing the dialog; only OK and Cancel lead to
    // accept() and reject().
    buttons_ = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    buttons_->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons_->button(QDialogButtonBox::Cancel)->setText(VdText::tr("Abbrechen"));
    buttons_->button(QDialogButtonBox::Help)->setText(VdText::tr("Hilfe"));
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The context is read at the moment of the click, so it belongs to the page then in front.
    connect(buttons_, &QDialogButtonBox::helpRequested, this,
            [this] { emit helpRequested(helpContext()); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addWidget(buttons_);

    // Loading comes before the connections below, so that checking the backup box from the stored
    // flags does not run backupToggled().
    fill();

    connect(cbConnectBackup_, &QCheckBox::toggled, this, &TOptionsDlg::backupToggled);
    // Connected to clicked, not toggled: only the user's own action clears the logo name. The
    // setChecked() calls in fill() and done() emit no clicked signal.
    connect(cbPrintLogo_, &QCheckBox::clicked, this, &TOptionsDlg::printLogoClicked);
}

QWidget* TOptionsDlg::buildBackupPage() {
    QWidget* w = page("TabBackup", 60);
    cbConnectBackup_ =
        checkBox("cbConnectBackup", VdText::tr("Sicherungs&kopie nach dem Daten lesen"), w);
    // The field is created before its label, since caption() needs it as the buddy. The logo field
    // on the print page follows the same order.
    edConnectBackupName_ = new QLineEdit(w);
    edConnectBackupName_->setObjectName("edConnectBackupName");
    stConnectBackupName_ =
        caption("stConnectBackupName", VdText::tr("&Dateiname der Sicherungskopie"),
                edConnectBackupName_, w);
    auto* layout = new QVBoxLayout(w);
    layout->addWidget(cbConnectBackup_);
    layout->addWidget(stConnectBackupName_);
    layout->addWidget(edConnectBackupName_);
    layout->addStretch();
    return w;
}

QWidget* TOptionsDlg::buildPrintPage() {
    QWidget* w = page("TabDrucken", 61);
    cbPrintQuer_ = checkBox("cbPrintQuer", VdText::tr("Grafik im &Querformat drucken"), w);
    cbPrintBlackWhite_ = checkBox("cbPrintBlackWhite", VdText::tr("&Schwarzweißdruck"), w);
    cbPrintLogo_ =
        checkBox("cbPrintLogo", VdText::tr("&Logo als Bitmap im Schriftkopf einfügen"), w);
    edLogoName_ = new QLineEdit(w);
    edLogoName_->setObjectName("edLogoName");
    stLogoName_ = caption("stLogoName", VdText::tr("&Dateiname des Logos"), edLogoName_, w);
    auto* layout = new QVBoxLayout(w);
    layout->addWidget(cbPrintQuer_);
    layout->addWidget(cbPrintBlackWhite_);
    layout->addWidget(cbPrintLogo_);
    layout->addWidget(stLogoName_);
    layout->addWidget(edLogoName_);
    layout->addStretch();
    return w;
}

// The order of the language list must match kLanguageSettings, because fill() and takeOver()
// translate between the two by position alone.
QWidget* TOptionsDlg::buildGeneralPage() {
    QWidget* w = page("TabAllgemein", 62);
    // This box is worded in the negative: checked means that kOptNamesInDiagram is off. Both
    // fill() and takeOver() invert it, and the two must stay in step.
    cbBoldDgrName_ =
        checkBox("cbBoldDgrName", VdText::tr("kein Bezeichner &innerhalb des Diagramms"), w);
    // The language names stay in their own language, so that anyone finds theirs.
    cboLanguage_ = dropDown("cboLanguage",
                            {VdText::tr("Automatisch"), QStringLiteral("Deutsch"),
                             QStringLiteral("English"), QStringLiteral("Français")},
                            w);
    auto* language = new QFormLayout;
    language->addRow(caption("lblLanguage", QStringLiteral("&Sprache / Language / Langue"),
                             cboLanguage_, w),
                     cboLanguage_);
    auto* restartNote = new QLabel(VdText::tr("Die Sprache wechselt beim nächsten Start."), w);
    restartNote->setObjectName("lblLanguageNote");
    restartNote->setWordWrap(true);
    language->addRow(restartNote);
    auto* layout = new QVBoxLayout(w);
    layout->addWidget(cbBoldDgrName_);
    layout->addLayout(language);
    layout->addStretch();
    return w;
}

// Each list here has the metric or 24-hour form at position 0 and the imperial or 12-hour form at
// position 1. These positions are the values handed to the TUnits setters, so entries can't be
// reordered freely.
QWidget* TOptionsDlg::buildRegionPage() {
    QWidget* w = page("TabRegion", 63);
    cbAltiUnit_ =
        dropDown("cbAltiUnit", {VdText::tr("m; m/min"), VdText::tr("feet; feet/min")}, w);
    cbDistUnit_ =
        dropDown("cbDistUnit", {VdText::tr("km; km/h"), VdText::tr("miles; mph")}, w);
    cbTempUnit_ = dropDown("cbTempUnit", {QStringLiteral("°C"), QStringLiteral("°F")}, w);
    cbDateTimeFormat_ =
        dropDown("cbDateTimeFormat",
                 {VdText::tr("24h; tt.mm,jjjj "), VdText::tr("12h; mm/dd/yyyy")}, w);
    auto* layout = new QFormLayout(w);
    layout->addRow(caption("lblAltiUnit", VdText::tr("Einheit Höhe"), cbAltiUnit_, w),
                   cbAltiUnit_);
    layout->addRow(caption("lblDistUnit", VdText::tr("Einheit Weg"), cbDistUnit_, w),
                   cbDistUnit_);
    layout->addRow(caption("lblTempUnit", VdText::tr("Einheit Temperatur"), cbTempUnit_, w),
                   cbTempUnit_);
    layout->addRow(
        caption("lblDateTimeFormat", VdText::tr("Format Datum/Uhrzeit"), cbDateTimeFormat_, w),
        cbDateTimeFormat_);
    return w;
}

QWidget* TOptionsDlg::buildDevicePage(bool shiftDown) {
    QWidget* w = page("TabDevice", 0);
    // The position in this list is the number stored as DeviceMode, and position 3 also serves as
    // the fallback in fill().
    cboTavMode_ = dropDown("cboTavMode",
                           {QStringLiteral("TAV5"), QStringLiteral("TAV4(Pro)/TAV4000/VX4xyM"),
                            QStringLiteral("VX8.x"), VdText::tr("Bestätigen")},
                           w);
    // takeOver() turns the chosen text back into a number with toInt(), so the entries must stay
    // plain digits. Their order is fixed too, as fill() selects 4800 as 0 and 9600 as 1.
    cboBaud_ = dropDown("cboBaud", {QStringLiteral("4800"), QStringLiteral("9600")}, w);
    lblBaud_ = caption("lblBaud", VdText::tr("Baud (TAV5)"), cboBaud_, w);
    lblPort_ = new QLabel(w);
    lblPort_->setObjectName("lblPort");
    btnInterface_ = new QPushButton(VdText::tr("&Schnittstelle..."), w);
    btnInterface_->setObjectName("btnInterface");
    // Push buttons in a dialog are auto-default, so Return would press this one while it has the
    // focus. With that switched off, Return goes to the dialog's default button instead.
    btnInterface_->setAutoDefault(false);
    connect(btnInterface_, &QPushButton::clicked, this, &TOptionsDlg::chooseInterface);
    auto* portRow = new QHBoxLayout;
    portRow->addWidget(lblPort_, 1);
    portRow->addWidget(btnInterface_);
    auto* layout = new QFormLayout(w);
    layout->addRow(caption("lblTavMode", VdText::tr("Modus"), cboTavMode_, w), cboTavMode_);
    layout->addRow(caption("lblInterface", VdText::tr("Schnittstelle"), btnInterface_, w),
                   portRow);
    layout->addRow(lblBaud_, cboBaud_);
    // The baud rate is a service setting, offered only with Shift held down.
    lblBaud_->setVisible(shiftDown);
    // Hiding the list does not take it out of use: fill() still sets it and takeOver() still reads
    // it, which gives back the stored rate when the user never saw it.
    cboBaud_->setVisible(shiftDown);
    return w;
}

// Copies the stored values into the controls without changing Settings or TUnits. It runs once,
// from the constructor, after all pages exist.
void TOptionsDlg::fill() {
    const std::uint32_t flags = settings_.Flags;
    cbConnectBackup_->setChecked(flags & kOptBackup);
    edConnectBackupName_->setText(QString::fromStdString(settings_.BackupName));
    cbPrintQuer_->setChecked(flags & kOptPrintLandscape);
    cbPrintBlackWhite_->setChecked(flags & kOptBlackWhite);
    cbPrintLogo_->setChecked(flags & kOptPrintLogo);
    edLogoName_->setText(QString::fromStdString(settings_.LogoName));
    cbBoldDgrName_->setChecked(!(flags & kOptNamesInDiagram));
    // std::find gives the end position 4 for a language that is not in the table, and 4 % 4 turns
    // that into entry 0, automatic. Known ones keep their place, as "en" gives 2 % 4 = 2. The
    // remainder works because the table and the list have the same length.
    cboLanguage_->setCurrentIndex(int(std::find(std::begin(kLanguageSettings),
                                                std::end(kLanguageSettings), settings_.Language) -
                                      std::begin(kLanguageSettings)) %
                                  int(std::size(kLanguageSettings)));
    // The signals are not connected yet, so the visibility of both name fields has to be set here
    // by hand.
    showField(stConnectBackupName_, edConnectBackupName_, cbConnectBackup_->isChecked());
    showField(stLogoName_, edLogoName_, cbPrintLogo_->isChecked());

    // unitIndex() brings the stored value into the range of the two-entry list; takeUnit() uses
    // the same mapping later to tell whether the user changed anything.
    cbAltiUnit_->setCurrentIndex(unitIndex(units_.AltiUnit()));
    cbDistUnit_->setCurrentIndex(unitIndex(units_.DistUnit()));
    cbTempUnit_->setCurrentIndex(unitIndex(units_.TempUnit()));
    cbDateTimeFormat_->setCurrentIndex(unitIndex(units_.DateFormat()));

    // Modes outside 0..3 connect like "ask" or like the TAV4 family; both show "Bestätigen".
    const int mode = settings_.DeviceMode;
    cboTavMode_->setCurrentIndex(mode >= 0 && mode <= 3 ? mode : 3);
    // A rate such as 19200 selects -1, which leaves the list blank and is the sign for takeOver()
    // to keep the stored rate.
    cboBaud_->setCurrentIndex(settings_.Baud == 4800 ? 0 : settings_.Baud == 9600 ? 1 : -1);
    lblPort_->setText(QString::fromStdString(platform::PortTable::displayName(comPort_)));
    // No chooser can be set during construction, so the button starts disabled until
    // setInterfaceChooser() supplies one.
    btnInterface_->setEnabled(bool(interfaceChooser_));
}

// Passing an empty chooser disables the button again.
void TOptionsDlg::setInterfaceChooser(InterfaceChooser chooser) {
    interfaceChooser_ = std::move(chooser);
    btnInterface_->setEnabled(bool(interfaceChooser_));
}

// Changes only comPort_ and its label. Settings gets the port in takeOver(), so Cancel drops the
// choice.
void TOptionsDlg::chooseInterface() {
    if (!interfaceChooser_)
        return;
    // The chooser starts from the port picked last in this dialog, not from the stored one. An
    // empty result, meaning Cancel, leaves port and label as they were.
    if (const auto port = interfaceChooser_(comPort_, this)) {
        comPort_ = *port;
        lblPort_->setText(QString::fromStdString(platform::PortTable::displayName(comPort_)));
    }
}

// Switching on proposes a name only when the field is empty, so a name typed earlier is kept.
// Switching off hides the field but leaves its text, which OK still stores.
void TOptionsDlg::backupToggled(bool checked) {
    if (checked && edConnectBackupName_->text().isEmpty())
        edConnectBackupName_->setText(QString::fromLatin1(kDefaultBackupName));
    showField(stConnectBackupName_, edConnectBackupName_, checked);
}

// Each click empties the name, whether it checks or unchecks the box. After switching the logo on,
// the user must therefore enter a name, or done() switches it off again.
void TOptionsDlg::printLogoClicked() {
    edLogoName_->clear();
    showField(stLogoName_, edLogoName_, cbPrintLogo_->isChecked());
}

int TOptionsDlg::helpContext() const {
    return pages_->currentWidget()->property(kHelpContextProperty).toInt();
}

// Both accept() and reject() arrive here, so the tidying runs on every regular way out and before
// takeOver() reads the controls.
void TOptionsDlg::done(int result) {
    // Closing rules, with either button: a backup needs a name, a logo without a name is off.
    if (cbConnectBackup_->isChecked() && edConnectBackupName_->text().isEmpty())
        edConnectBackupName_->setText(QString::fromLatin1(kDefaultBackupName));
    // For example, a checked logo box with an empty name is unchecked here, and takeOver() then
    // clears kOptPrintLogo.
    if (edLogoName_->text().isEmpty())
        cbPrintLogo_->setChecked(false);
    // Must come before QDialog::done(), which hides the dialog and emits accepted and finished:
    // whoever reacts to those finds the settings and outcome_ already up to date.
    if (result == QDialog::Accepted)
        takeOver();
    QDialog::done(result);
}

void TOptionsDlg::takeOver() {
    settings_.DeviceMode = cboTavMode_->currentIndex();
    settings_.ComPort = comPort_;
    // A rate the list does not offer (set in the file by hand) stays as it was.
    if (cboBaud_->currentIndex() >= 0)
        settings_.Baud = cboBaud_->currentText().toInt();

    // Starts from the stored flags, so bits this dialog has no control for pass through unchanged.
    std::uint32_t flags = settings_.Flags;
    // Sets or clears one bit and leaves the rest: with flags 0101 and bit 0100, off gives 0001 and
    // on gives 0101.
    const auto setBit = [&flags](std::uint32_t bit, bool on) {
        flags = on ? (flags | bit) : (flags & ~bit);
    };
    setBit(kOptBackup, cbConnectBackup_->isChecked());
    setBit(kOptPrintLandscape, cbPrintQuer_->isChecked());
    setBit(kOptBlackWhite, cbPrintBlackWhite_->isChecked());
    setBit(kOptPrintLogo, cbPrintLogo_->isChecked());
    setBit(kOptNamesInDiagram, !cbBoldDgrName_->isChecked());
    // The exclusive-or leaves just the bits that differ between new and stored flags. It has to be
    // worked out before the next line overwrites the stored ones, or the result would always be
    // false.
    outcome_.nameBitChanged = ((flags ^ settings_.Flags) & kOptNamesInDiagram) != 0;
    settings_.Flags = flags;
    settings_.BackupName = edConnectBackupName_->text().toStdString();
    settings_.LogoName = edLogoName_->text().toStdString();
    // A list without a selection reports -1, which as an array index would lie far outside the
    // table; max() turns it into entry 0.
    settings_.Language = kLanguageSettings[std::size_t(std::max(0, cboLanguage_->currentIndex()))];

    takeUnit(cbAltiUnit_, units_.AltiUnit(), units_, &tour::TUnits::SetAltiUnit);
    takeUnit(cbDistUnit_, units_.DistUnit(), units_, &tour::TUnits::SetDistUnit);
    takeUnit(cbTempUnit_, units_.TempUnit(), units_, &tour::TUnits::SetTempUnit);
    takeUnit(cbDateTimeFormat_, units_.DateFormat(), units_, &tour::TUnits::SetDateFormat);
    // Asked only after the four takeUnit() calls above, so that their changes can be part of the
    // answer.
    outcome_.unitsChanged = units_.TakeChanged();
}

} // namespace vd::shell
