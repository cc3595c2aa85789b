// Host side of the TAV5 settings protocol as a state machine without I/O: the caller feeds it
// the bytes that arrived and the time, and sends what takeOutput() returns.
//
// An action is a fixed list of steps. Each command step clears what arrived before, sends its
// command and waits until the whole answer is there or its timer fires (3000 ms, 50 ms for the
// version); the answer is then checked. The first step that fails ends the action.
//   test connection: ping, pause 100 ms, version
//   get data:        ping, version, pause 100 ms, then per block 0..5: ping, read block
//   set data:        ping, version, pause 100 ms, write block 0, then per block 1..5: ping,
//                    write block
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tav5setup/core/protocol.h"
#include "tav5setup/core/settings_file.h"

namespace vd::tav5 {

class Exchange {
public:
    using Millis = std::int64_t;
    static constexpr Millis kAnswerMs = 3000;
    static constexpr Millis kVersionAnswerMs = 50;
    static constexpr Millis kPauseMs = 100;

    enum class Action { TestConnection, GetData, SetData };
    enum class State { Idle, Waiting, Pausing, Done, Failed };
    enum class Failure {
        None,
        NoAnswer,     // the answer did not arrive in time
        BadAnswer,    // it arrived without the expected acknowledge code
        Refused,      // a write was answered with a code other than success
        Disconnected, // the line went away
    };
    enum class StepKind { Ping, Version, Read, Write, Pause };

    // records: what SetData writes; the other actions ignore it.
    explicit Exchange(Action action, const SettingsRecords& records = {});

    void start(Millis now);
    void receive(std::span<const std::uint8_t> bytes, Millis now);
    // Acts on a deadline that has passed.
    void poll(Millis now);
    void lineClosed();

    std::vector<std::uint8_t> takeOutput();
    // Lines for the monitor list, in order, since the last call.
    std::vector<std::string> takeMonitor();

    Millis deadline() const { return deadline_; }
    State state() const { return state_; }
    bool running() const { return state_ == State::Waiting || state_ == State::Pausing; }
    Failure failure() const { return failure_; }
    // The step that failed.
    StepKind failedStep() const { return failedStep_; }
    // The block whose read or write failed; -1 for other steps.
    int failedBlock() const { return failedBlock_; }
    // The code of the failing answer (Refused, BadAnswer); 0 when none arrived.
    int failedCode() const { return failedCode_; }
    // After a write that stopped: the block whose record went out but whose answer never came,
    // so the device may or may not hold it; -1 when none.
    int unconfirmedBlock() const {
        const bool unanswered = failure_ == Failure::NoAnswer || failure_ == Failure::Disconnected;
        return state_ == State::Failed && failedStep_ == StepKind::Write && unanswered
                   ? failedBlock_
                   : -1;
    }
    // What a stopped write left on the device: blocks [0, held) hold the new records, block
    // unsure (-1: none) went out without its answer, blocks [keptFrom, 6) kept their own.
    struct WriteLeft {
        int held = 0;
        int unsure = -1;
        int keptFrom = 0;
        // Whether the device holds anything of the write, or may.
        bool touched() const { return held > 0 || unsure >= 0; }
    };
    WriteLeft writeLeft() const {
        const int unsure = unconfirmedBlock();
        return {blocksDone_, unsure, unsure >= 0 ? unsure + 1 : blocksDone_};
    }
    // A device answered the low-battery code.
    bool lowBattery() const { return lowBattery_; }

    bool hasVersion() const { return hasVersion_; }
    const std::array<int, 3>& version() const { return version_; }
    // Blocks read or written so far (0..6), for the progress bar.
    int blocksDone() const { return blocksDone_; }
    // The records read so far; valid for blocks below blocksDone() after a read.
    const SettingsRecords& records() const { return records_; }

private:
    struct Step {
        StepKind kind;
        int block = -1;
    };

    void begin(Millis now);
    void finishStep(Millis now);
    void checkAnswer(Millis now);
    void fail(Failure why, int code);
    void monitor(std::string line) { monitor_.push_back(std::move(line)); }
    std::size_t answerSize() const;

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    State state_ = State::Idle;
    Failure failure_ = Failure::None;
    StepKind failedStep_ = StepKind::Ping;
    int failedBlock_ = -1;
    int failedCode_ = 0;
    bool lowBattery_ = false;
    bool hasVersion_ = false;
    std::array<int, 3> version_{};
    int blocksDone_ = 0;
    Millis deadline_ = 0;
    SettingsRecords records_;
    std::vector<std::uint8_t> answer_;
    std::vector<std::uint8_t> out_;
    std::vector<std::string> monitor_;
};

// "Common Settings", "Bike1" .. "Run".
const char* blockName(int block);

} // namespace vd::tav5
