// velodat-cli flash FILE (--port PORT | --usb [DESCRIPTION]): flashes a TAV5 firmware file as the
// flasher window's start button does, on the same session: data processor first, then the main
// processor.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "commands.h"
#include "device_line.h"
#include "json.h"
#include "platform/ini.h"
#include "platform/serial/port_table.h"
#include "tav5flash/core/firmware_file.h"
#include "tav5flash/core/flash_run.h"
#include "tav5flash/core/flash_session.h"
#include "tav5flash/flash_ports.h"

namespace vd::cli {

namespace {

using namespace tav5flash;

// Keeps the log lines, prints them as they come (without --json) and draws the progress.
class CliFlashView : public FlashView {
public:
    CliFlashView(const Options& o, Progress& progress) : json_(o.json), progress_(progress) {}

    void log(const std::string& line) override {
        lines.push_back(line);
        if (!json_) {
            progress_.finish();
            std::cout << shownName(line) << "\n" << std::flush;
        }
    }
    void finished(const FlashResult& r) override { result = r; }

    std::vector<std::string> lines;
    FlashResult result;

private:
    bool json_;
    Progress& progress_;
};

// Whether the run changed the device: a page it acknowledged, or a flashed processor.
bool changedDevice(const FlashResult& r) {
    return r.pagesWritten() > 0 || r.targets[0].flashed || r.targets[1].flashed;
}

// What the user can do after a failed update, and what the TAV5 now holds.
std::string adviceFor(const FlashResult& r) {
    std::string advice;
    switch (r.failure) {
    case FlashFailure::PortFailed:
        advice = "check that the cable is plugged in and the port is free";
        break;
    case FlashFailure::LowBattery:
        advice = "charge the TAV5's battery and run the update again";
        break;
    case FlashFailure::NoReaction:
    case FlashFailure::LineLost:
        advice = "plug in the cable, set the TAV5 in its PC-Connect mode and run the update again";
        break;
    case FlashFailure::Refused:
    case FlashFailure::Aborted:
        advice = "run the update again";
        break;
    case FlashFailure::None:
        break;
    }
    return advice + (changedDevice(r) ? "; until then the TAV5's firmware is incomplete"
                                      : "; the TAV5's firmware is unchanged");
}

// The failure line without its frame: "line lost (...); Data Processor flashed, ...".
std::string outcomeOf(const FlashResult& r) {
    std::string line = failureLine(r);
    const std::string head = "--- Update Process FAILED: ", tail = " ---";
    if (line.rfind(head, 0) == 0)
        line.erase(0, head.size());
    if (line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
        line.erase(line.size() - tail.size());
    return line;
}

// No device was reached and nothing on it changed: the port did not open, or nothing answered,
// before the first page was acknowledged.
bool unreached(const FlashResult& r) {
    return !changedDevice(r) &&
           (r.failure == FlashFailure::PortFailed || r.failure == FlashFailure::NoReaction);
}

void printJson(bool ok, const std::vector<std::string>& log, const FlashResult& r) {
    JsonWriter j;
    j.beginObject().key("ok").value(ok).key("log").beginArray();
    for (const std::string& line : log)
        j.value(line);
    j.endArray().key("images").beginArray();
    for (int t : {kDataProcessor, kMainProcessor}) {
        const TargetOutcome& o = r.targets[std::size_t(t)];
        if (!o.present)
            continue;
        j.beginObject().key("target").value(t).key("pages").value(static_cast<long long>(o.pages));
        j.key("flashed").value(o.flashed).endObject();
    }
    j.endArray().endObject();
    std::cout << j.str() << "\n";
}

} // namespace

int cmdFlash(const Options& o) {
    const std::vector<std::string> args = positional(o);
    const bool usb = hasOption(o, "--usb");
    // With --usb a second operand may be the cable's description.
    const std::size_t most = usb ? 2u : 1u;
    if (args.empty() || args.size() > most)
        return operandError(o, args.empty() ? 1u : most, "FILE");
    if (int rc = checkLineChoice(o))
        return rc;
    auto ini = std::make_shared<platform::IniFile>();
    if (int rc = loadDeviceSettings(o, *ini))
        return rc;

    const FirmwareLoad load = isStandardInput(args[0])
                                  ? loadNamelessFirmware(args[0], shownFile(args[0]))
                                  : loadFirmware(args[0]);
    if (!load.ok) {
        if (o.json) {
            printJson(false, load.log, FlashResult{});
        } else {
            for (const std::string& line : load.log)
                std::cerr << shownName(line) << "\n";
        }
        return fail(args[0], "not a TAV5 firmware file that can be flashed (see the log above)");
    }

    Progress progress(o, "flash");
    CliFlashView view(o, progress);
    for (const std::string& line : load.log)
        view.log(line);

    DeviceLine line;
    std::unique_ptr<FtdiBinding> driver;
    std::unique_ptr<FlashPort> port;
    const FlashPath path = usb ? FlashPath::Usb : FlashPath::Com;
    if (usb) {
        driver = std::make_unique<FtdiBinding>(
            [](const std::string& text) { std::cerr << "velodat-cli: " << text << "\n"; });
        std::string description = args.size() > 1 ? args[1] : driver->findCable();
        line.shown = "the USB cable" + (description.empty() ? "" : " \"" + description + "\"");
        line.baud = settingsBaud(*ini);
        if (int rc = baudOption(o, line.baud))
            return rc;
        line.baud = flashBaud(line.baud);
        if (description.empty())
            return deviceFailure(line, "no USB cable is plugged in; plug it in or name a port with "
                                       "--port", kExitNoDevice);
        port = std::make_unique<UsbFlashPort>(*driver, description, line.baud);
    } else {
        if (int rc = resolveLine(o, ini, settingsBaud(*ini), line))
            return rc;
        line.baud = flashBaud(line.baud);
        // The session opens the port itself, by the number the table gives this one line.
        port = std::make_unique<ComFlashPort>(
            line.sessionPort(), line.baud, platform::PortTable([p = line.path](int) { return p; }));
    }

    FlashSession session(*port, view, path, line.baud, FlashTiming::forPath(path));
    session.setImages(load.images);
    FlashRun run(session, *port);
    session.startUpdate(FlashRun::steadyMillis());
    {
        const InterruptScope interrupt;
        bool aborted = false;
        constexpr int kStepMs = 20;
        while (run.step(kStepMs)) {
            progress.update(session.result().pagesWritten(), load.totalPages, kPageBytes);
            if (InterruptScope::interrupted() && !aborted) {
                aborted = true;
                session.abort(FlashRun::steadyMillis());
            }
        }
    }
    progress.finish();
    port->close();

    const FlashResult& r = view.result;
    if (o.json)
        printJson(r.ok(), view.lines, r);
    if (r.ok())
        return 0;
    std::string why = "update failed: " + outcomeOf(r);
    if (r.failure == FlashFailure::Aborted)
        why = "update cancelled (Abbruch): " + outcomeOf(r);
    return deviceFailure(line, why + "; " + adviceFor(r), unreached(r) ? kExitNoDevice : 1);
}

} // namespace vd::cli
