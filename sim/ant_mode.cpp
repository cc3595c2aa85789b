/*
 * Plays a USB ANT stick on a pseudo-terminal, with one device behind it. runAnt() creates the
 * device and the terminal once, then a new SimStick for each host. SimStick::serve() reads bytes,
 * decodes them and passes the messages to handle(), then lets runDue() do what time demands:
 * broadcasts, search timeouts and burst packets. Completed host bursts reach the device through
 * command(), and its replies leave as acknowledged messages or as a paced burst kept in out_.
 * Channels and key start afresh with each host, while the device, the fault flags and the packet
 * total carry over.
 */
#include "ant_mode.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "ant_device.h"
#include "antlink/core/ant_link.h"
#include "antlink/core/ant_message.h"
#include "common/file_io.h"
#include "pty_server.h"

#ifndef VELODAT_ANT_NETWORK_KEY
// A build may define its own key, and "--key" replaces either at run time.
#define VELODAT_ANT_NETWORK_KEY "0000000000000000"
#endif

namespace vd::sim {
namespace {

using namespace antlink;
using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

// Each fault acts in one place: Held in runAnt(), Mute in handle(), Refuse in command(), Absent in
// deviceReachable(). Burst, Lost and Away are armed in command() and strike in sendBurstPacket().
enum class Fault {
    None,
    Burst,  // the first file burst breaks off in the middle of a block
    Lost,   // one packet of the first file burst never arrives; the stick does not notice
    Absent, // no device in range: every search times out
    Away,   // the device goes out of range in the middle of the first file
    Held,   // another program holds the stick
    Refuse, // the device refuses every request for one recording (a recording it cannot read)
    Mute,   // the stick takes every message and answers none
};

struct Options {
    std::string dir;
    int baud = 57600;
    int periodMs = 0;     // 0: the period the host sets (4096 / 32768 s = 125 ms)
    int burstUs = 3200;   // one burst packet: 8 bytes at about 20 kbit/s
    int searchMs = 10000; // search time before the stick gives up
    std::uint32_t deviceId = 0;
    Fault fault = Fault::None;
    long faultFile = -1;  // the recording the fault strikes; -1: the first file asked for
    std::string key = VELODAT_ANT_NETWORK_KEY;
    std::string stats;    // file that receives the paced minimum of the file bursts
};

// Base 0 also takes "0x1F" as hexadecimal and reads "010" as 8. The whole text must be a number.
// out is written even when the result is false, so use it only on success.
bool parseNumber(std::string_view text, long lo, long hi, long& out) {
    const std::string s(text);
    char* end = nullptr;
    out = std::strtol(s.c_str(), &end, 0);
    return !s.empty() && *end == '\0' && out >= lo && out <= hi;
}

// Takes the arguments in pairs of name and value. A value that fails its check makes that branch
// false, so the chain runs on to the final else and the whole line is rejected. An odd count
// leaves a name without a value and is caught at the end.
bool parseOptions(int argc, char** argv, Options& o) {
    for (int i = 0; i + 1 < argc; i += 2) {
        const std::string_view arg = argv[i], value = argv[i + 1];
        long n = 0;
        if (arg == "--dir") {
            o.dir = value;
        } else if (arg == "--baud" && parseNumber(value, 0, 4000000, n)) {
            o.baud = int(n);
        } else if (arg == "--period-ms" && parseNumber(value, 0, 60000, n)) {
            o.periodMs = int(n);
        } else if (arg == "--burst-us" && parseNumber(value, 0, 1000000, n)) {
            o.burstUs = int(n);
        } else if (arg == "--search-ms" && parseNumber(value, 0, 600000, n)) {
            o.searchMs = int(n);
        } else if (arg == "--device-id" && parseNumber(value, 0, 0x7FFFFFFF, n)) {
            o.deviceId = std::uint32_t(n);
        } else if (arg == "--key" && value.size() == 16) {
            o.key = value;
        } else if (arg == "--fault-file" && parseNumber(value, 0, 0xFFFF, n)) {
            o.faultFile = n;
        } else if (arg == "--stats") {
            o.stats = value;
        } else if (arg == "--fault") {
            static constexpr std::pair<std::string_view, Fault> kFaults[] = {
                {"none", Fault::None}, {"burst", Fault::Burst}, {"lost", Fault::Lost}, {"absent", Fault::Absent},
                {"away", Fault::Away}, {"held", Fault::Held}, {"refuse", Fault::Refuse},
                {"mute", Fault::Mute}};
            bool found = false;
            for (const auto& [name, f] : kFaults)
                if (value == name) {
                    o.fault = f;
                    found = true;
                }
            if (!found)
                return false;
        } else {
            return false;
        }
    }
    return argc % 2 == 0 && !o.dir.empty();
}

// Two digits make one byte: "A1B2..." gives 0xA1, 0xB2 and so on.
std::array<std::uint8_t, 8> keyBytes(const std::string& hex) {
    std::array<std::uint8_t, 8> k{};
    for (std::size_t i = 0; i < 8 && 2 * i + 1 < hex.size(); ++i)
        k[i] = std::uint8_t(std::strtoul(hex.substr(2 * i, 2).c_str(), nullptr, 16));
    return k;
}

class SimStick {
public:
    SimStick(PtyServer& pty, const Options& o, VxDevice& device)
        : pty_(pty), o_(o), device_(device), expectedKey_(keyBytes(o.key)) {}

    // Serves one host until it closes the line.
    void serve();

private:
    // A channel goes from assigned to open to found. While it is open, either nextBroadcast or
    // searchEnd is set: the first if the device is in reach, the second while the search runs
    // towards its timeout.
    struct Channel {
        bool assigned = false;
        bool open = false;
        bool found = false;
        // In units of 1/32768 s: 8192 is 250 ms, used until the host sets another period.
        std::uint16_t period = 8192;
        std::optional<Clock::time_point> nextBroadcast;
        std::optional<Clock::time_point> searchEnd;
        std::vector<Packet> burstIn;
    };
    // A file on its way to the host. next is the index of the packet to send and also fixes its
    // time slot, counted from start.
    struct OutBurst {
        std::uint8_t channel;
        std::vector<Packet> packets;
        std::size_t next = 0;
        std::size_t breakAt = 0; // 0: none
        Clock::time_point start;
    };

    void handle(const Message& m);
    void respond(std::uint8_t ch, std::uint8_t id, std::uint8_t code);
    // The 1 stands where a response carries the id of the message it answers, which marks this as
    // an event.
    void event(std::uint8_t ch, std::uint8_t code) { send(msg::kChannelEvent, {ch, 1, code}); }
    void send(std::uint8_t id, std::initializer_list<std::uint8_t> data) {
        send(id, std::span(data.begin(), data.size()));
    }
    void send(std::uint8_t id, std::span<const std::uint8_t> data) {
        pty_.send(encodeMessage(id, data));
    }
    void open(std::uint8_t ch);
    void close(std::uint8_t ch);
    void burstPacket(const Message& m);
    void command(std::uint8_t ch, const std::vector<Packet>& packets);
    void runDue(Clock::time_point now);
    void sendBurstPacket(Clock::time_point now);
    void goAway(std::uint8_t ch, Clock::time_point now);
    // 4096 gives 4096 * 1000000 / 32768 = 125000 microseconds. The product is taken in 64 bits
    // because larger periods would overflow 32.
    Clock::duration period(const Channel& c) const {
        return o_.periodMs > 0 ? Clock::duration(milliseconds(o_.periodMs))
                               : Clock::duration(microseconds(std::int64_t(c.period) * 1000000 / 32768));
    }
    // A missing or different network key looks to the host just like an absent device: its search
    // times out. Asked when a channel opens and when a host burst is complete.
    bool deviceReachable() const {
        return o_.fault != Fault::Absent && !away_ && keySet_ && key_ == expectedKey_;
    }
    void writeStats();

    PtyServer& pty_;
    const Options& o_;
    VxDevice& device_;
    std::array<std::uint8_t, 8> expectedKey_;
    std::array<std::uint8_t, 8> key_{};
    bool keySet_ = false;
    std::array<Channel, 8> channels_;
    // One burst at a time for the whole stick, whichever channel it belongs to.
    std::optional<OutBurst> out_;
    // Static because every host gets a new SimStick; a member would let the fault strike again
    // when the host reconnects.
    static inline bool struck_ = false; // the fault strikes once per simulator run
    // Not cleared once set, so later hosts do not find the device either.
    static inline bool away_ = false;
    static inline std::uint64_t statPackets_ = 0;
};

void SimStick::serve() {
    MessageDecoder decoder;
    for (;;) {
        const auto now = Clock::now();
        int waitMs = 100;
        // During a burst the read must not wait, since runDue() does the sleeping. Otherwise the
        // wait is at most 100 ms, cut to the nearest deadline: a broadcast due in 30 ms gives 30,
        // one already overdue gives 0.
        if (out_) {
            waitMs = 0;
        } else {
            for (const Channel& c : channels_)
                for (const auto& t : {c.nextBroadcast, c.searchEnd})
                    if (t)
                        waitMs = std::min<int>(
                            waitMs,
                            int(std::max<std::int64_t>(
                                0, std::chrono::duration_cast<milliseconds>(*t - now).count())));
        }
        std::vector<std::uint8_t> in;
        if (pty_.read(in, waitMs) == PtyServer::Wait::HostGone)
            return;
        // Host messages go before due work, so a close or a new command stops a running burst
        // before its next packet leaves.
        for (const Message& m : decoder.feed(in))
            handle(m);
        runDue(Clock::now());
    }
}

void SimStick::respond(std::uint8_t ch, std::uint8_t id, std::uint8_t code) {
    send(msg::kChannelEvent, {ch, id, code});
}

void SimStick::handle(const Message& m) {
    if (o_.fault == Fault::Mute)
        return;
    const auto& d = m.data;
    // The low five bits are the channel; in burst messages the upper three hold the sequence and
    // the last-packet flag.
    const std::uint8_t ch = d.empty() ? 0 : std::uint8_t(d[0] & 0x1F);
    // Past this check c is non-null for every message but a burst, which does its own range check
    // in burstPacket().
    if (m.id != msg::kBurst && (d.empty() || ch >= channels_.size()))
        return;
    Channel* c = ch < channels_.size() ? &channels_[ch] : nullptr;
    switch (m.id) {
    case msg::kNetworkKey:
        // One byte of network number, then the eight key bytes.
        if (d.size() >= 9) {
            std::copy(d.begin() + 1, d.begin() + 9, key_.begin());
            keySet_ = true;
        }
        respond(ch, m.id, kResponseNoError);
        break;
    case msg::kAssign:
        // The answer has to be made before the flag is set, or the first assignment would be
        // refused too.
        respond(ch, m.id, c->assigned ? kChannelInWrongState : kResponseNoError);
        c->assigned = true;
        break;
    case msg::kUnassign:
        // An open channel has to be closed before it can be given back.
        if (c->assigned && !c->open) {
            c->assigned = false;
            respond(ch, m.id, kResponseNoError);
        } else {
            respond(ch, m.id, kChannelInWrongState);
        }
        break;
    case msg::kPeriod:
        if (d.size() >= 3)
            c->period = std::uint16_t(d[1] | d[2] << 8);
        respond(ch, m.id, c->assigned ? kResponseNoError : kChannelInWrongState);
        break;
    // These are acknowledged without using their values; the search time, for one, comes from
    // "--search-ms".
    case msg::kChannelId:
    case msg::kRfFreq:
    case msg::kSearchTimeout:
        respond(ch, m.id, c->assigned ? kResponseNoError : kChannelInWrongState);
        break;
    case msg::kTxPower:
    case msg::kCwInit:
    case msg::kCwTest:
        respond(ch, m.id, kResponseNoError);
        break;
    case msg::kReset:
        send(msg::kStartup, {0});
        break;
    case msg::kOpen:
        open(ch);
        break;
    case msg::kClose:
        close(ch);
        break;
    case msg::kRequest:
        if (d.size() < 2)
            break;
        if (d[1] == msg::kVersion) {
            static constexpr std::uint8_t kVersionText[] = "SIM-ANT1.0";
            send(msg::kVersion, kVersionText);
        } else if (d[1] == msg::kCapabilities) {
            send(msg::kCapabilities, {8, 3, 0, 0, 0, 0});
        } else if (d[1] == msg::kChannelStatus) {
            send(msg::kChannelStatus, {ch, std::uint8_t(c->open ? 2 : c->assigned ? 1 : 0)});
        } else if (d[1] == msg::kChannelId) {
            // Only the low 16 bits of the id fit here: 0x12345 is reported as 0x45 0x23.
            send(msg::kChannelId, {ch, std::uint8_t(device_.id()), std::uint8_t(device_.id() >> 8),
                                   kDeviceType, kTransmissionType});
        }
        break;
    case msg::kBurst:
        burstPacket(m);
        break;
    default:
        break;
    }
}

// Opening does not yet find the device. In reach, the first broadcast comes one period later and
// runDue() then sets found; out of reach, only the search deadline is set.
void SimStick::open(std::uint8_t ch) {
    Channel& c = channels_[ch];
    if (!c.assigned || c.open) {
        respond(ch, msg::kOpen, kChannelInWrongState);
        return;
    }
    respond(ch, msg::kOpen, kResponseNoError);
    c.open = true;
    c.found = false;
    const auto now = Clock::now();
    if (deviceReachable())
        c.nextBroadcast = now + period(c);
    else
        c.searchEnd = now + milliseconds(o_.searchMs);
}

// Acknowledges the request first and reports the closed channel once its timers, half-received
// burst and outgoing file are gone. The channel stays assigned, so it can be opened again or
// unassigned.
void SimStick::close(std::uint8_t ch) {
    Channel& c = channels_[ch];
    if (!c.open) {
        respond(ch, msg::kClose, kChannelInWrongState);
        return;
    }
    respond(ch, msg::kClose, kResponseNoError);
    c.open = c.found = false;
    c.nextBroadcast.reset();
    c.searchEnd.reset();
    c.burstIn.clear();
    if (out_ && out_->channel == ch)
        out_.reset();
    event(ch, event::kChannelClosed);
}

void SimStick::burstPacket(const Message& m) {
    const auto& d = m.data;
    if (d.size() < 9)
        return;
    const std::uint8_t ch = d[0] & 0x1F;
    if (ch >= channels_.size())
        return;
    Channel& c = channels_[ch];
    const std::uint8_t seq = (d[0] >> 5) & 3;
    const bool last = (d[0] & kBurstLast) != 0;
    // The first packet has sequence 0, then 1, 2, 3 repeat: after three packets 3 is expected,
    // after four 1.
    const std::uint8_t expected = c.burstIn.empty() ? 0 : std::uint8_t(c.burstIn.size() % 3 == 0 ? 3 : c.burstIn.size() % 3);
    // A gap discards what was collected. The remaining packets of that burst fail as well, until
    // one with sequence 0 starts a new burst.
    if (seq != expected) {
        c.burstIn.clear();
        event(ch, event::kTransferTxFailed);
        return;
    }
    Packet p{};
    std::copy(d.begin() + 1, d.begin() + 9, p.begin());
    c.burstIn.push_back(p);
    if (!last)
        return;
    std::vector<Packet> packets = std::move(c.burstIn);
    // A moved-from vector has no promised content, and the next burst's expected sequence relies
    // on this one being empty.
    c.burstIn.clear();
    // A burst sent before the first broadcast fails, since the channel has not found the device
    // yet.
    if (!c.open || !c.found || !deviceReachable()) {
        event(ch, event::kTransferTxFailed);
        return;
    }
    event(ch, event::kTransferTxCompleted);
    command(ch, packets);
}

void SimStick::command(std::uint8_t ch, const std::vector<Packet>& packets) {
    // A new command from the host ends what the device was sending.
    if (out_ && out_->channel == ch)
        out_.reset();
    const bool fileAsked = !packets.empty() && packets.front()[0] == cmd::kFile;
    const long fileIndex = fileAsked ? long(packets.front()[1] | packets.front()[2] << 8) : -1;
    const bool faultFile = fileAsked && (o_.faultFile < 0 || fileIndex == o_.faultFile);
    // A refused recording is refused at every request.
    if (o_.fault == Fault::Refuse && fileAsked && fileIndex == std::max(0L, o_.faultFile)) {
        std::uint8_t data[9] = {ch, answer::kError};
        send(msg::kAcknowledged, data);
        return;
    }
    VxDevice::Reply reply = device_.handle(packets);
    // Short replies go out at once, one message per packet; an empty reply sends nothing.
    if (!reply.burst) {
        for (const Packet& p : reply.packets) {
            std::uint8_t data[9] = {ch};
            std::copy(p.begin(), p.end(), data + 1);
            send(msg::kAcknowledged, data);
        }
        return;
    }
    OutBurst b{ch, std::move(reply.packets), 0, 0, Clock::now()};
    if (!struck_ && faultFile &&
        (o_.fault == Fault::Burst || o_.fault == Fault::Lost || o_.fault == Fault::Away)) {
        // Half way, and never on a block boundary, so the resume has a partial block to drop.
        std::size_t at = b.packets.size() / 2;
        // Packet 0 carries no file data, so (at - 1) * 7 bytes precede the break. For at = 65 that
        // is 448 = 7 * 64, a block boundary, and the break moves to 66.
        if ((at - 1) * 7 % 64 == 0)
            ++at;
        b.breakAt = at;
    }
    out_ = std::move(b);
}

void SimStick::sendBurstPacket(Clock::time_point now) {
    OutBurst& b = *out_;
    // The packet is skipped but its slot passes, and the following ones keep the numbers of their
    // own index, so the gap shows only in the sequence. Clearing breakAt lets the burst run on to
    // its end.
    if (b.breakAt != 0 && b.next == b.breakAt && o_.fault == Fault::Lost) {
        struck_ = true;
        b.breakAt = 0;
        ++b.next;
        return;
    }
    if (b.breakAt != 0 && b.next == b.breakAt) {
        struck_ = true;
        // Copied first because b refers into out_ and is invalid after the reset.
        const std::uint8_t ch = b.channel;
        out_.reset();
        event(ch, event::kTransferRxFailed);
        if (o_.fault == Fault::Away)
            goAway(ch, now);
        return;
    }
    std::uint8_t data[9];
    data[0] = std::uint8_t(b.channel | burstSequence(b.next, b.next + 1 == b.packets.size()));
    std::copy(b.packets[b.next].begin(), b.packets[b.next].end(), data + 1);
    send(msg::kBurst, data);
    // Only bursts that reach their end are counted; one that is broken off or cancelled adds
    // nothing.
    if (++b.next == b.packets.size()) {
        statPackets_ += b.packets.size();
        writeStats();
        // The channel's messages go on one period after the burst.
        channels_[b.channel].nextBroadcast = Clock::now() + period(channels_[b.channel]);
        // Last, since the line above still reads b.
        out_.reset();
    }
}

// The channel stays open but goes back to searching; with the device gone for good, runDue() later
// times it out and closes it.
void SimStick::goAway(std::uint8_t ch, Clock::time_point now) {
    away_ = true;
    Channel& c = channels_[ch];
    c.found = false;
    c.nextBroadcast.reset();
    c.searchEnd = now + milliseconds(o_.searchMs);
    event(ch, event::kRxFailGoToSearch);
}

// A running burst has precedence: broadcasts and search timeouts wait until it has ended.
void SimStick::runDue(Clock::time_point now) {
    if (out_) {
        // Burst packets leave at the radio's pace, each at its own slot from the start.
        const auto due = out_->start + microseconds(std::int64_t(out_->next) * o_.burstUs);
        std::this_thread::sleep_until(due);
        sendBurstPacket(due);
        return;
    }
    for (std::uint8_t ch = 0; ch < channels_.size(); ++ch) {
        Channel& c = channels_[ch];
        if (c.searchEnd && now >= *c.searchEnd) {
            c.searchEnd.reset();
            c.open = false;
            event(ch, event::kRxSearchTimeout);
            event(ch, event::kChannelClosed);
            continue;
        }
        if (c.nextBroadcast && now >= *c.nextBroadcast) {
            c.found = true;
            // Stepping from the old deadline keeps the rhythm steady. If that is already past, the
            // missed broadcasts are dropped rather than sent in a rush.
            c.nextBroadcast = *c.nextBroadcast + period(c);
            if (*c.nextBroadcast < now)
                c.nextBroadcast = now + period(c);
            send(msg::kBroadcast, {ch, 0, 0, 0, 0, 0, 0, 0, 0});
        }
    }
}

void SimStick::writeStats() {
    if (o_.stats.empty())
        return;
    // The total over all hosts of this run, with the least time it can have taken: 100 packets at
    // 3200 microseconds give min_us=320000.
    const std::string text = "packets=" + std::to_string(statPackets_) +
                             "\nmin_us=" + std::to_string(statPackets_ * std::uint64_t(o_.burstUs)) +
                             "\n";
    writeFile(o_.stats, text).ok();
}

// Another program has the stick open and locked; the simulator only waits to be killed.
int holdStick(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    // On success fd is left open on purpose, as the lock lasts only as long as the descriptor.
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        std::fprintf(stderr, "%s: cannot hold the terminal: %s\n", path.c_str(),
                     std::strerror(errno));
        return 1;
    }
    ::ioctl(fd, TIOCEXCL);
    for (;;)
        ::pause();
}

} // namespace

// The device and the options are created outside the loop because each SimStick only refers to
// them. An id assigned or recordings deleted by one host therefore stay so for the next; relink()
// clears just the end flag.
int runAnt(int argc, char** argv) {
    Options o;
    if (!parseOptions(argc, argv, o))
        return 2;
    VxDevice device(loadRecordings(o.dir), o.deviceId);
    PtyServer pty;
    if (!pty.openAndAnnounce(o.baud))
        return 1;
    // Comes after the terminal is announced, so that a host knows the path and can run into the
    // lock.
    if (o.fault == Fault::Held)
        return holdStick(pty.path());
    for (;;) {
        SimStick stick(pty, o, device);
        stick.serve();
        device.relink();
        pty.awaitNextHost();
    }
}

} // namespace vd::sim
