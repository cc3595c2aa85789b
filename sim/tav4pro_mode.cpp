/*
 * Puts a MonitorDevice behind a pseudo-terminal for a single session. The options configure the
 * device and the line's speed, the path is printed for the host, and serve then carries bytes both
 * ways: what the host sent goes to the device with time bounds, and the device's answers go back
 * at the times it sets. However serve ends, the device's memory and counters are then written to
 * the files asked for. Times passed to and from the device are microseconds of the steady clock.
 */
#include "tav4pro_mode.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/file_io.h"
#include "device/tav4pro/monitor_device.h"
#include "pty_server.h"
#include "sim_options.h"

namespace vd::sim {
namespace {

using device::tav4pro::DeviceFault;
using device::tav4pro::MonitorDevice;

struct Options {
    device::tav4pro::DeviceOptions device;
    std::string dumpPath;   // the 64 KiB memory at the end
    std::string reportPath; // counts and events at the end
};

// Options come strictly in pairs of name and value, so a name at the end without its value is
// refused. When an option is repeated the last one wins, and the first bad one stops parsing with
// o partly filled.
bool parseOptions(int argc, char** argv, Options& o) {
    for (int i = 0; i < argc; i += 2) {
        if (i + 1 >= argc)
            return false;
        const std::string_view arg = argv[i];
        const std::string_view value = argv[i + 1];
        bool ok = true;
        if (arg == "--baud") {
            ok = parseNumber(value, 300, 4000000, o.device.baud);
        } else if (arg == "--fault") {
            if (value == "silence")
                o.device.fault = DeviceFault::Silence;
            else if (value == "wrong")
                o.device.fault = DeviceFault::Wrong;
            else if (value == "garbage")
                o.device.fault = DeviceFault::Garbage;
            else if (value == "drop")
                o.device.fault = DeviceFault::Drop;
            else
                ok = false;
        } else if (arg == "--fault-after") {
            ok = parseNumber(value, 0, 1 << 30, o.device.faultAfter);
        } else if (arg == "--remote-attempt") {
            ok = parseNumber(value, 1, 1000, o.device.remoteOnAttempt);
        } else if (arg == "--gap-tolerance-ms") {
            int ms = 0;
            ok = parseNumber(value, 0, 10, ms);
            // Given in milliseconds but kept in microseconds: 3 becomes 3000.
            o.device.gapToleranceUs = ms * 1000;
        } else if (arg == "--dump") {
            o.dumpPath = value;
        } else if (arg == "--report") {
            o.reportPath = value;
        } else {
            ok = false;
        }
        if (!ok)
            return false;
    }
    return true;
}

// The steady clock does not jump when the wall clock is set, so differences between two calls stay
// usable as durations.
std::int64_t nowUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

const char* modeName(MonitorDevice::Mode m) {
    switch (m) {
    case MonitorDevice::Mode::Monitor:
        return "monitor";
    case MonitorDevice::Mode::Bootloader:
        return "bootloader";
    case MonitorDevice::Mode::Program:
        return "program";
    case MonitorDevice::Mode::Halted:
        return "halted";
    }
    // Reached only by a value outside the four modes; the report then shows an empty mode.
    return "";
}

// Serves the host until it leaves or the device drops the line.
void serve(PtyServer& pty, MonitorDevice& dev) {
    // The early-byte count already reported, so that a message appears only when the count has
    // grown.
    int reported = 0;
    // Bytes read now came after the line was last seen empty, which was at some point of the
    // look before; looking often keeps these bounds narrow for the pace check.
    std::int64_t lookedBefore = nowUs();
    for (;;) {
        std::vector<std::uint8_t> in;
        // since takes the time noted before the previous read, and lookedBefore is renewed before
        // this one. The bytes found now therefore arrived between since and the nowUs() taken
        // after the read. If the last look began at 5000 and this read ends at 6200, the device is
        // given 5000 and 6200.
        const std::int64_t since = lookedBefore;
        lookedBefore = nowUs();
        const PtyServer::Wait w = pty.read(in, 1);
        if (w == PtyServer::Wait::HostGone)
            return;
        if (w != PtyServer::Wait::Data)
            continue;
        for (const auto& a : dev.receive(in, since, nowUs())) {
            // A hang-up ends the session at once, so actions queued behind it are not carried out.
            if (a.hangUp) {
                pty.hangUp();
                return;
            }
            // The answer leaves once the command has come in at the line's pace.
            const std::int64_t wait = a.atUs - nowUs();
            // An answer whose time has already passed goes out without a pause.
            if (wait > 0)
                std::this_thread::sleep_for(std::chrono::microseconds(wait));
            if (!pty.send(a.bytes))
                return;
        }
        // Prints just the latest event, even if one batch of input added several; the report file
        // lists them all.
        if (reported < dev.earlyBytes() && !dev.events().empty())
            std::fprintf(stderr, "velodat-sim tav4pro: %s\n", dev.events().back().c_str());
        reported = dev.earlyBytes();
    }
}

// Each file is tried whether or not the other succeeds: writeFile stands before "&& ok", so an
// earlier failure cannot skip it. The result is true only when every requested file was written,
// and an empty path counts as not requested.
bool writeResults(const Options& o, const MonitorDevice& dev) {
    bool ok = true;
    if (!o.dumpPath.empty())
        ok = writeFile(o.dumpPath,
                       std::string_view(reinterpret_cast<const char*>(dev.memory().data()),
                                        dev.memory().size()))
                 .ok() &&
             ok;
    if (!o.reportPath.empty()) {
        std::string text = "mode " + std::string(modeName(dev.mode())) + "\n" +
                           "commands " + std::to_string(dev.commands()) + "\n" +
                           "early-bytes " + std::to_string(dev.earlyBytes()) + "\n" +
                           "refused-writes " + std::to_string(dev.refusedWrites()) + "\n" +
                           "erases " + std::to_string(dev.erases()) + "\n";
        for (const std::string& e : dev.events())
            text += "event " + e + "\n";
        ok = writeFile(o.reportPath, text).ok() && ok;
    }
    return ok;
}

} // namespace

// The path is printed only after the line is open, and flushed because a host reading it through a
// pipe would otherwise wait for a full buffer.
int runTav4Pro(int argc, char** argv) {
    Options o;
    if (!parseOptions(argc, argv, o))
        return 2;
    PtyServer pty;
    if (!pty.open(o.device.baud)) {
        std::fprintf(stderr, "cannot open a pseudo-terminal: %s\n", std::strerror(errno));
        return 1;
    }
    std::printf("%s\n", pty.path().c_str());
    std::fflush(stdout);

    MonitorDevice dev(o.device);
    serve(pty, dev);
    if (!writeResults(o, dev)) {
        std::fprintf(stderr, "velodat-sim tav4pro: cannot write the memory or report file\n");
        return 1;
    }
    return 0;
}

} // namespace vd::sim
