// The TAV4Pro firmware update window: loads the firmware text file, shows the log and runs one
// update at a time on a worker thread.
#pragma once

#include <QDialog>
#include <QString>

#include <string>
#include <vector>

#include "device/tav4pro/firmware_text.h"

class QPlainTextEdit;
class QPushButton;

namespace vd::device {

class TTav4ProUpdate;

class TFormFwUpdate : public QDialog {
    Q_OBJECT
public:
    // libraryDir: the folder of the device reader library (it lists the USB devices).
    explicit TFormFwUpdate(QWidget* parent = nullptr, const QString& libraryDir = QString());
    ~TFormFwUpdate() override;

    // Reads the firmware file and logs how that went; the error count (0 = loaded).
    int load(const QString& path);
    // 1..30 for COM1..COM30, -1 for the USB cable.
    void setPort(int port) { port_ = port; }

    QPlainTextEdit* logBox() const { return memLog_; }
    QPushButton* startButton() const { return btnStart_; }
    QPushButton* closeButton() const { return btnClose_; }
    bool running() const { return worker_ != nullptr; }

public slots:
    void BtnStartClick();
    // Closing during a run asks first; when the user chooses to stop, the window closes once
    // the worker has ended.
    void reject() override;

protected:
    bool event(QEvent* e) override;

private:
    // Says in a box beside the window where the run failed and what to do.
    void showFailure(const std::vector<std::string>& lines);
    void addLine(const QString& line);
    void updateFinished();
    // Asks whether to end the running update; true for "Abbrechen".
    bool confirmStop();

    QString libraryDir_;
    tav4pro::FirmwareImage image_;
    int loadErrors_ = 0;
    bool loaded_ = false;
    int port_ = 1;
    TTav4ProUpdate* worker_ = nullptr;
    int runs_ = 0;
    int runFirstLine_ = 0;
    bool closePending_ = false;

    QPushButton* btnStart_;
    QPushButton* btnClose_;
    QPlainTextEdit* memLog_;
};

} // namespace vd::device
