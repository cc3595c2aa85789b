// The simulated device: flash controller rules, slow-mode timing and the bootloader's start.
#include <gtest/gtest.h>

#include <string>

#include "device/tav4pro/monitor_device.h"
#include "device/tav4pro/monitor_protocol.h"

namespace vd::device::tav4pro {
namespace {

constexpr std::int64_t kGap = 10000; // µs between two bytes, as the monitor needs

// Sends a command byte by byte, kGap apart, from time t on; returns the answer text.
std::string send(MonitorDevice& dev, const std::string& text, std::int64_t& t,
                 std::int64_t gap = kGap) {
    std::string answer;
    for (char c : text) {
        const auto b = std::uint8_t(c);
        for (const auto& a : dev.receive(std::span(&b, 1), t))
            answer.append(a.bytes.begin(), a.bytes.end());
        t += gap;
    }
    return answer;
}

void writeWord(MonitorDevice& dev, std::uint16_t address, std::uint16_t value, std::int64_t& t) {
    send(dev, commandWithWord(kCmdSetAddress, address), t);
    send(dev, commandWithWord(kCmdWrite, value), t);
}

std::uint16_t word(const MonitorDevice& dev, std::uint32_t a) {
    return std::uint16_t(dev.memory()[a] | dev.memory()[a + 1] << 8);
}

TEST(MonitorDevice, FlashChangesOnlyThroughTheController) {
    MonitorDevice dev(DeviceOptions{});
    std::int64_t t = 0;
    const std::uint16_t old = word(dev, 0x8200);
    ASSERT_NE(old, 0xFFFF);

    // Locked: neither erase nor write.
    writeWord(dev, kFctl1, kFctl1Erase, t);
    writeWord(dev, 0x8200, kEraseStart, t);
    EXPECT_EQ(word(dev, 0x8200), old);
    EXPECT_EQ(dev.refusedWrites(), 1);

    // Unlocked, but neither erase nor write mode set.
    writeWord(dev, kFctl3, kFctl3Unlock, t);
    writeWord(dev, kFctl1, kFctl1Idle, t);
    writeWord(dev, 0x8200, 0x1234, t);
    EXPECT_EQ(word(dev, 0x8200), old);
    EXPECT_EQ(dev.refusedWrites(), 2);

    // A value without the key changes nothing.
    writeWord(dev, kFctl1, 0x0002, t);
    writeWord(dev, 0x8200, kEraseStart, t);
    EXPECT_EQ(dev.refusedWrites(), 4);

    // Erase: the whole 512-byte segment and nothing beside it.
    writeWord(dev, kFctl1, kFctl1Erase, t);
    t += 100000;
    writeWord(dev, 0x8202, kEraseStart, t);
    t += 100000;
    EXPECT_EQ(dev.erases(), 1);
    EXPECT_EQ(word(dev, 0x8200), 0xFFFF);
    EXPECT_EQ(word(dev, 0x83FE), 0xFFFF);
    EXPECT_NE(word(dev, 0x81FE), 0xFFFF);
    EXPECT_NE(word(dev, 0x8400), 0xFFFF);

    // Write mode programs words one after the other.
    writeWord(dev, kFctl1, kFctl1Write, t);
    send(dev, commandWithWord(kCmdSetAddress, 0x8200), t);
    send(dev, commandWithWord(kCmdWrite, 0x1234), t);
    send(dev, commandWithWord(kCmdWrite, 0xABCD), t);
    EXPECT_EQ(word(dev, 0x8200), 0x1234);
    EXPECT_EQ(word(dev, 0x8202), 0xABCD);
    EXPECT_EQ(send(dev, commandWithWord(kCmdSetAddress, 0x8202), t), "8202\r");
    EXPECT_EQ(send(dev, "r", t), "ABCD\r");

    // Locked again: refused.
    writeWord(dev, kFctl3, kFctl3Lock, t);
    writeWord(dev, 0x8204, 0x0000, t);
    EXPECT_EQ(word(dev, 0x8204), 0xFFFF);
    EXPECT_EQ(dev.earlyBytes(), 0);
}

TEST(MonitorDevice, MonitorCountsBytesThatComeTooSoon) {
    MonitorDevice dev(DeviceOptions{});
    std::int64_t t = 0;
    EXPECT_EQ(send(dev, "v", t), "MON V1.03\r");
    EXPECT_EQ(send(dev, "b8000", t, 9500), "8000\r");
    EXPECT_EQ(dev.earlyBytes(), 0);
    send(dev, "b8000", t, 2000);
    EXPECT_EQ(dev.earlyBytes(), 4);

    // An erase keeps the device busy for 20 ms: the next two bytes, 10 ms apart, come too soon.
    t += 100000;
    writeWord(dev, kFctl3, kFctl3Unlock, t);
    writeWord(dev, kFctl1, kFctl1Erase, t);
    writeWord(dev, 0x8000, kEraseStart, t);
    EXPECT_EQ(dev.erases(), 1);
    send(dev, "b8000", t);
    EXPECT_EQ(dev.earlyBytes(), 6);
}

TEST(MonitorDevice, AnswersAtTheLinesPace) {
    DeviceOptions o;
    o.baud = 9600;
    MonitorDevice dev(o);
    const std::string cmd = "b1234";
    // All five bytes read at once at t = 0: the answer starts after 5 x 10 bit times.
    const auto answers =
        dev.receive(std::span(reinterpret_cast<const std::uint8_t*>(cmd.data()), cmd.size()), 0);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].atUs, 5 * (10'000'000 / 9600));
}

TEST(MonitorDevice, BootloaderStartsFromProgrammedFlashAndAnswersRemote) {
    DeviceOptions o;
    o.remoteOnAttempt = 3;
    MonitorDevice dev(o);
    std::int64_t t = 0;
    writeWord(dev, kFctl3, kFctl3Unlock, t);
    writeWord(dev, kFctl1, kFctl1Erase, t);
    writeWord(dev, kBootloaderStart, kEraseStart, t);
    t += 100000;
    // Jumping into erased flash halts the device.
    {
        MonitorDevice halted = dev;
        std::int64_t th = t;
        send(halted, commandWithWord(kCmdSetAddress, kProgramCounter), th);
        send(halted, commandWithWord(kCmdSetRegister, kBootloaderStart), th);
        EXPECT_EQ(halted.mode(), MonitorDevice::Mode::Halted);
        EXPECT_EQ(send(halted, "v", th), "");
    }
    writeWord(dev, kFctl1, kFctl1Write, t);
    writeWord(dev, kBootloaderStart, 0x4031, t);
    send(dev, commandWithWord(kCmdSetAddress, kProgramCounter), t);
    send(dev, commandWithWord(kCmdSetRegister, kBootloaderStart), t);
    EXPECT_EQ(dev.mode(), MonitorDevice::Mode::Bootloader);
    // No pause needed any more.
    EXPECT_EQ(send(dev, "v", t, 0), "");
    EXPECT_EQ(send(dev, "v", t, 0), "");
    EXPECT_EQ(send(dev, "v", t, 0).substr(0, 6), "REMOTE");
    EXPECT_EQ(send(dev, "b8000", t, 100), "8000\r");
    EXPECT_EQ(dev.earlyBytes(), 0);
}

} // namespace
} // namespace vd::device::tav4pro
