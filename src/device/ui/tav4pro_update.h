// The worker thread of one TAV4Pro firmware update run: opens the port, runs the update and
// posts the end message to its window. Log lines are handed to the window's thread one at a
// time, and the worker waits until each is shown.
#pragma once

#include <QString>
#include <QThread>
#include <atomic>
#include <cstdint>
#include <vector>

#include "device/tav4pro/firmware_text.h"

class QPlainTextEdit;

namespace vd::device {

// The message a worker posts to its window when its run has ended.
inline constexpr int kUpdateFinishedEvent = 33768;

class TTav4ProUpdate : public QThread {
    Q_OBJECT
public:
    // owner receives the end message; port is 1..30 or -1 (the USB cable), opened by its name
    // ("COM3:", "COM-1:"); log shows the run's lines; libraryDir is the folder of the device
    // reader library, which lists the USB devices. Starts only with resume().
    TTav4ProUpdate(QObject* owner, int port, QPlainTextEdit* log, const QString& libraryDir);
    // Asks the run to stop and waits for it to end.
    ~TTav4ProUpdate() override;

    void SetCodeN(const std::vector<std::uint8_t>& bytes);
    void SetCode1(const std::vector<std::uint8_t>& bytes);
    void SetCodeH(const std::vector<std::uint8_t>& bytes);
    void resume() { start(); }
    // Ends the run at its next wait; its last line then says that it was aborted.
    void requestStop() { stop_ = true; }
    // Once the end message came: the log lines that say where a failed or stopped run ended and
    // what to do; empty after a run that succeeded.
    const std::vector<std::string>& failure() const { return failure_; }

protected:
    void run() override;

private:
    QObject* owner_;
    int port_;
    QPlainTextEdit* log_;
    QString libraryDir_;
    tav4pro::FirmwareImage image_;
    std::atomic<bool> stop_{false};
    std::vector<std::string> failure_;
};

} // namespace vd::device
