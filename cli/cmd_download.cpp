// velodat-cli download: reads a device's memory over the block protocol as "Verbinden" does,
// writes it as a raw-data file and lists its tours.
#include <iostream>
#include <memory>
#include <string_view>
#include <vector>

#include "commands.h"
#include "device/core/memory_image.h"
#include "device/core/raw_file.h"
#include "device/link/block_download.h"
#include "device/link/block_protocol.h"
#include "device_line.h"
#include "json.h"
#include "platform/ini.h"
#include "platform/serial/tty_link.h"
#include "tours_output.h"

namespace vd::cli {

namespace {

// The device family of --device; the settings file's device mode when not given.
bool familyOf(const Options& o, const platform::IniFile& ini, int& family) {
    // Returns false only for a name it does not know, and then leaves family as it was.
    const std::string device = optionValue(o, "--device");
    if (device.empty()) {
        // Only a stored mode of "0" selects the TAV5 line; another value or a missing entry gives
        // the TAV4 line.
        family = ini.get("DEVICE", "MODE", "") == "0" ? device::kFamilyTav5Line
                                                       : device::kFamilyTav4Line;
        return true;
    }
    // Both names stand for one family, so the download treats them alike.
    if (device == "tav4" || device == "tav4pro")
        family = device::kFamilyTav4Line;
    else if (device == "tav5")
        family = device::kFamilyTav5Line;
    else
        return false;
    return true;
}

// Whether a failure leaves the device unreached: nothing answered, so nothing was read.
bool unreached(const device::BlockHost& host) {
    // Once the number of blocks is known the device has answered, so a later silence is an
    // ordinary failure with status 1, not kExitNoDevice.
    return host.failure() == device::BlockHost::Failure::NoAnswer && host.blocksTotal() == 0;
}

// What to do after a failed download, in the words of the failure.
std::string adviceFor(device::BlockHost::Failure f) {
    using F = device::BlockHost::Failure;
    // Each advice starts with "; " because it is appended directly to the failure text. Failures
    // without advice give an empty string.
    switch (f) {
    case F::NoAnswer:
        return "; check that the device is switched on and the cable is plugged in at both ends";
    case F::Disconnected:
    case F::BadAnswers:
        return "; check the cable and start the download again";
    case F::WrongDevice:
        return "; choose the device with --device";
    case F::Refused:
    case F::None:
        break;
    }
    return {};
}

// With ok false the document holds only "ok" and "log". With ok true showTours writes the value of
// "tours" into the same writer, so the file must have been saved before.
void printJson(bool ok, const std::vector<std::string>& log, const std::string& out,
               const Options& o) {
    JsonWriter j;
    j.beginObject().key("ok").value(ok).key("log").beginArray();
    for (const std::string& line : log)
        j.value(line);
    j.endArray();
    if (ok) {
        j.key("file").value(out).key("tours");
        showTours(o, out, &j);
    }
    j.endObject();
    std::cout << j.str() << "\n";
}

} // namespace

// Whatever can be checked without the device comes first: options, settings, line and output file.
// Then the memory is read, saved and listed from the saved file.
int cmdDownload(const Options& o) {
    const std::string out = optionValue(o, "-o");
    if (!positional(o).empty())
        return operandError(o, 0, "");
    if (out.empty())
        return usageError(o, "missing -o OUT.dat");
    if (out == kStandardStream)
        return usageError(o, "-o -: the download keeps a raw-data file; name it with -o");
    auto ini = std::make_shared<platform::IniFile>();
    if (int rc = loadDeviceSettings(o, *ini))
        return rc;
    int family = device::kFamilyTav4Line;
    if (!familyOf(o, *ini, family))
        return usageError(o, "--device " + optionValue(o, "--device") +
                                 ": not a device family (tav4, tav4pro or tav5)");
    // The baud rate depends on the family, so familyOf has to run before the line is resolved.
    DeviceLine line;
    if (int rc = resolveLine(o, ini, device::downloadBaud(family, settingsBaud(*ini)), line))
        return rc;

    // The file must be writable before the device is asked: a download takes minutes, and its
    // image would be lost at the end.
    if (const FileStatus st = checkWritable(out); !st.ok()) {
        const std::string why = fileFaultText(st) + "; nothing was read from the device";
        if (o.json)
            printJson(false, {shownName(out) + ": " + why}, out, o);
        return fail(out, why);
    }

    // failWith puts the reason at the end of the log before the JSON is printed, so the document
    // and the error line tell the same story.
    std::vector<std::string> log;
    auto failWith = [&](const std::string& reason, int status) {
        log.push_back(reason);
        if (o.json)
            printJson(false, log, out, o);
        return deviceFailure(line, reason, status);
    };

    platform::TtyLink link;
    if (const auto s = link.open(line.path, line.baud); s != platform::PortStatus::Ok) {
        if (o.json)
            printJson(false, {std::string("cannot open ") + line.shown}, out, o);
        return lineOpenFailure(line, s, link.lastError());
    }
    log.push_back("reading " + line.shown + " at " + std::to_string(line.baud) + " baud");

    // host holds the state, the block counts and the image that are read below; download drives it
    // over the link, one step at a time.
    device::BlockHost host(family, line.baud);
    device::BlockDownload download(host, link);
    Progress progress(o, "download");
    bool cancelled = false;
    {
        // The block ends the interrupt scope before the line is closed and the file is written. An
        // interrupt is looked at only after a step that leaves more to do, so one that arrives
        // during the last step does not discard a finished download.
        const InterruptScope interrupt;
        constexpr int kStepMs = 50;
        while (download.step(kStepMs)) {
            progress.update(host.blocksDone(), host.blocksTotal(), host.blockBytes());
            if (InterruptScope::interrupted()) {
                cancelled = true;
                break;
            }
        }
    }
    // The loop ends on the step that returns false, before its update, so the last blocks are
    // drawn here.
    if (host.state() == device::BlockHost::State::Done)
        progress.update(host.blocksDone(), host.blocksTotal(), host.blockBytes());
    progress.finish();
    link.close();
    // Tested before the state: a cancelled host is not Done either and would otherwise be reported
    // as a failed download.
    if (cancelled)
        return failWith("download cancelled (Abbruch); nothing was written", 1);
    if (host.state() != device::BlockHost::State::Done) {
        const auto f = host.failure();
        return failWith(std::string(device::failureText(f)) + adviceFor(f),
                        unreached(host) ? kExitNoDevice : 1);
    }
    log.push_back(std::to_string(host.blocksDone()) + " blocks read, " +
                  std::to_string(host.image().size()) + " bytes");

    device::MemoryImage image;
    image.bytes = host.image();
    // The kind is worked out from the bytes, with the family as a second input.
    image.kind = device::detectKind(image.bytes, family == device::kFamilyTav5Line);
    FileStatus written;
    if (device::saveRawFile(out, image, &written) != Status::Ok) {
        if (o.json)
            printJson(false, log, out, o);
        return failFile(written);
    }
    log.push_back("written " + out);
    if (o.json) {
        printJson(true, log, out, o);
        return 0;
    }
    // Without --json the status of the tour list becomes the status of the command.
    return showTours(o, out, nullptr);
}

} // namespace vd::cli
