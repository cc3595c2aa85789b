/*
 * Takes a bootloader connection test or firmware update through phases that end with an answer
 * byte, a passed deadline, a lost line or an abort. A step sets phase and deadline with wait() and
 * then sends its frame; receive() and poll() pick the next step from phase_. For a target, an
 * update pings, closes and reopens the port, sends init buffer, pages and flash command, and
 * closes again. fail() keeps the first cause in result_, which finish() hands to the view.
 * setImages() has to come before startUpdate(), and all times passed in must come from one
 * millisecond clock.
 */
#include "tav5flash/core/flash_session.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "tav5flash/core/bootloader.h"

namespace vd::tav5flash {

namespace {

// Pads to at least four digits, so 1234 gives "0x04D2"; a value above 0xFFFF simply comes out
// longer. The widest 32-bit value needs 11 bytes with its terminator, which fits the buffer.
std::string hex4(std::uint32_t value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%.04X", unsigned(value));
    return buf;
}

} // namespace

// The defaults are the COM values. The zero close waits make endTest() and closeTarget() run the
// closing inside the same call instead of waiting for the caller's next poll().
FlashTiming FlashTiming::forPath(FlashPath path) {
    FlashTiming t;
    if (path == FlashPath::Usb) {
        t.flashTryMs = 5000;
        t.closeBeforeMs = 0;
        t.closeAfterMs = 0;
    }
    return t;
}

std::string FlashSession::localTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[16];
    std::strftime(buf, sizeof buf, "%H:%M:%S", &local);
    return buf;
}

// A byte takes ten bit times on the line (start bit, eight data bits, stop bit), hence 10000 /
// baud milliseconds: about 2.08 at 4800 baud. The lower bound of 1 keeps a zero or negative baud
// from spoiling the division.
FlashSession::FlashSession(FlashPort& port, FlashView& view, FlashPath path, int baud,
                           FlashTiming timing, TimeText timeText)
    : port_(port), view_(view), path_(path), byteMs_(10000.0 / std::max(baud, 1)),
      timing_(timing), timeText_(std::move(timeText)) {}

// The steps of a run read images_ through image(), so a new set belongs between runs.
void FlashSession::setImages(const std::array<std::optional<ProcessorImage>, 2>& images) {
    images_ = images;
    totalPages_ = 0;
    for (const auto& image : images_)
        if (image)
            totalPages_ += image->pages();
    meterValue_ = int(totalPages_);
}

void FlashSession::log(const std::string& line) {
    view_.log(line);
}

std::string FlashSession::stamped(const std::string& text) const {
    return text + "   (" + timeText_() + ")";
}

// Rounds up so that an answer timer never starts before the frame is through: 64 bytes at 4800
// baud take 133.3 ms and count as 134, which with the 2000 ms answer time gives a deadline 2134 ms
// ahead.
FlashSession::Millis FlashSession::frameMs(std::size_t bytes) const {
    return Millis(std::ceil(double(bytes) * byteMs_));
}

void FlashSession::wait(Phase phase, Millis until) {
    phase_ = phase;
    deadline_ = until;
}

// After false the session has already gone through lineClosed() and may be idle, so callers must
// return at once without logging or changing state. The frame must not be empty, since its first
// byte is the command announced to the port.
bool FlashSession::send(const std::vector<std::uint8_t>& frame, Millis now) {
    port_.commandStarts(frame.front());
    if (port_.link().write(frame))
        return true;
    lineClosed(now);
    return false;
}

// ---- Connection test ----

void FlashSession::startTest(Millis now) {
    if (running())
        return;
    mode_ = Mode::Test;
    result_ = {};
    beginTest(now);
}

// Shared by the stand-alone test and the quiet test before each target; only the former logs its
// ping and pong.
void FlashSession::beginTest(Millis now) {
    view_.status("Wait");
    if (!port_.open()) {
        if (mode_ == Mode::Test)
            view_.portFailed(port_.errorText());
        fail(FlashFailure::PortFailed);
        // testOk_ may still be true from an earlier test, and testClosed() decides by it. The
        // closing waits are skipped because the port did not open.
        testOk_ = false;
        testClosed(now);
        return;
    }
    const bool loud = mode_ == Mode::Test;
    // The phase is set before sending: lineClosed() ignores an idle session, so a failed first
    // write would otherwise end without finished() being called.
    wait(Phase::TestPing, now + timing_.pingMs);
    if (!send(pingFrame(), now))
        return;
    if (loud)
        log(stamped("--> CMD_ACK_ping"));
}

// The ping is sent once. Any byte other than the pong ends the test as refused, even if a pong
// follows it.
void FlashSession::testAnswered(std::uint8_t answer, Millis now) {
    if (path_ == FlashPath::Usb)
        view_.status("Read");
    const bool loud = mode_ == Mode::Test;
    if (answer == kAckPong) {
        if (loud)
            log(stamped("<-- CMD_ACK_pong"));
        endTest(true, now);
        return;
    }
    if (loud)
        log("<-- " + std::string(ackName(answer)) + "  (" + timeText_() + ")");
    fail(FlashFailure::Refused, answer);
    endTest(false, now);
}

void FlashSession::endTest(bool ok, Millis now) {
    testOk_ = ok;
    if (ok)
        view_.status("");
    wait(Phase::TestCloseBefore, now + timing_.closeBeforeMs);
    // With no wait the deadline equals now, so poll() closes the port right away and, if the
    // second wait is zero too, goes on to testClosed().
    if (timing_.closeBeforeMs == 0)
        poll(now);
}

void FlashSession::testClosed(Millis now) {
    if (mode_ == Mode::Test) {
        finish(testOk_);
        return;
    }
    if (!testOk_) {
        log("UpdateFlash:  [ERROR]");
        endTarget(now);
        return;
    }
    // The update goes on over a freshly opened port: once the settle time has passed, poll() calls
    // openForUpdate().
    wait(Phase::Settle, now + timing_.settleMs);
}

// ---- Update ----

void FlashSession::startUpdate(Millis now) {
    if (running() || !hasImages())
        return;
    mode_ = Mode::Update;
    lowBattery_ = false;
    stopped_ = false;
    result_ = {};
    result_.update = true;
    // Fills in the page totals of all targets up front, so the result also covers a target that is
    // never reached.
    for (const auto& im : images_)
        if (im)
            result_.targets[std::size_t(im->target)] = {true, false, 0, im->pages()};
    beginTarget(images_[kDataProcessor] ? kDataProcessor : kMainProcessor, now);
}

void FlashSession::beginTarget(int target, Millis now) {
    target_ = target;
    targetOk_ = false;
    view_.status("Update IPuffer");
    view_.target(targetName(target));
    view_.progress(0);
    const std::string& title = image().title;
    log(target == kMainProcessor ? stamped("--- Start Update Process " + title + "---")
                                 : stamped("--- Start Update Process " + title + " ---"));
    beginTest(now);
}

// Only a failed open ends the target here directly; there is nothing to close, so closeTarget() is
// not needed.
void FlashSession::openForUpdate(Millis now) {
    if (!port_.open()) {
        fail(FlashFailure::PortFailed);
        log("UpdateFlash:  [ERROR]");
        endTarget(now);
        return;
    }
    sendInit(now);
}

void FlashSession::sendInit(Millis now) {
    const ProcessorImage& im = image();
    const auto frame = initBufferFrame(std::uint16_t(im.start), std::uint16_t(im.bytes.size()),
                                       std::uint8_t(target_));
    wait(Phase::InitWait, now + frameMs(frame.size()) + timing_.answerMs);
    if (!send(frame, now))
        return;
    log(stamped("--> CMD_UPDT_init_buffer"));
}

void FlashSession::sendPage(Millis now) {
    const ProcessorImage& im = image();
    // The image must hold whole pages, because subspan() needs kPageBytes bytes left at this
    // offset.
    const std::size_t offset = page_ * kPageBytes;
    const auto frame =
        writeBufferFrame(std::span(im.bytes).subspan(offset, kPageBytes));
    wait(Phase::PageWait, now + frameMs(frame.size()) + timing_.answerMs);
    if (!send(frame, now))
        return;
    // The COM path names the page by its offset in the image, the USB path by its address.
    const std::uint32_t from = std::uint32_t(offset) + (path_ == FlashPath::Usb ? im.start : 0);
    // The second number is one past the page's last byte, so it equals the first number of the
    // next page's line.
    log(stamped("--> CMD_UPDT_write_buffer: (P: " + hex4(from) + " -> " +
                hex4(from + kPageBytes) + ")"));
}

void FlashSession::sendFlash(Millis now) {
    const auto frame = flashFrame(image().checksum());
    // A try ends at its own limit or at the limit for all tries, whichever comes first. On the COM
    // path one try may use up the whole 60 s.
    wait(Phase::FlashWait,
         std::min(flashDeadline_, now + frameMs(frame.size()) + timing_.flashTryMs));
    if (!send(frame, now))
        return;
    log(stamped("--> CMD_UPDT_flash"));
}

// Handles both an answer and its absence: poll() passes nullopt on a timeout, which never compares
// equal to kAckSuccess and so counts as a failure. The log lines come first, then phase_ tells
// which command was answered.
void FlashSession::answered(std::optional<std::uint8_t> answer, Millis now) {
    if (answer == kAckSuccess) {
        log(stamped("<-- CMD_ACK_success"));
    } else if (answer) {
        log("<-- " + std::string(ackName(*answer)) + "  (" + timeText_() + ")");
        if (*answer == kAckErrorLobatt) {
            lowBattery_ = true;
            view_.lowBattery();
        }
    } else {
        view_.status("Abort");
        log(stamped("[Abort] -> No Reaction"));
    }
    const bool ok = answer == kAckSuccess;
    const ProcessorImage& im = image();
    switch (phase_) {
    case Phase::InitWait:
        // The init buffer is not retried; a single refusal or timeout ends the target.
        if (!ok) {
            failFrom(answer);
            log("UpdateFlash:  [ERROR]");
            closeTarget(now);
            return;
        }
        log("UpdateIniBuffer: " + hex4(im.start) + "  [OK]");
        log("");
        page_ = 0;
        retries_ = 0;
        sendPage(now);
        return;
    case Phase::PageWait: {
        if (!ok) {
            lastAnswer_ = answer;
            pageFailed(now);
            return;
        }
        // Retries count per page, so a page that got through gives the next one the full number
        // again.
        retries_ = 0;
        ++page_;
        ++result_.targets[std::size_t(target_)].pagesWritten;
        const std::size_t pages = im.pages();
        view_.counters("P:" + std::to_string(pages - page_));
        meterValue_ = std::max(meterValue_ - 1, 0);
        view_.meter(meterValue_);
        // Whole percent, rounded down: 1 of 30 pages shows 3, and 100 appears only after the last
        // page.
        view_.progress(int(page_ * 100 / pages));
        if (page_ < pages) {
            sendPage(now);
            return;
        }
        // Set once, when the last page is acknowledged, and not in sendFlash(), so that repeated
        // tries share one limit instead of each extending it.
        flashDeadline_ = now + timing_.flashMs;
        log("UpdateWriteBuffer: " + hex4(im.start) + " -> " + hex4(im.end()) + "   [OK]");
        log("");
        retries_ = 0;
        sendFlash(now);
        return;
    }
    case Phase::FlashWait:
        if (ok) {
            log("UpdateFlash:  [OK]");
            targetOk_ = true;
            result_.targets[std::size_t(target_)].flashed = true;
            closeTarget(now);
            return;
        }
        lastAnswer_ = answer;
        flashFailed(answer == kAckErrorLobatt, now);
        return;
    default:
        return;
    }
}

// lowBattery_ stays set until the next startUpdate(), so one low-battery answer rules out further
// page retries in this update.
void FlashSession::pageFailed(Millis now) {
    // Pages stop after a low-battery answer, and after a page failed kPageRetries + 1 times.
    if (lowBattery_ || retries_ >= kPageRetries) {
        failFrom(lastAnswer_);
        closeTarget(now);
        return;
    }
    ++retries_;
    wait(Phase::PageRetry, now + timing_.pageRetryMs);
}

// A retry whose pause would reach the common deadline is not begun. On the COM path a silent first
// try uses up the 60 s, so only an early refusal is retried there. On USB four silent tries take
// about 4 * 5000 + 3 * 500 = 21500 ms, and the retry count is what ends them.
void FlashSession::flashFailed(bool lowBattery, Millis now) {
    if (lowBattery || retries_ >= kFlashRetries || now + timing_.flashRetryMs >= flashDeadline_) {
        failFrom(lastAnswer_);
        log("UpdateFlash:  [ERROR]");
        closeTarget(now);
        return;
    }
    ++retries_;
    wait(Phase::FlashRetry, now + timing_.flashRetryMs);
}

void FlashSession::closeTarget(Millis now) {
    wait(Phase::CloseBefore, now + timing_.closeBeforeMs);
    if (timing_.closeBeforeMs == 0)
        poll(now);
}

// Every way out of a target in an update leads here, with or without success. It either schedules
// the main processor or finishes the run, so it must be called once per target.
void FlashSession::endTarget(Millis now) {
    const ProcessorImage& im = image();
    log(stamped("--- End Update Process " + im.title + " ---"));
    log("");
    view_.progress(-1);
    view_.counters("P:" + std::to_string(im.pages()));
    meterValue_ = int(im.pages());
    view_.meter(meterValue_);
    if (targetOk_ && !stopped_ && target_ == kDataProcessor && images_[kMainProcessor]) {
        wait(Phase::NextTarget, now + timing_.settleMs);
        return;
    }
    // A stop after a flashed data processor still leaves the main processor unflashed.
    const bool ok = targetOk_ && (target_ == kMainProcessor || !images_[kMainProcessor]);
    // After a failure the meter keeps what was written: the pages still to go stay on it.
    meterValue_ = int(totalPages_ - (ok ? 0 : result_.pagesWritten()));
    view_.meter(meterValue_);
    finish(ok);
}

void FlashSession::fail(FlashFailure failure, std::optional<std::uint8_t> answer) {
    if (!result_.ok())
        return;
    // The detail is taken now because the port's error text may change with its next open().
    result_.failure = failure;
    result_.answer = answer;
    if (failure == FlashFailure::PortFailed)
        result_.detail = port_.errorText();
    if (mode_ == Mode::Update)
        result_.failedTarget = target_;
}

void FlashSession::failFrom(std::optional<std::uint8_t> answer) {
    if (!answer)
        fail(FlashFailure::NoReaction);
    else
        fail(*answer == kAckErrorLobatt ? FlashFailure::LowBattery : FlashFailure::Refused, answer);
}

void FlashSession::finish(bool ok) {
    // Idle comes first, so running() is already false when the view hears finished().
    phase_ = Phase::Idle;
    // A run never reads as a success that did not end as one.
    if (!ok && result_.ok())
        fail(FlashFailure::NoReaction);
    succeeded_ = ok && result_.ok();
    if (result_.update && !succeeded_)
        log(failureLine(result_));
    view_.finished(result_);
}

// ---- Input ----

void FlashSession::receive(std::span<const std::uint8_t> bytes, Millis now) {
    if (bytes.empty())
        return;
    // The first byte of what arrived is the answer; the rest, and bytes nobody waits for, go.
    switch (phase_) {
    case Phase::TestPing:
        testAnswered(bytes[0], now);
        return;
    case Phase::InitWait:
    case Phase::PageWait:
    case Phase::FlashWait:
        answered(bytes[0], now);
        return;
    default:
        return;
    }
}

// A deadline counts as passed when now equals it, which the zero waits rely on. The phase's
// handler sets the next phase and deadline or finishes the run.
void FlashSession::poll(Millis now) {
    if (!running() || now < deadline_)
        return;
    switch (phase_) {
    case Phase::TestPing:
        view_.status("Abort");
        log(stamped("[Abort] -> No Reaction"));
        fail(FlashFailure::NoReaction);
        endTest(false, now);
        return;
    case Phase::TestCloseBefore:
        port_.close();
        wait(Phase::TestCloseAfter, now + timing_.closeAfterMs);
        if (timing_.closeAfterMs == 0)
            testClosed(now);
        return;
    case Phase::TestCloseAfter:
        testClosed(now);
        return;
    case Phase::Settle:
        openForUpdate(now);
        return;
    case Phase::InitWait:
    case Phase::PageWait:
    case Phase::FlashWait:
        answered(std::nullopt, now);
        return;
    case Phase::PageRetry:
        sendPage(now);
        return;
    case Phase::FlashRetry:
        sendFlash(now);
        return;
    case Phase::CloseBefore:
        port_.close();
        wait(Phase::CloseAfter, now + timing_.closeAfterMs);
        if (timing_.closeAfterMs == 0)
            endTarget(now);
        return;
    case Phase::CloseAfter:
        endTarget(now);
        return;
    case Phase::NextTarget:
        beginTarget(kMainProcessor, now);
        return;
    case Phase::Idle:
        return;
    }
}

void FlashSession::lineClosed(Millis now) {
    if (!running())
        return;
    // Once the last processor acknowledged its flash the port is only being closed: a line lost
    // then takes nothing from the update.
    const bool lastTarget = target_ == kMainProcessor || !images_[kMainProcessor];
    if (mode_ == Mode::Update && targetOk_ && lastTarget && phase_ == Phase::CloseBefore) {
        port_.close();
        endTarget(now);
        return;
    }
    port_.close();
    view_.status("Abort");
    // Not "No Reaction": the device did not stay silent, the line itself went away.
    log(stamped("[Abort] -> Line Lost"));
    fail(FlashFailure::LineLost);
    stopNow(now);
}

// Closes the port, logs and shows the abort even when nothing runs; only a running test or update
// also gets a failure and an end.
void FlashSession::abort(Millis now) {
    port_.close();
    log(stamped("[Abort]"));
    view_.status("Abort");
    if (running()) {
        fail(FlashFailure::Aborted);
        stopNow(now);
    }
}

void FlashSession::stopNow(Millis now) {
    // In NextTarget the data processor has already been through endTarget(), so a second call
    // would log its end twice. A stand-alone test has no target to end.
    if (mode_ == Mode::Test || phase_ == Phase::NextTarget) {
        finish(false);
        return;
    }
    // Must be set before endTarget(), which would otherwise schedule the main processor when the
    // data processor was already flashed.
    stopped_ = true;
    endTarget(now);
}

} // namespace vd::tav5flash
