// The VX session's sequencing against a scripted link that answers at once: which requests go
// out in which order, the import's retries, and what a lost link, a silent device, a refusal
// and Ctrl-C leave in the result.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "antlink/recordings.h"
#include "support/scratch_dir.h"
#include "vximport/core/vx_session.h"

namespace vd::vximport {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs whole VxSession sequences against a link that answers from a script. ScriptedLink notes
// each call by name in a list and posts the matching event into the session before the call
// returns, so no device or second thread is needed. Session and link refer to each other: the
// session is built on the link, and the link's session pointer must be set before the first
// request. The fixture wires one such pair, and tests that need a fresh link wire their own. The
// tests then compare the calls made with the failure, rows or import result left behind.
constexpr std::uint32_t kId = 4711;

// Answers each request on the caller's thread as a device in range would, unless told otherwise.
VxLinkEvent event(std::uint8_t kind) {
    VxLinkEvent e;
    e.deviceId = kId;
    e.kind = kind;
    return e;
}

class ScriptedLink : public VxLink {
public:
    // NotTaken shows in the call's return value and posts nothing. The other outcomes return kDone
    // and differ in the event that follows, and Silent sends none. Arrives has to stay first: its
    // value of zero is what a map lookup gives for a recording without a script.
    enum class File { Arrives, Refused, NotTaken, LinkLost, Silent, Truncated };

    explicit ScriptedLink(fs::path folder) : folder_(std::move(folder)) {}

    VxSession* session = nullptr;
    std::vector<std::string> calls;
    std::uint8_t openResult = antlink::kDone;
    bool deviceInRange = true;
    int countsIgnored = 0; // record-number requests left unanswered first
    int count = 3;
    std::map<int, File> files; // how each recording's request ends (Arrives by default)
    std::function<void()> onFileRequest;

    std::uint8_t open() override {
        calls.emplace_back("DLL_init");
        return openResult;
    }
    std::string folder() override { return folder_.string() + "/"; }
    std::uint8_t pairingRequest() override {
        calls.emplace_back("pairing_request");
        // A device out of range is told by an event, so the search ends at once instead of using
        // up its time limit.
        post(deviceInRange ? antlink::kEventLinked : antlink::kEventLostUnlinked);
        return antlink::kDone;
    }
    std::uint8_t requestRecordNumber(std::uint32_t) override {
        calls.emplace_back("request_record_number");
        // With a value of 2 the checks see 2, then 1, and stay silent; the third sees 0 and
        // answers, as do all later ones.
        if (countsIgnored-- > 0)
            return antlink::kDone;
        VxLinkEvent e = event(antlink::kEventRecordCount);
        e.count = std::uint16_t(count);
        session->post(e);
        return antlink::kDone;
    }
    std::uint8_t requestFileHeader(std::uint32_t, std::uint16_t index) override {
        calls.push_back("request_file_header " + std::to_string(index));
        VxLinkEvent e = event(antlink::kEventFileHeader);
        // The last field, the block count, is index + 1, so each row differs: the recording at
        // index 1 is listed with 2 blocks.
        e.header = {2007, 12, 5, 10, 20, 30, std::uint16_t(index + 1)};
        session->post(e);
        return antlink::kDone;
    }
    std::uint8_t requestFile(std::uint32_t, std::uint16_t index) override {
        calls.push_back("request_file " + std::to_string(index));
        // Runs after the call is noted but before its outcome is posted, so a test can change
        // something in the middle of a request.
        if (onFileRequest)
            onFileRequest();
        switch (files.count(index) ? files[index] : File::Arrives) {
        case File::NotTaken:
            return antlink::kBusy;
        case File::Refused:
            post(antlink::kEventDeviceError);
            break;
        case File::LinkLost:
            post(antlink::kEventLostLinked);
            break;
        case File::Silent:
            break;
        case File::Arrives:
        case File::Truncated: {
            const std::string name = "rec" + std::to_string(index) + ".dat";
            fs::create_directories(folder_ / std::to_string(kId));
            auto bytes = antlink::test::makeRecording(std::uint16_t(index + 1), index);
            // A truncated recording loses its last 64 bytes but is still announced as done, so
            // only a look at the file itself can show that it is incomplete.
            if (files[index] == File::Truncated)
                bytes.resize(bytes.size() - 64);
            // The file must be on disk before the event goes out, since the event is what tells
            // the session that it is there.
            antlink::test::writeFile(folder_ / std::to_string(kId) / name, bytes);
            VxLinkEvent e = event(antlink::kEventFileDone);
            e.fileName = name;
            session->post(e);
            break;
        }
        }
        return antlink::kDone;
    }
    std::uint8_t deleteAllFile(std::uint32_t) override {
        calls.emplace_back("delete_all_file");
        post(antlink::kEventDeleted);
        return antlink::kDone;
    }
    std::uint8_t endComm(std::uint32_t) override {
        calls.emplace_back("end_comm");
        post(antlink::kEventReleased);
        return antlink::kDone;
    }
    std::uint16_t filePercentage(std::uint32_t) override { return 50; }
    void close() override { calls.emplace_back("DLL_close"); }

    // How often a request went out.
    int asked(const std::string& call) const {
        // Compares the whole text, so "request_file 1" does not count "request_file_header 1" or
        // "request_file 10".
        return int(std::count(calls.begin(), calls.end(), call));
    }

private:
    void post(std::uint8_t kind) { session->post(event(kind)); }
    fs::path folder_;
};

class VxSessionTest : public ::testing::Test {
protected:
    VxSessionTest() { link.session = &session; }

    // Limits of 100 ms keep the tests of silence short, while the 2 ms tick leaves room for many
    // count requests within one wait.
    static VxTimings fast() {
        VxTimings t;
        t.tick = 2ms;
        t.pairing = 100ms;
        t.countWait = 100ms;
        t.answer = 100ms;
        t.afterFile = 0ms;
        t.release = 100ms;
        return t;
    }

    // The order of these members matters: the link takes the scratch path, and the session takes
    // the link, the flag and the timings, so each must be built before its user.
    test::ScratchDir scratch{"velodat-vx-session"};
    std::atomic<bool> cancel{false};
    ScriptedLink link{scratch.path()};
    VxSession session{link, cancel, fast()};
};

TEST_F(VxSessionTest, ListsEveryHeaderThenEndsTheLink) {
    link.countsIgnored = 2; // asked again at each tick until the count comes
    ASSERT_TRUE(session.connect());
    ASSERT_TRUE(session.list());
    session.finish();
    // The count is asked for three times, two ignored and one answered. Headers are requested by
    // index from 0, while the row ids count from 1.
    EXPECT_EQ(link.calls,
              (std::vector<std::string>{"DLL_init", "pairing_request", "request_record_number",
                                        "request_record_number", "request_record_number",
                                        "request_file_header 0", "request_file_header 1",
                                        "request_file_header 2", "end_comm", "DLL_close"}));
    ASSERT_EQ(session.rows().size(), 3u);
    EXPECT_EQ(session.rows()[1].id, "2");
    EXPECT_EQ(session.rows()[1].blocks, "2");
    EXPECT_EQ(session.failure(), VxFailure::None);
}

// Each recording that does not arrive whole is asked for three more times, then skipped; the
// others are kept and the reason of each missing one is told.
TEST_F(VxSessionTest, ImportRetriesThreeTimesAndKeepsTheOthers) {
    using F = ScriptedLink::File;
    link.count = 4;
    link.files = {{1, F::Refused}, {2, F::NotTaken}, {3, F::Truncated}};
    ASSERT_TRUE(session.connect());
    const ImportResult& r = session.importAll();
    EXPECT_EQ(r.end, ImportEnd::Finished);
    // Four requests each: the first one and three retries.
    for (int k = 1; k < 4; ++k)
        EXPECT_EQ(link.asked("request_file " + std::to_string(k)), 4) << k;
    EXPECT_EQ(link.asked("request_file 0"), 1);
    ASSERT_EQ(r.arrived.size(), 1u);
    EXPECT_TRUE(recordingComplete(r.arrived.at(0)));
    // missing() numbers recordings from 1, while arrived and missingReasons() use the index from
    // 0, so indexes 1, 2 and 3 appear here as 2, 3 and 4.
    EXPECT_EQ(r.missing(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(session.missingReasons(),
              (std::map<int, VxMissingReason>{{1, VxMissingReason::Refused},
                                              {2, VxMissingReason::RequestNotTaken},
                                              {3, VxMissingReason::Incomplete}}));
}

// A lost link or Ctrl-C ends the import at once; what arrived before stays, the rest is named,
// and the link is still ended.
TEST_F(VxSessionTest, LostLinkAndCtrlCEndTheImport) {
    link.files = {{1, ScriptedLink::File::LinkLost}};
    ASSERT_TRUE(session.connect());
    const ImportResult& lost = session.importAll();
    EXPECT_EQ(lost.end, ImportEnd::LinkLost);
    EXPECT_EQ(lost.arrived.size(), 1u);
    EXPECT_EQ(link.asked("request_file 1"), 1) << "no retry over a lost link";
    // Index 2 comes after the recording that lost the link, and it is given the same reason.
    EXPECT_EQ(session.missingReasons().at(2), VxMissingReason::LinkLost);
    EXPECT_EQ(session.failure(), VxFailure::LinkLost);
    session.finish();
    EXPECT_EQ(link.asked("end_comm"), 0) << "a lost link has nothing to end";

    // The second session needs its own link, as the first has lost its own. Both share the cancel
    // flag, which is still false until the file request sets it.
    ScriptedLink link2{scratch.path()};
    VxSession cancelled{link2, cancel, fast()};
    link2.session = &cancelled;
    ASSERT_TRUE(cancelled.connect());
    link2.onFileRequest = [&] { cancel = true; };
    const ImportResult& stopped = cancelled.importAll();
    EXPECT_EQ(stopped.end, ImportEnd::Cancelled);
    // Recording 0 was still delivered after the flag was set, yet a cancelled import is not
    // packable.
    EXPECT_FALSE(stopped.packable());
    EXPECT_EQ(link2.asked("request_file 1"), 0);
    cancelled.finish();
    EXPECT_EQ(link2.asked("end_comm"), 1) << "Ctrl-C still ends the link";
    EXPECT_EQ(link2.calls.back(), "DLL_close");
}

// Nothing reached: the session says why and never asks the device for anything.
TEST_F(VxSessionTest, UnreachedDeviceFailsBeforeAnyRequest) {
    struct Case {
        const char* name;
        std::function<void(ScriptedLink&)> setUp;
        VxFailure failure;
    } cases[] = {
        {"stick not opened", [](ScriptedLink& l) { l.openResult = antlink::kStickFailed; },
         VxFailure::NoStick},
        {"search timed out", [](ScriptedLink& l) { l.deviceInRange = false; }, VxFailure::NoDevice},
        {"count never told", [](ScriptedLink& l) { l.countsIgnored = 1000; }, VxFailure::NoCount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedLink l{scratch.path()};
        c.setUp(l);
        VxSession s{l, cancel, fast()};
        l.session = &s;
        EXPECT_FALSE(s.connect());
        EXPECT_EQ(s.failure(), c.failure);
        s.finish();
        // Counts cannot be negative, so a sum of 0 means that none of the three requests went out.
        EXPECT_EQ(l.asked("request_file 0") + l.asked("request_file_header 0") +
                      l.asked("delete_all_file"),
                  0);
    }
}

TEST_F(VxSessionTest, SilentDeviceStopsTheImportAndDeleteWaitsForItsEvent) {
    link.files = {{0, ScriptedLink::File::Silent}};
    ASSERT_TRUE(session.connect());
    const ImportResult& r = session.importAll();
    // A refusal is retried three times, but silence ends the whole import after one request, so
    // index 1 is not reached.
    EXPECT_EQ(link.asked("request_file 0"), 1) << "no retry into a silent device";
    EXPECT_EQ(link.asked("request_file 1"), 0);
    EXPECT_EQ(session.failure(), VxFailure::NoAnswer);
    EXPECT_TRUE(r.arrived.empty());

    ScriptedLink link2{scratch.path()};
    VxSession deleting{link2, cancel, fast()};
    link2.session = &deleting;
    ASSERT_TRUE(deleting.connect());
    // The deleted event is posted before the request returns, so it must be kept until the session
    // starts to wait for it.
    EXPECT_TRUE(deleting.deleteMemory());
    EXPECT_EQ(link2.asked("delete_all_file"), 1);
}

// Ctrl-C between the count and the deletion: the memory is not touched, and the link still ends.
TEST_F(VxSessionTest, CtrlCBeforeTheDeletionKeepsTheMemory) {
    ASSERT_TRUE(session.connect());
    cancel = true;
    EXPECT_FALSE(session.deleteMemory());
    EXPECT_EQ(session.failure(), VxFailure::Cancelled);
    EXPECT_EQ(link.asked("delete_all_file"), 0);
    // The flag is still set here, and finish() must send the release all the same.
    session.finish();
    EXPECT_EQ(link.asked("end_comm"), 1);
}

} // namespace
} // namespace vd::vximport
