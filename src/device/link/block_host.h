// Host side of the memory block protocol as a state machine without I/O: the caller feeds it the
// bytes that arrived and the time, and sends what takeOutput() returns.
//
// The host identifies the device, then asks for each block in turn. A request whose answer does
// not arrive in time, or arrives damaged, is sent again once the line has been quiet for a few
// byte times (so the rest of a damaged answer cannot mix with the next one); after kAttempts
// failed tries of one request the download fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "device/link/frame.h"

namespace vd::device {

class BlockHost {
public:
    using Millis = std::int64_t;
    static constexpr int kAttempts = 4;

    enum class State { Idle, Waiting, Draining, Done, Failed };
    enum class Failure {
        None,
        NoAnswer,     // the device stopped answering
        BadAnswers,   // answers kept arriving damaged
        WrongDevice,  // the device is not of the family asked for, or announces an impossible image
        Refused,      // the device refused a request
        Disconnected, // the line went away
    };

    BlockHost(int family, int baud);

    void start(Millis now);
    void receive(std::span<const std::uint8_t> bytes, Millis now);
    // Acts on a deadline that has passed.
    void poll(Millis now);
    void lineClosed();

    // Bytes to send now; empty when there is nothing to send.
    std::vector<std::uint8_t> takeOutput();
    // When poll() next has something to do; only meaningful while running().
    Millis deadline() const { return deadline_; }

    State state() const { return state_; }
    bool running() const { return state_ == State::Waiting || state_ == State::Draining; }
    Failure failure() const { return failure_; }
    std::size_t blocksDone() const { return next_; }
    std::size_t blocksTotal() const { return blocks_; }
    // Bytes in one block; 0 until the device has identified itself.
    std::size_t blockBytes() const { return blockSize_; }
    // The device's memory once state() is Done.
    const std::vector<std::uint8_t>& image() const { return image_; }

private:
    void send(Millis now);
    void handle(const Frame& f, Millis now);
    bool takeIdentify(const Frame& f);
    bool takeBlock(const Frame& f);
    void attemptFailed(bool damaged, Millis now);
    void fail(Failure why);
    std::size_t answerBytes() const;

    int family_;
    double byteMs_;
    State state_ = State::Idle;
    Failure failure_ = Failure::None;
    bool identified_ = false;
    std::size_t blockSize_ = 0;
    std::size_t blocks_ = 0;
    std::size_t next_ = 0; // block asked for; equals the blocks received
    int attempts_ = 0;
    bool sawDamage_ = false;
    Millis deadline_ = 0;
    Millis drainEnd_ = 0; // latest end of a drain, so a chattering line cannot hold it forever
    FrameParser parser_;
    std::vector<std::uint8_t> out_;
    std::vector<std::uint8_t> image_;
};

// Why a download failed, in English, for the CLI and diagnostics ("the device does not answer").
const char* failureText(BlockHost::Failure f);

} // namespace vd::device
