// velodat-cli tav4pro-update FILE (--port PORT | --usb) [--progress]: the TAV4Pro firmware update through the
// device's monitor, run as the update window's worker runs it, with its log on standard output.
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"
#include "common/file_io.h"
#include "device/port/port_channel.h"
#include "device/port/updater_port.h"
#include "device/tav4pro/firmware_text.h"
#include "device/tav4pro/update_run.h"
#include "device/tav4pro/update_texts.h"
#include "device_line.h"
#include "json.h"
#include "platform/ini.h"
#include "platform/serial/usb_serial.h"

namespace vd::cli {

namespace {

namespace tp = device::tav4pro;

constexpr tp::Language kEnglish = tp::Language::English;

// The log as the window shows it, in English; printed as it grows unless the output is JSON.
// Each segment's writing draws a progress bar of its own on stderr.
class CliUpdateLog : public tp::UpdateLog {
public:
    explicit CliUpdateLog(const Options& o) : options_(o) {}
    void add(const std::string& line) override {
        endBar();
        lines.push_back(line);
        if (!options_.json)
            std::cout << shownName(line) << "\n" << std::flush;
    }
    void written(std::size_t done, std::size_t total) override {
        if (!bar_)
            bar_.emplace(options_, "writing");
        bar_->update(done, total);
    }
    void endBar() {
        if (bar_)
            bar_->finish();
        bar_.reset();
    }
    void replaceLast(const std::string& line) override {
        // Progress lines replace each other in the window; a terminal keeps the last one only.
        if (lines.empty())
            lines.push_back(line);
        else
            lines.back() = line;
    }
    std::vector<std::string> lines;

private:
    const Options& options_;
    std::optional<Progress> bar_;
};

void printJson(bool ok, const std::vector<std::string>& log) {
    JsonWriter j;
    j.beginObject().key("ok").value(ok).key("log").beginArray();
    for (const std::string& line : log)
        j.value(line);
    std::cout << j.endArray().endObject().str() << "\n";
}

} // namespace

int cmdTav4ProUpdate(const Options& o) {
    const std::vector<std::string> files = positional(o);
    if (files.size() != 1)
        return operandError(o, 1, "FILE");
    if (int rc = checkLineChoice(o))
        return rc;
    auto ini = std::make_shared<platform::IniFile>();
    if (int rc = loadDeviceSettings(o, *ini))
        return rc;

    CliUpdateLog log(o);
    const std::string& file = files[0];
    log.add(tp::fileLine(shownFile(file), kEnglish));
    // Far more than the longest firmware text (three segments of hex pairs).
    constexpr std::size_t kMaxFileBytes = 4u << 20;
    std::vector<std::uint8_t> bytes;
    if (const FileStatus read = readFile(file, kMaxFileBytes, bytes); !read.ok()) {
        log.add(tp::cannotOpenLine(shownFile(file), kEnglish));
        if (o.json)
            printJson(false, log.lines);
        return failFile(read);
    }
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    tp::LoadResult loaded = tp::readFirmwareText(in);
    for (const std::string& line : tp::loadLines(shownFile(file), loaded, kEnglish))
        log.add(line);
    if (loaded.error != tp::LoadError::None) {
        if (o.json)
            printJson(false, log.lines);
        if (loaded.error == tp::LoadError::ReachesVectors)
            return fail(file, "segment CODEn is " +
                                  std::to_string(loaded.image[tp::Segment::CodeN].size()) +
                                  " bytes long and reaches 0xFE00, the vector table's flash "
                                  "segment, which the update erases after writing the "
                                  "bootloader (at most " + std::to_string(tp::kCodeNLimit) +
                                  " bytes); nothing was sent to the device");
        return fail(file, "not a TAV4Pro firmware file (see the log above)");
    }

    // The port channel opens "COMn:" through its port table, or "COM-1:" for the cable; the
    // line's own number names it in the log as "ports" lists it.
    DeviceLine line;
    const bool usb = hasOption(o, "--usb");
    std::string portName;
    if (usb) {
        portName = device::kUsbCablePortName;
        line.shown = "the USB cable";
    } else if (int rc = resolveLine(o, ini, device::kUpdaterBaud, line)) {
        return rc;
    } else {
        portName = tp::portName(line.sessionPort());
    }
    // The log names a path that no numbered port names by its path, not by the stand-in number.
    const std::string logName = usb || line.port > 0 ? portName : line.path;
    device::PortChannel::Environment env;
    env.ports = platform::PortTable([p = line.path, n = line.sessionPort()](int port) {
        return port == n ? p : std::string();
    });
    env.usbDescriptions = [] {
        std::vector<std::string> descriptions;
        for (const platform::UsbSerialDevice& d : platform::listUsbSerialDevices())
            descriptions.push_back(d.description);
        return descriptions;
    };
    env.driverLoadError = [] {
        std::cerr << "velodat-cli: " << device::kD2xxLoadErrorText << "\n";
    };
    env.stopRequested = [] { return InterruptScope::interrupted(); };

    const auto started = std::chrono::steady_clock::now();
    const InterruptScope interrupt;
    device::PortChannel port(std::move(env));
    log.add(tp::runStartedLine(1, kEnglish));
    if (!port.OpenCom(portName, device::kUpdaterBaud)) {
        log.add(tp::portOpenFailedLine(logName, kEnglish));
        if (o.json)
            printJson(false, log.lines);
        if (usb)
            return deviceFailure(line, "no USB cable can be opened; plug it in", kExitNoDevice);
        return lineOpenFailure(line, platform::portStatusFromErrno(port.LastError()),
                               port.LastError());
    }
    log.add(tp::portOpenedLine(logName, device::kUpdaterBaud, kEnglish));
    device::UpdaterPort channel(port, InterruptScope::flag());
    const tp::UpdateOutcome outcome = tp::transferFirmware(channel, loaded.image, log, kEnglish);
    log.endBar();
    port.Close();
    const bool stopped = InterruptScope::interrupted();
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
    log.add(tp::runEndLine(outcome.ok && !stopped, seconds.count(), kEnglish));
    std::vector<std::string> why;
    if (!outcome.ok || stopped)
        why = tp::failureLines(outcome, stopped, kEnglish);
    for (const std::string& l : why)
        log.add(l);
    if (o.json)
        printJson(outcome.ok && !stopped, log.lines);
    if (outcome.ok && !stopped)
        return 0;
    std::string reason = stopped ? "update cancelled (Abbruch)" : "update failed";
    for (const std::string& l : why)
        reason += "; " + l;
    // Nothing reached: the monitor never answered its version request, so nothing was written.
    const bool unreached = !stopped && outcome.failedStep == tp::UpdateStep::ReadVersion;
    return deviceFailure(line, reason, unreached ? kExitNoDevice : 1);
}

} // namespace vd::cli
