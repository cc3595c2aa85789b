/*
 * Runs a simulated TAV5 bootloader on a pseudo-terminal, serving host after host with one
 * BootDevice. Each round waits for bytes or for the device's next deadline, lets the device
 * produce replies, and passes each through applyFault before its single ack byte is sent. Faults
 * act in two places: page failures and low battery are set in the device, while silence, stalls
 * and disconnects alter replies on their way out. Arrival is simulated at the line's pace, because
 * a pseudo-terminal itself delivers bytes at once.
 */
#include "tav5_boot_mode.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <vector>

#include "common/file_io.h"
#include "pty_server.h"
#include "sim_options.h"
#include "tav5flash/core/boot_device.h"
#include "tav5flash/core/bootloader.h"
#include "tav5flash/core/firmware_file.h"

namespace vd::sim {
namespace {

using tav5flash::BootDevice;
using Millis = BootDevice::Millis;

enum class Fault { None, FailPage, LowBattery, Silent, Stall, Disconnect };

struct Options {
    int baud = 9600;
    std::string dumpDir;
    Fault fault = Fault::None;
    int page = 2;  // the write-buffer page a page fault strikes
    int times = 1; // how often fail-page fails it
};

bool parseOptions(int argc, char** argv, Options& o) {
    static constexpr std::pair<std::string_view, Fault> kFaults[] = {
        {"fail-page", Fault::FailPage}, {"lobatt", Fault::LowBattery},
        {"silent", Fault::Silent},      {"stall", Fault::Stall},
        {"disconnect", Fault::Disconnect}};
    // Stops before a name that has no value; the parity check at the end turns that case into a
    // usage error.
    for (int i = 0; i + 1 < argc; i += 2) {
        const std::string_view arg = argv[i];
        const std::string_view value = argv[i + 1];
        if (arg == "--baud") {
            if (!parseNumber(value, 300, 4000000, o.baud))
                return false;
        } else if (arg == "--dump-dir") {
            o.dumpDir = value;
        } else if (arg == "--page") {
            if (!parseNumber(value, 0, 0xFFFF, o.page))
                return false;
        } else if (arg == "--times") {
            if (!parseNumber(value, 1, 1000, o.times))
                return false;
        } else if (arg == "--fault") {
            auto it = std::find_if(std::begin(kFaults), std::end(kFaults),
                                   [&](const auto& f) { return f.first == value; });
            if (it == std::end(kFaults))
                return false;
            o.fault = it->second;
        } else {
            return false;
        }
    }
    return argc % 2 == 0;
}

Millis nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The processor's whole memory, 0xFF where nothing was flashed, as "main.bin" or "data.bin".
void dump(const Options& o, const BootDevice& dev, int target) {
    const auto& flashed = dev.flashed(target);
    // Nothing is written for a processor that has no flashed image, so its file is absent or left
    // from before.
    if (o.dumpDir.empty() || !flashed)
        return;
    // Starts as erased memory, and the image is then laid over it at its own start address. File
    // offsets therefore equal memory addresses: an image starting at 0x100 has its first byte at
    // offset 0x100.
    std::string memory(tav5flash::kMemoryEnd, char(0xFF));
    std::copy(flashed->bytes.begin(), flashed->bytes.end(), memory.begin() + flashed->start);
    const std::string name = target == tav5flash::kMainProcessor ? "main.bin" : "data.bin";
    if (!writeFile(o.dumpDir + "/" + name, memory).ok())
        std::fprintf(stderr, "velodat-sim: cannot write %s/%s\n", o.dumpDir.c_str(),
                     name.c_str());
}

// What a line fault does to one answer.
enum class Action { Send, Drop, HangUp };

// Silent drops every reply, although the device has already processed the command. Stall and
// Disconnect act only on write-buffer replies from the chosen page onwards: with page 2, pages 0
// and 1 are answered and page 2 is the first struck. Under Stall, replies to other commands still
// go out.
Action applyFault(const Options& o, const BootDevice::Reply& reply) {
    if (o.fault == Fault::Silent)
        return Action::Drop;
    const bool atPage = reply.command == tav5flash::kCmdWriteBuffer && reply.page >= o.page;
    switch (o.fault) {
    case Fault::Stall:
        return atPage ? Action::Drop : Action::Send;
    case Fault::Disconnect:
        return atPage ? Action::HangUp : Action::Send;
    default:
        return Action::Send;
    }
}

} // namespace

int runTav5Boot(int argc, char** argv) {
    Options o;
    if (!parseOptions(argc, argv, o))
        return 2;
    PtyServer pty;
    if (!pty.openAndAnnounce(o.baud))
        return 1;

    // It serves until killed, as every mode does: a script may start it from a shell that ends
    // at once, as "$(...)" does.
    const double byteMs = 10000.0 / o.baud;
    // The device outlives the hosts, so its state carries over when one closes the line and
    // another opens it.
    BootDevice dev;
    if (o.fault == Fault::FailPage)
        dev.setFaults({o.page, o.times, -1});
    else if (o.fault == Fault::LowBattery)
        dev.setFaults({-1, 0, o.page});
    double lineFree = 0; // when the last byte the host sent has wholly arrived, at the line's pace
    for (;;) {
        std::vector<std::uint8_t> in;
        int waitMs = 50;
        // The wait ends no later than the device's deadline: 12 ms away gives 12, one already past
        // gives 0, and a distant one is capped at 50.
        if (const auto d = dev.deadline())
            waitMs = int(std::clamp<Millis>(*d - nowMs(), 0, 50));
        const PtyServer::Wait w = pty.read(in, waitMs);
        if (w == PtyServer::Wait::HostGone) {
            // Without this, read would report HostGone again at once on each round and the loop
            // would spin until a new host wrote something.
            pty.awaitNextHost();
            continue;
        }
        std::vector<BootDevice::Reply> replies;
        if (w == PtyServer::Wait::Data) {
            // New bytes queue behind those still on the simulated line. At 9600 baud, 64 bytes
            // take about 66.7 ms: read at 1000 they end at 1066.7, and 64 more read at 1010 end at
            // 1133.3, not 1076.7. After a quiet spell the count restarts from now.
            lineFree = std::max(lineFree, double(nowMs())) + double(in.size()) * byteMs;
            const Millis arrived = Millis(lineFree);
            // The device answers once the frame's last byte is in.
            std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
                std::chrono::microseconds(std::int64_t(lineFree * 1000))));
            replies = dev.receive(in, arrived);
        } else if (auto cut = dev.poll(nowMs())) {
            // Only a round without data asks the device whether its deadline has passed, which may
            // yield one reply.
            replies.push_back(*cut);
        }
        for (auto& reply : replies) {
            const Action a = applyFault(o, reply);
            if (a == Action::HangUp) {
                pty.hangUp();
                return 0;
            }
            // A dropped reply also skips the memory dump below, so a silent device never writes
            // its files.
            if (a == Action::Drop)
                continue;
            // The memory is written out before the host hears that the flash went through.
            if (reply.command == tav5flash::kCmdFlash && reply.ack == tav5flash::kAckSuccess)
                for (int target : {tav5flash::kMainProcessor, tav5flash::kDataProcessor})
                    dump(o, dev, target);
            const std::uint8_t ack = reply.ack;
            // The result is not needed here: a host that has left shows up in the next read.
            pty.send(std::span(&ack, 1));
        }
    }
    return 0;
}

} // namespace vd::sim
