#include "device/ui/tav4pro_update.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QPlainTextEdit>

#include "device/port/port_channel.h"
#include "device/port/updater_port.h"
#include "device/tav4pro/monitor_protocol.h"
#include "device/tav4pro/update_run.h"
#include "device/tav4pro/update_texts.h"
#include "device/ui/download_failure.h"
#include "device/ui/log_box.h"
#include "device/ui/port_environment.h"
#include "device/ui/update_log_text.h"
#include "zirkoimport/zirko_import.h"

namespace vd::device {
namespace {

constexpr int kStopPollMs = 10;

class LogOnWindow : public tav4pro::UpdateLog {
public:
    explicit LogOnWindow(QPlainTextEdit* log) : log_(log) {}
    void add(const std::string& line) override {
        const QString text = updateLogText(line);
        QMetaObject::invokeMethod(log_, [log = log_, text] { addLogLine(log, text); },
                                  Qt::BlockingQueuedConnection);
    }
    void replaceLast(const std::string& line) override {
        const QString text = updateLogText(line);
        QMetaObject::invokeMethod(log_, [log = log_, text] { replaceLastLogLine(log, text); },
                                  Qt::BlockingQueuedConnection);
    }

private:
    QPlainTextEdit* log_;
};

} // namespace

TTav4ProUpdate::TTav4ProUpdate(QObject* owner, int port, QPlainTextEdit* log,
                               const QString& libraryDir)
    : owner_(owner), port_(port), log_(log), libraryDir_(libraryDir) {
    setObjectName("TTav4ProUpdate");
}

TTav4ProUpdate::~TTav4ProUpdate() {
    stop_ = true;
    // The run hands its lines (and the driver's error box) to this thread and waits until they
    // are shown, so keep serving them while waiting. Every wait of the run looks at the stop
    // request, so it ends within moments; a running thread is never freed.
    while (!wait(QDeadlineTimer(kStopPollMs))) {
        QCoreApplication::sendPostedEvents(log_, QEvent::MetaCall);
        QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
    }
}

void TTav4ProUpdate::SetCodeN(const std::vector<std::uint8_t>& bytes) {
    image_[tav4pro::Segment::CodeN] = bytes;
}

void TTav4ProUpdate::SetCode1(const std::vector<std::uint8_t>& bytes) {
    image_[tav4pro::Segment::Code1] = bytes;
}

void TTav4ProUpdate::SetCodeH(const std::vector<std::uint8_t>& bytes) {
    image_[tav4pro::Segment::CodeH] = bytes;
}

void TTav4ProUpdate::run() {
    QElapsedTimer started;
    started.start();
    LogOnWindow log(log_);
    PortChannel::Environment env =
        programPortEnvironment(libraryDir_, [this] { return stop_.load(); });
    const std::string devicePath = env.ports.devicePath(port_);
    PortChannel port(std::move(env));
    const std::string name = tav4pro::portName(port_);
    tav4pro::UpdateOutcome outcome;
    std::string cause;
    if (port.OpenCom(name, kUpdaterBaud)) {
        log.add(tav4pro::portOpenedLine(port.DeviceName(), kUpdaterBaud));
        UpdaterPort channel(port, stop_);
        outcome = tav4pro::transferFirmware(channel, image_, log);
        port.Close();
    } else {
        // The line the log has always had, then why and what the user can do.
        log.add(tav4pro::portOpenFailedLine(name));
        if (!port.UsesD2xx()) {
            const int err = port.LastError();
            const ReaderFailure why{openFailureOf(platform::portStatusFromErrno(err), err),
                                    devicePath};
            cause = failureCauseText(why, port_, QString()).toStdString();
            log.add(cause);
        }
    }
    const bool stopped = stop_;
    log.add(tav4pro::runEndLine(outcome.ok && !stopped, started.elapsed() / 1000));
    if (!outcome.ok || stopped)
        failure_ = tav4pro::failureLines(outcome, stopped);
    for (const std::string& line : failure_)
        log.add(line);
    // The box names why the port did not open too; the log has it above.
    if (!cause.empty() && !failure_.empty())
        failure_.insert(failure_.begin() + 1, cause);
    QCoreApplication::postEvent(owner_, new QEvent(QEvent::Type(kUpdateFinishedEvent)));
}

} // namespace vd::device
