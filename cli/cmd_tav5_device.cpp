// velodat-cli tav5-settings --read / --write: "Daten lesen" and "Daten senden" of the TAV5 setup
// window, on the same exchange over the same lines (a COM port or the USB cable).
#include <ctime>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "common/file_io.h"
#include "device/link/link_runner.h"
#include "device_line.h"
#include "json.h"
#include "platform/ini.h"
#include "tav5_settings_io.h"
#include "tav5flash/flash_ports.h"
#include "tav5setup/core/exchange.h"
#include "tav5setup/core/protocol.h"
#include "tav5setup/core/settings_check.h"
#include "tav5setup/core/settings_records.h"

namespace vd::cli {

namespace {

using tav5::Exchange;

// "Bike1, Bike2 and RDS" for the blocks from..to-1.
std::string blockList(int from, int to) {
    std::string text;
    for (int b = from; b < to; ++b) {
        // The last separator is " and ", earlier ones are commas. For from 0 and to 3, block 1
        // gets ", " because 1 + 1 is not 3, and block 2 gets " and " because 2 + 1 is 3. An empty
        // range gives an empty text.
        if (b > from)
            text += b + 1 == to ? " and " : ", ";
        text += tav5::blockName(b);
    }
    return text;
}

// Why the exchange stopped, and for a write which blocks the device holds from the file.
std::string failureText(const Exchange& ex, Exchange::Action action) {
    std::string text;
    switch (ex.failure()) {
    case Exchange::Failure::NoAnswer:
        text = "the TAV5 stopped answering";
        break;
    case Exchange::Failure::Disconnected:
        text = "the line was lost (cable pulled or device switched off)";
        break;
    case Exchange::Failure::Refused:
    case Exchange::Failure::BadAnswer:
        // The most specific cause comes first: a low battery hides the code, then a known block is
        // named with its code, and a negative failedBlock() leaves just the code to report.
        text = ex.lowBattery() ? "the TAV5's battery voltage is low"
               : ex.failedBlock() >= 0
                   ? std::string("the TAV5 refused ") + tav5::blockName(ex.failedBlock()) + " (" +
                         tav5::ackText(std::uint8_t(ex.failedCode())) + ")"
                   : std::string("the TAV5 gave an unexpected answer (") +
                         tav5::ackText(std::uint8_t(ex.failedCode())) + ")";
        break;
    case Exchange::Failure::None:
        break;
    }
    // A write can stop with the device holding a mix. writeLeft() splits the blocks into those
    // below held, taken from the file, one possibly unsure block (negative when there is none),
    // and those from keptFrom on, still the device's own. Each clause is added only when its part
    // is not empty.
    if (action == Exchange::Action::SetData) {
        const Exchange::WriteLeft left = ex.writeLeft();
        if (!left.touched())
            text += "; nothing was written, the TAV5 keeps all its settings";
        if (left.held > 0)
            text += "; the TAV5 now holds " + blockList(0, left.held) + " from the file";
        if (left.unsure >= 0)
            text += std::string("; whether it took ") + tav5::blockName(left.unsure) +
                    " is not known";
        if (left.touched() && left.keptFrom < tav5::kBlockCount)
            text += "; it kept its own " + blockList(left.keptFrom, tav5::kBlockCount);
        return text + "; check the cable and the PC-connect mode, then write again";
    }
    return text + "; check the cable and the PC-connect mode, then read again";
}

// A TAV5 that never answered is not in PC-connect mode: nothing on it was reached.
bool unreached(const Exchange& ex) {
    // Silence counts as unreached only before a block is done and outside a Write step. During a
    // write the device may have taken the record although its answer is lost, so that case must
    // keep the detailed text of failureText().
    return ex.failedStep() == Exchange::StepKind::Version ||
           (ex.failure() == Exchange::Failure::NoAnswer && ex.blocksDone() == 0 &&
            ex.failedStep() != Exchange::StepKind::Write);
}

// Runs one exchange over the line the options name. Returns 0, or the exit status after printing
// why it failed.
int runExchange(const Options& o, Exchange& ex, Exchange::Action action, const char* what) {
    if (int rc = checkLineChoice(o))
        return rc;
    auto ini = std::make_shared<platform::IniFile>();
    if (int rc = loadDeviceSettings(o, *ini))
        return rc;
    DeviceLine line;
    // The USB port is built on *driver, so driver is declared first: locals are destroyed in
    // reverse order, and the port goes before the driver it refers to.
    std::unique_ptr<tav5flash::FtdiBinding> driver;
    std::unique_ptr<tav5flash::FlashPort> port;
    if (hasOption(o, "--usb")) {
        driver = std::make_unique<tav5flash::FtdiBinding>(
            [](const std::string& text) { std::cerr << "velodat-cli: " << text << "\n"; });
        const std::string cable = driver->findCable();
        // The shown name and the baud rate are set before the empty check because deviceFailure()
        // gets this line for its message.
        line.shown = "the USB cable" + (cable.empty() ? "" : " \"" + cable + "\"");
        line.baud = tav5flash::flashBaud(settingsBaud(*ini));
        if (cable.empty())
            return deviceFailure(line, "no TAV5 USB cable is plugged in", kExitNoDevice);
        port = std::make_unique<tav5flash::UsbFlashPort>(*driver, cable, line.baud);
    } else {
        if (int rc = resolveLine(o, ini, settingsBaud(*ini), line))
            return rc;
        line.baud = tav5flash::flashBaud(line.baud);
        // The table ignores the port number and gives the resolved path for each one, so a line
        // without a number of its own still opens the right path.
        port = std::make_unique<tav5flash::ComFlashPort>(
            line.sessionPort(), line.baud, platform::PortTable([p = line.path](int) { return p; }));
    }
    if (!port->open())
        return deviceFailure(line, "cannot open: " + port->errorText(), kExitNoDevice);

    device::LinkRunner<Exchange> runner(ex, port->link());
    Progress progress(o, what);
    std::vector<std::string> log;
    bool cancelled = false;
    {
        // The interrupt scope covers just the transfer loop. Its result is kept in cancelled,
        // which the code after the loop uses instead of asking again.
        const InterruptScope interrupt;
        constexpr int kStepMs = 20;
        bool running = true;
        while (running) {
            running = runner.step(kStepMs);
            // The monitor lines are drained after each step, the final one included, so the lines
            // of the step that ended the exchange also reach the log.
            for (std::string& l : ex.takeMonitor())
                log.push_back(std::move(l));
            progress.count(std::size_t(ex.blocksDone()), std::size_t(tav5::kBlockCount), "records");
            // An interrupt counts only while the exchange is still running. One that arrives
            // during the last step does not turn a finished write into a cancelled one.
            if (running && InterruptScope::interrupted()) {
                cancelled = true;
                break;
            }
        }
    }
    progress.finish();
    port->close();
    // Only an unfinished exchange prints its log as JSON here. After a finished read the caller
    // prints the records, and standard output must hold one JSON object, not two.
    if (o.json && (cancelled || ex.state() != Exchange::State::Done)) {
        JsonWriter j;
        j.beginObject().key("ok").value(false).key("log").beginArray();
        for (const std::string& l : log)
            j.value(l);
        std::cout << j.endArray().endObject().str() << "\n";
    }
    if (cancelled)
        return deviceFailure(line, std::string(what) + " cancelled (Abbruch)" +
                                       (action == Exchange::Action::SetData
                                            ? "; the TAV5 may hold part of the file: " +
                                                  failureText(ex, action)
                                            : std::string()),
                             1);
    if (ex.state() == Exchange::State::Done)
        return 0;
    // Tested before the general failure because it has its own exit status, which lets a script
    // tell a device that was not reached from an exchange that broke off.
    if (unreached(ex))
        return deviceFailure(line,
                             "the TAV5 does not answer; switch it into PC-connect mode (choose "
                             "PC-connect in its menu) and check the cable, then try again",
                             kExitNoDevice);
    return deviceFailure(line, failureText(ex, action), 1);
}

// The clock bytes of the common record set from the computer's clock, as "Set PC Time && Date"
// sends them; the second time keeps its offset to the first.
void setClockFromComputer(tav5::CommonRecord& record) {
    // The record is decoded, changed and encoded again, but only the clock bytes are copied back
    // into it. The other fields of the settings file keep their exact bytes.
    tav5::CommonSettings c;
    tav5::decodeCommon(record, c);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The offset has to be taken before c.time is overwritten below.
    const int offset = c.time2Hour - c.time.hour;
    c.time = {local.tm_hour, local.tm_min, local.tm_sec};
    // In C++ the remainder of a negative number is negative, hence the added 24. With 10 and 8
    // o'clock in the file the offset is -2; at 1 o'clock now, -1 % 24 is -1, plus 24 gives 23.
    c.time2Hour = ((local.tm_hour + offset) % 24 + 24) % 24;
    // std::tm counts years from 1900 and months from 0.
    c.date = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    const tav5::CommonRecord clock = tav5::encodeCommon(c);
    using namespace tav5::common_at;
    for (std::size_t i = kTime; i < kDate + 4; ++i)
        record[i] = clock[i];
}

} // namespace

int tav5SettingsRead(const Options& o) {
    const std::string out = optionValue(o, "-o");
    if (!positional(o).empty())
        return usageError(o, "--read takes no FILE operand; name the file to write with -o FILE");
    if (out.empty() && !o.json)
        return usageError(o, "--read needs -o FILE or --json (or both)");
    Exchange ex(Exchange::Action::GetData);
    if (int rc = runExchange(o, ex, Exchange::Action::GetData, "read"))
        return rc;
    // The file is written before the JSON is printed, so a failed write does not leave a success
    // object on standard output.
    if (!out.empty()) {
        const auto bytes = tav5::encodeSettingsFile(ex.records());
        if (const FileStatus written = writeOutput(
                out, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
            !written.ok())
            return failFile(written);
    }
    return o.json ? printRecords(o, ex.records()) : 0;
}

int tav5SettingsWrite(const Options& o, const std::string& settingsFile) {
    if (!positional(o).empty())
        return usageError(o, "--write takes the settings file as its value; extra operand '" +
                                 positional(o).front() + "'");
    // The file is read and fully decoded before the line is opened, so a damaged one is refused
    // without a byte sent to the device.
    std::vector<std::uint8_t> bytes;
    if (const FileStatus read = readFile(settingsFile, tav5::kMaxSettingsFileRead, bytes);
        !read.ok())
        return failFile(read);
    tav5::SettingsRecords records;
    tav5::FieldProblem problem;
    if (const auto e = tav5::decodeSettingsFile(bytes, records, &problem);
        e != tav5::FileError::None)
        return fail(settingsFile, e == tav5::FileError::OutOfRange
                                      ? "a damaged TAV5 settings file: " + tav5::problemText(problem)
                                      : std::string(tav5::fileErrorText(e)));
    warnLimitOrder(settingsFile, records);
    if (hasOption(o, "--set-clock"))
        setClockFromComputer(records.common);
    // The exchange is given the records here, so the clock must already be set in them.
    Exchange ex(Exchange::Action::SetData, records);
    return runExchange(o, ex, Exchange::Action::SetData, "write");
}

} // namespace vd::cli
