// The update run over a real pseudo-terminal against velodat-sim tav4pro.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>

#include "device/port/port_channel.h"
#include "device/port/updater_port.h"
#include "device/tav4pro/update_run.h"
#include "device/tav4pro/update_texts.h"
#include "firmware_file.h"
#include "sim_device.h"

namespace vd::device::tav4pro {
namespace {

namespace fs = std::filesystem;

struct RecordedLog : UpdateLog {
    void add(const std::string& line) override {
        lines.push_back(line);
        if (onLine)
            onLine(line);
    }
    void replaceLast(const std::string& line) override {
        if (lines.empty())
            lines.push_back(line);
        else
            lines.back() = line;
        ++progressUpdates;
    }
    std::vector<std::string> lines;
    int progressUpdates = 0;
    std::function<void(const std::string&)> onLine;
};

class UpdateTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tav4pro_update_" + std::to_string(::getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the update against the simulator; what it achieved.
    UpdateOutcome run(test::SimDevice& sim, const FirmwareImage& image) {
        PortChannel::Environment env{platform::PortTable([&sim](int port) {
                                         return port == 1 ? sim.path() : std::string();
                                     }),
                                     {}, {}, [this] { return stop_.load(); }};
        PortChannel port(env);
        if (!port.OpenCom("COM1:", kUpdaterBaud))
            return {};
        UpdaterPort channel(port, stop_);
        const UpdateOutcome out = transferFirmware(channel, image, log_);
        port.Close();
        return out;
    }

    static FirmwareImage image(std::size_t code1, std::size_t codeN, std::size_t codeH) {
        std::istringstream in(test::firmwareText(test::pattern(code1, 11), test::pattern(codeN, 22),
                                                 test::pattern(codeH, 33)));
        LoadResult r = readFirmwareText(in);
        EXPECT_EQ(r.error, LoadError::None);
        return r.image;
    }

    fs::path dir_;
    std::atomic<bool> stop_{false};
    RecordedLog log_;
};

// The whole road: the bootloader answers only on the third attempt, CODE1 spans two flash
// segments and ends on an odd byte, CODEh shares its segment (0xFE00) with nothing else written.
TEST_F(UpdateTest, FlashHoldsExactlyTheFilesSegments) {
    test::SimDevice sim(dir_, {"--remote-attempt", "3"});
    ASSERT_FALSE(sim.path().empty());
    const FirmwareImage fw = image(601, 24, 32);
    ASSERT_TRUE(run(sim, fw).ok);
    ASSERT_EQ(sim.finish(), 0);

    const std::vector<std::uint8_t> memory = sim.memory();
    const std::vector<std::uint8_t> want = test::memoryAfterUpdate(fw);
    ASSERT_EQ(memory.size(), want.size());
    const auto flash = memory.begin() + MonitorDevice::kFlashStart;
    const auto diff = std::mismatch(flash, memory.end(), want.begin() + MonitorDevice::kFlashStart);
    EXPECT_TRUE(diff.first == memory.end())
        << "flash differs first at byte " << (diff.first - memory.begin());
    const std::string report = sim.report();
    EXPECT_NE(report.find("mode program\n"), std::string::npos) << report;
    EXPECT_NE(report.find("early-bytes 0\n"), std::string::npos) << report;
    EXPECT_NE(report.find("refused-writes 0\n"), std::string::npos) << report;
    EXPECT_NE(report.find("event erase 0xFE00\n"), std::string::npos) << report;
    EXPECT_EQ(report.find("unerased"), std::string::npos) << report;

    // Each progress line takes the place of the line before it.
    const std::vector<std::string> lines = {
        "Version: 'MON V1.03'",
        "000024 von 000024 Bytes geschrieben",
        "Programm des Segmentes 'CODEn' ausführen",
        "000601 von 000601 Bytes geschrieben",
        "000032 von 000032 Bytes geschrieben",
        "Programm des Segmentes 'CODE1' ausführen",
    };
    EXPECT_EQ(log_.lines, lines);
    // CODEn in steps of 16 bytes (slow), CODE1 in steps of 64.
    EXPECT_EQ(log_.progressUpdates, (1 + 1 + 1) + (1 + 601 / 64 + 1) + (1 + 0 + 1));
}

// The simulator's check of the slow-mode pause catches a host that leaves it out.
TEST_F(UpdateTest, SimulatorSeesBytesWithoutThePause) {
    test::SimDevice sim(dir_);
    PortChannel port({platform::PortTable([&sim](int) { return sim.path(); }), {}, {}, {}});
    ASSERT_TRUE(port.OpenCom("COM1:", kUpdaterBaud));
    port.SetSlowMode(false);
    // Forty bytes without a pause: even a simulator that is woken late sees some of them early.
    std::string commands;
    for (int i = 0; i < 8; ++i)
        commands += "b0200";
    ASSERT_TRUE(port.PutBuffer(reinterpret_cast<const std::uint8_t*>(commands.data()),
                               commands.size()));
    std::size_t waiting = 0;
    EXPECT_TRUE(port.WaitForData(8 * 5, 2000, waiting));
    port.Close();
    ASSERT_EQ(sim.finish(), 0);
    const std::string report = sim.report();
    const auto at = report.find("early-bytes ");
    ASSERT_NE(at, std::string::npos);
    EXPECT_GT(std::atoi(report.c_str() + at + 12), 0) << report;
}

// Every fault of the simulator, and the simulator killed, against the run the window's worker
// uses: the run names the step it failed in, its own failure line, and whether the device now
// sits in its bootloader; what a confused device sent reaches the log escaped, on one line.
TEST_F(UpdateTest, DeviceFaultsEndTheRunWithTheirStep) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        const char* killAt; // the simulator is killed when this line is logged
        UpdateStep step;
        bool inBootloader;
        const char* lastLine;
    };
    const Case cases[] = {
        {"no answer to the version", {"--fault", "silence", "--fault-after", "0"}, nullptr,
         UpdateStep::ReadVersion, false, "Version: Fehler !!!"},
        {"a confused device", {"--fault", "garbage", "--fault-after", "0"}, nullptr,
         UpdateStep::SetUpFlash, false, "Fehler beim Einrichten des Flash-Controllers!"},
        {"wrong answers while CODEn is written", {"--fault", "wrong", "--fault-after", "12"},
         nullptr, UpdateStep::WriteBootloader, false, "Fehler beim Schreiben im Segment 'CODEn'!"},
        {"no REMOTE after ten tries", {"--remote-attempt", "11"}, nullptr,
         UpdateStep::ConnectBootloader, true, "Fehler: Der Bootloader meldet sich nicht!"},
        {"the line drops while CODE1 is written", {"--fault", "drop", "--fault-after", "40"},
         nullptr, UpdateStep::WriteProgram, true, "Fehler beim Schreiben im Segment 'CODE1'!"},
        {"the simulator killed while CODE1 is written", {}, "Schreibe Daten in Segment 'CODE1'",
         UpdateStep::WriteProgram, true, "Fehler beim Schreiben im Segment 'CODE1'!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.lines.clear();
        test::SimDevice sim(dir_, c.options);
        log_.onLine = [&](const std::string& line) {
            if (c.killAt && line == c.killAt)
                sim.kill();
        };
        const auto start = std::chrono::steady_clock::now();
        const UpdateOutcome out = run(sim, image(200, 4, 32));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.failedStep, c.step);
        EXPECT_EQ(out.inBootloader, c.inBootloader);
        ASSERT_FALSE(log_.lines.empty());
        EXPECT_EQ(log_.lines.back(), c.lastLine);
        if (c.step == UpdateStep::SetUpFlash) {
            EXPECT_EQ(log_.lines.front(), "Version: '\\x1B[2J\\xC3(\\xFF\\x07\\x08MO\\x0AN'");
        }
        const auto next = failureLines(out, false);
        ASSERT_EQ(next.size(), 3u);
        EXPECT_TRUE(next[0].starts_with("Fehlgeschlagen beim Schritt: "));
        EXPECT_EQ(next[1] == "Das Gerät steht jetzt in seinem Bootloader.", c.inBootloader)
            << next[1];
    }
}

} // namespace
} // namespace vd::device::tav4pro
