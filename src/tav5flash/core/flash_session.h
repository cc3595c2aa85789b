// Host side of the TAV5 bootloader protocol as a state machine: the connection test (ping), and
// the update of the data processor and then the main processor (init buffer, one write buffer
// per page, flash), with the waits, retries and log lines of the flasher window.
//
// The session never blocks. The caller feeds it the bytes that arrived and the time, and calls
// poll() when deadline() has passed; the session writes its frames through the port's link, opens
// and closes the port itself, and reports through a FlashView.
//
// Update of one target: status "Update IPuffer"; a quiet connection test; 500 ms; open; init
// buffer; pages (a failed page goes again after 10 ms, at most 10 more times in a row; a
// low-battery answer stops the pages); when all pages went through, flash (again after 500 ms up
// to 3 more times, all tries within 60 s); close. The main processor follows the data processor
// 500 ms later, only when the data processor was flashed.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "common/byte_link.h"
#include "tav5flash/core/firmware_file.h"
#include "tav5flash/core/flash_result.h"

namespace vd::tav5flash {

// The line to the device: a COM port or the USB cable.
class FlashPort {
public:
    virtual ~FlashPort() = default;
    // Opens and configures the line; false when that failed, with errorText() saying why.
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual ByteLink& link() = 0;
    virtual std::string errorText() const = 0;
    // Told before each command frame goes out.
    virtual void commandStarts(std::uint8_t command) {}
};

// What the window shows; every call comes from the session's thread.
// The log and the end are every view's concern; the rest is for views that show them (a window's
// labels and meter), so a view without them leaves them out.
class FlashView {
public:
    virtual ~FlashView() = default;
    virtual void log(const std::string& line) = 0;
    virtual void status(const std::string&) {}   // "Wait", "Read", "Abort", "Update IPuffer"
    virtual void target(const std::string&) {}   // "Main Processor", "Data Processor"
    virtual void counters(const std::string&) {} // "P:" and the pages
    virtual void meter(int) {}
    virtual void progress(int) {}                // -1 hides the progress bar
    virtual void lowBattery() {}
    // The port of a connection test cannot be opened; an update says so in its result.
    virtual void portFailed(const std::string&) {}
    // The test or update ended; a failed update has logged its failure line before.
    virtual void finished(const FlashResult& result) = 0;
};

enum class FlashPath { Com, Usb };

struct FlashTiming {
    using Millis = std::int64_t;
    Millis pingMs = 3000;       // the connection test's timer
    Millis answerMs = 2000;     // init and write buffer, after the frame went out
    Millis flashMs = 60000;     // all tries of the flash command together
    Millis flashTryMs = 60000;  // one try (the USB cable's read timeout is 5000 ms)
    Millis settleMs = 500;      // after the test, and between the two targets
    Millis pageRetryMs = 10;
    Millis flashRetryMs = 500;
    Millis closeBeforeMs = 200; // the COM port waits around its closing
    Millis closeAfterMs = 500;

    static FlashTiming forPath(FlashPath path);
};

inline constexpr int kPageRetries = 10;
inline constexpr int kFlashRetries = 3;

class FlashSession {
public:
    using Millis = std::int64_t;
    using TimeText = std::function<std::string()>;

    // The time of day as the log shows it ("14:05:09").
    static std::string localTimeText();

    FlashSession(FlashPort& port, FlashView& view, FlashPath path, int baud,
                 FlashTiming timing, TimeText timeText = localTimeText);

    // The images to flash (from a successful load) and the meter's value.
    void setImages(const std::array<std::optional<ProcessorImage>, 2>& images);
    bool hasImages() const { return images_[0] || images_[1]; }

    void startTest(Millis now);
    void startUpdate(Millis now);
    void receive(std::span<const std::uint8_t> bytes, Millis now);
    void poll(Millis now);
    // The line went away (cable pulled, port gone).
    void lineClosed(Millis now);
    // The user's abort: closes the line and ends what runs.
    void abort(Millis now);

    bool running() const { return phase_ != Phase::Idle; }
    Millis deadline() const { return deadline_; }
    // Whether the last test or update that ended succeeded.
    bool succeeded() const { return succeeded_; }
    // What the last test or update that ended did; while one runs, what it did so far.
    const FlashResult& result() const { return result_; }

private:
    enum class Phase {
        Idle,
        TestPing,
        TestCloseBefore,
        TestCloseAfter,
        Settle,
        InitWait,
        PageWait,
        PageRetry,
        FlashWait,
        FlashRetry,
        CloseBefore,
        CloseAfter,
        NextTarget,
    };
    enum class Mode { Test, Update };

    void log(const std::string& line);
    std::string stamped(const std::string& text) const;
    bool send(const std::vector<std::uint8_t>& frame, Millis now);
    void wait(Phase phase, Millis until);
    Millis frameMs(std::size_t bytes) const;

    void beginTest(Millis now);
    void testAnswered(std::uint8_t answer, Millis now);
    void endTest(bool ok, Millis now);
    void testClosed(Millis now);
    void beginTarget(int target, Millis now);
    void openForUpdate(Millis now);
    void sendInit(Millis now);
    void sendPage(Millis now);
    void sendFlash(Millis now);
    void answered(std::optional<std::uint8_t> answer, Millis now);
    void pageFailed(Millis now);
    void flashFailed(bool lowBattery, Millis now);
    void closeTarget(Millis now);
    void endTarget(Millis now);
    // Ends what runs at once, the line already closed.
    void stopNow(Millis now);
    // Notes the first failure of the run; later ones follow from it.
    void fail(FlashFailure failure, std::optional<std::uint8_t> answer = std::nullopt);
    // The failure an answer (or its absence) means.
    void failFrom(std::optional<std::uint8_t> answer);
    void finish(bool ok);
    const ProcessorImage& image() const { return *images_[std::size_t(target_)]; }

    FlashPort& port_;
    FlashView& view_;
    FlashPath path_;
    double byteMs_;
    FlashTiming timing_;
    TimeText timeText_;
    std::array<std::optional<ProcessorImage>, 2> images_;
    std::size_t totalPages_ = 0;
    int meterValue_ = 0;

    Phase phase_ = Phase::Idle;
    Mode mode_ = Mode::Test;
    Millis deadline_ = 0;
    bool succeeded_ = false;
    bool testOk_ = false;
    bool lowBattery_ = false;
    bool stopped_ = false; // aborted or line lost: no further target
    int target_ = kDataProcessor;
    bool targetOk_ = false;
    std::size_t page_ = 0;
    int retries_ = 0;
    std::optional<std::uint8_t> lastAnswer_; // of the page being retried
    Millis flashDeadline_ = 0;
    FlashResult result_;
};

} // namespace vd::tav5flash
