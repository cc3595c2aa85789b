// TFTav5Update: the flasher window. It loads a firmware file, tests the connection to a TAV5 in
// its PC-connect mode and flashes the data processor and then the main processor, over a COM
// port or the USB cable. The line is served from the window's own event loop: the window never
// blocks, so its buttons and timers act while a transfer runs.
#pragma once

#include <QDialog>
#include <QTimer>
#include <deque>
#include <memory>
#include <optional>

#include "platform/library_exports.h"
#include "tav5flash/core/flash_run.h"
#include "tav5flash/core/flash_session.h"
#include "tav5flash/ftdi_binding.h"
#include "tav5flash/texts.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace vd::tav5flash {

class TVerticalMeter;

class TFTav5Update : public QDialog, public FlashView {
    Q_OBJECT
public:
    // What the exported function stores before the window is made.
    struct Setup {
        bool usb = false;
        int port = 1;                 // COM path
        std::string description;      // USB path; empty: search the cable by its description
        int language = 0;
        int baud = 4800;
        std::optional<platform::HostRect> host;
    };
    // The window's modal result after Exit or closing.
    static constexpr int kClosed = 2;

    TFTav5Update(QWidget* owner, const Setup& setup);
    ~TFTav5Update() override;

    // Runs the open dialog where the user last took a firmware file from, else in startFolder;
    // the chosen file becomes the firmware file, otherwise the file name is cleared.
    void chooseFirmware(const QString& startFolder);
    void setFirmwareFile(const QString& fileName) { fileName_ = fileName; }
    const QString& portName() const { return portName_; }

    // FlashView
    void log(const std::string& line) override;
    void status(const std::string& text) override;
    void target(const std::string& text) override;
    void counters(const std::string& text) override;
    void meter(int value) override;
    void progress(int percent) override;
    void lowBattery() override;
    void portFailed(const std::string& text) override;
    void finished(const FlashResult& result) override;

public slots:
    void btnStartUpdateClick();
    void btnTestConnectionClick();
    void btnAbortClick();
    void btnExitClick();
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void setLanguageTexts();
    void loadFirmwareFile();
    void startRun();
    void step();
    void showBox(int icon, const QString& caption, const QString& text);
    void showBoxes();
    // Asks whether to end a running update; true for "Abbrechen". True at once when none runs.
    bool confirmStop();
    void saveLog();
    // Why the port did not open, in the window's language.
    QString portReason() const;

    Setup setup_;
    const FlashTexts& texts_;
    QString portName_;
    QString fileName_;
    bool shown_ = false;
    bool loaded_ = false;
    bool unclosed_ = false; // the file lacks its closing "q" line: ask before flashing

    std::unique_ptr<FtdiBinding> driver_;
    std::unique_ptr<FlashPort> port_;
    const PortOpenFailure* openFailure_ = nullptr; // the port's own
    std::unique_ptr<FlashSession> session_;
    std::unique_ptr<FlashRun> run_;
    QTimer ticker_;
    struct PendingBox {
        int icon;
        QString caption, text;
    };
    std::deque<PendingBox> boxes_;

    QLabel* lbHint1_ = nullptr;
    QLabel* lbHint2_ = nullptr;
    QLabel* lbHistory_ = nullptr;
    QLabel* lbVersion_ = nullptr;
    QPushButton* btnStart_ = nullptr;
    QPushButton* btnTest_ = nullptr;
    QPushButton* btnAbort_ = nullptr;
    QPushButton* btnExit_ = nullptr;
    QPlainTextEdit* memLog_ = nullptr;
    TVerticalMeter* meter_ = nullptr;
    QLabel* panels_[4] = {};
    QProgressBar* progressBar_ = nullptr;
    QAction* mnuCopy_ = nullptr;
    QAction* mnuSave_ = nullptr;
};

} // namespace vd::tav5flash
