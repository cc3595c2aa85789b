/*
 * Carries ANT messages between one serial stick and callback functions. Outgoing calls frame their
 * message and write it under writeMutex_, so that frames from different threads do not mix.
 * Incoming bytes go from readLoop through the decoder to route, which calls the response function
 * directly or posts an event to queue_, from where eventLoop calls the channel's function. open
 * starts both threads and closeLocked ends them, one at a time under lifeMutex_. fnMutex_ guards
 * the callbacks, their buffers and the open flags, and is let go before a callback runs.
 */
#include "antinterface/stick.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "antlink/core/ant_message.h"
#include "platform/app_paths.h"
#include "platform/ini.h"
#include "platform/serial/usb_serial.h"

namespace vd::antinterface {

using namespace antlink;

namespace {
// Bounds how long one read blocks, and so how late readLoop notices that running_ has gone false.
constexpr int kReadTimeoutMs = 50;
} // namespace

std::string stickPath(int usbDevice) {
    // A variable that is set but empty counts as unset, and the settings file is asked next.
    if (const char* env = std::getenv(kDeviceEnvVar); env && *env)
        return env;
    platform::IniFile ini;
    ini.load(platform::runningIniPath());
    if (std::string set = ini.get("ANT", "DEVICE", ""); !set.empty())
        return set;
    return platform::findAntStickPath(usbDevice);
}

bool Stick::open(const std::string& path, int baud) {
    std::lock_guard life(lifeMutex_);
    // Ends the threads of an earlier open first: assigning to a std::thread that is still joinable
    // would terminate the process.
    closeLocked();
    if (path.empty()) {
        std::fprintf(stderr, "No ANT USB stick found: plug one in, or name its device in "
                             "$%s or in the settings file ([ANT] DEVICE=).\n",
                     kDeviceEnvVar);
        return false;
    }
    const platform::PortStatus st = tty_.open(path, baud);
    if (st != platform::PortStatus::Ok) {
        const char* why = st == platform::PortStatus::InUse
                              ? "is in use by another program; close that program and try again"
                          : st == platform::PortStatus::NotFound
                              ? "does not exist; plug the stick in or correct the device setting"
                              : std::strerror(tty_.lastError());
        std::fprintf(stderr, "ANT USB stick %s: %s\n", path.c_str(), why);
        return false;
    }
    // -1 makes the next packet begin a new burst. Left at the 0 the array is created with, a burst
    // would seem to be under way, and the first real one would report a failed reception.
    open_.fill(false);
    burstNext_.fill(-1);
    burstBroken_.fill(false);
    // Set before the threads start, since both loops leave when they read false.
    running_ = true;
    reader_ = std::thread(&Stick::readLoop, this);
    dispatcher_ = std::thread(&Stick::eventLoop, this);
    return true;
}

void Stick::close() {
    std::lock_guard life(lifeMutex_);
    closeLocked();
}

// The caller holds lifeMutex_ and must be neither the reader nor the dispatcher, because a thread
// cannot join itself. This rules out closing from within a response or event function.
void Stick::closeLocked() {
    bool wasRunning;
    {
        // Under the queue's lock, so that the dispatcher cannot miss the end between looking at
        // running_ and starting to wait.
        std::lock_guard lock(queueMutex_);
        wasRunning = running_.exchange(false);
    }
    if (!wasRunning) {
        tty_.close();
        return;
    }
    queueCv_.notify_all();
    // Both threads are joined before the tty closes, because the reader reads from it without
    // taking writeMutex_.
    if (reader_.joinable())
        reader_.join();
    if (dispatcher_.joinable())
        dispatcher_.join();
    std::lock_guard lock(writeMutex_);
    tty_.close();
    queue_.clear();
}

// True means that the frame was written, not that the stick has answered; the answer comes through
// the response function.
bool Stick::send(std::uint8_t id, std::span<const std::uint8_t> data) {
    const auto frame = encodeMessage(id, data);
    std::lock_guard lock(writeMutex_);
    return tty_.isOpen() && tty_.write(frame);
}

// data must hold 8 * packets bytes. The packets are framed first and written in one call under the
// lock, so that no other message gets between them.
bool Stick::sendBurst(std::uint8_t channel, const std::uint8_t* data, std::uint16_t packets) {
    if (!data || packets == 0)
        return false;
    std::vector<std::uint8_t> frames;
    for (std::size_t i = 0; i < packets; ++i) {
        std::uint8_t payload[9];
        // The low five bits carry the channel, the bits above them the sequence and the mark of
        // the last packet. Of three packets, only i = 2 is marked as last.
        payload[0] = std::uint8_t((channel & 0x1F) | burstSequence(i, i + 1 == packets));
        std::memcpy(payload + 1, data + 8 * i, 8);
        const auto f = encodeMessage(msg::kBurst, payload);
        frames.insert(frames.end(), f.begin(), f.end());
    }
    std::lock_guard lock(writeMutex_);
    return tty_.isOpen() && tty_.write(frames);
}

// The buffer stays the caller's and is written on the reader thread, so it must stay valid until
// it is replaced or the stick is closed.
void Stick::setResponseFunction(AntResponseFn fn, std::uint8_t* buffer) {
    std::lock_guard lock(fnMutex_);
    responseFn_ = fn;
    responseBuffer_ = buffer;
}

void Stick::setEventFunction(std::uint8_t channel, AntChannelEventFn fn, std::uint8_t* buffer) {
    if (channel >= kStickChannels)
        return;
    std::lock_guard lock(fnMutex_);
    eventFn_[channel] = fn;
    receiveBuffer_[channel] = buffer;
}

void Stick::markOpen(std::uint8_t channel, bool open) {
    if (channel < kStickChannels) {
        std::lock_guard lock(fnMutex_);
        open_[channel] = open;
    }
}

void Stick::readLoop() {
    // Kept across reads, since a read may end in the middle of a message.
    MessageDecoder decoder;
    std::uint8_t buf[512];
    while (running_) {
        const auto r = tty_.read(buf, kReadTimeoutMs);
        if (r.status == LinkStatus::Closed) {
            // The stick is gone: its line is let go at once (every later call fails instead of
            // writing into a dead tty), and every open channel has lost its device.
            {
                std::lock_guard lock(writeMutex_);
                tty_.close();
            }
            // post takes queueMutex_ while fnMutex_ is held. eventLoop takes the two one after the
            // other and never together, so they cannot block each other.
            std::lock_guard lock(fnMutex_);
            for (std::uint8_t ch = 0; ch < kStickChannels; ++ch)
                if (open_[ch])
                    post({ch, event::kRxSearchTimeout, {}});
            open_.fill(false);
            // Only the reader ends here. running_ stays true, so the dispatcher still delivers the
            // events just posted and a later close still joins both threads.
            break;
        }
        for (const Message& m : decoder.feed(std::span(buf, r.count)))
            route(m);
    }
}

void Stick::route(const Message& m) {
    const auto& d = m.data;
    switch (m.id) {
    case msg::kChannelEvent:
        if (d.size() < 3)
            return;
        // The second byte names the message being answered, and 1 there marks a channel event: {2,
        // 1, code} is an event of channel 2.
        if (d[1] == 1) {
            // The stick saw the burst break itself: the next packet starts a new one.
            if (d[2] == event::kTransferRxFailed && d[0] < kStickChannels) {
                burstNext_[d[0]] = -1;
                burstBroken_[d[0]] = false;
            }
            // Codes the event function reads otherwise (data events) are not passed on.
            if (d[2] >= event::kRxSearchTimeout && d[2] <= event::kChannelCollision)
                post({d[0], d[2], {}});
        } else {
            response(d[0], msg::kChannelEvent, d);
        }
        return;
    case msg::kChannelId:
    case msg::kChannelStatus:
        response(d[0], m.id, d);
        return;
    case msg::kVersion:
    case msg::kCapabilities:
        response(0, m.id, d);
        return;
    case msg::kBroadcast:
    case msg::kAcknowledged:
    case msg::kBurst: {
        // One channel byte and eight data bytes are needed for the copy below.
        if (d.size() < 9)
            return;
        if (m.id == msg::kBurst && !burstInOrder(d[0] & 0x1F, d[0]))
            return;
        Event e{std::uint8_t(d[0] & 0x1F),
                m.id == msg::kBroadcast      ? event::kRxBroadcast
                : m.id == msg::kAcknowledged ? event::kRxAcknowledged
                                             : event::kRxBurstPacket,
                {}};
        std::copy(d.begin() + 1, d.begin() + 9, e.data.begin());
        post(e);
        return;
    }
    default:
        return;
    }
}

// The sequence runs 0, 1, 2, 3, 1, 2, 3 and so on, with 0 only at the start. After 0, 1, 3 the
// break is posted once, and the packets up to the last one are refused.
bool Stick::burstInOrder(std::uint8_t channel, std::uint8_t sequenceByte) {
    if (channel >= kStickChannels)
        return false;
    // Bits 5 and 6 hold the sequence: 0x43 is sequence 2 on channel 3.
    const int seq = (sequenceByte >> 5) & 3;
    const bool last = (sequenceByte & kBurstLast) != 0;
    int& next = burstNext_[channel];
    bool& broken = burstBroken_[channel];
    if (seq == 0) {
        // A new burst; one still running has lost its end.
        if (next != -1 && !broken)
            post({channel, event::kTransferRxFailed, {}});
        next = 0;
        broken = false;
    }
    // With next at -1 a sequence of 1 to 3 never matches, so a burst whose beginning was lost is
    // reported as well.
    const bool inOrder = !broken && seq == next;
    if (!inOrder && !broken) {
        post({channel, event::kTransferRxFailed, {}});
        broken = true;
    }
    next = seq == 3 ? 1 : seq + 1;
    // The last packet ends the burst even when it is refused itself, so the break does not carry
    // over to the next burst.
    if (last) {
        next = -1;
        broken = false;
    }
    return inOrder;
}

void Stick::response(std::uint8_t channel, std::uint8_t id, std::span<const std::uint8_t> data) {
    AntResponseFn fn;
    {
        std::lock_guard lock(fnMutex_);
        fn = responseFn_;
        if (!fn || !responseBuffer_)
            return;
        // Cleared first, so that a short message leaves no bytes of the previous one behind it.
        std::memset(responseBuffer_, 0, kResponseBytes);
        std::memcpy(responseBuffer_, data.data(), std::min<std::size_t>(data.size(), kResponseBytes));
    }
    // Called without fnMutex_, so that the function may itself set callbacks.
    fn(channel, id);
}

void Stick::post(const Event& e) {
    // Checked here once, so that eventLoop can index its arrays with the channel.
    if (e.channel >= kStickChannels)
        return;
    {
        std::lock_guard lock(queueMutex_);
        queue_.push_back(e);
    }
    queueCv_.notify_one();
}

void Stick::eventLoop() {
    for (;;) {
        Event e;
        {
            std::unique_lock lock(queueMutex_);
            queueCv_.wait(lock, [&] { return !queue_.empty() || !running_; });
            // The end goes before waiting events; closeLocked clears what is left in the queue.
            if (!running_)
                return;
            e = queue_.front();
            queue_.pop_front();
        }
        AntChannelEventFn fn;
        {
            std::lock_guard lock(fnMutex_);
            fn = eventFn_[e.channel];
            std::uint8_t* rx = receiveBuffer_[e.channel];
            if (!fn)
                continue;
            // Codes below kRxBroadcast carry no data and leave the buffer as it was.
            if (rx && e.code >= event::kRxBroadcast) {
                rx[0] = e.channel;
                std::memcpy(rx + 1, e.data.data(), e.data.size());
            }
        }
        // Events are delivered one by one, so the buffer keeps its content until the function
        // returns.
        fn(e.channel, e.code);
    }
}

} // namespace vd::antinterface
