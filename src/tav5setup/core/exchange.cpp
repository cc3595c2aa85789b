/*
 * Runs one action as a walk through steps_: begin() queues a step's command and sets its deadline,
 * receive() gathers the answer, checkAnswer() judges it and finishStep() begins the next step.
 * poll() ends pauses and turns a missed deadline into a failure, so the caller must keep calling
 * it with the same clock. Done and Failed are final, and a failure leaves next_ on the step that
 * failed.
 */
#include "tav5setup/core/exchange.h"

#include <algorithm>
#include <utility>

namespace vd::tav5 {

const char* blockName(int block) {
    // Any number outside 1 to 5 gives the common name, also the -1 of steps without a block, so
    // fail() tests for that first.
    if (block >= 1 && block <= kProfileCount)
        return kProfileNames[block - 1];
    return "Common Settings";
}

Exchange::Exchange(Action action, const SettingsRecords& records) : records_(records) {
    using K = StepKind;
    switch (action) {
    case Action::TestConnection:
        steps_ = {{K::Ping}, {K::Pause}, {K::Version}};
        break;
    case Action::GetData:
        steps_ = {{K::Ping}, {K::Version}, {K::Pause}};
        for (int b = 0; b < kBlockCount; ++b)
            steps_.insert(steps_.end(), {{K::Ping}, {K::Read, b}});
        break;
    case Action::SetData:
        // Block 0 follows the pause without a ping of its own, which makes 4 + 5 * 2 = 14 steps,
        // against 3 + 6 * 2 = 15 for reading.
        steps_ = {{K::Ping}, {K::Version}, {K::Pause}, {K::Write, 0}};
        for (int b = 1; b < kBlockCount; ++b)
            steps_.insert(steps_.end(), {{K::Ping}, {K::Write, b}});
        break;
    }
}

void Exchange::start(Millis now) {
    // A second start is ignored, so an object serves one action only.
    if (state_ != State::Idle)
        return;
    begin(now);
}

std::size_t Exchange::answerSize() const {
    const Step& s = steps_[next_];
    switch (s.kind) {
    case StepKind::Version:
        return 4;
    case StepKind::Read:
        // The record and its acknowledge code: 41 bytes for the common block, 81 for a profile.
        return blockSize(s.block) + 1;
    default:
        return 1;
    }
}

void Exchange::begin(Millis now) {
    if (next_ >= steps_.size()) {
        state_ = State::Done;
        return;
    }
    const Step& s = steps_[next_];
    // Surplus bytes of the previous answer must not count towards this one.
    answer_.clear();
    if (s.kind == StepKind::Pause) {
        state_ = State::Pausing;
        deadline_ = now + kPauseMs;
        return;
    }
    state_ = State::Waiting;
    deadline_ = now + (s.kind == StepKind::Version ? kVersionAnswerMs : kAnswerMs);
    switch (s.kind) {
    case StepKind::Ping:
        out_.push_back(kCmdPing);
        monitor("--> CMD_ACK_ping");
        break;
    case StepKind::Version:
        out_.push_back(kCmdVersion);
        break;
    case StepKind::Read:
        out_.push_back(std::uint8_t(kCmdRead + s.block));
        monitor(std::string("--> Read ") + blockName(s.block));
        break;
    case StepKind::Write: {
        // Command and record are queued together, 1 + 80 bytes for a profile; the one deadline set
        // above covers sending them and the answer.
        out_.push_back(std::uint8_t(kCmdWrite + s.block));
        const std::span<const std::uint8_t> rec =
            s.block == 0 ? std::span<const std::uint8_t>(records_.common)
                         : std::span<const std::uint8_t>(records_.profiles[s.block - 1]);
        out_.insert(out_.end(), rec.begin(), rec.end());
        monitor(std::string("--> Write ") + blockName(s.block));
        break;
    }
    case StepKind::Pause:
        break;
    }
}

void Exchange::receive(std::span<const std::uint8_t> bytes, Millis now) {
    if (state_ != State::Waiting)
        return; // stale bytes between exchanges are dropped, as the receive buffer is cleared
    answer_.insert(answer_.end(), bytes.begin(), bytes.end());
    // A short answer is not judged: a lone error code to a read stays incomplete until poll()
    // reports NoAnswer.
    if (answer_.size() >= answerSize())
        checkAnswer(now);
}

void Exchange::checkAnswer(Millis now) {
    const Step s = steps_[next_];
    const std::size_t size = answerSize();
    // The code is taken from its fixed place, not from the end of the buffer, since more bytes
    // than needed may have arrived: index 3 for a version, 80 for a profile.
    const int last = answer_[size - 1];
    switch (s.kind) {
    case StepKind::Ping:
        if (answer_[0] != kAckPong)
            return fail(Failure::BadAnswer, answer_[0]);
        monitor(std::string("<-- ") + ackText(kAckPong));
        break;
    case StepKind::Version:
        if (last != kAckSuccess)
            return fail(Failure::BadAnswer, last);
        version_ = {answer_[0], answer_[1], answer_[2]};
        hasVersion_ = true;
        break;
    case StepKind::Read: {
        if (last != kAckSuccess)
            return fail(Failure::BadAnswer, last);
        const std::span<std::uint8_t> target = s.block == 0 ? std::span<std::uint8_t>(records_.common)
                                    : std::span<std::uint8_t>(records_.profiles[s.block - 1]);
        // Copies as many bytes as the record holds, which leaves out the code behind them.
        std::copy(answer_.begin(), answer_.begin() + std::ptrdiff_t(target.size()), target.begin());
        monitor(std::string("<-- ") + ackText(kAckSuccess));
        // Blocks are handled in ascending order, so this count also means that all blocks below it
        // are done; writeLeft() builds on that.
        ++blocksDone_;
        break;
    }
    case StepKind::Write:
        // Any other code is a refusal. The device did answer, so unconfirmedBlock() does not list
        // this block as unsure.
        if (answer_[0] != kAckSuccess)
            return fail(Failure::Refused, answer_[0]);
        monitor(std::string("<-- ") + ackText(kAckSuccess));
        ++blocksDone_;
        break;
    case StepKind::Pause:
        break;
    }
    finishStep(now);
}

void Exchange::finishStep(Millis now) {
    ++next_;
    begin(now);
}

void Exchange::poll(Millis now) {
    // A time equal to the deadline already counts as passed.
    if (!running() || now < deadline_)
        return;
    // For a pause the deadline is its normal end, not a failure.
    if (state_ == State::Pausing)
        return finishStep(now);
    fail(Failure::NoAnswer, 0);
}

void Exchange::lineClosed() {
    // After the end of an action the closed line changes nothing, so the first result stays.
    if (running())
        fail(Failure::Disconnected, 0);
}

void Exchange::fail(Failure why, int code) {
    // Needs next_ to point at a real step, which holds while the exchange is running.
    const Step& s = steps_[next_];
    state_ = State::Failed;
    failure_ = why;
    failedStep_ = s.kind;
    failedBlock_ = s.block;
    failedCode_ = code;
    switch (why) {
    case Failure::NoAnswer:
        // A missing version answer fails the action like any other but writes no monitor line.
        if (s.kind != StepKind::Version)
            monitor("[Abort] -> No Reaction");
        break;
    case Failure::Disconnected:
        monitor("[Abort] -> Line closed");
        break;
    case Failure::BadAnswer:
    case Failure::Refused:
        monitor(std::string("<-- ") + ackText(code));
        if (s.block >= 0)
            monitor(std::string("[Abort] -> ") + blockName(s.block) +
                    (s.kind == StepKind::Write ? " not written" : " not read"));
        break;
    case Failure::None:
        break;
    }
    // Checked for every failing answer, not just for writes; failures without an answer pass 0.
    if (code == kAckLowBattery) {
        lowBattery_ = true;
        monitor(kLowBatteryText);
    }
}

// Handing over empties the buffer, so no byte is sent twice.
std::vector<std::uint8_t> Exchange::takeOutput() { return std::exchange(out_, {}); }

std::vector<std::string> Exchange::takeMonitor() { return std::exchange(monitor_, {}); }

} // namespace vd::tav5
