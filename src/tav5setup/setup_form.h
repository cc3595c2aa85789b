// TFormTAV5Setup: the setup library's modal window. It reads the settings of a TAV5 into its
// controls, lets the user edit the common settings and the five sport profiles, writes them back,
// keeps them in settings files and resets them to default values. Control object names are the
// names the rest of the system (CLI keys, tests) knows them by: sEdAlt, rdgMemory_1, ...
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tav5setup/core/exchange.h"
#include "common/file_io.h"
#include "tav5setup/core/lang_file.h"
#include "tav5setup/core/settings_check.h"
#include "tav5setup/core/settings_records.h"
#include "tav5flash/ftdi_binding.h"

class QAction;
class QActionGroup;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimeEdit;
class QTimer;

namespace vd::tav5 {

class Time2SpinBox;

class TFormTAV5Setup : public QDialog {
    Q_OBJECT
public:
    explicit TFormTAV5Setup(QWidget* owner = nullptr);
    ~TFormTAV5Setup() override;

    // What SetupTAV5 passes: baud, port number (-1 USB cable), folder of the options file and
    // the host's language number (1 German, 2 English, 3 French, -1 none).
    void setHostArguments(int baud, int port, const QString& optionsDir, int language);

    // The window's values as the records encode them, and back.
    CommonSettings commonSettings() const;
    Profile profile(int k) const; // k = 1..5
    void showCommon(const CommonSettings& s);
    void showProfile(int k, const Profile& p);
    SettingsRecords encodeRecords() const;
    void showRecords(const SettingsRecords& r);

    // Resets the controls to the default values (no question asked).
    void applyDefaults();
    // Applies a language by name ("German"); false when its file is missing.
    bool applyLanguage(const QString& name);
    QString language() const { return language_; }
    int time2Difference() const { return timeDiff_; }

    // Settings files; false with a message when the file cannot be read, is no settings file,
    // or cannot be written.
    bool loadSettingsFile(const QString& path);
    bool saveSettingsFile(const QString& path);

    // The device actions; false when they failed. SetData reads the device back when done.
    bool testConnection();
    bool getData();
    bool setData();

    // The port's name ("COM3") or the USB cable's description; empty when no cable was found.
    const QString& linkName() const { return linkName_; }
    // Where the settings file dialogs open: the last file or its folder while they exist, else
    // the user's data folder.
    QString fileDialogStart() const;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct ZoneRow {
        QCheckBox* active;
        QLineEdit* timer;
        QSpinBox *low, *high;
    };
    struct ManagerBox {
        QGroupBox* box;
        QCheckBox* active;
        QSpinBox* counter;
        std::array<ZoneRow, 3> zones;
    };
    struct ProfilePage {
        QSpinBox *weight, *circum;
        QLabel* circumLabel;
        QButtonGroup* memory;
        QSpinBox* recTime;
        QDoubleSpinBox* dist;
        QSpinBox* cal;
        std::array<QCheckBox*, kDisplayCount> display;
        ManagerBox hr, cad;
    };

    // Building (setup_form.cpp).
    QWidget* buildCommonPage();
    QWidget* buildProfilePage(int k);
    ManagerBox buildManager(int k, bool cadence);
    QWidget* buildCommunication();
    void buildMenu();
    void caption(const char* id, std::function<void(const QString&)> set);

    // Field rules (setup_form_values.cpp).
    void timeEdited();
    void time2Edited();
    void tickClock();
    void switchUnits();
    void askDefaults();

    // Device actions, files, options and languages (setup_form_actions.cpp).
    enum class Outcome { Done, Failed, NoLink };
    Outcome runExchange(Exchange::Action action, const SettingsRecords& records = {});
    void setBusy(bool busy);
    void monitor(const QString& line);
    // Reads the options file; true when it named a language that could be applied.
    bool readOptions();
    void writeOptions();
    void buildLanguageMenu();
    void loadDialog();
    void saveDialog();
    QString text(const char* id, const QString& fallback) const;
    int message(int icon, const QString& caption, const QString& text, int buttons);
    // Refuses the window's own values when a file or the device could not hold them.
    bool valuesFit(const SettingsRecords& records);
    // Each limit is a field of its own, so a minimum above its maximum is the user's to send:
    // true when every pair is in order or the user chose to send them as they are.
    bool limitsOrderAccepted(const SettingsRecords& records);
    // The settings files' dialog filter.
    QString filter() const;

    // Failure texts in the window's language (setup_form_messages.cpp).
    QString blockTitle(int block) const;
    // "Common Settings, Bike1 and Bike2" for the blocks from .. to - 1.
    QString blockList(int from, int to) const;
    QString fieldTitle(int block, Field f, int zone) const;
    QString problemMessage(const FieldProblem& p) const;
    QString fileFaultMessage(const FileStatus& st) const;
    // A COM port that did not open: its device path and the errno of the failed open.
    QString portMessage(const std::string& path, int err) const;
    // Why an action failed, what the device or the window holds now, and what to do.
    QString exchangeFailureMessage(const Exchange& ex, Exchange::Action action) const;

    QTabWidget* pages_ = nullptr;
    // Common settings.
    QTimeEdit* mEdTime_ = nullptr;
    QCheckBox* chkPCTime_ = nullptr;
    QLabel* lblPCTime_ = nullptr;
    Time2SpinBox* mEdTime2_ = nullptr;
    QLineEdit* mEdTime2mm_ = nullptr;
    QDateEdit* DTPDate_ = nullptr;
    QTimeEdit* mEdAlarm_ = nullptr;
    QCheckBox* chkAlarmAct_ = nullptr;
    QSpinBox* sEdAlt_ = nullptr;
    QDoubleSpinBox* sEdPressure_ = nullptr;
    QDateEdit* DTPBirth_ = nullptr;
    QSpinBox *sEdWeight_ = nullptr, *sEdFittness_ = nullptr;
    QComboBox* cboSex_ = nullptr;
    QSpinBox *sEdHMin_ = nullptr, *sEdHMax_ = nullptr, *sEdTMin_ = nullptr, *sEdTMax_ = nullptr;
    QLineEdit* mEdCountdown_ = nullptr;
    std::array<QButtonGroup*, kUnitCount> units_{};
    QButtonGroup* rgTime_ = nullptr;
    std::array<ProfilePage, kProfileCount> profiles_{};
    // Communication.
    QLabel* lblVersion_ = nullptr;
    QListWidget* lstMonitor_ = nullptr;
    QPushButton *btnTest_ = nullptr, *btnGet_ = nullptr, *btnSet_ = nullptr;
    QProgressBar* progress_ = nullptr;
    std::array<QLabel*, 3> status_{};
    QMenu* mnuLanguage_ = nullptr;
    QActionGroup* languages_ = nullptr;
    QTimer* clock_ = nullptr;

    std::vector<std::pair<std::string, std::function<void(const QString&)>>> captions_;
    LangTexts texts_;
    QString language_;
    int hostLanguage_ = -1;
    QString optionsDir_;
    QString destDir_, lastFile_;
    int baud_ = 4800;
    int port_ = 1;
    bool usb_ = false;
    QString linkName_;
    std::unique_ptr<tav5flash::FtdiBinding> driver_; // the USB cable's driver calls
    int timeDiff_ = 0; // hours from the first time to the second
    bool metric_ = true;
    bool loading_ = false; // values are being shown: the field rules stay quiet
    bool busy_ = false;
    bool optionsRead_ = false;
};

} // namespace vd::tav5
