// The bootloader protocol: frames and checksums, the host session against a scripted line, and
// whole runs against velodat-sim tav5-boot on a pseudo-terminal.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <unistd.h>

#include "firmware_text.h"
#include "flash_support.h"
#include "support/sim_process.h"
#include "tav5flash/core/bootloader.h"
#include "tav5flash/core/flash_run.h"
#include "tav5flash/flash_ports.h"

namespace vd::tav5flash {
namespace {

namespace fs = std::filesystem;
using test::RecordingView;
using test::SimProcess;
// Tests the flasher in layers: frames as plain bytes, then FlashSession on a port that answers in
// memory, then session, ComFlashPort and FlashRun against a simulator process. In the in-memory
// tests drive() stands in for FlashRun, handing over received bytes and moving a made-up clock. In
// the simulator tests BootSim::flash() wires up the parts, and memory dumps show what reached the
// device. Both kinds read the log from a RecordingView, and the images must be set before an
// update starts.
const char* const kSim = VELODAT_BIN_DIR "/velodat-sim";

TEST(BootloaderFrames, CarryTheirChecksums) {
    // Address and size go low byte first. The checksum is the low byte of the payload sum,
    // inverted, without the command byte: 0xC0 + 0x40 + 0x01 = 0x101, and 0x01 ^ 0xFF = 0xFE.
    EXPECT_EQ(initBufferFrame(0xC000, 0x4000, 1),
              (std::vector<std::uint8_t>{0x10, 0x00, 0xC0, 0x00, 0x40, 0x01, 0xFE}));
    EXPECT_EQ(pingFrame(), std::vector<std::uint8_t>{0xD2});
    std::vector<std::uint8_t> page(128, 0xFF);
    const auto write = writeBufferFrame(page);
    ASSERT_EQ(write.size(), 130u);
    EXPECT_EQ(write.front(), 0x11);
    // 128 * 0xFF is 0x7F80, which inverts to 0x807F. The frame carries only the low byte 0x7F,
    // while imageChecksum below keeps all 16 bits.
    EXPECT_EQ(write.back(), std::uint8_t((0xFFFF ^ (128 * 0xFF)) & 0xFF));
    EXPECT_EQ(flashFrame(0x1234), (std::vector<std::uint8_t>{0x12, 0x34, 0x12, 0xB9}));
    EXPECT_EQ(imageChecksum(page), 0xFFFF ^ (128 * 0xFF));
    EXPECT_STREQ(ackName(0xCF), "CMD_ACK_error_lobatt");
    EXPECT_STREQ(ackName(0x00), "unknown");
}

// A line that answers each command from a table, and keeps what was sent.
class ScriptedPort : public FlashPort, public ByteLink {
public:
    std::map<std::uint8_t, std::uint8_t> answers = {
        {kCmdPing, kAckPong}, {kCmdInitBuffer, kAckSuccess},
        {kCmdWriteBuffer, kAckSuccess}, {kCmdFlash, kAckSuccess}};
    std::vector<std::vector<std::uint8_t>> sent;
    bool open_ = false;

    bool open() override { return open_ = true; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    ByteLink& link() override { return *this; }
    std::string errorText() const override { return {}; }

    // The timeout is ignored: an empty queue returns at once with nothing read. Otherwise one byte
    // is handed out, however large buf is.
    LinkRead read(std::span<std::uint8_t> buf, int) override {
        if (pending_.empty())
            return {};
        buf[0] = pending_.front();
        pending_.pop_front();
        return {1, LinkStatus::Ok};
    }
    bool write(std::span<const std::uint8_t> bytes) override {
        sent.emplace_back(bytes.begin(), bytes.end());
        // One answer byte is queued per frame, chosen by the frame's first byte, so bytes must not
        // be empty. A command missing from the table is answered with 0, because operator[]
        // inserts a zero value.
        pending_.push_back(answers[bytes[0]]);
        return true;
    }

private:
    std::deque<std::uint8_t> pending_;
};

// Runs the session to its end on a clock that jumps to each deadline.
bool drive(FlashSession& session, ScriptedPort& port, bool update) {
    FlashSession::Millis now = 0;
    update ? session.startUpdate(now) : session.startTest(now);
    // The guard ends the loop after 100000 rounds if the session keeps running without getting
    // anywhere.
    for (int guard = 0; session.running() && guard < 100000; ++guard) {
        std::uint8_t b;
        // A waiting byte is delivered without moving the clock, so it arrives ahead of the
        // deadline. Only when nothing is waiting does time jump there, and max keeps it from
        // running backwards.
        if (port.isOpen() && port.read(std::span(&b, 1), 0).count == 1)
            session.receive(std::span(&b, 1), now);
        else
            now = std::max(now, session.deadline());
        session.poll(now);
    }
    return session.succeeded();
}

std::array<std::optional<ProcessorImage>, 2> imagesOf(const std::string& text) {
    const FirmwareLoad load = loadFirmwareText(text, "f");
    // EXPECT is used because ASSERT needs a function that returns void.
    EXPECT_TRUE(load.ok);
    return load.images;
}

TEST(FlashSession, SendsInitPagesAndFlashWithTheLogLines) {
    for (FlashPath path : {FlashPath::Com, FlashPath::Usb}) {
        SCOPED_TRACE(path == FlashPath::Com ? "COM" : "USB");
        ScriptedPort port;
        RecordingView view;
        // The path's real timings cost no time here, because drive() jumps over the waits. The
        // fixed clock text lets whole log lines be compared.
        FlashSession session(port, view, path, 9600, FlashTiming::forPath(path),
                             [] { return "12:00:00"; });
        // The sections span 0xC000 to 0x10000 with a gap from 0xC100 to 0xDFFF. The gap is sent
        // too: 0x4000 bytes in pages of 128 make 128 pages.
        session.setImages(imagesOf(test::sectionText("[DP x]", {{0xC000, 0x100}, {0xE000, 0x2000}})));
        ASSERT_TRUE(drive(session, port, true)) << view.text();
        ASSERT_EQ(port.sent.size(), 1 + 1 + 128 + 1u);
        EXPECT_EQ(port.sent[1],
                  (std::vector<std::uint8_t>{0x10, 0x00, 0xC0, 0x00, 0x40, 0x01, 0xFE}));
        // Without a name line the image lands in slot 1. It serves as the reference for the named
        // image above, so the name must not change the bytes. The initialization copies it before
        // the temporary array is destroyed.
        const ProcessorImage image = *imagesOf(test::sectionText("", {{0xC000, 0x100}, {0xE000, 0x2000}}))[1];
        EXPECT_EQ(port.sent.back(), flashFrame(image.checksum()));
        // Page p sits at index 2 + p, after the ping and the init buffer. Without its command and
        // checksum bytes, page 2 must equal image bytes 256 to 383.
        for (std::size_t p = 0; p < 128; ++p)
            ASSERT_TRUE(std::equal(port.sent[2 + p].begin() + 1, port.sent[2 + p].end() - 1,
                                   image.bytes.begin() + p * 128));
        // The first page is named by its offset into the image on COM, but by its device address
        // on USB.
        const std::vector<std::string> head = {
            "--- Start Update Process [DP x] ---   (12:00:00)",
            "--> CMD_UPDT_init_buffer   (12:00:00)",
            "<-- CMD_ACK_success   (12:00:00)",
            "UpdateIniBuffer: 0xC000  [OK]",
            "",
            path == FlashPath::Com ? "--> CMD_UPDT_write_buffer: (P: 0x0000 -> 0x0080)   (12:00:00)"
                                   : "--> CMD_UPDT_write_buffer: (P: 0xC000 -> 0xC080)   (12:00:00)",
        };
        EXPECT_TRUE(std::equal(head.begin(), head.end(), view.lines.begin())) << view.text();
        const std::vector<std::string> tail = {
            "UpdateWriteBuffer: 0xC000 -> 0x10000   [OK]",
            "",
            "--> CMD_UPDT_flash   (12:00:00)",
            "<-- CMD_ACK_success   (12:00:00)",
            "UpdateFlash:  [OK]",
            "--- End Update Process [DP x] ---   (12:00:00)",
            "",
        };
        EXPECT_TRUE(std::equal(tail.rbegin(), tail.rend(), view.lines.rbegin())) << view.text();
        EXPECT_EQ(view.counters_, "P:128");
    }
}

TEST(FlashSession, APingAnsweredWithSomethingElseFailsWithoutPong) {
    ScriptedPort port;
    port.answers[kCmdPing] = kAckUnknown;
    RecordingView view;
    FlashSession session(port, view, FlashPath::Com, 9600, test::fastTiming());
    EXPECT_FALSE(drive(session, port, false));
    EXPECT_EQ(view.count("--> CMD_ACK_ping"), 1);
    EXPECT_EQ(view.count("<-- CMD_ACK_pong"), 0);
    EXPECT_EQ(view.count("<-- CMD_ACK_unknown"), 1);
    // The update does not go past its test.
    session.setImages(imagesOf(test::twoProcessorFirmware()));
    // The view goes on recording, so these counts cover both runs. No CMD_UPDT line means that the
    // failed ping stopped the update before the init buffer.
    EXPECT_FALSE(drive(session, port, true));
    EXPECT_EQ(view.count("UpdateFlash:  [ERROR]"), 1);
    EXPECT_EQ(view.count("--> CMD_UPDT"), 0);
}

TEST(FlashSession, RetriesAFailedFlashAndStopsOnLowBattery) {
    ScriptedPort port;
    port.answers[kCmdFlash] = kAckErrorChksum;
    RecordingView view;
    FlashSession session(port, view, FlashPath::Com, 9600, test::fastTiming());
    session.setImages(imagesOf(test::twoProcessorFirmware()));
    EXPECT_FALSE(drive(session, port, true));
    // The first try plus kFlashRetries more; the ERROR line comes once for all of them, not once
    // per try.
    EXPECT_EQ(view.count("--> CMD_UPDT_flash"), 1 + kFlashRetries);
    EXPECT_EQ(view.count("UpdateFlash:  [ERROR]"), 1);
    // After a failed data processor the main processor is not flashed.
    EXPECT_EQ(view.count("--- Start Update Process"), 1);

    port.answers[kCmdFlash] = kAckErrorLobatt;
    // The session reports to this same object, so it is cleared in place. The images set above
    // serve the second run too.
    view = {};
    EXPECT_FALSE(drive(session, port, true));
    // Unlike a checksum error, a low battery is not retried.
    EXPECT_EQ(view.count("--> CMD_UPDT_flash"), 1);
    EXPECT_EQ(view.lowBatteries, 1);
}

// Whole runs against the simulated bootloader.
class BootSim : public ::testing::Test {
protected:
    // The process id keeps test processes that run side by side apart. Removing the directory
    // first clears dumps left under the same id.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("velodat-boot-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        images_ = imagesOf(test::twoProcessorFirmware());
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Flashes both images through a simulator started with the extra arguments. onLine sees
    // each log line as it is written, with the simulator at hand.
    using OnLine = std::function<void(const std::string& line, SimProcess& sim)>;
    bool flash(RecordingView& view, std::vector<std::string> extra = {}, OnLine onLine = {}) {
        std::vector<std::string> args = {"tav5-boot", "--baud", "460800", "--dump-dir",
                                         dir_.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        // Declared before the port, session and run, so the simulator outlives them when flash
        // returns.
        SimProcess sim(kSim, args);
        EXPECT_FALSE(sim.path().empty());
        // The callback refers to sim and onLine, which are gone once flash returns, so a view
        // given a callback belongs to this one call.
        if (onLine)
            view.onLine = [&](const std::string& line) { onLine(line, sim); };
        const std::string path = sim.path();
        ComFlashPort port(3, 9600, platform::PortTable([path](int) { return path; }));
        FlashSession session(port, view, FlashPath::Com, 9600, test::fastTiming());
        session.setImages(images_);
        FlashRun run(session, port);
        session.startUpdate(FlashRun::steadyMillis());
        return run.run();
    }

    // A missing file gives an empty vector, which cannot equal the full memory from memoryOf.
    std::vector<std::uint8_t> dumped(const char* name) {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Bytes outside the image are expected to be 0xFF, so comparing with a dump also reveals
    // writes that landed elsewhere. The image must exist and end at or below kMemoryEnd, or the
    // copy would run past the vector.
    std::vector<std::uint8_t> memoryOf(int target) {
        std::vector<std::uint8_t> memory(kMemoryEnd, 0xFF);
        const ProcessorImage& im = *images_[std::size_t(target)];
        std::copy(im.bytes.begin(), im.bytes.end(), memory.begin() + im.start);
        return memory;
    }

    fs::path dir_;
    std::array<std::optional<ProcessorImage>, 2> images_;
};

TEST_F(BootSim, FlashesTheDataProcessorThenTheMainProcessor) {
    RecordingView view;
    ASSERT_TRUE(flash(view)) << view.text();
    EXPECT_EQ(dumped("data.bin"), memoryOf(kDataProcessor));
    EXPECT_EQ(dumped("main.bin"), memoryOf(kMainProcessor));
    EXPECT_EQ(view.count("UpdateFlash:  [OK]"), 2);
    EXPECT_LT(view.text().find("Start Update Process [DP Test Data Processor] ---"),
              view.text().find("Start Update Process [MP Test Main Processor]---"));
}

// Every fault of the simulator, and the simulator killed, against the session, port and run the
// window uses: the result says what stopped the run, which processor was flashed and how many
// pages went through; the log's last line says the same, and a line that went away is not
// called silence.
TEST_F(BootSim, EveryFaultEndsWithItsResultAndFailureLine) {
    // Kills the simulator when the n-th line that starts with prefix is logged.
    auto killAt = [](std::string prefix, int n) {
        // The count lives in the lambda, hence mutable. flash takes the callback by value, so it
        // counts in a copy and the table entry stays at 0. The kill happens inside the log call,
        // before the session goes on.
        return [prefix, n, seen = 0](const std::string& line, SimProcess& sim) mutable {
            if (line.rfind(prefix, 0) == 0 && ++seen == n)
                sim.kill();
        };
    };
    struct Case {
        const char* name;
        std::vector<std::string> args;
        OnLine onLine;
        FlashFailure failure;
        bool dataFlashed, mainFlashed;
        std::size_t pagesWritten; // of the 8 + 4 pages
        // Page 2 starts at 2 * 128 = 0x0100 in both images. Ten refusals and a success make 11
        // lines for the data processor, plus 1 for the main processor. Eleven refusals use up the
        // 11 tries.
        int page2Writes;          // write-buffer lines for page 2 (offset 0x0100)
        const char* lastLine;     // how the log ends; a success ends with an empty line
    };
    const std::string page = "--> CMD_UPDT_write_buffer: (P: ";
    // The kill at the fourth page line hits page 3, after pages 0 to 2 were accepted. When the
    // kill follows the first flash, the port cannot be opened for the main processor, so the run
    // ends as PortFailed and not LineLost, with the 8 data pages counted.
    const Case cases[] = {
        {"no fault", {}, {}, FlashFailure::None, true, true, 12, 2, ""},
        {"a page refused ten times", {"--fault", "fail-page", "--times", "10"}, {},
         FlashFailure::None, true, true, 12, 11 + 1, ""},
        {"a page refused eleven times", {"--fault", "fail-page", "--times", "11"}, {},
         FlashFailure::Refused, false, false, 2, 11,
         "--- Update Process FAILED: device answered CMD_ACK_error_chksum; Data Processor NOT "
         "flashed, Main Processor NOT flashed ---"},
        {"low battery", {"--fault", "lobatt"}, {}, FlashFailure::LowBattery, false, false, 2, 1,
         "--- Update Process FAILED: battery voltage is low; Data Processor NOT flashed, Main "
         "Processor NOT flashed ---"},
        {"a silent device", {"--fault", "silent"}, {}, FlashFailure::NoReaction, false, false, 0,
         0,
         "--- Update Process FAILED: no reaction from the device; Data Processor NOT flashed, "
         "Main Processor NOT flashed ---"},
        {"a device that stalls", {"--fault", "stall"}, {}, FlashFailure::NoReaction, false, false,
         2, 11,
         "--- Update Process FAILED: no reaction from the device; Data Processor NOT flashed, "
         "Main Processor NOT flashed ---"},
        {"a device that hangs up", {"--fault", "disconnect"}, {}, FlashFailure::LineLost, false,
         false, 2, 1,
         "--- Update Process FAILED: line lost (cable pulled or device gone); Data Processor NOT "
         "flashed, Main Processor NOT flashed ---"},
        {"the simulator killed mid-pages", {}, killAt(page, 4), FlashFailure::LineLost, false,
         false, 3, 1,
         "--- Update Process FAILED: line lost (cable pulled or device gone); Data Processor NOT "
         "flashed, Main Processor NOT flashed ---"},
        {"the simulator killed after the data processor", {}, killAt("UpdateFlash:  [OK]", 1),
         FlashFailure::PortFailed, true, false, 8, 1,
         "Main Processor NOT flashed ---"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A dump left by the case before would spoil the checks for files that must not exist.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        RecordingView view;
        std::vector<std::string> args = {"--page", "2"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const bool ok = flash(view, args, c.onLine);
        const FlashResult& r = view.result;
        EXPECT_EQ(view.finishes, 1);
        EXPECT_EQ(ok, c.failure == FlashFailure::None);
        EXPECT_EQ(r.failure, c.failure) << view.text();
        EXPECT_EQ(r.targets[kDataProcessor].flashed, c.dataFlashed);
        EXPECT_EQ(r.targets[kMainProcessor].flashed, c.mainFlashed);
        EXPECT_EQ(r.pagesWritten(), c.pagesWritten);
        EXPECT_EQ(view.count(page + "0x0100"), c.page2Writes) << view.text();
        ASSERT_FALSE(view.lines.empty());
        EXPECT_TRUE(view.lines.back().ends_with(c.lastLine)) << view.text();
        EXPECT_EQ(view.lowBatteries, c.failure == FlashFailure::LowBattery ? 1 : 0);
        // The meter keeps the pages still to go.
        EXPECT_EQ(view.meter_, ok ? 12 : int(12 - c.pagesWritten));
        if (c.failure == FlashFailure::LineLost) {
            EXPECT_EQ(view.count("[Abort] -> Line Lost"), 1);
            EXPECT_EQ(view.count("[Abort] -> No Reaction"), 0);
        }
        if (c.failure == FlashFailure::NoReaction) {
            // A silent device fails at the ping, which is tried once. A stalled page times out on
            // the first try and on ten retries, which makes 11 lines.
            EXPECT_EQ(view.count("[Abort] -> No Reaction"), c.pagesWritten == 0 ? 1 : 11);
        }
        if (!ok) {
            EXPECT_EQ(r.failedTarget, c.dataFlashed ? kMainProcessor : kDataProcessor);
            // The data dump must exist exactly when the data processor was flashed; no failing
            // case gets as far as the main processor's dump.
            EXPECT_EQ(fs::exists(dir_ / "data.bin"), c.dataFlashed);
            EXPECT_FALSE(fs::exists(dir_ / "main.bin"));
        }
    }
}

TEST(ComFlashPort, NamesThePortInItsFailure) {
    ComFlashPort port(7, 9600, platform::PortTable([](int) { return "/nonexistent/tty"; }));
    EXPECT_FALSE(port.open());
    EXPECT_EQ(port.errorText(), "COM7 (/nonexistent/tty): no such device");
    EXPECT_EQ(comPortName(0), "COM1");
    EXPECT_EQ(flashBaud(9600), 9600);
    // 19200 becomes 4800, so the result is not simply the requested rate capped at 9600.
    EXPECT_EQ(flashBaud(19200), 4800);
}

} // namespace
} // namespace vd::tav5flash
