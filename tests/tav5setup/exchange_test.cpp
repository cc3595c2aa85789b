/*
 * Plays the exchange against a simulated device on a simulated clock, so that timeouts cost no
 * real time. The helper run() carries bytes both ways until the exchange stops; the tests then
 * compare its end state, the records on either side and the monitor lines. Two tests do without
 * the helper and feed bytes by hand, one to the exchange and one to the device model, because they
 * need input cut at chosen places.
 */
#include <gtest/gtest.h>

#include "tav5setup/core/device_model.h"
#include "tav5setup/core/exchange.h"

namespace vd::tav5 {
namespace {

// Different seeds give records that differ in the common block and in each profile, so a
// comparison shows which side a block came from. Seed 2 gives altitude 2 and calories 200 to 204.
SettingsRecords sampleRecords(std::uint8_t seed) {
    std::array<Profile, kProfileCount> profiles;
    for (int k = 0; k < kProfileCount; ++k) {
        profiles[k] = defaultProfile(k + 1);
        profiles[k].calories = seed * 100 + k;
    }
    CommonSettings c;
    c.altitude = seed;
    return encodeAll(c, profiles);
}

// Runs an exchange against the device model on a simulated clock; the device answers after
// `delayMs`. Returns the time the action took.
Exchange::Millis run(Exchange& ex, DeviceModel& dev, Exchange::Millis delayMs = 5) {
    Exchange::Millis now = 0;
    ex.start(now);
    while (ex.running()) {
        const auto sent = ex.takeOutput();
        const auto answer = dev.receive(sent, now);
        if (sent.empty() || answer.empty()) {
            // Without this jump the clock would stand still and the loop would not end. The poll
            // at the deadline either carries on after a pause or gives up on the silent device.
            now = ex.deadline(); // a pause, or a device that keeps quiet
            ex.poll(now);
            continue;
        }
        now += delayMs;
        ex.poll(now); // the timer fires first when the answer comes too late
        ex.receive(answer, now);
    }
    return now;
}

TEST(Tav5Exchange, GetDataReadsEveryBlock) {
    DeviceModel dev(sampleRecords(7), {}, {2, 1, 9});
    Exchange ex(Exchange::Action::GetData);
    run(ex, dev);
    ASSERT_EQ(ex.state(), Exchange::State::Done);
    EXPECT_EQ(ex.records(), sampleRecords(7));
    // The common record and five profiles make six blocks.
    EXPECT_EQ(ex.blocksDone(), 6);
    EXPECT_EQ(ex.version(), (std::array<int, 3>{2, 1, 9}));
    const auto lines = ex.takeMonitor();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "--> CMD_ACK_ping");
    EXPECT_EQ(lines[1], "<-- CMD_ACK_pong");
}

TEST(Tav5Exchange, SetDataWritesEveryBlock) {
    DeviceModel dev(sampleRecords(1));
    Exchange ex(Exchange::Action::SetData, sampleRecords(2));
    run(ex, dev);
    ASSERT_EQ(ex.state(), Exchange::State::Done);
    EXPECT_EQ(dev.records(), sampleRecords(2));
    EXPECT_EQ(dev.writes(), 6);
}

TEST(Tav5Exchange, AnErrorCodeStopsTheWriteAtThatRecord) {
    DeviceModel::Faults f;
    f.answerCode = 203;
    f.answerBlock = 3; // profile "RDS"
    DeviceModel dev(sampleRecords(1), f);
    Exchange ex(Exchange::Action::SetData, sampleRecords(2));
    run(ex, dev);
    EXPECT_EQ(ex.state(), Exchange::State::Failed);
    EXPECT_EQ(ex.failure(), Exchange::Failure::Refused);
    EXPECT_EQ(ex.failedBlock(), 3);
    EXPECT_EQ(ex.failedCode(), 203);
    EXPECT_EQ(dev.writes(), 3); // common, Bike1, Bike2; nothing after RDS
    // Blocks count the common record as 0 but this index starts at the first profile, so it is the
    // profile after RDS. It still has 103 calories from seed 1, not 203.
    EXPECT_EQ(dev.records().profiles[3], sampleRecords(1).profiles[3]);
    const auto lines = ex.takeMonitor();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "<-- CMD_ACK_error_format");
    EXPECT_EQ(lines.back(), "[Abort] -> RDS not written");
    EXPECT_FALSE(ex.lowBattery());
}

TEST(Tav5Exchange, LowBatteryIsReported) {
    DeviceModel::Faults f;
    f.lowBattery = true;
    DeviceModel dev(sampleRecords(1), f);
    Exchange ex(Exchange::Action::SetData, sampleRecords(2));
    run(ex, dev);
    // The refusal comes at the first block, the common record.
    EXPECT_EQ(ex.failedBlock(), 0);
    EXPECT_TRUE(ex.lowBattery());
    EXPECT_EQ(ex.takeMonitor().back(), kLowBatteryText);
}

TEST(Tav5Exchange, ASilentDeviceEndsTheActionWithinTheTimeout) {
    DeviceModel::Faults f;
    f.silent = true;
    DeviceModel dev(sampleRecords(1), f);
    Exchange ex(Exchange::Action::GetData);
    // The ping gets no answer, so run() jumps to its deadline and the time returned is the timeout
    // itself.
    const auto took = run(ex, dev);
    EXPECT_EQ(ex.failure(), Exchange::Failure::NoAnswer);
    EXPECT_EQ(ex.failedStep(), Exchange::StepKind::Ping);
    EXPECT_LE(took, Exchange::kAnswerMs + 10);
    EXPECT_EQ(ex.takeMonitor().back(), "[Abort] -> No Reaction");
}

TEST(Tav5Exchange, ALateVersionFailsAfterFiftyMillisecondsWithoutMonitorLine) {
    DeviceModel dev(sampleRecords(1));
    Exchange ex(Exchange::Action::TestConnection);
    // Both answers take 60 ms. The pong at 60 is still in time; the version, asked for at 60,
    // would come at 120, and the poll before it has by then ended the exchange.
    run(ex, dev, 60);
    EXPECT_EQ(ex.failure(), Exchange::Failure::NoAnswer);
    EXPECT_EQ(ex.failedStep(), Exchange::StepKind::Version);
    EXPECT_EQ(ex.takeMonitor().back(), "<-- CMD_ACK_pong");
}

TEST(Tav5Exchange, AnswersInPiecesAndBadAcknowledges) {
    Exchange ex(Exchange::Action::GetData);
    ex.start(0);
    ASSERT_EQ(ex.takeOutput(), std::vector<std::uint8_t>{kCmdPing});
    ex.receive(std::vector<std::uint8_t>{kAckPong}, 1);
    EXPECT_EQ(ex.takeOutput(), std::vector<std::uint8_t>{kCmdVersion});
    // Two of the three version bytes must leave the exchange waiting, not failing.
    ex.receive(std::vector<std::uint8_t>{1, 2}, 2);
    EXPECT_TRUE(ex.running());
    // The 3 completes the version; the 201 behind it is refused as an acknowledge and reported as
    // the code.
    ex.receive(std::vector<std::uint8_t>{3, 201}, 3);
    EXPECT_EQ(ex.failure(), Exchange::Failure::BadAnswer);
    EXPECT_EQ(ex.failedCode(), 201);

    Exchange closed(Exchange::Action::TestConnection);
    closed.start(0);
    closed.lineClosed();
    EXPECT_EQ(closed.failure(), Exchange::Failure::Disconnected);
}

TEST(Tav5DeviceModel, AShortRecordIsAnsweredWithTheFormatError) {
    DeviceModel dev(sampleRecords(1));
    // With the command in front this makes 21 bytes, too few for a record, so the model waits for
    // the rest before it answers.
    std::vector<std::uint8_t> shortWrite(20, 0);
    shortWrite.insert(shortWrite.begin(), kCmdWrite);
    EXPECT_TRUE(dev.receive(shortWrite, 0).empty());
    EXPECT_TRUE(dev.poll(100).empty());
    EXPECT_EQ(dev.poll(300), std::vector<std::uint8_t>{kAckErrorFormat});
    EXPECT_EQ(dev.records(), sampleRecords(1));
    // An unknown command gets its own answer at once, which also shows that the cut-off write no
    // longer waits for data.
    EXPECT_EQ(dev.receive(std::vector<std::uint8_t>{0x42}, 400),
              std::vector<std::uint8_t>{kAckUnknown});
}

} // namespace
} // namespace vd::tav5
