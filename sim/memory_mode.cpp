/*
 * Serves a memory image, read from a raw-data file, to a host over a pseudo-terminal. runMemory()
 * checks the options, the file and the image size before it opens the terminal, then calls
 * serveHost() for each host. There the block device turns received bytes into replies, and
 * applyFault() may alter, drop or replace each one with a hang-up before it is sent.
 */
#include "memory_mode.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device/core/raw_file.h"
#include "device/link/block_device.h"
#include "pty_server.h"

namespace vd::sim {
namespace {

enum class Fault { None, Lost, Checksum, Stall, Disconnect };

// Faults strike at this block's answer, so a download has made some progress first.
constexpr int kFaultBlock = 4;

struct Options {
    // -1 means no "--kind" was given, which parseOptions() rejects.
    int family = -1;
    std::string image;
    int baud = 9600;
    Fault fault = Fault::None;
    bool repeat = false; // serve one download after the other
};

bool parseFault(std::string_view s, Fault& f) {
    static constexpr std::pair<std::string_view, Fault> kFaults[] = {
        {"lost", Fault::Lost},
        {"checksum", Fault::Checksum},
        {"stall", Fault::Stall},
        {"disconnect", Fault::Disconnect}};
    for (const auto& [name, value] : kFaults) {
        if (s == name) {
            f = value;
            return true;
        }
    }
    return false;
}

// "--repeat" stands alone; every other option takes the next argument as its value, so one at the
// end of the line is an error. "--kind" and "--image" are required.
bool parseOptions(int argc, char** argv, Options& o) {
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--repeat") {
            o.repeat = true;
            continue;
        }
        if (i + 1 >= argc)
            return false;
        const std::string_view value = argv[++i];
        if (arg == "--kind") {
            if (value == "tav4")
                o.family = device::kFamilyTav4Line;
            else if (value == "tav5")
                o.family = device::kFamilyTav5Line;
            else
                return false;
        } else if (arg == "--image") {
            o.image = value;
        } else if (arg == "--baud") {
            char* end = nullptr;
            const std::string text(value);
            const long baud = std::strtol(text.c_str(), &end, 10);
            if (*end != '\0' || baud < 300 || baud > 4000000)
                return false;
            o.baud = int(baud);
        } else if (arg == "--fault") {
            if (!parseFault(value, o.fault))
                return false;
        } else {
            return false;
        }
    }
    return o.family >= 0 && !o.image.empty();
}

// What a fault does to one answer: Send it (perhaps altered), Drop it, or drop the line.
enum class Action { Send, Drop, HangUp };

// Answers for blocks 0 to 3 pass untouched. From block 4 on, Stall drops every answer and
// Disconnect hangs up, while Lost and Checksum use struck to act once, so that a repeated request
// can succeed.
Action applyFault(Fault fault, device::BlockDevice::Reply& reply, bool& struck) {
    if (fault == Fault::None || reply.block < kFaultBlock)
        return Action::Send;
    switch (fault) {
    case Fault::Stall:
        return Action::Drop;
    case Fault::Disconnect:
        return Action::HangUp;
    case Fault::Lost:
        // Once: forty bytes from the middle of the answer never arrive.
        if (!struck && reply.bytes.size() > 140)
            reply.bytes.erase(reply.bytes.begin() + 100, reply.bytes.begin() + 140);
        break;
    case Fault::Checksum:
        // Once: one data byte arrives with its bits flipped.
        if (!struck && reply.bytes.size() > 50)
            reply.bytes[50] ^= 0xFF;
        break;
    case Fault::None:
        break;
    }
    struck = true;
    return Action::Send;
}

// Serves the image to one host, from its first request until it closes the line. False when the
// line is gone for good (a hang-up fault).
bool serveHost(PtyServer& pty, const Options& o, std::span<const std::uint8_t> image) {
    // The device and the struck flag are new for each host, so with "--repeat" the fault strikes
    // in every download. The device is given a view of the image, which runMemory() keeps alive.
    device::BlockDevice dev(o.family, image);
    bool struck = false;
    for (;;) {
        std::vector<std::uint8_t> request;
        if (pty.read(request, 500) == PtyServer::Wait::HostGone)
            return true;
        for (auto& reply : dev.receive(request)) {
            const Action a = applyFault(o.fault, reply, struck);
            if (a == Action::HangUp) {
                pty.hangUp();
                return false;
            }
            // A failed send counts as the host having left, not as a lost line, so "--repeat" can
            // go on.
            if (a == Action::Send && !pty.send(reply.bytes))
                return true;
        }
    }
}

} // namespace

int runMemory(int argc, char** argv) {
    Options o;
    if (!parseOptions(argc, argv, o))
        return 2;
    std::ifstream in(o.image, std::ios::binary);
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), {}};
    device::RawData raw;
    // A missing file and one that does not parse end in the same message.
    if (!in.is_open() || device::readRawData(file, raw) != Status::Ok) {
        std::fprintf(stderr, "%s: not a readable raw-data file\n", o.image.c_str());
        return 1;
    }
    // Checked against the chosen kind, so an image of the other device line is refused before a
    // host can connect.
    if (!device::isImageSizeOf(o.family, raw.image.size())) {
        std::fprintf(stderr, "%s: the image (%zu bytes) is not one of a %s device\n",
                     o.image.c_str(), raw.image.size(), o.family == 0 ? "TAV4" : "TAV5");
        return 1;
    }

    PtyServer pty;
    if (!pty.openAndAnnounce(o.baud))
        return 1;

    do {
        // After a hang-up the terminal is gone, so this ends the run even with "--repeat".
        if (!serveHost(pty, o, raw.image))
            return 0;
        pty.awaitNextHost();
    } while (o.repeat);
    return 0;
}

} // namespace vd::sim
