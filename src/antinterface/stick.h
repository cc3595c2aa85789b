// One USB ANT stick on a tty: messages framed in the ANT serial protocol on the way out, and a
// reader thread that decodes what the stick sends. Responses go to the response function on the
// reader thread at once; channel events and data go through a queue to the channel-event
// function on a second thread, so that an event function may make a call and wait for its
// response.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <string>
#include <thread>

#include "antinterface/ant_interface.h"
#include "antlink/core/ant_message.h"
#include "platform/serial/tty_link.h"

namespace vd::antinterface {

inline constexpr int kStickChannels = 8;

// The tty of USB stick number usbDevice: $VELODAT_ANT_DEVICE, the settings file's [ANT] DEVICE,
// else the usbDevice-th ANT stick in sysfs; empty when there is none.
std::string stickPath(int usbDevice);

class Stick {
public:
    ~Stick() { close(); }

    // Opens the tty and starts the threads; the failure is reported on stderr.
    bool open(const std::string& path, int baud);
    void close();
    bool isOpen() const { return running_; }

    bool send(std::uint8_t id, std::span<const std::uint8_t> data);
    bool sendBurst(std::uint8_t channel, const std::uint8_t* data, std::uint16_t packets);

    void setResponseFunction(AntResponseFn fn, std::uint8_t* buffer);
    void setEventFunction(std::uint8_t channel, AntChannelEventFn fn, std::uint8_t* buffer);
    // Channels opened and not closed since: told of a lost stick.
    void markOpen(std::uint8_t channel, bool open);

private:
    struct Event {
        std::uint8_t channel;
        std::uint8_t code;
        std::array<std::uint8_t, 8> data;
    };
    void readLoop();
    void eventLoop();
    void route(const antlink::Message& m);
    void response(std::uint8_t channel, std::uint8_t id, std::span<const std::uint8_t> data);
    void post(const Event& e);
    // Whether a received burst packet continues its burst; a break is reported as a failed
    // reception and the rest of that burst dropped.
    bool burstInOrder(std::uint8_t channel, std::uint8_t sequenceByte);

    void closeLocked();

    platform::TtyLink tty_;
    // Held while the threads start or end: a close from the process's end waits for one
    // under way on the link's thread, so no thread object is destroyed while it is joined.
    std::mutex lifeMutex_;
    std::mutex writeMutex_;
    std::atomic<bool> running_{false};
    std::thread reader_, dispatcher_;

    std::mutex fnMutex_;
    AntResponseFn responseFn_ = nullptr;
    std::uint8_t* responseBuffer_ = nullptr;
    std::array<AntChannelEventFn, kStickChannels> eventFn_{};
    std::array<std::uint8_t*, kStickChannels> receiveBuffer_{};
    std::array<bool, kStickChannels> open_{};
    // Per channel, reader thread only: the sequence the next burst packet must carry (-1: a
    // new burst), and whether the running burst broke.
    std::array<int, kStickChannels> burstNext_{};
    std::array<bool, kStickChannels> burstBroken_{};

    std::mutex queueMutex_;
    std::condition_variable queueCv_;
    std::deque<Event> queue_;
};

} // namespace vd::antinterface
