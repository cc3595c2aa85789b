// Building the setup window: pages, communication group, menu and status bar.
#include "setup_form.h"

#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "time2_spin_box.h"

namespace vd::tav5 {

namespace {

// Qt spin boxes start with the range 0 to 99 and setValue clamps to the range in force, so the
// range has to be set first. In the other order the wheel circumference of 2080 would be cut to 99
// and stay there after the range grew.
QSpinBox* spin(QWidget* parent, const QString& name, Range r, int value) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(r.min, r.max);
    s->setValue(value);
    return s;
}

QCheckBox* check(QWidget* parent, const QString& name, const QString& text) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    return c;
}

// Builds a fixed-width field for an hh:mm:ss style text. The mask used by the callers, "99:99:99",
// admits a digit at each place but does not keep minutes or seconds below 60, so code that reads
// the field can meet a text such as 00:75:00.
QLineEdit* timerEdit(QWidget* parent, const QString& name, const QString& mask) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setInputMask(mask);
    // The width is measured once, in the font the field has at this moment. The 12 extra pixels
    // leave room for the frame and cursor. A later font change does not resize the field.
    const int width = e->fontMetrics().horizontalAdvance("00:00:00") + 12;
    e->setMinimumWidth(width);
    e->setMaximumWidth(width);
    return e;
}

// A radio group of choices; the group box carries the name, the buttons their index as id.
QButtonGroup* radioGroup(QGroupBox* box, const QString& name, const QStringList& choices,
                         bool vertical = false) {
    box->setObjectName(name);
    auto* group = new QButtonGroup(box);
    group->setObjectName(name + "Group");
    // The cast gives both branches of the conditional one type; QVBoxLayout* and QHBoxLayout* have
    // no common type of their own. Passing box to the constructor also installs the layout on it.
    QBoxLayout* lay = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(box))
                               : static_cast<QBoxLayout*>(new QHBoxLayout(box));
    lay->setContentsMargins(6, 2, 6, 2);
    for (int i = 0; i < choices.size(); ++i) {
        auto* b = new QRadioButton(choices[i], box);
        // The index is appended to the box name: for "rdgMemory_1" the buttons are called
        // rdgMemory_1_0 to rdgMemory_1_3.
        b->setObjectName(QString("%1_%2").arg(name).arg(i));
        // The explicit id makes checkedId() return the position in choices. Without it
        // QButtonGroup hands out negative ids of its own.
        group->addButton(b, i);
        lay->addWidget(b);
    }
    // Ticks the first choice so that checkedId() is a valid index from the start. The list must
    // not be empty: button(0) would then be null.
    group->button(0)->setChecked(true);
    return group;
}

// The picture of the device in the communication group: a watch face drawn in code.
QPixmap devicePicture() {
    // The shapes are painted back to front: strap, round case, display, then the lettering. Each
    // later shape covers part of the earlier ones, so the order of the calls is part of the
    // picture.
    QPixmap pm(96, 110);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(60, 60, 70));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(30, 0, 36, 110, 8, 8);
    p.setBrush(QColor(40, 40, 48));
    p.drawEllipse(8, 15, 80, 80);
    p.setBrush(QColor(190, 210, 190));
    p.drawRoundedRect(22, 35, 52, 40, 4, 4);
    // The shapes were filled with the pen switched off. Text is drawn with the pen, so one has to
    // be set again here or the lettering would not appear.
    p.setPen(QColor(30, 30, 30));
    p.setFont(QFont("Arial", 11, QFont::Bold));
    p.drawText(QRect(22, 35, 52, 40), Qt::AlignCenter, "TAV5");
    return pm;
}

} // namespace

// Remembers how to put a translated text on one control. The setter is stored, not run, so a
// control keeps its constructor text until the list is applied. The same id may be registered many
// times: "strWeight" belongs to a label on the common page and to one on each profile page. The
// setters hold raw widget pointers, so a widget registered here has to live as long as the dialog
// or have its entry removed.
void TFormTAV5Setup::caption(const char* id, std::function<void(const QString&)> set) {
    captions_.emplace_back(id, std::move(set));
}

// Builds the window from the outside in, then fills it. The order matters in several places: the
// outer layout exists before the menu, the menu before the language list, and all pages before a
// language, dates or defaults are applied, because those steps work on the finished controls. The
// timer is started before the values are set, but its ticks arrive through the event loop and so
// cannot interrupt the constructor.
TFormTAV5Setup::TFormTAV5Setup(QWidget* owner)
    : QDialog(owner), driver_(std::make_unique<tav5flash::FtdiBinding>([this](const std::string& t) {
          // Driver failures arrive as a std::string and end up in the window's own message box.
          // The callback captures this; driver_ is a member, so the binding is destroyed together
          // with the dialog.
          message(QMessageBox::Critical, QString(), QString::fromStdString(t), QMessageBox::Ok);
      })) {
    setObjectName("TFormTAV5Setup");
    setWindowTitle("TAV5 Setup");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    QFont f("MS Sans Serif");
    // Sized in pixels, not points, so the text does not grow with the screen's logical DPI. Child
    // controls inherit the font from the dialog.
    f.setPixelSize(11);
    setFont(f);

    // Has to be installed before buildMenu(), which hangs the menu bar on layout(); without it
    // that call would go through a null pointer.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);
    buildMenu();

    auto* body = new QHBoxLayout;
    body->setContentsMargins(6, 4, 6, 0);
    pages_ = new QTabWidget(this);
    pages_->setObjectName("PageControl");
    pages_->addTab(buildCommonPage(), "Common Settings");
    // The common page is tab 0, and this setter relies on that index. A tab inserted in front of
    // it would receive the wrong text.
    caption("strCommon", [this](const QString& t) { pages_->setTabText(0, t); });
    // Profiles are numbered from 1, so page k is also tab k, while kProfileNames and profiles_ are
    // indexed with k - 1. No caption is registered for these tabs; they keep their names in any
    // language.
    for (int k = 1; k <= kProfileCount; ++k)
        pages_->addTab(buildProfilePage(k), kProfileNames[k - 1]);
    body->addWidget(pages_, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(buildCommunication(), 1);
    auto* exit = new QPushButton("&Exit", this);
    exit->setObjectName("btnExit");
    // The button and the menu's Exit entry both go through reject(), which ends in the virtual
    // done(), so work tied to closing the window belongs there and not in a click handler.
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    caption("strExit", [exit](const QString& t) { exit->setText(t); });
    right->addWidget(exit);
    body->addLayout(right);
    outer->addLayout(body, 1);

    auto* bar = new QStatusBar(this);
    bar->setObjectName("StatusBar");
    bar->setSizeGripEnabled(false);
    static constexpr int kPanelWidths[3] = {100, 200, 50};
    for (int i = 0; i < 3; ++i) {
        status_[i] = new QLabel(bar);
        status_[i]->setObjectName(QString("StatusPanel%1").arg(i));
        status_[i]->setMinimumWidth(kPanelWidths[i]);
        // The first two panels keep their natural width; the stretch factor of 1 gives the
        // remaining width to the third.
        bar->addWidget(status_[i], i == 2 ? 1 : 0);
    }
    outer->addWidget(bar);
    resize(781, 633);

    clock_ = new QTimer(this);
    connect(clock_, &QTimer::timeout, this, &TFormTAV5Setup::tickClock);
    clock_->start(1000);
    // Installed on the application, so eventFilter() sees events of all objects in the GUI thread,
    // not just this window's. It has to stay quick and must check which object it was called for.
    qApp->installEventFilter(this);

    // Creating: languages, today's dates, the defaults, and the PC time switched on.
    buildLanguageMenu();
    // The result is not checked: the controls already carry English texts from their construction,
    // so the window is readable without the language file.
    applyLanguage("English");
    {
        // Setting the date fires dateChanged, whose handler would take it for a user's edit and
        // clear the PC time box. With loading_ set the handler does nothing; the rollback restores
        // the old value at the end of the block, also on an early exit.
        const QScopedValueRollback<bool> quiet(loading_, true);
        DTPDate_->setDate(QDate::currentDate());
        DTPBirth_->setDate(QDate::currentDate());
        // Index 1 is "male", following the item order in buildCommonPage().
        cboSex_->setCurrentIndex(1);
    }
    applyDefaults();
    // Ticked after dates and defaults, because a date change made while loading_ is false clears
    // this box again.
    chkPCTime_->setChecked(true);
    // setChecked() emits toggled only when the state changes. This direct call fills in the clock
    // even if the box was already ticked, and without waiting a second for the timer.
    tickClock();
}

// The filter is removed in the destructor body, while the members still exist. Left in place, it
// could be called for events sent during the teardown, after members it uses are gone.
TFormTAV5Setup::~TFormTAV5Setup() { qApp->removeEventFilter(this); }

void TFormTAV5Setup::buildMenu() {
    auto* bar = new QMenuBar(this);
    bar->setObjectName("MainMenu");
    layout()->setMenuBar(bar);
    QMenu* file = bar->addMenu("&File");
    file->setObjectName("mnuFile");
    caption("strFile", [file](const QString& t) { file->setTitle(t); });
    QAction* load = file->addAction("&Load Settings", QKeySequence("Ctrl+L"), this,
                                    &TFormTAV5Setup::loadDialog);
    load->setObjectName("mnuLoad");
    caption("strMnuLoad", [load](const QString& t) { load->setText(t); });
    QAction* save = file->addAction("&Save Settings", QKeySequence("Ctrl+S"), this,
                                    &TFormTAV5Setup::saveDialog);
    save->setObjectName("mnuSave");
    caption("strMnuSave", [save](const QString& t) { save->setText(t); });
    file->addSeparator();
    QAction* exit = file->addAction("&Exit", QKeySequence("Ctrl+X"), this, &QDialog::reject);
    exit->setObjectName("mnuExit");
    caption("strMnuExit", [exit](const QString& t) { exit->setText(t); });

    QMenu* settings = bar->addMenu("&Settings");
    settings->setObjectName("mnuSettings");
    caption("strSettings", [settings](const QString& t) { settings->setTitle(t); });
    // Goes through askDefaults() like the button on the common page; the constructor calls
    // applyDefaults() directly and so resets without a question.
    QAction* defaults = settings->addAction("&Default Settings", this, &TFormTAV5Setup::askDefaults);
    defaults->setObjectName("mnuDefault");
    caption("strMnuDefault", [defaults](const QString& t) { defaults->setText(t); });
    // Stays empty here. buildLanguageMenu() runs at the end of the constructor and needs both this
    // menu and the action group below.
    mnuLanguage_ = settings->addMenu("Language");
    mnuLanguage_->setObjectName("mnuLanguage");
    caption("strLanguage", [this](const QString& t) { mnuLanguage_->setTitle(t); });
    languages_ = new QActionGroup(this);
    languages_->setExclusive(true);
}

// Returns a page without a parent; QTabWidget::addTab() takes it over. Besides placing the
// controls, it connects the rules by which editing one field changes another. Handlers that must
// tell a user's edit from a value being shown check loading_.
QWidget* TFormTAV5Setup::buildCommonPage() {
    auto* page = new QWidget;
    page->setObjectName("tsCommon");
    auto* grid = new QGridLayout(page);
    // Creates a label and registers its translation in one step, so a text added through this
    // helper follows the language. The control name is not set; these labels cannot be found by
    // name.
    auto label = [this, page](const char* id, const QString& text) {
        auto* l = new QLabel(text, page);
        caption(id, [l](const QString& t) { l->setText(t); });
        return l;
    };
    auto group = [this, page](const char* name, const char* id, const QString& title) {
        auto* g = new QGroupBox(title, page);
        g->setObjectName(name);
        caption(id, [g](const QString& t) { g->setTitle(t); });
        return g;
    };

    // Time and date.
    QGroupBox* time = group("gbTime", "strTimeDate", "&Time && Date");
    auto* tg = new QGridLayout(time);
    mEdTime_ = new QTimeEdit(time);
    mEdTime_->setObjectName("mEdTime");
    mEdTime_->setDisplayFormat("HH:mm:ss");
    connect(mEdTime_, &QTimeEdit::timeChanged, this, &TFormTAV5Setup::timeEdited);
    // In Qt captions a single ampersand marks the access key and a doubled one shows as "&".
    // Translated texts are passed to setText() unchanged, so they need the same doubling.
    chkPCTime_ = check(time, "chkPCTime", "Set PC Time && Date");
    chkPCTime_->setToolTip("Set the current PC-time when datas are sent to device");
    caption("strPCTime", [this](const QString& t) { chkPCTime_->setText(t); });
    caption("strPCTimeHint", [this](const QString& t) { chkPCTime_->setToolTip(t); });
    // Toggling runs the clock update at once, so the display does not lag behind the box by up to
    // a second.
    connect(chkPCTime_, &QCheckBox::toggled, this, &TFormTAV5Setup::tickClock);
    lblPCTime_ = new QLabel(time);
    lblPCTime_->setObjectName("lblPCTime");
    mEdTime2_ = new Time2SpinBox(time);
    mEdTime2_->setObjectName("mEdTime2");
    mEdTime2_->setRange(kTime2Range.min, kTime2Range.max);
    connect(mEdTime2_, &QSpinBox::valueChanged, this, &TFormTAV5Setup::time2Edited);
    // A negative value is tolerated while the user types or steps and is replaced when the edit
    // ends: -1 becomes 0 on Enter or on leaving the field. setValue() fires valueChanged, so
    // time2Edited() also runs for the corrected value.
    connect(mEdTime2_, &QSpinBox::editingFinished, this, [this] {
        if (mEdTime2_->value() < 0)
            mEdTime2_->setValue(0);
    });
    // The second time differs from the first by whole hours (timeDiff_), so the hour is the part
    // to edit and the minutes and seconds stand beside it read-only.
    mEdTime2mm_ = new QLineEdit(":00:00", time);
    mEdTime2mm_->setObjectName("mEdTime2mm");
    mEdTime2mm_->setReadOnly(true);
    mEdTime2mm_->setMaximumWidth(50);
    DTPDate_ = new QDateEdit(time);
    DTPDate_->setObjectName("DTPDate");
    DTPDate_->setDisplayFormat("dd.MM.yyyy");
    DTPDate_->setCalendarPopup(true);
    // Picking a date by hand means the PC's date is no longer wanted, so the box is cleared.
    // Without the loading_ check, showing a stored date would clear it as well.
    connect(DTPDate_, &QDateEdit::dateChanged, this, [this] {
        if (!loading_)
            chkPCTime_->setChecked(false);
    });
    mEdAlarm_ = new QTimeEdit(time);
    mEdAlarm_->setObjectName("mEdAlarm");
    mEdAlarm_->setDisplayFormat("HH:mm");
    chkAlarmAct_ = check(time, "chkAlarmAct", "Alarm active");
    caption("strAlarmAct", [this](const QString& t) { chkAlarmAct_->setText(t); });
    // Changing the alarm time switches the alarm on. The loading_ check keeps a stored, inactive
    // alarm from being activated just because its time is shown.
    connect(mEdAlarm_, &QTimeEdit::timeChanged, this, [this] {
        if (!loading_)
            chkAlarmAct_->setChecked(true);
    });
    tg->addWidget(label("strTime", "Time"), 0, 0);
    tg->addWidget(mEdTime_, 0, 1);
    tg->addWidget(chkPCTime_, 0, 2, 1, 2);
    tg->addWidget(lblPCTime_, 1, 2, 1, 2);
    tg->addWidget(label("strTime2", "Time2"), 1, 0);
    auto* t2 = new QHBoxLayout;
    t2->addWidget(mEdTime2_);
    t2->addWidget(mEdTime2mm_);
    t2->addStretch();
    tg->addLayout(t2, 1, 1);
    tg->addWidget(label("strDate", "Date"), 2, 0);
    tg->addWidget(DTPDate_, 2, 1);
    tg->addWidget(label("strAlarm", "Alarm"), 3, 0);
    tg->addWidget(mEdAlarm_, 3, 1);
    tg->addWidget(chkAlarmAct_, 3, 2);
    grid->addWidget(time, 0, 0, 1, 2);

    // Altimeter.
    QGroupBox* alti = group("gbAltimeter", "strAltimeter", "&Altimeter");
    auto* ag = new QGridLayout(alti);
    sEdAlt_ = spin(alti, "sEdAlt", kAltitudeRange, 0);
    sEdPressure_ = new QDoubleSpinBox(alti);
    sEdPressure_->setObjectName("sEdPressure");
    sEdPressure_->setRange(kPressureRange.min, kPressureRange.max);
    sEdPressure_->setDecimals(1);
    sEdPressure_->setValue(1000);
    // The pressure field keeps its name and its value of 1000 but is not shown. Layouts skip
    // hidden widgets, so its grid row takes no space.
    sEdPressure_->hide();
    auto* altUnit = new QLabel("m", alti);
    altUnit->setObjectName("lblAltUnit");
    ag->addWidget(label("strAltitude", "Altitude"), 0, 0);
    ag->addWidget(sEdAlt_, 0, 1);
    ag->addWidget(altUnit, 0, 2);
    ag->addWidget(sEdPressure_, 1, 1);
    ag->setColumnStretch(3, 1);
    grid->addWidget(alti, 1, 0);

    // Person.
    QGroupBox* person = group("gbPerson", "strPerson", "&Person");
    auto* pg = new QGridLayout(person);
    DTPBirth_ = new QDateEdit(person);
    DTPBirth_->setObjectName("DTPBirth");
    DTPBirth_->setDisplayFormat("dd.MM.yyyy");
    DTPBirth_->setCalendarPopup(true);
    sEdWeight_ = spin(person, "sEdWeight", kBodyWeightRange, 75);
    cboSex_ = new QComboBox(person);
    cboSex_->setObjectName("cboSex");
    // The position is the value: 0 female, 1 male. The caption setters below and the constructor
    // address the items by index, so a new item must not shift these two.
    cboSex_->addItems({"female", "male"});
    caption("strFemale", [this](const QString& t) { cboSex_->setItemText(0, t); });
    caption("strMale", [this](const QString& t) { cboSex_->setItemText(1, t); });
    sEdFittness_ = spin(person, "sEdFittness", kFitnessRange, 2);
    sEdHMin_ = spin(person, "sEdHMin", kHeartRateRange, 60);
    sEdHMax_ = spin(person, "sEdHMax", kHeartRateRange, 180);
    sEdTMin_ = spin(person, "sEdTMin", kHeartRateRange, 60);
    sEdTMax_ = spin(person, "sEdTMax", kHeartRateRange, 180);
    mEdCountdown_ = timerEdit(person, "mEdCountdown", "99:99:99");
    const std::pair<const char*, QString> personLabels[] = {
        {"strBirth", "Birthdate"},      {"strWeight", "Weight"},      {"strSex", "Sex"},
        {"strFitness", "Fitness"},      {"strHMin", "Heartrate Min"}, {"strHMax", "Heartrate Max"},
        {"strTMin", "Target Min"},      {"strTMax", "Target Max"},    {"strCountdown", "Countdown"}};
    // Parallel to personLabels: entry i of both makes row i, so index 2 pairs "Sex" with cboSex_.
    // A new field needs an entry at the same place in both arrays and a higher count in the loop.
    // The array copies the member pointers, so the widgets must be created above it.
    QWidget* const personFields[] = {DTPBirth_, sEdWeight_, cboSex_, sEdFittness_, sEdHMin_,
                                     sEdHMax_,  sEdTMin_,   sEdTMax_, mEdCountdown_};
    for (int i = 0; i < 9; ++i) {
        pg->addWidget(label(personLabels[i].first, personLabels[i].second), i, 0);
        pg->addWidget(personFields[i], i, 1);
    }
    grid->addWidget(person, 1, 1, 2, 1);

    // Units.
    QGroupBox* units = group("gbUnits", "strBUnits", "&Units");
    auto* ug = new QGridLayout(units);
    struct UnitGroup {
        const char* name;
        const char* id;
        const char* title;
        QStringList choices;
        int unit; // kUnitCount for the clock
    };
    // The order of choices fixes the button ids, for example 0 for hPa and 1 for inHg. Reordering
    // them changes what a stored id means. The order of the rows affects just the placement.
    const UnitGroup unitGroups[] = {
        {"rgAltitude", "strUAltitude", "Altitude", {"meter", "feet"}, kUnitAltitude},
        {"rgPressure", "strUPressure", "Pressure", {"hPa", "inHg"}, kUnitPressure},
        {"rgDistance", "strUDistance", "Distance", {"km", "mi"}, kUnitDistance},
        {"rgSpeed", "strUSpeed", "Speed", {"km/h", "min/km"}, kUnitSpeed},
        {"rgTemperature", "strUTemperature", "Temperature", {"°C", "°F"}, kUnitTemperature},
        {"rgTime", "strUTime", "Time", {"24h", "12h"}, kUnitCount},
        {"rgWeight", "strUWeight", "Weight", {"kg", "lb"}, kUnitWeight},
    };
    int row = 0;
    for (const UnitGroup& u : unitGroups) {
        auto* box = new QGroupBox(u.title, units);
        caption(u.id, [box](const QString& t) { box->setTitle(t); });
        QButtonGroup* g = radioGroup(box, u.name, u.choices);
        // The clock format is not one of the units. kUnitCount serves as its marker and must not
        // reach units_, whose last valid index is kUnitCount - 1.
        if (u.unit == kUnitCount)
            rgTime_ = g;
        else
            units_[u.unit] = g;
        ug->addWidget(box, row / 2, row % 2);
        ++row;
    }
    auto* switchUnits = new QPushButton("Switch metric/imp.", units);
    switchUnits->setObjectName("btnSwitchUnits");
    caption("strSwitchUnits", [switchUnits](const QString& t) { switchUnits->setText(t); });
    connect(switchUnits, &QPushButton::clicked, this, &TFormTAV5Setup::switchUnits);
    // The seven groups fill the two columns up to cell (3, 0). row is now 7, which puts the button
    // in the free cell 7 / 2 = 3, 7 % 2 = 1.
    ug->addWidget(switchUnits, row / 2, row % 2);
    grid->addWidget(units, 2, 0);

    // Buttons.
    auto* buttons = new QHBoxLayout;
    const std::tuple<const char*, const char*, QString, void (TFormTAV5Setup::*)()> kButtons[] = {
        {"btnLoad", "strLoad", "Load Settings", &TFormTAV5Setup::loadDialog},
        {"btnSave", "strSave", "Save Settings", &TFormTAV5Setup::saveDialog},
        {"btnDefault", "strDefault", "Default Values", &TFormTAV5Setup::askDefaults}};
    for (const auto& [name, id, text, slot] : kButtons) {
        auto* b = new QPushButton(text, page);
        b->setObjectName(name);
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a field
        // can press such a button. Here that could replace or reset the values being edited.
        b->setAutoDefault(false);
        caption(id, [b](const QString& t) { b->setText(t); });
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, 3, 0, 1, 2);
    grid->setRowStretch(4, 1);
    return page;
}

// Builds the heart rate or cadence box of profile k and returns its controls by value. The box has
// no parent yet: the caller must give it one. Names are composed from kind, zone and profile, so
// zone 1 of profile 2 yields chkHRAct1_2, mEdHRTimer1_2 and sEdHRlow1_2, while the counter is
// sEdHRCounter2.
TFormTAV5Setup::ManagerBox TFormTAV5Setup::buildManager(int k, bool cadence) {
    const QString kind = cadence ? "CAD" : "HR";
    ManagerBox m;
    m.box = new QGroupBox(cadence ? "&CAD-Manager" : "&HR-Manager");
    m.box->setObjectName(QString("gb%1Manager%2").arg(kind).arg(k));
    // The setter copies the widget pointer. Capturing m by reference would leave it dangling,
    // since m is a local that is gone when the language changes.
    caption(cadence ? "strCADMan" : "strHRMMan", [box = m.box](const QString& t) { box->setTitle(t); });
    auto* g = new QGridLayout(m.box);
    g->setVerticalSpacing(2);
    m.active = check(m.box, QString("chk%1Active%2").arg(kind).arg(k), kind + "-Manager active");
    caption(cadence ? "strCADActive" : "strHRActive",
            [c = m.active](const QString& t) { c->setText(t); });
    g->addWidget(m.active, 0, 0, 1, 4);
    for (int z = 0; z < 3; ++z) {
        ZoneRow& row = m.zones[z];
        const QString suffix = QString("%1_%2").arg(z + 1).arg(k);
        row.active = check(m.box, QString("chk%1Act%2").arg(kind, suffix), "");
        row.timer = timerEdit(m.box, QString("mEd%1Timer%2").arg(kind, suffix), "99:99:99");
        // Both kinds take their limits from kHeartRateRange, so changing that range also changes
        // what the cadence fields accept.
        row.low = spin(m.box, QString("sEd%1low%2").arg(kind, suffix), kHeartRateRange, 20);
        row.high = spin(m.box, QString("sEd%1high%2").arg(kind, suffix), kHeartRateRange, 20);
        row.low->setMaximumWidth(56);
        row.high->setMaximumWidth(56);
        // The tooltips are not registered with caption() and so read the same in any language.
        row.low->setToolTip(QString("%1 %2 min").arg(kind).arg(z + 1));
        row.high->setToolTip(QString("%1 %2 max").arg(kind).arg(z + 1));
        g->addWidget(row.active, z + 1, 0);
        g->addWidget(row.timer, z + 1, 1);
        g->addWidget(row.low, z + 1, 2);
        g->addWidget(row.high, z + 1, 3);
    }
    auto* counterLabel = new QLabel(kind + "-Counter", m.box);
    caption(cadence ? "strCADCounter" : "strHRCounter",
            [counterLabel](const QString& t) { counterLabel->setText(t); });
    m.counter = spin(m.box, QString("sEd%1Counter%2").arg(kind).arg(k), kCounterRange, 1);
    m.counter->setMaximumWidth(56);
    g->addWidget(counterLabel, 4, 0);
    g->addWidget(m.counter, 4, 1);
    return m;
}

// Builds the page of profile k, 1 to 5, and stores its controls in profiles_[k - 1]. All profiles
// get the full set of controls; what a sport lacks is hidden or disabled instead of left out, so
// code that walks a ProfilePage finds no null pointers for those fields.
QWidget* TFormTAV5Setup::buildProfilePage(int k) {
    auto* page = new QWidget;
    page->setObjectName(QString("ts%1").arg(kProfileNames[k - 1]));
    // Refers to an element of a std::array member, which does not move while the dialog exists.
    // The lambdas below that capture p by reference depend on this.
    ProfilePage& p = profiles_[k - 1];
    auto* grid = new QGridLayout(page);
    auto label = [this](QWidget* parent, const char* id, const QString& text) {
        auto* l = new QLabel(text, parent);
        caption(id, [l](const QString& t) { l->setText(t); });
        return l;
    };
    auto group = [this, page](const char* id, const QString& title, const QString& name) {
        auto* g = new QGroupBox(title, page);
        g->setObjectName(name);
        caption(id, [g](const QString& t) { g->setTitle(t); });
        return g;
    };

    QGroupBox* equip = group("strEquip", "&Equipment", QString("gbEquip%1").arg(k));
    auto* eg = new QGridLayout(equip);
    p.weight = spin(equip, QString("sEdWeight%1").arg(k), kEquipmentWeightRange, 18);
    p.circum = spin(equip, QString("sedCircum%1").arg(k), kCircumferenceRange, 2080);
    p.circumLabel = label(equip, "strCircum", "Circum");
    eg->addWidget(label(equip, "strWeight", "Weight"), 0, 0);
    eg->addWidget(p.weight, 0, 1);
    eg->addWidget(p.circumLabel, 1, 0);
    eg->addWidget(p.circum, 1, 1);
    // Profiles 1 and 2 show the wheel circumference. For the others the field still exists and
    // holds a value.
    p.circum->setVisible(k <= 2);
    p.circumLabel->setVisible(k <= 2);
    grid->addWidget(equip, 0, 0);

    auto* memory = new QGroupBox("&Memory", page);
    caption("strMemory", [memory](const QString& t) { memory->setTitle(t); });
    // The ids run from 0 to 3 in this order, so id 2 means 10 sec, not the number of seconds.
    p.memory = radioGroup(memory, QString("rdgMemory_%1").arg(k),
                          {"2 sec", "5 sec", "10 sec", "20 sec"}, true);
    grid->addWidget(memory, 1, 0);

    QGroupBox* totals = group("strTotals", "&Totals", QString("gbTotals%1").arg(k));
    auto* tg = new QGridLayout(totals);
    p.recTime = spin(totals, QString("sEdRecTime%1").arg(k), {0, 1193046}, 0);
    p.dist = new QDoubleSpinBox(totals);
    p.dist->setObjectName(QString("sEdDist%1").arg(k));
    // The decimals come before the range because QDoubleSpinBox rounds its limits to the current
    // precision. With the default of two decimals the upper limit 4294967.295 would lose its last
    // digit.
    p.dist->setDecimals(3);
    p.dist->setRange(0, 4294967.295);
    // 2147483647 is the largest int, and QSpinBox works in int, so this field cannot be given a
    // higher limit.
    p.cal = spin(totals, QString("sEdCal%1").arg(k), {0, 2147483647}, 0);
    const std::tuple<const char*, QString, QWidget*, QString> rows[] = {
        {"strTotTime", "Time", p.recTime, "h"},
        {"strTotDist", "Distance", p.dist, "km"},
        {"strTotCal", "Calories", p.cal, "kcal"}};
    int r = 0;
    for (const auto& [id, text, field, unit] : rows) {
        tg->addWidget(label(totals, id, text), r, 0);
        tg->addWidget(field, r, 1);
        tg->addWidget(new QLabel(unit, totals), r, 2);
        ++r;
    }
    grid->addWidget(totals, 2, 0);

    QGroupBox* display = group("strDisplay", "&Display", QString("gbDisplay%1").arg(k));
    auto* dg = new QGridLayout(display);
    dg->setVerticalSpacing(1);
    struct Item {
        DisplayItem item;
        const char* name;
        const char* id;
        const char* text;
    };
    // The table order is the order on screen. Access goes through the DisplayItem value, so rows
    // can be moved without changing what a box stands for. An item without a row would leave a
    // null pointer in p.display.
    static constexpr Item kItems[] = {
        {kShowSpeed, "chkSpeed", "strSpeed", "Speed"},
        {kShowSkiSpeed, "chkSkiSpeed", "strSkiSpeed", "SkiSpeed"},
        {kShowCadence, "chkCadence", "strCadence", "Cadence"},
        {kShowHeartRate, "chkHR", "strHeartrate", "Heartrate"},
        {kShowStopwatch, "chkStoppwatch", "strStoppwatch", "Stoppwatch"},
        {kShowCountdown, "chkCountDown", "strCountDown", "CountDown"},
        {kShowAltitude, "chkAltitude", "strAltimeter2", "Altimeter"},
        {kShowAscent, "chkSlope", "strAscent", "Ascent"},
        {kShowVario, "chkVario", "strVario", "Vario"},
        {kShowPower, "chkPower", "strPower", "Power"},
        {kShowCalories, "chkCalories", "strCalories", "Calories"},
        {kShowFat, "chkFett", "strFat", "Fat"},
        {kShowTemperature, "chkTemperatur", "strTemperature", "Temperature"},
        {kShowBeeper, "chkSignal", "strBeeper", "Beeper"},
        {kShowAutoscroll, "chkAutoscroll", "strAutoscroll", "Autoscroll"},
    };
    int i = 0;
    for (const Item& it : kItems) {
        QCheckBox* c = check(display, QString("%1%2").arg(it.name).arg(k), it.text);
        caption(it.id, [c](const QString& t) { c->setText(t); });
        p.display[it.item] = c;
        // Fills columns of eight from top to bottom: item 7, Ascent, is the last of the first
        // column, and item 8, Vario, starts the second at row 0, column 1.
        dg->addWidget(c, i % 8, i / 8);
        ++i;
    }
    // Ski speed can be edited on profiles 3 to 5, cadence on 1 and 2. A disabled box can still be
    // ticked by code, so its state may be set although the user cannot change it.
    p.display[kShowSkiSpeed]->setEnabled(k > 2);
    p.display[kShowCadence]->setEnabled(k <= 2);
    if (k > 2) {
        // Speed and ski speed exclude each other on the profiles that have both.
        connect(p.display[kShowSpeed], &QCheckBox::toggled, this, [&p](bool on) {
            if (on)
                p.display[kShowSkiSpeed]->setChecked(false);
        });
        // The two handlers cannot chase each other: ticking one box unticks the other, whose
        // handler then runs with on false and does nothing. Both boxes may be off at the same
        // time.
        connect(p.display[kShowSkiSpeed], &QCheckBox::toggled, this, [&p](bool on) {
            if (on)
                p.display[kShowSpeed]->setChecked(false);
        });
    }
    grid->addWidget(display, 0, 1, 3, 1);

    p.hr = buildManager(k, false);
    p.hr.box->setParent(page);
    grid->addWidget(p.hr.box, 3, 0);
    p.cad = buildManager(k, true);
    p.cad.box->setParent(page);
    // Comes after setParent() for a reason: setVisible(true) on a box without a parent would open
    // it as a window of its own.
    p.cad.box->setVisible(k <= 2);
    grid->addWidget(p.cad.box, 3, 1);
    grid->setRowStretch(4, 1);
    return page;
}

// Builds the right-hand column and sets the members the device actions work with: version label,
// monitor list, the three buttons and the progress bar.
QWidget* TFormTAV5Setup::buildCommunication() {
    auto* box = new QGroupBox("Communication Watch <-> PC", this);
    box->setObjectName("gbCommunication");
    box->setMaximumWidth(220);
    caption("strCommun", [box](const QString& t) { box->setTitle(t); });
    auto* lay = new QVBoxLayout(box);
    auto* picture = new QLabel(box);
    picture->setObjectName("imgDevice");
    picture->setPixmap(devicePicture());
    picture->setAlignment(Qt::AlignCenter);
    lay->addWidget(picture);
    lblVersion_ = new QLabel("Vers.:", box);
    lblVersion_->setObjectName("lblVersion");
    lay->addWidget(lblVersion_);
    auto* portLabel = new QLabel("Port:", box);
    portLabel->setObjectName("lblPort");
    portLabel->hide();
    auto* ports = new QComboBox(box);
    ports->setObjectName("cboPort");
    // The port label and list are created hidden and without entries, but can be found by their
    // object names.
    ports->hide();
    lay->addWidget(portLabel);
    lay->addWidget(ports);
    auto* monitorLabel = new QLabel("Monitor:", box);
    caption("strMonitor", [monitorLabel](const QString& t) { monitorLabel->setText(t); });
    lay->addWidget(monitorLabel);
    lstMonitor_ = new QListWidget(box);
    lstMonitor_->setObjectName("lstMonitor");
    lstMonitor_->setSelectionMode(QAbstractItemView::NoSelection);
    lay->addWidget(lstMonitor_, 1);
    // The first element is the address of the member that receives the button, so the loop can
    // fill btnTest_, btnGet_ and btnSet_. A new action needs a member of its own and a function
    // returning bool.
    const std::tuple<QPushButton**, const char*, const char*, QString, bool (TFormTAV5Setup::*)()>
        kButtons[] = {{&btnTest_, "btnTest", "strTest", "Test C&onnection", &TFormTAV5Setup::testConnection},
                      {&btnGet_, "btnGet", "strGet", "&Get Datas", &TFormTAV5Setup::getData},
                      {&btnSet_, "btnSet", "strSet", "&Set Datas", &TFormTAV5Setup::setData}};
    for (const auto& [member, name, id, text, action] : kButtons) {
        auto* b = new QPushButton(text, box);
        b->setObjectName(name);
        b->setAutoDefault(false);
        caption(id, [b](const QString& t) { b->setText(t); });
        // The lambda drops the action's bool result; a click has no use for it. The capture action
        // = action makes a plain copy, because a structured binding cannot be captured by name in
        // C++17.
        connect(b, &QPushButton::clicked, this, [this, action = action] { (this->*action)(); });
        lay->addWidget(b);
        *member = b;
    }
    progress_ = new QProgressBar(box);
    progress_->setObjectName("ProgressBar");
    // The scale is blocks, not percent: the bar is full at kBlockCount.
    progress_->setRange(0, kBlockCount);
    progress_->setValue(0);
    lay->addWidget(progress_);
    return box;
}

} // namespace vd::tav5
