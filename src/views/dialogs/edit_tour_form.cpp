/*
 * Builds the dialog for editing altitude, pulse, cadence and temperature of a tour range and turns
 * the input into an edit request. The constructor fills the fields from the tour and keeps those
 * values in initial_, while current_ follows the input. Text reaches current_ only through
 * ExitIntEdit, which runs when a field is left and again for all four on OK. After the dialog is
 * accepted, request() combines both sets of values with the chosen options.
 */
#include "views/dialogs/edit_tour_form.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "views/pages/field_check.h"
#include "views/ui_text.h"

namespace vd::views {

namespace ed = tour::edit;

namespace {

// The macro only marks the text for translation; the lookup happens when ExitIntEdit shows the
// message.
constexpr const char* kInvalidInput =
    QT_TRANSLATE_NOOP("Velodat", "Ungültige Eingabe!\nIm Eingabefeld wird ein ganzzahliger Parameter erwartet.");

// Ties a field to the object names of its widgets, its length limit and the request bit of its
// check box. The limit counts characters, so a minus sign takes one of them.
struct FieldRow {
    const char* edit;
    const char* box;
    int maxLength;
    unsigned rangeBit;
};
// Indexed by EditField.
constexpr FieldRow kRows[] = {
    {"edAlti", "cbAlti", 5, ed::ebAltiRange},
    {"edPuls", "cbPuls", 3, ed::ebPulsRange},
    {"edCad", "cbCad", 3, ed::ebCadRange},
    {"edTemp", "cbTemp", 3, ed::ebTempRange},
};
// This order decides the rows of the form and which field is checked first on OK.
constexpr ed::EditField kFields[] = {ed::EditField::Alti, ed::EditField::Puls, ed::EditField::Cad,
                                     ed::EditField::Temp};

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// An unset value appears as an empty field, not as the number that marks it.
QString fieldText(int value) {
    return value == ed::kEmptyField ? QString() : QString::number(value);
}

} // namespace

TEditTourForm::TEditTourForm(QWidget* owner, const ed::TRange& range, const tour::TTourData& tour,
                             const tour::TUnits& units, TPageHost& host)
    : QDialog(owner), range_(range), units_(units), host_(host) {
    setObjectName("EditTourForm");
    setWindowTitle(VdText::tr("Tour editieren"));
    // When the tour yields no fields for the range, valid_ is not set here and the form is still
    // built completely.
    if (auto fields = ed::InitialEditFields(tour, range, units)) {
        valid_ = true;
        initial_ = current_ = *fields;
    }

    auto* grid = new QGridLayout;
    const std::pair<QString, const char*> info[] = {{VdText::tr("Datensatz:"), "lbValRecord"},
                                                        {VdText::tr("Zeitstempel:"), "lbValStamp"},
                                                        {VdText::tr("Kilometerstand:"), "lbValDist"}};
    int row = 0;
    for (auto [caption, name] : info) {
        // The labels get no text here; their object names allow them to be found and filled later.
        auto* value = new QLabel(this);
        value->setObjectName(name);
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(value, row++, 1);
    }
    // Indexed by EditField like kRows, so the entries of both must keep the order of the
    // enumeration.
    const QString captions[] = {
        VdText::tr("Höhe %1:").arg(qs(units.AltiUnitText(true))),
        QString("&%1 [%2]:").arg(VdText::tr("Herzfrequenz"), "bpm"),
        QString("&%1 [%2]:").arg(VdText::tr("Trittfrequenz"), "RPM"),
        VdText::tr("Temperatur %1:").arg(qs(units.TempUnitText(true))),
    };
    for (ed::EditField f : kFields) {
        const FieldRow& r = kRows[int(f)];
        auto* e = new QLineEdit(fieldText(current(f)), this);
        e->setObjectName(r.edit);
        e->setMaxLength(r.maxLength);
        auto* label = new QLabel(captions[int(f)], this);
        // The buddy is what makes a caption's & shortcut jump to the field.
        label->setBuddy(e);
        auto* box = new QCheckBox(VdText::tr("in markierten Bereich übernehmen"), this);
        box->setObjectName(r.box);
        edits_[int(f)] = e;
        boxes_[int(f)] = box;
        grid->addWidget(label, row, 0);
        grid->addWidget(e, row, 1);
        grid->addWidget(box, row++, 2);
        // The field is captured by value, since the loop variable is gone when the check runs.
        checkOnLeave(e, [this, f] { ExitIntEdit(f); });
    }
    // A device that records no temperature or cadence leaves nothing to edit there.
    for (ed::EditField f : {ed::EditField::Cad, ed::EditField::Temp})
        edit(f)->setEnabled(current(f) != ed::kEmptyField);

    auto* mode = new QGroupBox(QString(VdText::tr("Editiermodus für %1")).arg(VdText::tr("Höhe")), this);
    mode->setObjectName("rgEditMode");
    rbChangeItem_ = new QRadioButton(VdText::tr("nachfolgende Werte &nicht verändern"), mode);
    rbChangeItem_->setObjectName("rbChangeItem");
    rbChangeAll_ = new QRadioButton(VdText::tr("alle nach&folgenden Werte anpassen"), mode);
    rbChangeAll_->setObjectName("rbChangeAll");
    // One button is checked from the start, so request() always finds a choice between the two
    // modes.
    rbChangeItem_->setChecked(true);
    auto* modeLayout = new QVBoxLayout(mode);
    modeLayout->addWidget(rbChangeItem_);
    modeLayout->addWidget(rbChangeAll_);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(VdText::tr("Abbrechen"), QDialogButtonBox::RejectRole);
    QPushButton* help = buttons->addButton(VdText::tr("Hilfe"), QDialogButtonBox::HelpRole);
    ok->setObjectName("btnOK");
    cancel->setObjectName("btnCancel");
    help->setObjectName("btnHelp");
    ok->setDefault(true);
    // The buttons never take the focus: leaving a field for them would check it a second time
    // beside the check of OK, and Cancel closes without any check.
    for (QPushButton* b : {ok, cancel, help})
        b->setFocusPolicy(Qt::NoFocus);
    connect(buttons, &QDialogButtonBox::accepted, this, &TEditTourForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(kHelpContext); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(mode);
    layout->addWidget(buttons);
}

// Returns a reference so that ExitIntEdit can store through it. Temp breaks out to the final
// return, which gives the function a result on every path.
int& TEditTourForm::current(ed::EditField field) {
    switch (field) {
    case ed::EditField::Alti:
        return current_.alti;
    case ed::EditField::Puls:
        return current_.puls;
    case ed::EditField::Cad:
        return current_.cad;
    case ed::EditField::Temp:
        break;
    }
    return current_.temp;
}

// Stores the field's number if it passes the check. On failure current_ keeps the last accepted
// value, the user gets a message and the focus goes back to the field.
bool TEditTourForm::ExitIntEdit(ed::EditField field) {
    QLineEdit* e = edit(field);
    const auto value = ed::CheckEditField(field, e->text().toStdString(), units_);
    // Set before the message appears, so the error is already on record while focus moves to the
    // message box and back.
    pendingError_ = !value;
    if (!value) {
        host_.message(QMessageBox::Warning, VdText::tr("Achtung"), VdText::tr(kInvalidInput), QMessageBox::Ok);
        refocus(e);
        return false;
    }
    current(field) = *value;
    // The field shows what is stored: a clamped number as clamped.
    e->setText(fieldText(*value));
    return true;
}

// Stops at the first field that fails, so the user sees one message at a time. The field being
// edited needs this check, because clicking OK does not make it lose the focus.
bool TEditTourForm::FormCloseQuery() {
    for (ed::EditField f : kFields)
        if (!ExitIntEdit(f))
            return false;
    return true;
}

// A failed check returns without closing, and the dialog stays open with its input.
void TEditTourForm::accept() {
    if (FormCloseQuery())
        QDialog::accept();
}

// Exactly one mode bit is set, and each ticked box adds its range bit: the second mode with the
// pulse box ticked gives ebChangeAll | ebPulsRange. Text that has not passed ExitIntEdit is not
// included, so call this after the dialog was accepted.
ed::TEditRequest TEditTourForm::request() const {
    unsigned bits = rbChangeAll_->isChecked() ? ed::ebChangeAll : ed::ebChangeItem;
    for (ed::EditField f : kFields)
        if (boxes_[int(f)]->isChecked())
            bits |= kRows[int(f)].rangeBit;
    return ed::MakeEditRequest(range_, bits, initial_, current_, units_);
}

} // namespace vd::views
