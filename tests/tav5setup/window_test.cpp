// The setup window driven directly: field rules, languages, settings files, and the device
// actions against the simulator on a pseudo-terminal.
#include <gtest/gtest.h>

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimeEdit>

#include "setup_form.h"
#include "window_support.h"

namespace vd::tav5 {
namespace {

using namespace test;

// Gives each test its own temporary folder with an empty ini file, so options that a window writes
// on closing can't reach the next test. Tests build a window with window(), find its fields by
// object name through child(), and compare the traffic list through monitor().
class SetupWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The QApplication must exist before the first widget. app() builds it on the first call
        // only, so the later tests of the process share that one.
        app("test_tav5_window");
        ASSERT_TRUE(dir_.isValid());
        ini_ = fs::path(dir_.path().toStdString()) / "Velodat.INI";
        std::ofstream(ini_) << "";
        // The variable belongs to the process, not to the fixture, so it is set again for each
        // test's own folder and before a window is built.
        qputenv("VELODAT_INI", QByteArray::fromStdString(ini_.string()));
    }

    // A window for port 3 (set to the simulator's terminal when one runs) at 9600 baud.
    std::unique_ptr<TFormTAV5Setup> window(int language = 2, const std::string& tty = {}) {
        // Opening the stream truncates the ini, so naming a terminal drops whatever was stored
        // there. Without one the file stays untouched, which the language test needs to find the
        // options its first window wrote.
        if (!tty.empty())
            std::ofstream(ini_) << "[PORTS]\nCOM3=" << tty << "\n";
        auto w = std::make_unique<TFormTAV5Setup>();
        w->setHostArguments(9600, 3, dir_.path(), language);
        w->show();
        return w;
    }

    // Reports a wrong or renamed object name as a test failure. A function that returns a value
    // can't use ASSERT, so the null is still returned after the report.
    template <typename T> static T* child(QWidget* w, const QString& name) {
        T* c = w->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    // Copies the monitor's lines in list order, so index 0 is the first line of the exchange and
    // back() the last.
    static QStringList monitor(QWidget* w) {
        QStringList lines;
        auto* list = child<QListWidget>(w, "lstMonitor");
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }

    fs::path dir() const { return dir_.path().toStdString(); }

    // Deletes the folder when the fixture goes. Windows and simulators are locals of the test
    // body, so they end before their files do.
    QTemporaryDir dir_;
    fs::path ini_;
};

// The window keeps the second time as a difference in hours, which may be negative, and works out
// the shown hour from it each time the first time changes.
TEST_F(SetupWindow, SecondTimeFollowsTheFirst) {
    auto w = window();
    auto* time = child<QTimeEdit>(w.get(), "mEdTime");
    auto* time2 = child<QSpinBox>(w.get(), "mEdTime2");
    auto* pcTime = child<QCheckBox>(w.get(), "chkPCTime");
    EXPECT_TRUE(pcTime->isChecked());
    // Setting the time by hand has to untick the PC time box, which starts ticked.
    time->setTime(QTime(22, 30, 15));
    EXPECT_FALSE(pcTime->isChecked());
    // Only the hour of the second time can be edited; its minutes and seconds repeat those of the
    // first.
    EXPECT_EQ(child<QLineEdit>(w.get(), "mEdTime2mm")->text(), ":30:15");
    time2->setValue(0);
    // With the first time at hour 22 and the second at 0 the difference is 0 - 22 = -22, not the
    // equivalent +2. Moving the first time to 23 then gives 23 - 22 = 1, shown as "01".
    EXPECT_EQ(w->time2Difference(), -22);
    time->setTime(QTime(23, 0, 0));
    EXPECT_EQ(time2->text(), "01");

    // The hour wraps at both ends: one step up from 23 gives 00, and one step down from there
    // gives 23 again.
    time2->setValue(23);
    time2->stepUp();
    EXPECT_EQ(time2->text(), "00");
    time2->stepDown();
    EXPECT_EQ(time2->text(), "23");
}

// Walks through the rules that tie fields together, in one window. The steps share its state, so a
// step added in between can change what the later ones start from.
TEST_F(SetupWindow, FieldRules) {
    auto w = window();
    auto* alarmAct = child<QCheckBox>(w.get(), "chkAlarmAct");
    EXPECT_FALSE(alarmAct->isChecked());
    // Changing the alarm time is enough to switch the alarm on.
    child<QTimeEdit>(w.get(), "mEdAlarm")->setTime(QTime(6, 30));
    EXPECT_TRUE(alarmAct->isChecked());

    // Speed and ski speed exclude each other on RDS, not on Bike1.
    auto* speed = child<QCheckBox>(w.get(), "chkSpeed3");
    // The digit at the end of a field name is the profile, counted from 1: 1 is Bike1, 3 is RDS
    // and 4 is Alp.
    auto* ski = child<QCheckBox>(w.get(), "chkSkiSpeed3");
    // Speed is ticked first so that ticking ski speed has something to clear.
    speed->setChecked(true);
    ski->setChecked(true);
    EXPECT_FALSE(speed->isChecked());
    EXPECT_FALSE(child<QCheckBox>(w.get(), "chkSkiSpeed1")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(w.get(), "chkCadence4")->isEnabled());

    // The first press selects all second choices but speed; the second goes back.
    auto* switchUnits = child<QPushButton>(w.get(), "btnSwitchUnits");
    switchUnits->click();
    EXPECT_TRUE(child<QRadioButton>(w.get(), "rgAltitude_1")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(w.get(), "rgTime_1")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(w.get(), "rgSpeed_0")->isChecked());
    switchUnits->click();
    EXPECT_TRUE(child<QRadioButton>(w.get(), "rgAltitude_0")->isChecked());

    // Spin fields hold their ranges: out-of-range values never reach a record.
    auto* alt = child<QSpinBox>(w.get(), "sEdAlt");
    alt->setValue(-900);
    EXPECT_EQ(alt->value(), -500);
    // In a name such as sEdHRlow1_2 the zone comes first and the profile second, both counted from
    // 1. The zones array counts from 0, so zone 1 is zones[0], while profile() takes the number as
    // it stands. The 300 entered is held at 250.
    auto* low = child<QSpinBox>(w.get(), "sEdHRlow1_2");
    low->setValue(300);
    EXPECT_EQ(w->profile(2).hr.zones[0].low, 250);

    // Enter moves to the next field, Shift+Enter back.
    alt->setFocus();
    // sendEvent delivers the key before it returns, so the focus can be checked at once. The
    // window's own focusWidget() is asked because it also answers when the window isn't the active
    // one.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(alt, &enter);
    QWidget* next = w->focusWidget();
    EXPECT_NE(next, alt);
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier);
    QApplication::sendEvent(next, &back);
    EXPECT_EQ(w->focusWidget(), alt);

    // Default values after confirmation.
    MessageCatcher answers;
    child<QPushButton>(w.get(), "btnDefault")->click();
    EXPECT_EQ(answers.texts.size(), 1u);
    // The altitude was left at -500 above, so 0 proves that the defaults replaced it.
    EXPECT_EQ(w->commonSettings().altitude, 0);
    EXPECT_EQ(w->profile(2), defaultProfile(2));
    EXPECT_FALSE(child<QCheckBox>(w.get(), "chkPCTime")->isChecked());
}

// The host's language number applies only while no choice is stored. Here 1 gives German, and
// French picked from the menu must outlast the window.
TEST_F(SetupWindow, SavedLanguageWinsOverTheHostLanguage) {
    {
        // The block destroys the first window before the second is built, so the language can only
        // come from the options file.
        auto w = window(1);
        EXPECT_EQ(w->language(), "German");
        EXPECT_EQ(child<QPushButton>(w.get(), "btnGet")->text(), "Daten &lesen");
        EXPECT_EQ(child<QCheckBox>(w.get(), "chkHRAct2_1")->text(), "HR 2 aktiv");
        auto* french = w->findChild<QAction*>("mnuFrench");
        ASSERT_NE(french, nullptr);
        french->trigger();
        EXPECT_TRUE(french->isChecked());
        w->reject(); // closing writes the options file
    }
    // Same host number as before, and no terminal is passed, so the stored options are still in
    // the ini.
    auto w = window(1);
    EXPECT_EQ(w->language(), "French");
    EXPECT_EQ(child<QPushButton>(w.get(), "btnGet")->text(), "&Lire les données");
    EXPECT_EQ(child<QCheckBox>(w.get(), "chkCADAct3_2")->text(), "CAD 3 actif");
}

// Loads a file, saves it again unchanged, then tries two files that must leave the window as it
// is.
TEST_F(SetupWindow, SettingsFilesSaveLoadAndRefusal) {
    auto w = window();
    // The saved file is compared byte for byte, so its clock fields have to be the loaded ones.
    child<QCheckBox>(w.get(), "chkPCTime")->setChecked(false);
    const fs::path source = dir() / "source.dat";
    writeSettingsFile(source, deviceRecords());
    ASSERT_TRUE(w->loadSettingsFile(QString::fromStdString(source.string())));
    EXPECT_EQ(child<QSpinBox>(w.get(), "sEdAlt")->value(), -12);
    EXPECT_EQ(child<QDoubleSpinBox>(w.get(), "sEdDist3")->value(), 1234.5);
    // Choice 1 of the memory buttons stands for the 5 second interval that deviceRecords() gives
    // profile 3; choice 2 is 10 seconds.
    EXPECT_TRUE(child<QRadioButton>(w.get(), "rdgMemory_3_1")->isChecked());

    const fs::path saved = dir() / "saved.dat";
    ASSERT_TRUE(w->saveSettingsFile(QString::fromStdString(saved.string())));
    EXPECT_EQ(fileBytes(saved), fileBytes(source));

    // Files of another length or header load nothing and say why.
    auto bytes = fileBytes(source);
    // Byte 6 lies in the header, and the length stays right, so this file can be refused for its
    // header alone. The four bytes of short.dat fail on length instead.
    bytes[6] = 3;
    std::ofstream(dir() / "other.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    std::ofstream(dir() / "short.dat", std::ios::binary) << "TSET";
    // A marker that differs from the -12 in the file: if a refused file were loaded even in part,
    // the altitude would no longer be 100.
    child<QSpinBox>(w.get(), "sEdAlt")->setValue(100);
    MessageCatcher messages;
    EXPECT_FALSE(w->loadSettingsFile(QString::fromStdString((dir() / "other.dat").string())));
    EXPECT_FALSE(w->loadSettingsFile(QString::fromStdString((dir() / "short.dat").string())));
    // One box for each refused file, in the order of the calls, so texts[0] belongs to other.dat
    // and texts[1] to short.dat.
    ASSERT_EQ(messages.texts.size(), 2u);
    EXPECT_TRUE(messages.texts[0].contains("TSET002")) << messages.texts[0].toStdString();
    EXPECT_TRUE(messages.texts[1].contains("800 bytes")) << messages.texts[1].toStdString();
    EXPECT_EQ(child<QSpinBox>(w.get(), "sEdAlt")->value(), 100);
}

// A file with a value the window cannot show is refused naming the field, in the window's
// language; the window's own values are checked by the same rule before they are saved.
TEST_F(SetupWindow, OutOfRangeValuesAreRefusedNamingTheField) {
    auto w = window(1);
    auto bytes = encodeSettingsFile(deviceRecords());
    // Skips the first profile by adding one kProfileSize, which lands on Bike2, and kHrZones then
    // leads to its first zone. The two bytes set below turn that zone's timer into 247:255:00.
    const std::size_t zone = kFileProfilesAt + kProfileSize + profile_at::kHrZones;
    bytes[zone + profile_at::kZoneHours] = 247;
    bytes[zone + profile_at::kZoneMinutes] = 255;
    const fs::path garbled = dir() / "garbled.dat";
    std::ofstream(garbled, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    auto* timer = child<QLineEdit>(w.get(), "mEdHRTimer1_2");
    // The value before the load is kept for comparison, so the check doesn't depend on what a new
    // window shows.
    const QString before = timer->text();
    MessageCatcher messages;
    EXPECT_FALSE(w->loadSettingsFile(QString::fromStdString(garbled.string())));
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_TRUE(messages.texts[0].contains(
        "Bike2, HR 1 Timer: 247:255:00 liegt außerhalb von 00:00:00 bis 99:99:99."))
        << messages.texts[0].toStdString();
    EXPECT_TRUE(messages.texts[0].contains("nicht geladen"));
    EXPECT_EQ(timer->text(), before);
}

// Each limit is a field of its own: a file whose minimum lies above its maximum loads without a
// word and saves byte for byte; sending such limits asks first, and No sends nothing.
TEST_F(SetupWindow, LimitsInEitherOrderLoadSaveAndAreSentOnlyWhenConfirmed) {
    SettingsRecords reversed = deviceRecords();
    // The minimum of 200 lies above the maximum of 150, yet each value is within the range of its
    // own field. That separates this case from the out-of-range one, which is refused.
    reversed.common[common_at::kHrMin] = 200;
    reversed.common[common_at::kHrMax] = 150;
    // One zone size past the first zone, so these offsets address HR 2; profiles[2] is RDS.
    const std::size_t rdsZone2 = profile_at::kHrZones + profile_at::kZoneSize;
    reversed.profiles[2][rdsZone2 + profile_at::kZoneLow] = 150;
    reversed.profiles[2][rdsZone2 + profile_at::kZoneHigh] = 120;
    const fs::path source = dir() / "reversed.dat";
    writeSettingsFile(source, reversed);

    // The simulator starts with the ordinary records, so finding the reversed ones in it at the
    // end proves that the confirmed write put them there.
    Tav5Sim sim(dir(), deviceRecords());
    auto w = window(1, sim.path());
    child<QCheckBox>(w.get(), "chkPCTime")->setChecked(false);
    {
        // The block ends this catcher before the next box opens. Left alive, it would answer Yes
        // to the question that has to be answered No.
        MessageCatcher silent;
        ASSERT_TRUE(w->loadSettingsFile(QString::fromStdString(source.string())));
        EXPECT_TRUE(silent.texts.empty());
    }
    EXPECT_EQ(child<QSpinBox>(w.get(), "sEdHMin")->value(), 200);
    EXPECT_EQ(child<QSpinBox>(w.get(), "sEdHRlow2_3")->value(), 150);
    const fs::path saved = dir() / "saved.dat";
    ASSERT_TRUE(w->saveSettingsFile(QString::fromStdString(saved.string())));
    EXPECT_EQ(fileBytes(saved), fileBytes(source));

    QStringList asked;
    // MessageCatcher prefers Yes, so refusing needs a timer of its own that looks for the open box
    // and clicks No.
    QTimer no;
    QObject::connect(&no, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked << box->text();
            box->button(QMessageBox::No)->click();
        }
    });
    no.start(10);
    EXPECT_FALSE(w->setData());
    // Stopped before the second attempt, or it could click No on the box meant for the Yes
    // catcher.
    no.stop();
    // Both reversed pairs, the common limits and the RDS zone, are named in a single question.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains("Puls min.: 200 liegt über")) << asked[0].toStdString();
    EXPECT_TRUE(asked[0].contains("RDS, HR 2 min: 150 liegt über RDS, HR 2 max (120)."));
    EXPECT_TRUE(asked[0].endsWith("Die Werte trotzdem so senden?"));
    // An empty monitor shows that the question comes before any traffic, even before the ping.
    EXPECT_TRUE(monitor(w.get()).isEmpty());

    MessageCatcher yes;
    ASSERT_TRUE(w->setData());
    // The question is the only box: a write that succeeds adds no message of its own.
    ASSERT_EQ(yes.texts.size(), 1u);
    EXPECT_EQ(sim.records(), reversed);
}

// The file dialogs open in the data folder until the user has used a file, then there.
TEST_F(SetupWindow, FileDialogsStartInTheDataFolderThenWhereTheUserWas) {
    auto w = window(1);
    // The window already knows dir_ from the host arguments, but until a file has been used the
    // dialogs start in the user's documents folder.
    EXPECT_EQ(w->fileDialogStart(),
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    const fs::path saved = dir() / "mine.dat";
    ASSERT_TRUE(w->saveSettingsFile(QString::fromStdString(saved.string())));
    // Saving makes the file itself the start. Once it is deleted, the start becomes the folder it
    // was in.
    EXPECT_EQ(w->fileDialogStart(), QString::fromStdString(saved.string()));
    fs::remove(saved);
    EXPECT_EQ(w->fileDialogStart(), dir_.path());
}

// Reads the simulator's records and compares one or more fields of different kinds with the values
// set in deviceRecords().
TEST_F(SetupWindow, GetDatasFillsTheWindowFromTheDevice) {
    Tav5Sim sim(dir(), deviceRecords());
    auto w = window(2, sim.path());
    ASSERT_TRUE(w->getData());
    EXPECT_EQ(child<QSpinBox>(w.get(), "sEdAlt")->value(), -12);
    EXPECT_EQ(child<QTimeEdit>(w.get(), "mEdTime")->time(), QTime(22, 30, 15));
    EXPECT_EQ(child<QSpinBox>(w.get(), "mEdTime2")->text(), "02");
    EXPECT_EQ(child<QLineEdit>(w.get(), "mEdCountdown")->text(), "00:45:30");
    EXPECT_EQ(child<QDoubleSpinBox>(w.get(), "sEdDist3")->value(), 1234.5);
    EXPECT_EQ(child<QSpinBox>(w.get(), "sEdRecTime3")->value(), 77);
    EXPECT_EQ(child<QSpinBox>(w.get(), "sedCircum1")->value(), 2150);
    // Zone 2 of profile 5, which deviceRecords() fills through p[4].hr.zones[1].
    EXPECT_EQ(child<QLineEdit>(w.get(), "mEdHRTimer2_5")->text(), "01:02:03");
    // The bar counts blocks: the common settings and the five profiles make 6.
    EXPECT_EQ(child<QProgressBar>(w.get(), "ProgressBar")->value(), 6);
    EXPECT_EQ(child<QLabel>(w.get(), "lblVersion")->text(), "Vers.: 01.02.03");
    const QStringList lines = monitor(w.get());
    ASSERT_GE(lines.size(), 2);
    // The exchange opens with a ping and its answer, before any block is read. Only these two
    // lines are fixed here; the rest may grow.
    EXPECT_EQ(lines[0], "--> CMD_ACK_ping");
    EXPECT_EQ(lines[1], "<-- CMD_ACK_pong");
}

TEST_F(SetupWindow, SetDatasWritesTheEditedProfile) {
    Tav5Sim sim(dir(), deviceRecords());
    auto w = window(2, sim.path());
    // Reading first fills the window with the device's values, so the fields left alone below go
    // back as they came instead of as window defaults.
    ASSERT_TRUE(w->getData());
    child<QCheckBox>(w.get(), "chkPCTime")->setChecked(false);
    child<QSpinBox>(w.get(), "sEdWeight2")->setValue(23);
    // Choice 2 of the memory buttons of profile 2, stored as an interval of 10 seconds.
    child<QRadioButton>(w.get(), "rdgMemory_2_2")->setChecked(true);
    child<QCheckBox>(w.get(), "chkHRActive2")->setChecked(true);
    child<QLineEdit>(w.get(), "mEdHRTimer3_2")->setText("02:15:30");
    child<QDoubleSpinBox>(w.get(), "sEdDist2")->setValue(1234.5);
    child<QCheckBox>(w.get(), "chkPower2")->setChecked(false);
    ASSERT_TRUE(w->setData());

    // Taken from the simulator's dump, so the checks see what reached the device and not what the
    // window believes it sent.
    const SettingsRecords now = sim.records();
    const ProfileRecord& rec = now.profiles[1];
    using namespace profile_at;
    EXPECT_EQ(rec[kWeight], 23);
    EXPECT_EQ(rec[kInterval], 10);
    EXPECT_EQ(rec[kHrActive], 1);
    // Two zone sizes past the first, so the third zone, the one edited through mEdHRTimer3_2.
    const std::size_t zone3 = kHrZones + 2 * kZoneSize;
    EXPECT_EQ(rec[zone3 + kZoneSeconds], 30);
    EXPECT_EQ(rec[zone3 + kZoneMinutes], 15);
    EXPECT_EQ(rec[zone3 + kZoneHours], 2);
    // The distance is stored in metres with the low byte first: 1234.5 km is 1,234,500 m, or
    // 0x12D644, giving the bytes 44, D6, 12.
    EXPECT_EQ(rec[kTotalMetres], 0x44);
    EXPECT_EQ(rec[kTotalMetres + 1], 0xD6);
    EXPECT_EQ(rec[kTotalMetres + 2], 0x12);
    EXPECT_EQ(rec[kDisplay] & (1 << kShowPower), 0);
    // Everything else stayed as the device had it.
    SettingsRecords expected = deviceRecords();
    // Builds the expected record by decoding the device's own profile, applying the same six edits
    // and encoding it again. Comparing all records then also catches a write to a field or profile
    // that nobody touched.
    Profile edited = defaultProfile(2);
    decodeProfile(expected.profiles[1], edited);
    edited.weight = 23;
    edited.intervalSeconds = 10;
    edited.hr.active = true;
    edited.hr.zones[2].timer = {2, 15, 30};
    edited.distanceKm = 1234.5;
    edited.display[kShowPower] = false;
    expected.profiles[1] = encodeProfile(edited);
    EXPECT_EQ(now, expected);
    // The window shows what the device holds now.
    EXPECT_EQ(child<QSpinBox>(w.get(), "sEdWeight2")->value(), 23);
}

// Every fault of the simulated device, and a device that goes away mid-write, against the
// window's actions: what the action returns, what the user is told, and what the device holds.
TEST_F(SetupWindow, DeviceFaultsSayWhatHappenedAndWhatTheDeviceHolds) {
    enum class Act { Test, Get, Set };
    // One row of the table: how the simulator misbehaves, which action is tried, and what must be
    // seen afterwards.
    struct Case {
        const char* name;
        std::vector<std::string> simArgs;
        int language;
        Act act;
        bool pullCable;   // the simulator ends once "--> Write Bike1" went out
        int progress;     // blocks the progress bar shows at the end
        int devicePlain;  // profiles the device must still hold as it had them: from this one on
        std::vector<QString> box;   // what the one box says, in order
        QString monitorLast;
    };
    // Marks a row whose last monitor line isn't checked.
    const QString none = QString();
    // In the first row the common settings, Bike1 and Bike2 go out before RDS is refused, so
    // progress is 3 and devicePlain is also 3, the number of RDS. The pulled cable has progress
    // -1, which skips the progress check.
    const Case cases[] = {
        {"profile write refused", {"--answer", "203", "--record", "3"}, 2, Act::Set, false, 3, 3,
         {"The TAV5 refused RDS (CMD_ACK_error_format).",
          "The TAV5 now holds Common Settings, Bike1 and Bike2 from this window.",
          "It kept its own RDS, Alp and Run.", "\"Set Datas\" again"},
         "[Abort] -> RDS not written"},
        {"low battery, German", {"--lowbatt"}, 1, Act::Set, false, 0, 1,
         {"Batteriespannung zu niedrig!",
          "Es wurde nichts geschrieben: Das TAV5 behält alle seine Einstellungen."},
         "Battery voltage is Low!"},
        {"silent device", {"--silent"}, 2, Act::Get, false, 0, 1,
         {"The TAV5 on COM3 does not answer.", "PC-connect mode"}, "[Abort] -> No Reaction"},
        {"silent device, set", {"--silent"}, 2, Act::Set, false, 0, 1,
         {"The TAV5 on COM3 does not answer.", "PC-connect mode"}, "[Abort] -> No Reaction"},
        {"no version answer, German", {"--no-version"}, 1, Act::Test, false, 0, 1,
         {"Das TAV5 an COM3 antwortet nicht.\n", "PC-Connect-Modus"}, "<-- CMD_ACK_pong"},
        {"cable pulled mid-write", {}, 2, Act::Set, true, -1, 2,
         {"The connection to the TAV5 on COM3 was lost",
          "The TAV5 now holds Common Settings", "Bike2, RDS, Alp and Run."},
         none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tav5Sim sim(dir(), deviceRecords(), c.simArgs);
        // The dump has the same name in each case. Removing it here lets its existence later tell
        // whether this case wrote anything.
        fs::remove(dir() / "device-now.dat");
        auto w = window(c.language, sim.path());
        child<QCheckBox>(w.get(), "chkPCTime")->setChecked(false);
        // Gives the profiles the weights 41 to 45, so each record that goes out can be told from
        // the others and recognised in the device.
        for (int k = 1; k <= kProfileCount; ++k)
            w->findChild<QSpinBox*>(QString("sEdWeight%1").arg(k))->setValue(40 + k);
        // Declared after the simulator and the window it refers to, so it is destroyed before
        // them.
        QTimer puller;
        if (c.pullCable) {
            // Runs on the same thread as the action, so it can fire only while setData() lets the
            // event loop run. It polls the monitor and ends the simulator once the Bike1 write has
            // been announced.
            QObject::connect(&puller, &QTimer::timeout, [&] {
                if (monitor(w.get()).contains("--> Write Bike1")) {
                    sim.kill();
                    puller.stop();
                }
            });
            puller.start(1);
        }
        MessageCatcher messages;
        const bool ok = c.act == Act::Test  ? w->testConnection()
                        : c.act == Act::Get ? w->getData()
                                            : w->setData();
        EXPECT_FALSE(ok);
        // Exactly one box for each fault. A failure here ends the whole test, so the remaining
        // cases don't run.
        ASSERT_EQ(messages.texts.size(), 1u);
        const QString box = messages.texts[0];
        // Each part is searched from where the previous one was found, which checks their order as
        // well as their presence. A missing part gives -1 and fails; max() then keeps the old
        // position for the next search.
        qsizetype at = 0;
        for (const QString& part : c.box) {
            const qsizetype found = box.indexOf(part, at);
            EXPECT_GE(found, at) << part.toStdString() << " in\n" << box.toStdString();
            at = std::max(at, found);
        }
        if (!c.monitorLast.isEmpty()) {
            EXPECT_EQ(monitor(w.get()).back(), c.monitorLast);
        }
        // The status text is the same in the German and the English cases.
        EXPECT_EQ(child<QLabel>(w.get(), "StatusPanel0")->text(), "Abort");
        if (c.progress >= 0) {
            EXPECT_EQ(child<QProgressBar>(w.get(), "ProgressBar")->value(), c.progress);
        }
        // Left out for the pulled cable, where the simulator has ended and how far the write got
        // depends on timing.
        if (c.act == Act::Set && !c.pullCable) {
            // What went out is in the device; the rest is as it was.
            const bool wrote = fs::exists(dir() / "device-now.dat");
            EXPECT_EQ(wrote, c.progress > 0);
            // Without a dump there is nothing to read, and readSettingsFile() would report a
            // failure, so the starting records stand in for the device.
            const SettingsRecords now = wrote ? sim.records() : deviceRecords();
            // The first block counted is the common settings, so progress 3 means two profiles
            // were written: Bike1 with 41 and Bike2 with 42.
            for (int k = 1; k < c.progress; ++k)
                EXPECT_EQ(now.profiles[k - 1][profile_at::kWeight], 40 + k);
            for (int k = c.devicePlain; k <= kProfileCount; ++k)
                EXPECT_EQ(now.profiles[k - 1], deviceRecords().profiles[k - 1]) << k;
        }
    }
}

// The ini maps COM3 to a path that doesn't exist, and the message must name both the port and that
// path.
TEST_F(SetupWindow, AMissingPortSaysSoBeforeAnythingIsSent) {
    std::ofstream(ini_) << "[PORTS]\nCOM3=" << (dir() / "no-such-tty").string() << "\n";
    auto w = std::make_unique<TFormTAV5Setup>();
    w->setHostArguments(9600, 3, dir_.path(), 2);
    w->show();
    MessageCatcher messages;
    EXPECT_FALSE(w->testConnection());
    ASSERT_EQ(messages.texts.size(), 1u);
    // The port is missing, not busy: the advice is where to find it.
    EXPECT_TRUE(messages.texts[0].startsWith("COM3 (" + QString::fromStdString(
                                                 (dir() / "no-such-tty").string()) +
                                             ") does not exist."))
        << messages.texts[0].toStdString();
    EXPECT_TRUE(messages.texts[0].contains("interface settings"));
    EXPECT_TRUE(monitor(w.get()).isEmpty());
}

// A USB cable in a fake sysfs tree whose tty is the simulator's terminal.
TEST_F(SetupWindow, GetDatasOverTheUsbCable) {
    Tav5Sim sim(dir(), deviceRecords());
    // Mirrors the layout of Linux sysfs: the class entry's device link leads to the tty's folder,
    // and the product text sits two levels above that, in the folder of the USB device.
    const fs::path root = dir() / "fake";
    const fs::path usb = root / "sys/devices/usb1/1-1";
    fs::create_directories(usb / "if0/ttyUSB0");
    std::ofstream(usb / "product") << "ZirkoSport TAV5 cable\n";
    fs::create_directories(root / "sys/class/tty/ttyUSB0");
    fs::create_directory_symlink(usb / "if0/ttyUSB0", root / "sys/class/tty/ttyUSB0/device");
    fs::create_directories(root / "dev");
    // The tty in the fake dev folder is a link to the simulator's terminal, so opening it reaches
    // the simulator.
    fs::create_symlink(sim.path(), root / "dev/ttyUSB0");
    qputenv("VELODAT_SYSFS_ROOT", QByteArray::fromStdString((root / "sys").string()));
    qputenv("VELODAT_DEV_ROOT", QByteArray::fromStdString((root / "dev").string()));

    auto w = std::make_unique<TFormTAV5Setup>();
    // Port -1 selects the USB cable in place of a numbered COM port; the link is then named after
    // the product text, without its line end.
    w->setHostArguments(9600, -1, dir_.path(), 2);
    w->show();
    EXPECT_EQ(w->linkName(), "ZirkoSport TAV5 cable");
    EXPECT_EQ(child<QLabel>(w.get(), "StatusPanel1")->text(), "ZirkoSport TAV5 cable");
    EXPECT_TRUE(w->getData());
    EXPECT_EQ(child<QSpinBox>(w.get(), "sEdAlt")->value(), -12);

    // Without a cable nothing is sent and the window says so.
    fs::remove_all(root);
    fs::create_directories(root / "sys/class/tty");
    auto none = std::make_unique<TFormTAV5Setup>();
    none->setHostArguments(9600, -1, dir_.path(), 2);
    none->show();
    MessageCatcher messages;
    EXPECT_FALSE(none->getData());
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_TRUE(messages.texts[0].startsWith("No TAV5 USB cable")) << messages.texts[0].toStdString();
    // The environment outlives the fixture, so both roots are cleared for the tests that follow in
    // the same process.
    qunsetenv("VELODAT_SYSFS_ROOT");
    qunsetenv("VELODAT_DEV_ROOT");
}

} // namespace
} // namespace vd::tav5
