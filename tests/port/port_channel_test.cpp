// The updater's port channel over pseudo-terminals: COM names, the USB cable by description in a
// fake sysfs tree, queue polling, exact reads, a dropped line and a stop request.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <unistd.h>

#include "device/port/port_channel.h"
#include "support/fake_usb_tree.h"
#include "support/test_ports.h"

namespace vd::device {
namespace {

// The test plays the device on the master side.
struct Pty : test::Pty {
    // ASSERT_EQ returns from the function it stands in, so this has to stay void; after a failed
    // write the calling test carries on.
    void send(const std::string& bytes) const {
        ASSERT_EQ(::write(master, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
};

// Maps one port number to the pty's path and each other number to a path that is not there, so a
// channel that works out the wrong number fails to open instead of reaching some serial port of
// the machine. The lambda holds copies, so the environment may outlive both arguments.
PortChannel::Environment comEnvironment(int port, const std::string& path) {
    PortChannel::Environment env;
    env.ports = platform::PortTable(
        [port, path](int n) { return n == port ? path : std::string("/nonexistent/tty"); });
    return env;
}

// Of these names, those with a plain COM number from 1 to 30 open, with or without the colon.
// COM0: and COM31: have the pty standing at their very entry, so it is the range that refuses
// them, not a missing line. COM10: against entry 1 would open if only the first digit were read.
TEST(PortChannel, ComNamesSelectTheirTableEntry) {
    const Pty line;
    struct Case {
        const char* name;
        int port; // the table entry the pty stands at
        bool opens;
    };
    const Case cases[] = {
        {"COM1:", 1, true},    {"COM10:", 10, true}, {"COM30:", 30, true},
        {"COM12", 12, true},   {"COM10:", 1, false}, {"COM0:", 0, false},
        {"COM31:", 31, false}, {"COMx:", 1, false},  {"COM:", 1, false},
        {"", 1, false},        {"LPT1:", 1, false},  {"COM1 :", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PortChannel channel(comEnvironment(c.port, line.path));
        EXPECT_EQ(channel.OpenCom(c.name, kUpdaterBaud), c.opens);
        EXPECT_EQ(channel.IsOpen(), c.opens);
        EXPECT_FALSE(channel.UsesD2xx());
        if (c.opens)
            EXPECT_EQ(channel.DeviceName(), c.name);
        else
            EXPECT_NE(channel.LastError(), 0);
    }
}

TEST(PortChannel, MovesBytesAndPollsTheQueue) {
    const Pty line;
    PortChannel channel(comEnvironment(3, line.path));
    ASSERT_TRUE(channel.OpenCom("COM3:", kUpdaterBaud));
    EXPECT_FALSE(channel.OpenCom("COM3:", kUpdaterBaud)) << "a second open while open";
    EXPECT_TRUE(channel.SlowMode());
    channel.SetSlowMode(false);

    const std::uint8_t out[] = {'@', '8', '0', 0x00, 0xFF};
    ASSERT_TRUE(channel.PutBuffer(out, sizeof out));
    EXPECT_EQ(test::readSome(line.master, sizeof out), std::string("@80\0\xFF", 5));

    // Starting at 99 shows that the wait sets the count even when it has nothing to wait for.
    std::size_t available = 99;
    EXPECT_TRUE(channel.WaitForData(0, 0, available)) << "nothing wanted: true at once";
    EXPECT_EQ(available, 0u);
    line.send("OK\r");
    ASSERT_TRUE(channel.WaitForData(3, 2000, available));
    EXPECT_EQ(available, 3u);
    // Three of four bytes do not satisfy the wait, but it still reports the three it found.
    EXPECT_FALSE(channel.WaitForData(4, 30, available)) << "more than ever arrives";
    EXPECT_EQ(available, 3u);

    // The nines show what is cleared: once three bytes have been read, the fourth place holds 0
    // instead of 9.
    std::uint8_t buf[4] = {9, 9, 9, 9};
    EXPECT_FALSE(channel.Read(buf, 2, 3)) << "count beyond the buffer";
    EXPECT_TRUE(channel.Read(buf, sizeof buf, 0));
    ASSERT_TRUE(channel.WaitForData(3, 0, available)) << "the failed read took nothing";
    EXPECT_TRUE(channel.Read(buf, sizeof buf, 3));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 4), std::string("OK\r\0", 4));
    EXPECT_FALSE(channel.Read(buf, sizeof buf, 1)) << "nothing waits";

    channel.Close();
    EXPECT_FALSE(channel.IsOpen());
    channel.Close();
    // A closed channel refuses even the wait for no bytes, which an open one answers with true.
    EXPECT_FALSE(channel.PutBuffer(out, 1));
    EXPECT_FALSE(channel.WaitForData(0, 0, available));
}

TEST(PortChannel, SlowModeStillSendsEveryByteInOrder) {
    const Pty line;
    PortChannel channel(comEnvironment(2, line.path));
    ASSERT_TRUE(channel.OpenCom("COM2:", kUpdaterBaud));
    const std::string text = "R\rM0\r";
    ASSERT_TRUE(channel.PutBuffer(reinterpret_cast<const std::uint8_t*>(text.data()),
                                  text.size()));
    EXPECT_EQ(test::readSome(line.master, text.size()), text);
}

TEST(PortChannel, ADroppedLineEndsWaitingAtOnce) {
    // On the heap, so that reset() can destroy the device side while the channel is still open.
    auto line = std::make_unique<Pty>();
    PortChannel channel(comEnvironment(1, line->path));
    ASSERT_TRUE(channel.OpenCom("COM1:", kUpdaterBaud));
    line.reset();
    std::size_t available = 0;
    // With so long a limit, a wait that missed the drop would stall the test visibly; the false is
    // meant to come from the lost line, not from time running out.
    EXPECT_FALSE(channel.WaitForData(1, 60'000, available));
    EXPECT_NE(channel.LastError(), 0);
    std::uint8_t b = 0;
    EXPECT_EQ(channel.read({&b, 1}, 60'000).status, LinkStatus::Closed);
}

TEST(PortChannel, AStopRequestEndsSendingAndWaiting) {
    const Pty line;
    std::atomic<bool> stop{false};
    auto env = comEnvironment(1, line.path);
    env.stopRequested = [&stop] { return stop.load(); };
    PortChannel channel(std::move(env));
    ASSERT_TRUE(channel.OpenCom("COM1:", kUpdaterBaud));
    // Raised only after the open has succeeded, so the failures below come from sending and
    // waiting.
    stop = true;
    const std::uint8_t b = 'x';
    EXPECT_FALSE(channel.PutBuffer(&b, 1));
    std::size_t available = 0;
    EXPECT_FALSE(channel.WaitForData(1, 60'000, available));
}

TEST(PortChannel, TheCableIsTheFirstDeviceWithItsDescription) {
    test::FakeUsbTree tree("velodat-channel");
    // The cable stands between two other devices, so taking either the first or the last would
    // show in the name and in where the bytes arrive. addDevice returns a descriptor for the
    // device's side of the line.
    tree.addDevice("ttyUSB0", "usb1/1-1", "Some Modem");
    const int first = tree.addDevice("ttyUSB1", "usb1/1-2", "USB <-> Serial");
    tree.addDevice("ttyUSB2", "usb1/1-3", "FT232R USB UART");
    PortChannel::Environment env;
    env.usbDescriptions = [] {
        return std::vector<std::string>{"Some Modem", "USB <-> Serial", "FT232R USB UART"};
    };
    int loadErrors = 0;
    env.driverLoadError = [&loadErrors] { ++loadErrors; };
    PortChannel channel(std::move(env));
    ASSERT_TRUE(channel.OpenCom(kUsbCablePortName, kUpdaterBaud));
    EXPECT_TRUE(channel.UsesD2xx());
    EXPECT_EQ(channel.DeviceName(), "USB <-> Serial");
    EXPECT_EQ(loadErrors, 0);
    channel.SetSlowMode(false);
    const std::uint8_t out[] = {'V', '\r'};
    ASSERT_TRUE(channel.PutBuffer(out, 2));
    EXPECT_EQ(test::readSome(first, 2), "V\r");
    ASSERT_EQ(::write(first, "ab", 2), 2);
    std::size_t available = 0;
    ASSERT_TRUE(channel.WaitForData(2, 2000, available));
    std::uint8_t in[2];
    EXPECT_TRUE(channel.Read(in, 2, 2));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(in), 2), "ab");
}

TEST(PortChannel, NoCableOrNoDriverFailsTheOpen) {
    test::FakeUsbTree tree("velodat-channel");
    tree.addDevice("ttyUSB0", "usb1/1-1", "Some Modem");
    int loadErrors = 0;
    PortChannel::Environment env;
    env.usbDescriptions = [] { return std::vector<std::string>{"Some Modem"}; };
    env.driverLoadError = [&loadErrors] { ++loadErrors; };
    {
        PortChannel channel(env);
        EXPECT_FALSE(channel.OpenCom(kUsbCablePortName, kUpdaterBaud)) << "no cable";
        EXPECT_EQ(loadErrors, 0);
    }
    ::setenv("VELODAT_SYSFS_ROOT", (tree.root() / "nowhere").c_str(), 1);
    // With the sysfs root pointing to a folder that does not exist, the driver layer itself is
    // missing: that is reported once through driverLoadError, and the channel counts as a D2XX one
    // although the open failed.
    PortChannel channel(env);
    EXPECT_FALSE(channel.OpenCom(kUsbCablePortName, kUpdaterBaud)) << "no driver layer";
    EXPECT_TRUE(channel.UsesD2xx());
    EXPECT_EQ(loadErrors, 1);
}

} // namespace
} // namespace vd::device
