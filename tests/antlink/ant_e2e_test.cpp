// End to end over a pseudo-terminal: velodat-sim plays a USB ANT stick with a VX8.x device in
// range; libantbridge.so drives it through libANT_Interface.so, loaded by name as in the field.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "antlink/antbridge.h"
#include "antlink/core/ant_link.h"
#include "recordings.h"
#include "support/sim_process.h"

namespace vd::antlink {
namespace {

namespace fs = std::filesystem;
using test::makeRecording;
using test::readFile;

const char* const kSim = VELODAT_BIN_DIR "/velodat-sim";

struct Event {
    std::uint32_t id;
    std::uint8_t kind;
};

std::mutex gMutex;
std::condition_variable gCv;
std::deque<Event> gEvents;

std::int32_t onEvent(std::uint32_t id, std::uint8_t kind) {
    {
        std::lock_guard lock(gMutex);
        gEvents.push_back({id, kind});
    }
    gCv.notify_all();
    return 0;
}

// The next event of this kind (earlier ones of other kinds are dropped); kind 0 when none came.
Event waitFor(std::uint8_t kind, int seconds = 20) {
    std::unique_lock lock(gMutex);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        while (!gEvents.empty()) {
            const Event e = gEvents.front();
            gEvents.pop_front();
            if (e.kind == kind)
                return e;
        }
        if (gCv.wait_until(lock, until) == std::cv_status::timeout && gEvents.empty())
            return {0, 0};
    }
}

class AntEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("velodat-ant-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "device");
        const std::uint16_t blocks[] = {0, 3, 40};
        for (int i = 0; i < 3; ++i) {
            recordings_.push_back(makeRecording(blocks[i], i));
            test::writeFile(root_ / "device" / ("rec" + std::to_string(i) + ".dat"),
                            recordings_.back());
        }
        ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        ::setenv("VELODAT_INI", (root_ / "Velodat.INI").c_str(), 1);
        std::lock_guard lock(gMutex);
        gEvents.clear();
    }
    void TearDown() override {
        DLL_close();
        sim_.reset();
        fs::remove_all(root_);
    }

    // Starts the simulator (fast pace) and the link; true when DLL_init succeeded.
    void start(const std::string& fault = "none", std::uint32_t deviceId = 4711) {
        sim_ = std::make_unique<vd::test::SimProcess>(std::vector<std::string>{
            kSim, "ant", "--dir", (root_ / "device").string(), "--baud", "0", "--period-ms", "5",
            "--burst-us", "100", "--search-ms", "300", "--device-id", std::to_string(deviceId),
            "--fault", fault, "--stats", (root_ / "stats").string()});
        ASSERT_FALSE(sim_->path().empty());
        ::setenv("VELODAT_ANT_DEVICE", sim_->path().c_str(), 1);
        ASSERT_EQ(DLL_init(onEvent, buffer_), kDone);
        ASSERT_EQ(change_profile_path((root_ / "profile").c_str()), 1);
    }

    std::uint32_t pair() {
        EXPECT_EQ(pairing_request(0), kDone);
        const Event e = waitFor(kEventLinked);
        EXPECT_EQ(e.kind, kEventLinked);
        return e.id;
    }

    void downloadAll(std::uint32_t id) {
        for (std::uint16_t i = 0; i < recordings_.size(); ++i) {
            ASSERT_EQ(request_file(id, i), kDone) << "recording " << i;
            const std::string name(reinterpret_cast<const char*>(buffer_));
            ASSERT_EQ(waitFor(kEventFileDone).kind, kEventFileDone) << "recording " << i;
            const fs::path file = root_ / "profile" / std::to_string(id) / name;
            EXPECT_EQ(readFile(file), recordings_[i]) << file;
        }
    }

    fs::path root_;
    std::vector<std::vector<std::uint8_t>> recordings_;
    std::unique_ptr<vd::test::SimProcess> sim_;
    std::uint8_t buffer_[kSharedBufferSize] = {};
};

TEST_F(AntEndToEnd, PairsCountsListsDownloadsSendsSettingsAndDeletes) {
    start();
    const std::uint32_t id = pair();
    ASSERT_EQ(id, 4711u);

    ASSERT_EQ(request_record_number(id), kDone);
    ASSERT_EQ(waitFor(kEventRecordCount).kind, kEventRecordCount);
    EXPECT_EQ(buffer_[0] | buffer_[1] << 8, 3);

    for (std::uint16_t i = 0; i < 3; ++i) {
        FileHeader h{};
        ASSERT_EQ(request_file_header(id, i, &h), kDone);
        ASSERT_EQ(waitFor(kEventFileHeader).kind, kEventFileHeader);
        EXPECT_EQ(h.year, 2007);
        EXPECT_EQ(h.month, 12);
        EXPECT_EQ(h.second, 30);
        EXPECT_EQ(h.blockCount, recordings_[i].size() / 64 - 1);
    }

    downloadAll(id);
    // Nothing but the finished recordings is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "profile" / std::to_string(id)),
                            fs::directory_iterator()),
              3);

    // Settings go as a burst of six packets, twice.
    SettingsRecord settings{};
    settings.f36 = -12345;
    ASSERT_EQ(transfer_setting(id, &settings), kDone);
    EXPECT_EQ(waitFor(kEventSettingsDone).kind, kEventSettingsDone);

    ASSERT_EQ(delete_all_file(id), kDone);
    ASSERT_EQ(waitFor(kEventDeleted).kind, kEventDeleted);
    ASSERT_EQ(request_record_number(id), kDone);
    ASSERT_EQ(waitFor(kEventRecordCount).kind, kEventRecordCount);
    EXPECT_EQ(buffer_[0] | buffer_[1] << 8, 0);

    ASSERT_EQ(end_comm(id), kDone);
    EXPECT_EQ(waitFor(kEventReleased).kind, kEventReleased);
}

// A burst the stick reports as broken, and one that silently lost a packet (the sequence shows
// it): either way the file resumes at its last whole block and arrives whole.
class AntBrokenBurst : public AntEndToEnd, public ::testing::WithParamInterface<const char*> {};

TEST_P(AntBrokenBurst, ResumesAtTheLastWholeBlock) {
    start(GetParam());
    const std::uint32_t id = pair();
    // Recording 2 (41 blocks) is the first file, so the burst breaks in its middle.
    const auto& wanted = recordings_[2];
    ASSERT_EQ(request_file(id, 2), kDone);
    const std::string name(reinterpret_cast<const char*>(buffer_));
    ASSERT_EQ(waitFor(kEventFileDone).kind, kEventFileDone);
    EXPECT_EQ(readFile(root_ / "profile" / std::to_string(id) / name), wanted);
    // A burst that lost a packet may still run to its end before the new request reaches the
    // device; one the stick broke off never does.
    if (std::string(GetParam()) != "burst")
        return;
    // The only whole burst was the resumed one: fewer packets than the file from its start
    // (position, 7 bytes a packet, end). The simulator writes its count after the last packet
    // left, maybe after it arrived here.
    std::vector<std::uint8_t> stats;
    for (int i = 0; i < 100 && stats.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        stats = readFile(root_ / "stats");
    }
    const std::string text(stats.begin(), stats.end());
    ASSERT_NE(text.find('='), std::string::npos);
    const std::size_t whole = 2 + (wanted.size() + 6) / 7;
    const std::size_t sent = std::stoul(text.substr(text.find('=') + 1));
    EXPECT_GT(sent, 2u);
    EXPECT_LT(sent, whole);
}

INSTANTIATE_TEST_SUITE_P(Faults, AntBrokenBurst, ::testing::Values("burst", "lost"));

// A burst broken inside the first 64-byte block of a recording of one or two blocks: the
// resumed request brings it whole (before, the header's block count was read again from its low
// byte alone and the file refused with event 10).
class AntShortBrokenBurst
    : public AntEndToEnd,
      public ::testing::WithParamInterface<std::pair<const char*, std::uint16_t>> {};

TEST_P(AntShortBrokenBurst, ArrivesWhole) {
    const auto [fault, blocks] = GetParam();
    recordings_.push_back(makeRecording(blocks, 9));
    test::writeFile(root_ / "device" / "rec3.dat", recordings_.back());
    start(fault);
    const std::uint32_t id = pair();
    ASSERT_EQ(request_file(id, 3), kDone);
    const std::string name(reinterpret_cast<const char*>(buffer_));
    std::unique_lock lock(gMutex);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::uint8_t outcome = 0;
    while (outcome == 0 && gCv.wait_until(lock, until, [] { return !gEvents.empty(); })) {
        const std::uint8_t kind = gEvents.front().kind;
        gEvents.pop_front();
        if (kind == kEventFileDone || kind == kEventDeviceError)
            outcome = kind;
    }
    lock.unlock();
    ASSERT_EQ(outcome, kEventFileDone) << (blocks + 1) * 64 << " bytes under " << fault;
    EXPECT_EQ(readFile(root_ / "profile" / std::to_string(id) / name), recordings_.back());
}

INSTANTIATE_TEST_SUITE_P(Faults, AntShortBrokenBurst,
                         ::testing::Values(std::pair{"burst", std::uint16_t(0)},
                                           std::pair{"burst", std::uint16_t(1)},
                                           std::pair{"lost", std::uint16_t(0)},
                                           std::pair{"lost", std::uint16_t(1)}));

TEST_F(AntEndToEnd, DeviceWithoutIdGetsOneAndKeepsIt) {
    start("none", 0);
    const std::uint32_t id = pair();
    EXPECT_GE(id, 1u);
    EXPECT_LE(id, 32768u);
    std::uint32_t stored = 0;
    std::memcpy(&stored, buffer_, 4);
    EXPECT_EQ(stored, id);
}

TEST_F(AntEndToEnd, DeviceOutOfRangeGivesEvent2WithId0) {
    start("absent");
    ASSERT_EQ(pairing_request(0), kDone);
    const Event e = waitFor(kEventLostUnlinked);
    EXPECT_EQ(e.kind, kEventLostUnlinked);
    EXPECT_EQ(e.id, 0u);
}

TEST_F(AntEndToEnd, DeviceGoingAwayMidFileLosesTheLinkAndLeavesNoFile) {
    start("away");
    const std::uint32_t id = pair();
    ASSERT_EQ(request_file(id, 2), kDone);
    EXPECT_EQ(waitFor(kEventLostLinked).kind, kEventLostLinked);
    EXPECT_FALSE(fs::exists(root_ / "profile" / std::to_string(id)) &&
                 !fs::is_empty(root_ / "profile" / std::to_string(id)));
}

TEST_F(AntEndToEnd, StickHeldByAnotherProgramGives21) {
    sim_ = std::make_unique<vd::test::SimProcess>(std::vector<std::string>{
        kSim, "ant", "--dir", (root_ / "device").string(), "--fault", "held"});
    ASSERT_FALSE(sim_->path().empty());
    ::setenv("VELODAT_ANT_DEVICE", sim_->path().c_str(), 1);
    EXPECT_EQ(DLL_init(onEvent, buffer_), kStickFailed);
    EXPECT_EQ(pairing_request(0), kNotInit);
}

TEST_F(AntEndToEnd, MissingStickGives21AndSecondInitGives18) {
    ::setenv("VELODAT_ANT_DEVICE", (root_ / "no-such-tty").c_str(), 1);
    EXPECT_EQ(DLL_init(onEvent, buffer_), kStickFailed);
    start();
    EXPECT_EQ(DLL_init(onEvent, buffer_), kAlreadyInit);
}

TEST_F(AntEndToEnd, ProfilePathIsStoredWithASlashAndCutToTheLength) {
    char buf[64];
    EXPECT_EQ(get_profile_path(buf, sizeof buf), 0) << "nothing stored yet";
    ASSERT_EQ(change_profile_path("/data/vx"), 1);
    std::memset(buf, 'X', sizeof buf);
    ASSERT_EQ(get_profile_path(buf, 5), 1);
    EXPECT_EQ(std::string(buf, 6), "/dataX") << "cut, without a terminator";
    ASSERT_EQ(get_profile_path(buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "/data/vx/");
    ASSERT_EQ(change_profile_path("/data/vx/"), 1);
    ASSERT_EQ(get_profile_path(buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "/data/vx/");
}

} // namespace
} // namespace vd::antlink
