// The setup window's values: reading and showing the records, defaults and the field rules.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QTimeEdit>
#include <QScopedValueRollback>

#include "setup_form.h"
#include "time2_spin_box.h"

namespace vd::tav5 {

namespace {

// Parts out of range, such as hour 25, give an invalid QTime.
QTime toQTime(const ClockTime& t) { return QTime(t.hour, t.minute, t.second); }
ClockTime fromQTime(const QTime& t) { return {t.hour(), t.minute(), t.second()}; }
QDate toQDate(const Date& d) { return QDate(d.year, d.month, d.day); }
Date fromQDate(const QDate& d) { return {d.year(), d.month(), d.day()}; }

// The remainder of a negative number is negative in C++, hence the second step: -3 stays -3,
// becomes 21 and remains 21, while 26 becomes 2, then 26, then 2.
int wrapHour(int h) { return ((h % 24) + 24) % 24; }

// An index without a button leaves the present choice as it is.
void setChoice(QButtonGroup* g, int index) {
    if (QAbstractButton* b = g->button(index))
        b->setChecked(true);
}

} // namespace

// Reads the fields without judging them; valuesFit checks the encoded records before they are sent
// or saved.
CommonSettings TFormTAV5Setup::commonSettings() const {
    CommonSettings s;
    s.altitude = sEdAlt_->value();
    s.pressure = sEdPressure_->value();
    for (int u = 0; u < kUnitCount; ++u)
        s.firstUnit[u] = units_[u]->checkedId() == 0;
    if (chkPCTime_->isChecked()) {
        // Time and date come from one reading of the clock, so they cannot fall on different sides
        // of midnight.
        const QDateTime now = QDateTime::currentDateTime();
        s.time = fromQTime(now.time());
        s.date = fromQDate(now.date());
    } else {
        s.time = fromQTime(mEdTime_->time());
        s.date = fromQDate(DTPDate_->date());
    }
    // Taken from its field even when the computer's clock supplies the time above.
    s.time2Hour = mEdTime2_->value();
    s.birth = fromQDate(DTPBirth_->date());
    s.weight = sEdWeight_->value();
    s.sex = cboSex_->currentIndex() == 0 ? 0 : 1;
    s.fitness = sEdFittness_->value();
    s.hrMin = sEdHMin_->value();
    s.hrMax = sEdHMax_->value();
    s.targetMin = sEdTMin_->value();
    s.targetMax = sEdTMax_->value();
    s.countdown = parseTimerText(mEdCountdown_->text().toStdString());
    s.alarmHour = mEdAlarm_->time().hour();
    s.alarmMinute = mEdAlarm_->time().minute();
    s.alarmActive = chkAlarmAct_->isChecked();
    s.clock24 = rgTime_->checkedId() == 0;
    return s;
}

// While loading_ is true, the edit slots set off by the setters below leave the PC time box and
// the time difference alone. The rollback restores the flag on leaving.
void TFormTAV5Setup::showCommon(const CommonSettings& s) {
    const QScopedValueRollback<bool> quiet(loading_, true);
    sEdAlt_->setValue(s.altitude);
    sEdPressure_->setValue(s.pressure);
    for (int u = 0; u < kUnitCount; ++u)
        setChoice(units_[u], s.firstUnit[u] ? 0 : 1);
    mEdTime_->setTime(toQTime(s.time));
    // The difference set next is 13 - 10 = 3 for time 10 and second hour 13, and 24 - 22 = 2 for
    // time 22 and second hour 0.
    mEdTime2_->setValue(s.time2Hour);
    // The difference as the device's second time gives it; 0 o'clock counts as 24.
    timeDiff_ = s.time2Hour == 0 ? 24 - s.time.hour : s.time2Hour - s.time.hour;
    // The second time differs in its hour alone and shares minutes and seconds with the first.
    mEdTime2mm_->setText(QString::asprintf(":%.2d:%.2d", s.time.minute, s.time.second));
    DTPDate_->setDate(toQDate(s.date));
    DTPBirth_->setDate(toQDate(s.birth));
    sEdWeight_->setValue(s.weight);
    cboSex_->setCurrentIndex(s.sex == 0 ? 0 : 1);
    sEdFittness_->setValue(s.fitness);
    sEdHMin_->setValue(s.hrMin);
    sEdHMax_->setValue(s.hrMax);
    sEdTMin_->setValue(s.targetMin);
    sEdTMax_->setValue(s.targetMax);
    mEdCountdown_->setText(QString::fromStdString(timerText(s.countdown)));
    // Clamped so that the QTime is valid whatever was decoded: 24:70 becomes 23:59.
    mEdAlarm_->setTime(QTime(std::clamp(s.alarmHour, 0, 23), std::clamp(s.alarmMinute, 0, 59)));
    chkAlarmAct_->setChecked(s.alarmActive);
    setChoice(rgTime_, s.clock24 ? 0 : 1);
}

// k counts from 1, as the blocks do, while the pages are stored from 0; k = 0 would reach before
// the first page.
Profile TFormTAV5Setup::profile(int k) const {
    const ProfilePage& page = profiles_[k - 1];
    Profile p;
    for (int i = 0; i < kDisplayCount; ++i)
        p.display[i] = page.display[i]->isChecked();
    // checkedId() is -1 when no button is chosen; the clamp turns this into 0 and keeps the index
    // within the four intervals.
    p.intervalSeconds = kIntervals[std::clamp(page.memory->checkedId(), 0, 3)];
    p.weight = page.weight->value();
    p.circumference = page.circum->value();
    auto readManager = [](const ManagerBox& box, Manager& m) {
        m.active = box.active->isChecked();
        m.counter = box.counter->value();
        for (int z = 0; z < 3; ++z) {
            m.zones[z].active = box.zones[z].active->isChecked();
            m.zones[z].timer = parseTimerText(box.zones[z].timer->text().toStdString());
            m.zones[z].low = box.zones[z].low->value();
            m.zones[z].high = box.zones[z].high->value();
        }
    };
    readManager(page.hr, p.hr);
    readManager(page.cad, p.cad);
    p.totalHours = page.recTime->value();
    p.distanceKm = page.dist->value();
    p.calories = page.cal->value();
    return p;
}

void TFormTAV5Setup::showProfile(int k, const Profile& p) {
    const QScopedValueRollback<bool> quiet(loading_, true);
    ProfilePage& page = profiles_[k - 1];
    // Display choices are taken as the device holds them, even where the page excludes them.
    for (int i = 0; i < kDisplayCount; ++i) {
        // Blocks the box's signals, so that slots connected to it cannot change the other display
        // boxes in answer.
        const QSignalBlocker block(page.display[i]);
        page.display[i]->setChecked(p.display[i]);
    }
    // An interval that is not in the table leaves the chosen button unchanged.
    const auto interval = std::find(kIntervals.begin(), kIntervals.end(), p.intervalSeconds);
    if (interval != kIntervals.end())
        setChoice(page.memory, int(interval - kIntervals.begin()));
    page.weight->setValue(p.weight);
    page.circum->setValue(p.circumference);
    auto showManager = [](ManagerBox& box, const Manager& m) {
        box.active->setChecked(m.active);
        box.counter->setValue(m.counter);
        for (int z = 0; z < 3; ++z) {
            box.zones[z].active->setChecked(m.zones[z].active);
            box.zones[z].timer->setText(QString::fromStdString(timerText(m.zones[z].timer)));
            box.zones[z].low->setValue(m.zones[z].low);
            box.zones[z].high->setValue(m.zones[z].high);
        }
    };
    showManager(page.hr, p.hr);
    showManager(page.cad, p.cad);
    // Clamped as a 64-bit number before the cast, since a total too large for int would otherwise
    // arrive as a different number. The calories below are treated alike.
    page.recTime->setValue(int(std::clamp<std::int64_t>(p.totalHours, 0, page.recTime->maximum())));
    page.dist->setValue(p.distanceKm);
    page.cal->setValue(int(std::clamp<std::int64_t>(p.calories, 0, page.cal->maximum())));
}

// Used for sending and for saving, so device and file get records made in the same way. With PC
// time checked, the clock is read at this moment.
SettingsRecords TFormTAV5Setup::encodeRecords() const {
    std::array<Profile, kProfileCount> p;
    for (int k = 1; k <= kProfileCount; ++k)
        p[k - 1] = profile(k);
    return encodeAll(commonSettings(), p);
}

// Decodes onto the values now shown, as runExchange does block by block, so anything a decoder
// leaves out keeps its present value.
void TFormTAV5Setup::showRecords(const SettingsRecords& r) {
    CommonSettings c = commonSettings();
    decodeCommon(r.common, c);
    showCommon(c);
    for (int k = 1; k <= kProfileCount; ++k) {
        Profile p = profile(k);
        decodeProfile(r.profiles[k - 1], p);
        showProfile(k, p);
    }
}

// Fills the window and sends nothing. The PC time box is cleared first, so that a later reading
// takes the default time from its field and not the clock.
void TFormTAV5Setup::applyDefaults() {
    chkPCTime_->setChecked(false);
    showCommon(defaultCommon());
    // Has to follow showCommon, which works out a difference of its own from the default times.
    timeDiff_ = 0;
    // The next switchUnits flips this and so selects the second choice.
    metric_ = true;
    for (int k = 1; k <= kProfileCount; ++k)
        showProfile(k, defaultProfile(k));
}

void TFormTAV5Setup::askDefaults() {
    const QString question = text(
        "strMess2", "This will restore your TAV5 device to the default settings.\r\n\r\n"
                    "Do you really want to reset your device settings?");
    if (message(QMessageBox::Question, text("strConfirm", "Confirm"), question,
                QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        applyDefaults();
}

void TFormTAV5Setup::timeEdited() {
    const QTime t = mEdTime_->time();
    mEdTime2mm_->setText(QString::asprintf(":%.2d:%.2d", t.minute(), t.second()));
    // The minutes and seconds above are renewed even while loading; the rest is for edits by the
    // user, as it would replace a second time just loaded.
    if (loading_)
        return;
    chkPCTime_->setChecked(false);
    // Keeps time2Edited from taking a new difference from the wrapped hour: 23 with a difference
    // of 2 shows 1, and the difference must stay 2 and not become -22.
    const QScopedValueRollback<bool> quiet(loading_, true);
    mEdTime2_->setValue(wrapHour(t.hour() + timeDiff_));
}

// The difference may be negative; timeEdited wraps the sum, so it needs no wrapping here.
void TFormTAV5Setup::time2Edited() {
    if (!loading_)
        timeDiff_ = mEdTime2_->value() - mEdTime_->time().hour();
}

// Shows the time that commonSettings would use at this moment, and clears the label once the box
// is unchecked.
void TFormTAV5Setup::tickClock() {
    if (!chkPCTime_->isChecked()) {
        lblPCTime_->clear();
        return;
    }
    const QDateTime now = QDateTime::currentDateTime();
    const QTime t = now.time();
    lblPCTime_->setText(QString("-> (%1, %2)")
                            .arg(QString::asprintf("%.2d:%.2d:%.2d", t.hour(), t.minute(), t.second()),
                                 now.date().toString("dd.MM.yyyy")));
}

// Follows metric_ and not the buttons, so units picked one by one do not affect which way it
// switches. The speed unit keeps its choice, and the clock goes along: choice 0 is the 24-hour
// display.
void TFormTAV5Setup::switchUnits() {
    metric_ = !metric_;
    const int choice = metric_ ? 0 : 1;
    for (int u = 0; u < kUnitCount; ++u)
        if (u != kUnitSpeed)
            setChoice(units_[u], choice);
    setChoice(rgTime_, choice);
}

} // namespace vd::tav5
