// Reception of recording files, the packing of the device packets and the ANT framing.
#include <gtest/gtest.h>

#include <map>

#include "antlink/core/ant_message.h"
#include "antlink/core/device_packets.h"
#include "antlink/core/file_receiver.h"
#include "antlink/core/recording_file.h"
#include "common/file_io.h"
#include "recordings.h"

namespace vd::antlink {
namespace {

// Checks how FileReceiver turns 8-byte device packets into a file, and then the file names, the
// packed settings and the ANT frames around it. Reception plays the device: position opens a
// transfer at a block, next sends seven bytes with the sequence the receiver expects, and a 0xE0
// packet ends it. The receiver owns a MemorySink that writes into Reception's members, where the
// tests look for the result. After resumeBlock a position packet for the same recording has to
// come before more data.
struct MemorySink : RecordingSink {
    std::vector<std::uint8_t>* out;
    std::uint32_t* lastOffset;
    bool* finished;
    MemorySink(std::vector<std::uint8_t>* o, std::uint32_t* off, bool* fin)
        : out(o), lastOffset(off), finished(fin) {}
    bool writeAt(std::uint32_t offset, std::span<const std::uint8_t> bytes) override {
        *lastOffset = offset;
        // The buffer only grows here, so bytes sent again after a resume overwrite the earlier
        // ones at their offset.
        if (out->size() < offset + bytes.size())
            out->resize(offset + bytes.size());
        std::copy(bytes.begin(), bytes.end(), out->begin() + offset);
        return true;
    }
    bool finish(std::uint32_t length) override {
        out->resize(length);
        *finished = true;
        return true;
    }
    void abandon() override { out->clear(); }
};

struct Reception {
    FileReceiver rx;
    std::vector<std::uint8_t> written;
    std::uint32_t lastOffset = 0;
    bool finished = false;
    std::vector<std::uint8_t> file;
    std::size_t at = 0;

    Reception(std::uint16_t blocks, std::uint16_t index = 2) : file(test::makeRecording(blocks, 5)) {
        // The sink keeps pointers to this object's members, so a Reception must stay where it was
        // built.
        rx.begin(index, std::make_unique<MemorySink>(&written, &lastOffset, &finished));
    }
    FileReceiver::Outcome packet(std::initializer_list<std::uint8_t> bytes) {
        Packet p{};
        std::copy(bytes.begin(), bytes.end(), p.begin());
        return rx.packet(p);
    }
    FileReceiver::Outcome position(std::uint16_t block) {
        // The read place moves even when the packet is refused. The high byte of the block is sent
        // as 0, so this helper serves blocks below 256.
        at = block * 64u;
        return packet({0xA0, std::uint8_t(rx.index()), 0, std::uint8_t(block), 0});
    }
    // The next data packet of the file, with the sequence the receiver expects.
    FileReceiver::Outcome next() {
        Packet p{};
        p[0] = std::uint8_t(0xA0 + rx.expectedSequence());
        for (std::size_t i = 0; i < 7 && at + i < file.size(); ++i)
            p[1 + i] = file[at + i];
        // Moves on by seven even past the end, where the packet is filled up with zeros, so loops
        // compare at with the file size by less-than.
        at += 7;
        return rx.packet(p);
    }
};

using Outcome = FileReceiver::Outcome;

TEST(FileReceiver, PositionPacketForBlock3PositionsAt192) {
    Reception r(5);
    ASSERT_EQ(r.position(0), Outcome::Taken);
    // Stops after 29 packets, 203 bytes, which hold three whole blocks; the resume therefore gives
    // block 3 and drops back to byte 192.
    while (r.rx.bytesReceived() < 200)
        ASSERT_EQ(r.next(), Outcome::Taken);
    // Only a new request (after a broken burst) expects a position packet.
    EXPECT_EQ(r.position(3), Outcome::NotMine);
    ASSERT_EQ(r.rx.resumeBlock(), 3);
    ASSERT_EQ(r.position(3), Outcome::Taken);
    EXPECT_EQ(r.rx.bytesReceived(), 192u);
    EXPECT_EQ(r.rx.expectedSequence(), 1);
    ASSERT_EQ(r.next(), Outcome::Taken);
    EXPECT_EQ(r.lastOffset, 192u);
    // A position for another recording, or ahead of what arrived, is not taken.
    r.rx.resumeBlock();
    EXPECT_EQ(r.packet({0xA0, 3, 0, 0, 0}), Outcome::NotMine);
    // Only 199 bytes have arrived, so block 4 at byte 256 would leave a gap.
    EXPECT_EQ(r.position(4), Outcome::NotMine);
}

TEST(FileReceiver, SequenceWrapsFromAFToA1) {
    Reception r(5);
    r.position(0);
    for (int i = 0; i < 15; ++i)
        r.next();
    // Packets 1 to 15 used up the sequence; the next is 1 again, because 0 belongs to the position
    // packet.
    EXPECT_EQ(r.rx.expectedSequence(), 1);
    EXPECT_EQ(r.packet({0xA0}), Outcome::NotMine);
    EXPECT_EQ(r.next(), Outcome::Taken);
}

TEST(FileReceiver, PercentageIs0UntilMoreThan21BytesThen14At28) {
    Reception r(2); // 192 bytes
    r.position(0);
    for (int i = 0; i < 3; ++i) {
        r.next();
        EXPECT_EQ(r.rx.percentage(), 0) << r.rx.bytesReceived() << " bytes";
    }
    r.next();
    EXPECT_EQ(r.rx.bytesReceived(), 28u);
    EXPECT_EQ(r.rx.totalBytes(), 192u);
    // 28 * 100 / 192 is 14.58, cut to 14. The total comes from the block count in bytes 13 and 14:
    // (2 + 1) * 64.
    EXPECT_EQ(r.rx.percentage(), 14);
}

TEST(FileReceiver, EndPadsToWholeBlocks) {
    Reception r(3); // 256 bytes announced
    r.position(0);
    for (int i = 0; i < 28; ++i)
        r.next();
    ASSERT_EQ(r.rx.bytesReceived(), 196u);
    // 196 bytes reach into the fourth and last announced block, so the end is accepted and the
    // rest up to 256 is filled.
    EXPECT_EQ(r.packet({0xE0}), Outcome::Complete);
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.written.size(), 256u);
}

TEST(FileReceiver, RefusesWhatTheHeaderDidNotAnnounce) {
    {
        // The last packet is cut at the announced end; one more packet is refused.
        Reception r(1);
        r.position(0);
        while (r.rx.bytesReceived() < 128)
            ASSERT_EQ(r.next(), Outcome::Taken);
        // 18 packets bring 126 bytes, and the 19th adds only the two that are still announced.
        EXPECT_EQ(r.rx.bytesReceived(), 128u);
        EXPECT_EQ(r.next(), Outcome::Refused);
        EXPECT_TRUE(r.written.empty());
        EXPECT_FALSE(r.rx.active());
    }
    {
        // An end two blocks short of the announced length.
        Reception r(3);
        r.position(0);
        for (int i = 0; i < 10; ++i)
            r.next();
        // 70 bytes round up to 128, short of the announced 256, so padding the last block cannot
        // make up for the early end.
        EXPECT_EQ(r.packet({0xE0}), Outcome::Refused);
        EXPECT_FALSE(r.finished);
    }
    {
        // An end before the position packet is no end of this file.
        Reception r(3);
        EXPECT_EQ(r.packet({0xE0}), Outcome::NotMine);
    }
}

TEST(FileReceiver, ResumeGoesBackToTheLastWholeBlock) {
    Reception r(4);
    r.position(0);
    for (int i = 0; i < 20; ++i)
        r.next(); // 140 bytes
    EXPECT_EQ(r.rx.resumeBlock(), 2);
    EXPECT_EQ(r.rx.bytesReceived(), 128u);
    EXPECT_EQ(r.rx.expectedSequence(), 0);
    EXPECT_EQ(r.packet({0xE0}), Outcome::NotMine) << "a stale end must not finish the file";
    ASSERT_EQ(r.position(2), Outcome::Taken);
    while (r.at < r.file.size())
        ASSERT_EQ(r.next(), Outcome::Taken);
    EXPECT_EQ(r.packet({0xE0}), Outcome::Complete);
    EXPECT_EQ(r.written, r.file);
}

// A burst may break after any packet, the end packet included; the one request that follows
// (from the last whole block) must bring the file in whole, however short it is.
TEST(FileReceiver, ABreakAnywhereInTheFirstBlocksNeedsOneMoreRequest) {
    for (const std::uint16_t blocks : {0, 1, 2}) {
        // Rounds up to whole packets: 64 bytes need 10, 128 need 19 and 192 need 28. The last
        // round breaks with all data in and only the end packet lost.
        const std::size_t packets = ((blocks + 1u) * 64 + 6) / 7;
        for (std::size_t broken = 1; broken <= packets; ++broken) {
            Reception r(blocks);
            ASSERT_EQ(r.position(0), Outcome::Taken);
            for (std::size_t i = 0; i < broken; ++i)
                ASSERT_EQ(r.next(), Outcome::Taken);
            const std::uint16_t block = r.rx.resumeBlock();
            ASSERT_EQ(r.position(block), Outcome::Taken);
            while (r.at < r.file.size())
                ASSERT_EQ(r.next(), Outcome::Taken)
                    << (blocks + 1) * 64 << " bytes, broken after packet " << broken << ", at "
                    << r.at;
            ASSERT_EQ(r.packet({0xE0}), Outcome::Complete);
            EXPECT_EQ(r.written, r.file) << (blocks + 1) * 64 << " bytes, broken after " << broken;
        }
    }
}

TEST(RecordingFile, NamesArePlainAndBlankPadded) {
    // The day is padded with a blank and the index with zeros, so names keep their length: 5
    // December 2007 and recording 4 give " 51207" and "004".
    EXPECT_EQ(recordingFileName(5, 12, 2007, 4), "VX2007_ 51207_004.dat");
    EXPECT_EQ(recordingFileName(31, 1, 2010, 123), "VX2007_310110_123.dat");
    for (const char* bad : {"", ".", "..", "a/b", "../x"})
        EXPECT_FALSE(isPlainFileName(bad)) << bad;
    EXPECT_EQ(createRecordingFile("/tmp", "../escape.dat"), nullptr);
    EXPECT_EQ(deviceFolder("/p", 42), "/p/42/");
}

TEST(DevicePackets, SettingsPackAsBcdAndGoAsSixPackets) {
    SettingsRecord s{};
    s.f0 = 0xAB;
    s.f1 = 42;
    s.f6 = 1234;
    s.f8 = 654321;
    s.f20 = 987;
    s.f24 = 345;
    s.f28 = 7;
    s.f30 = 512;
    s.f34 = 321;
    s.f36 = -12345;
    const SettingsBytes b = packSettings(s);
    EXPECT_EQ(s.f36, 12345);
    // Numbers go in as BCD with the low digits first, so 1234 becomes 0x34, 0x12. Fields of three
    // digits share a byte: 987 and 345 give 0x87, 0x59, 0x34, where 0x59 holds the 9 of the first
    // and the 5 of the second.
    const std::map<int, std::uint8_t> expected = {
        {0, 0xAB},  {1, 0x42},  {6, 0x34},  {7, 0x12},  {8, 0x21},  {9, 0x43},  {10, 0x65},
        {18, 0x87}, {19, 0x59}, {20, 0x34}, {21, 0x27}, {22, 0x51}, {25, 0x21}, {26, 0x03},
        {27, 0x45}, {28, 0x23}, {29, 0x11}, {30, 0x00}, {39, 0x00}};
    for (const auto& [i, v] : expected)
        EXPECT_EQ(b[i], v) << "S" << i;

    const SettingsBurst burst = settingsBurst(b);
    // Five packets carry 7 bytes each; the sixth has 0x40 added to its first byte, carries the
    // remaining five of the 40 and ends in two zeros.
    for (int p = 0; p < 5; ++p) {
        EXPECT_EQ(burst[p * 8], 0x05);
        EXPECT_EQ(burst[p * 8 + 1], b[p * 7]);
        EXPECT_EQ(burst[p * 8 + 7], b[p * 7 + 6]);
    }
    EXPECT_EQ(burst[40], 0x45);
    EXPECT_EQ(burst[41], b[35]);
    EXPECT_EQ(burst[45], b[39]);
    EXPECT_EQ(burst[46], 0);
    EXPECT_EQ(burst[47], 0);
}

TEST(AntMessage, FramesRoundTripAndDamagedFramesAreDropped) {
    const std::uint8_t data[] = {0, 0x41, 0x15};
    auto frame = encodeMessage(0x40, data);
    EXPECT_EQ(frame, (std::vector<std::uint8_t>{0xA4, 3, 0x40, 0, 0x41, 0x15, 0xA4 ^ 3 ^ 0x40 ^ 0x41 ^ 0x15}));

    auto damaged = frame;
    damaged[4] ^= 1;
    const std::uint8_t tooLong[] = {0xA4, 200, 0x4E};
    // Noise, a lone sync byte, a length of 200 and a wrong checksum come before the good frame,
    // and the decoder must find its way back to that one.
    std::vector<std::uint8_t> stream = {0x00, 0xA4};
    stream.insert(stream.end(), std::begin(tooLong), std::end(tooLong));
    stream.insert(stream.end(), damaged.begin(), damaged.end());
    stream.insert(stream.end(), frame.begin(), frame.end());

    MessageDecoder dec;
    std::vector<Message> got;
    // Byte by byte, as a slow line delivers it.
    for (std::uint8_t b : stream)
        for (auto& m : dec.feed(std::span(&b, 1)))
            got.push_back(m);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].id, 0x40);
    EXPECT_EQ(got[0].data, (std::vector<std::uint8_t>{0, 0x41, 0x15}));
    EXPECT_GE(dec.dropped(), 2u);

    // Burst sequence numbers: 0, 1, 2, 3, 1, ... with the last flagged.
    EXPECT_EQ(burstSequence(0, false), 0x00);
    EXPECT_EQ(burstSequence(3, false), 0x60);
    // Number 4 wraps to 1, which is 0x20 in the upper three bits, and the last flag adds 0x80.
    EXPECT_EQ(burstSequence(4, true), 0xA0);
}

} // namespace
} // namespace vd::antlink
