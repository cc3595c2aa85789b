// The link state machine: channels, pairing, timing, operations and their answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "link_fixture.h"
#include "recordings.h"

namespace vd::antlink {
namespace {

using test::LinkFixture;
using test::Recorded;

// Drives AntLink as a radio stick and a device would, without needing either, and checks what it
// sends, stores and reports. A tick lets the link send what is due, delivered confirms that burst,
// and answer hands in device bytes; the tests feed them in that order. Results are read from the
// channel's state, the recorded bursts and the event list. Time stands still until a test changes
// env.now, so each limit can be checked to the millisecond.
TEST(AntLink, PairingLinksAndStoresThePairingByte) {
    LinkFixture f;
    f.env.draws = {32767};
    const int ch = f.linkDevice(4711);
    EXPECT_EQ(ch, 0);
    EXPECT_TRUE(f.link.channel(0).linked);
    EXPECT_EQ(f.link.channel(0).state, LinkState::Idle);
    EXPECT_EQ(f.store.pairings.at(4711), 255);
    EXPECT_EQ(f.store.last, 4711u);
    // 4711 is 0x1267, so the buffer starts with 0x67 and then 0x12, low byte first.
    EXPECT_EQ(f.shared[0] | f.shared[1] << 8, 4711);
    EXPECT_EQ(f.events.list.back(), (Recorded{4711, kEventLinked}));
}

TEST(AntLink, WithAllFourChannelsTakenPairingFailsWithoutTouchingTheStick) {
    LinkFixture f;
    for (std::uint32_t id = 1; id <= 4; ++id)
        f.linkDevice(id);
    // Counts configuration calls as well as bursts, so an equal count afterwards means the fifth
    // request was refused before any channel was set up.
    const int calls = f.stick.calls;
    EXPECT_EQ(f.link.pairingRequest(), kNoFreeChannel);
    EXPECT_EQ(f.stick.calls, calls);
}

TEST(AntLink, DeviceWithIdZeroGetsAFreshIdAndLinksWithIt) {
    LinkFixture f;
    f.store.pairings = {{100, 1}, {200, 2}};
    // A draw becomes the id one above it: 99 gives 100 and 199 gives 200, both in the store and so
    // drawn again, until 299 gives 300.
    f.env.draws = {0, 99, 199, 299}; // pairing byte, then ids 100 and 200 (known), 300
    f.linkDevice(0);
    ASSERT_EQ(f.link.channel(0).op, Operation::AssignId);
    const auto& cmd = f.lastBurst();
    ASSERT_EQ(cmd.size(), 8u);
    EXPECT_EQ(cmd[0], 0x08);
    EXPECT_EQ(cmd[1] | cmd[2] << 8 | cmd[3] << 16 | cmd[4] << 24, 300);
    f.delivered(0);
    f.answer(0, {0x80, 0x2C, 0x01, 0, 0});
    EXPECT_TRUE(f.link.channel(0).linked);
    EXPECT_EQ(f.events.list.back(), (Recorded{300, kEventLinked}));
}

TEST(AntLink, KeepLinkAfter30sThenEvery30s) {
    LinkFixture f;
    f.linkDevice(7);
    const std::size_t sent = f.stick.bursts.size();
    f.env.now += 30000;
    f.tick(0);
    EXPECT_EQ(f.stick.bursts.size(), sent) << "not more than 30 s yet";
    f.env.now += 1;
    f.tick(0);
    ASSERT_EQ(f.stick.bursts.size(), sent + 1);
    EXPECT_EQ(f.lastBurst()[0], 0x06);
    EXPECT_EQ(f.link.channel(0).state, LinkState::Idle);
    // The interval runs from the send just made, so a tick exactly 30000 ms later still sends
    // nothing.
    f.env.now += 30000;
    f.tick(0);
    EXPECT_EQ(f.stick.bursts.size(), sent + 1);
    f.env.now += 1;
    f.tick(0);
    EXPECT_EQ(f.stick.bursts.size(), sent + 2);
}

// Resends every 5 s of a command never answered, until 300 s after the last activity.
void resendUntilLost(LinkFixture& f, bool delivered, std::uint8_t lostEvent, std::uint32_t id) {
    if (delivered)
        f.delivered(0);
    const std::size_t sent = f.stick.bursts.size();
    const std::uint32_t start = f.env.now;
    // Ticks at the channel period: the first tick more than 5 s after the last send resends.
    for (std::uint32_t t = 125; t <= 300000; t += 125) {
        f.env.now = start + t;
        f.tick(0);
    }
    // A resend needs more than 5000 ms and ticks come every 125 ms, so one goes out each 5125 ms:
    // 300000 / 5125 gives 58. The tick at exactly 300000 ms does not yet end the link.
    EXPECT_EQ(f.stick.bursts.size() - sent, 300000u / 5125);
    // The loss is looked up as the first new entry and not as the last, so further events in the
    // same tick do not disturb the check.
    const std::size_t before = f.events.list.size();
    f.env.now = start + 300001;
    f.tick(0);
    ASSERT_GT(f.events.list.size(), before);
    EXPECT_EQ(f.events.list[before], (Recorded{id, lostEvent}));
}

TEST(AntLink, UnansweredCommandIsResentEvery5sThenTheLinkIsLost) {
    {
        LinkFixture f;
        f.linkDevice(9);
        f.link.requestRecordNumber(9);
        resendUntilLost(f, true, kEventLostLinked, 9);
        EXPECT_FALSE(f.link.channel(0).linked);
    }
    {
        // Pairing request never delivered: the device did not answer before it was linked.
        LinkFixture f;
        f.link.pairingRequest();
        f.tick(0);
        resendUntilLost(f, false, kEventLostUnlinked, 0);
        EXPECT_FALSE(f.link.channel(0).inUse);
    }
}

TEST(AntLink, SearchTimeoutBeforePairingGivesEvent2WithId0) {
    LinkFixture f;
    ASSERT_EQ(f.link.pairingRequest(), kDone);
    f.tick(0);
    f.link.onChannelEvent(0, 1);
    ASSERT_EQ(f.events.list.size(), 1u);
    EXPECT_EQ(f.events.list[0], (Recorded{0, kEventLostUnlinked}));
}

TEST(AntLink, RequestsCheckIdLinkAndBusy) {
    LinkFixture f;
    EXPECT_EQ(f.link.requestRecordNumber(5), kUnknownDevice);
    EXPECT_EQ(f.link.filePercentage(5), kUnknownDevice);
    f.linkDevice(5);
    FileHeader h{};
    ASSERT_EQ(f.link.requestFileHeader(5, 1, &h), kDone);
    // A file request that is accepted writes the file name here, so the marker bytes show that a
    // refused one leaves the buffer alone.
    std::fill(std::begin(f.shared), std::end(f.shared), 0xEE);
    EXPECT_EQ(f.link.requestFile(5, 1), kBusy);
    EXPECT_EQ(f.shared[0], 0xEE) << "shared buffer untouched";
    EXPECT_EQ(f.link.deleteAllFile(5), kBusy);
    EXPECT_EQ(f.link.transferSetting(5, nullptr), kBusy);

    // Header answer: 2007-12-05 10:20:30, N = 0x0102.
    f.delivered(0);
    // Digits are BCD with the first in the low nibble: 0x02 0x70 reads 2, 0, 0, 7, and 0x21 reads
    // month 12. The block count follows in the next packet, low byte first.
    f.answer(0, {0x82, 0x02, 0x70, 0x21, 0x50, 0x01, 0x02, 0x03});
    f.answer(0, {0xC2, 0x02, 0x01, 9, 9, 9, 9, 9});
    EXPECT_EQ(h.year, 2007);
    EXPECT_EQ(h.month, 12);
    EXPECT_EQ(h.day, 5);
    EXPECT_EQ(h.hour, 10);
    EXPECT_EQ(h.minute, 20);
    EXPECT_EQ(h.second, 30);
    EXPECT_EQ(h.blockCount, 0x0102);
    EXPECT_EQ(f.events.list.back(), (Recorded{5, kEventFileHeader}));

    f.link.endComm(5);
    // The id is still known after the end, so the answer is kNotLinked and not kUnknownDevice.
    EXPECT_EQ(f.link.requestRecordNumber(5), kNotLinked);
}

TEST(AntLink, SettingsGoTwiceAndAreTakenOnTheSecondAnswer) {
    LinkFixture f;
    f.linkDevice(3);
    SettingsRecord s{};
    s.f36 = -12345;
    ASSERT_EQ(f.link.transferSetting(3, &s), kDone);
    // Packing writes the absolute value back into the caller's record.
    EXPECT_EQ(s.f36, 12345);
    ASSERT_EQ(f.lastBurst().size(), 48u);
    f.delivered(0);
    f.answer(0, {0x85});
    EXPECT_EQ(f.stick.bursts[f.stick.bursts.size() - 2], f.lastBurst()) << "sent once more";
    f.delivered(0);
    f.answer(0, {0x85});
    EXPECT_EQ(f.events.list.back(), (Recorded{3, kEventSettingsDone}));
    EXPECT_EQ(f.link.channel(0).op, Operation::None);
}

TEST(AntLink, FileIsResumedAtTheLastWholeBlockAfterABrokenBurst) {
    namespace fs = std::filesystem;
    LinkFixture f;
    const fs::path dir = fs::temp_directory_path() / ("velodat-antlink-" + std::to_string(::getpid()));
    f.store.profile = dir.string();
    f.linkDevice(12);
    const auto file = test::makeRecording(2, 1); // 192 bytes
    ASSERT_EQ(f.link.requestFile(12, 4), kDone);
    EXPECT_STREQ(reinterpret_cast<char*>(f.shared), "VX2007_ 51207_004.dat");
    f.delivered(0);
    auto data = [&](std::size_t at, std::uint8_t seq) {
        std::uint8_t p[8] = {std::uint8_t(0xA0 + seq)};
        for (std::size_t i = 0; i < 7 && at + i < file.size(); ++i)
            p[1 + i] = file[at + i];
        f.answer(0, {p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]}, 12);
    };
    f.answer(0, {0xA0, 4, 0, 0, 0}, 12);
    std::size_t at = 0;
    // Ten packets bring 70 bytes. The sequence runs from 1 to 15 and then from 1 again, since 0xA0
    // with 0 is the position packet.
    for (std::uint8_t seq = 1; at < 70; at += 7, seq = seq == 15 ? 1 : seq + 1)
        data(at, seq);
    EXPECT_EQ(f.link.filePercentage(12), 70 * 100 / 192);
    // Of the 70 bytes received only one whole block of 64 counts, so the request resumes at block
    // 1 and bytes 64 to 69 come a second time.
    f.link.onChannelEvent(0, 4);
    // The request goes again for block 1 of recording 4.
    const auto& again = f.lastBurst();
    EXPECT_EQ(again[0], 0x20);
    EXPECT_EQ(again[1] | again[2] << 8, 4);
    EXPECT_EQ(again[3] | again[4] << 8, 1);
    f.delivered(0);
    f.answer(0, {0xA0, 4, 0, 1, 0}, 12);
    at = 64;
    for (std::uint8_t seq = 1; at < file.size(); at += 7, seq = seq == 15 ? 1 : seq + 1)
        data(at, seq);
    f.answer(0, {0xE0}, 12);
    EXPECT_EQ(f.events.list.back(), (Recorded{12, kEventFileDone}));
    EXPECT_EQ(test::readFile(dir / "12" / "VX2007_ 51207_004.dat"), file);
    fs::remove_all(dir);
}

} // namespace
} // namespace vd::antlink
