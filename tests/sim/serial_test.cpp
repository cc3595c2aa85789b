// Port table, USB adapters found in a fake sysfs tree, and the tty line on a pseudo-terminal.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/serial/port_table.h"
#include "platform/serial/tty_link.h"
#include "platform/serial/usb_serial.h"

namespace vd::platform {
namespace {

namespace fs = std::filesystem;

// Numbers 1 to 30 form three blocks of ten, and the rows test both ends of each: port 20 is the
// tenth of the block starting at 11, so ttyUSB9. Numbers outside give empty strings, not an error.
// The display name ends in a colon and the settings key does not.
TEST(PortTable, MapsNumbersToDefaultPathsAndNames) {
    struct Case {
        int port;
        const char* path;
        const char* name;
        const char* key;
    };
    const Case cases[] = {
        {1, "/dev/ttyS0", "COM1:", "COM1"},
        {10, "/dev/ttyS9", "COM10:", "COM10"},
        {11, "/dev/ttyUSB0", "COM11:", "COM11"},
        {20, "/dev/ttyUSB9", "COM20:", "COM20"},
        {21, "/dev/ttyACM0", "COM21:", "COM21"},
        {30, "/dev/ttyACM9", "COM30:", "COM30"},
        {0, "", "", ""},
        {31, "", "", ""},
        {-2, "", "", ""},
    };
    const PortTable table;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        EXPECT_EQ(table.devicePath(c.port), c.path);
        EXPECT_EQ(PortTable::displayName(c.port), c.name);
        EXPECT_EQ(PortTable::settingsKey(c.port), c.key);
    }
    EXPECT_EQ(PortTable::settingsKey(kUsbCablePort), "USB");
}

TEST(PortTable, SettingsOverrideSingleEntries) {
    // The callback stands in for the settings file. An empty answer means no setting, so port 4
    // falls back to its default ttyS3.
    const PortTable table([](int port) -> std::string {
        if (port == 3)
            return "/dev/pts/7";
        if (port == kUsbCablePort)
            return "/dev/ttyUSB4";
        return "";
    });
    EXPECT_EQ(table.devicePath(3), "/dev/pts/7");
    EXPECT_EQ(table.devicePath(4), "/dev/ttyS3");
    EXPECT_EQ(table.devicePath(kUsbCablePort), "/dev/ttyUSB4");
    EXPECT_EQ(table.devicePath(99), ""); // no setting makes an unknown number a port
}

// A sysfs tree as the kernel lays it out: class/tty/<name>/device links into devices/, where the
// USB device's folder holds "product" one (ttyACM) or two (ttyUSB) levels above.
class FakeSysfs : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("velodat-sysfs-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        // Added out of order on purpose of the listing test: plain text order would put ttyUSB10
        // before ttyUSB2.
        addTty("ttyUSB0", "usb1/1-1", "1-1:1.0/ttyUSB0", "USB <-> Serial");
        addTty("ttyUSB10", "usb1/1-3", "1-3:1.0/ttyUSB10", "ZIRKOSPORT");
        addTty("ttyUSB2", "usb1/1-2", "1-2:1.0/ttyUSB2", "Some Modem");
        addTty("ttyACM0", "usb2/2-1", "2-1:1.0", "FT232R USB UART");
        fs::create_directories(root_ / "class/tty/ttyS0"); // no USB device behind it
        ::setenv("VELODAT_SYSFS_ROOT", root_.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("VELODAT_SYSFS_ROOT");
        fs::remove_all(root_);
    }
    // "below" is the path from the USB device's folder to the link's target, and its depth decides
    // how far up "product" lies: "1-1:1.0/ttyUSB0" is two levels, "2-1:1.0" one. A name can be
    // added once per test, since making the same link again throws.
    void addTty(const std::string& name, const std::string& usbDevice, const std::string& below,
                const std::string& product, const char* ids = nullptr) {
        const fs::path dev = root_ / "devices" / usbDevice;
        fs::create_directories(dev / below);
        std::ofstream(dev / "product") << product << "\n";
        // ids has the form "0fcf:1009": four characters of vendor, a separator that is skipped,
        // and four of product from offset 5. A shorter string would be read past its end. Null
        // leaves both id files out.
        if (ids) {
            std::ofstream(dev / "idVendor") << std::string(ids, 4) << "\n";
            std::ofstream(dev / "idProduct") << std::string(ids + 5, 4) << "\n";
        }
        fs::create_directories(root_ / "class/tty" / name);
        fs::create_directory_symlink(dev / below, root_ / "class/tty" / name / "device");
    }
    fs::path root_;
};

TEST_F(FakeSysfs, ListsAdaptersInNumberOrderWithTheirDescriptions) {
    const auto list = listUsbSerialDevices();
    // Five ttys are in the tree; ttyS0 has no device link and is left out. The modem is listed
    // although it is not a cable, because the listing does not filter by description.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].ttyName, "ttyACM0");
    // The product file ends in a newline, which must not be part of the description.
    EXPECT_EQ(list[0].description, "FT232R USB UART");
    EXPECT_EQ(list[1].devicePath, "/dev/ttyUSB0");
    EXPECT_EQ(list[1].description, "USB <-> Serial");
    EXPECT_EQ(list[2].ttyName, "ttyUSB2");
    EXPECT_EQ(list[3].ttyName, "ttyUSB10");
    // The first cable in that order is the USB port's device.
    EXPECT_EQ(PortTable().devicePath(kUsbCablePort), "/dev/ttyACM0");
}

TEST_F(FakeSysfs, CableDescriptionsMatchWholeAndCaseSensitive) {
    for (const char* yes : {"FT232R USB UART", "USB <-> Serial", "ZIRKOSPORT"})
        EXPECT_TRUE(isCableDescription(yes)) << yes;
    // Wrong case, a trailing blank, a mere beginning and an empty text are all refused.
    for (const char* no : {"ft232r usb uart", "USB <-> Serial ", "ZIRKO", ""})
        EXPECT_FALSE(isCableDescription(no)) << no;
    // With the first two cables gone, ttyUSB2 comes first in order but its description is no
    // cable's, so the search goes on to ttyUSB10. Once that is removed too, the modem alone yields
    // an empty path.
    fs::remove_all(root_ / "class/tty/ttyACM0");
    fs::remove_all(root_ / "class/tty/ttyUSB0");
    EXPECT_EQ(findCablePath(), "/dev/ttyUSB10");
    fs::remove_all(root_ / "class/tty/ttyUSB10");
    EXPECT_EQ(findCablePath(), "");
}

TEST_F(FakeSysfs, AntSticksAreFoundByTheirUsbIds) {
    // The adapters from SetUp have no id files and must be passed over without an error.
    EXPECT_EQ(findAntStickPath(0), "");
    // Same vendor as the sticks below but another product id, so the vendor alone is not enough.
    // The index counts matching sticks in tty order, not in the order added: ttyACM1 is 0, ttyUSB5
    // is 1, and 2 is past the end.
    addTty("ttyUSB3", "usb1/1-4", "1-4:1.0/ttyUSB3", "Serial", "0fcf:9999");
    addTty("ttyUSB5", "usb1/1-5", "1-5:1.0/ttyUSB5", "ANTUSB-m Stick", "0fcf:1009");
    addTty("ttyACM1", "usb2/2-2", "2-2:1.0", "ANT USB Stick", "0fcf:1004");
    EXPECT_EQ(findAntStickPath(0), "/dev/ttyACM1");
    EXPECT_EQ(findAntStickPath(1), "/dev/ttyUSB5");
    EXPECT_EQ(findAntStickPath(2), "");
}

TEST(TtyLink, ErrnoValuesReadAsAbsentOrInUse) {
    struct Case {
        int err;
        PortStatus status;
    };
    // EACCES and EPERM count as in use and also as permission errors, while EBUSY is only in use;
    // callers need both functions to tell the cases apart. EIO belongs to neither group and reads
    // as Failed.
    for (const Case c : {Case{ENOENT, PortStatus::NotFound}, Case{ENODEV, PortStatus::NotFound},
                         Case{ENXIO, PortStatus::NotFound}, Case{EBUSY, PortStatus::InUse},
                         Case{EACCES, PortStatus::InUse}, Case{EPERM, PortStatus::InUse},
                         Case{EWOULDBLOCK, PortStatus::InUse}, Case{EIO, PortStatus::Failed}}) {
        EXPECT_EQ(portStatusFromErrno(c.err), c.status) << c.err;
        // Only a refusal for lack of rights is told apart from a held port.
        EXPECT_EQ(isPermissionError(c.err), c.err == EACCES || c.err == EPERM) << c.err;
    }
}

// A refusal the messages have no words of their own for is named by the system's error name,
// which reads the same in every language; a number without a name stays a number.
TEST(PortErrors, ErrnoNamesDoNotFollowTheLocale) {
    EXPECT_EQ(errnoName(EIO), "EIO");
    EXPECT_EQ(errnoName(ENOTTY), "ENOTTY");
    EXPECT_EQ(errnoName(99999), "99999");
}

// The test plays the device on the master side while TtyLink opens the slave side by its path.
class PtyLine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
        // The name has to be taken while the slave is open, and is copied because ttyname returns
        // a static buffer. Closing the slave then leaves the link under test as its sole user; the
        // open master keeps the path alive.
        path_ = ::ttyname(slave_);
        ::close(slave_);
    }
    void TearDown() override {
        // A test that closes the master itself sets it to -1, so that it is not closed twice here.
        if (master_ >= 0)
            ::close(master_);
    }
    int master_ = -1, slave_ = -1;
    std::string path_;
};

TEST_F(PtyLine, OpensOnceAndCarriesBytesBothWays) {
    TtyLink link;
    ASSERT_EQ(link.open(path_, 9600), PortStatus::Ok);
    // The refused second open must leave the first connection working, which the transfers below
    // rely on.
    EXPECT_EQ(link.open(path_, 9600), PortStatus::Failed); // already open

    TtyLink second;
    EXPECT_EQ(second.open(path_, 9600), PortStatus::InUse);
    EXPECT_EQ(TtyLink::probe(path_), PortStatus::InUse);

    std::uint8_t buf[16];
    // Nothing has been sent yet, so the 10 ms run out; silence is a timeout and not an error.
    EXPECT_EQ(link.read(buf, 10).status, LinkStatus::Timeout);

    const std::uint8_t out[] = {0x02, 0x0D, 0x0A, 0x11, 0x13, 0xFF}; // raw: no byte is special
    ASSERT_TRUE(link.write(out));
    std::uint8_t got[sizeof out];
    // Terminal processing could turn 0x0A into two bytes or swallow 0x11 and 0x13 as flow control;
    // six identical bytes show that it is off.
    ASSERT_EQ(::read(master_, got, sizeof got), ssize_t(sizeof got));
    EXPECT_EQ(std::vector(got, got + sizeof got), std::vector(out, out + sizeof out));

    ASSERT_EQ(::write(master_, out, sizeof out), ssize_t(sizeof out));
    const auto r = link.read(buf, 1000);
    EXPECT_EQ(r.status, LinkStatus::Ok);
    // A read may return fewer bytes than were sent, so only the part received is compared.
    EXPECT_EQ(std::vector(buf, buf + r.count), std::vector(out, out + r.count));

    link.close();
    // Closing must release the port completely, or the probe would still find it in use.
    EXPECT_EQ(TtyLink::probe(path_), PortStatus::Ok);
}

TEST_F(PtyLine, OpenOfAPortInUseLeavesTheHoldersLineAlone) {
    TtyLink link;
    ASSERT_EQ(link.open(path_, 9600), PortStatus::Ok);
    int exclusive = 0;
    // Confirms that open has set exclusive mode, without which the check after the failed attempt
    // would prove nothing.
    ASSERT_EQ(::ioctl(link.fd(), TIOCGEXCL, &exclusive), 0);
    ASSERT_EQ(exclusive, 1);

    // Whether the open itself is refused (exclusive mode) or only the lock is (root), the failed
    // attempt must not clear the holder's exclusive mode.
    TtyLink second;
    EXPECT_EQ(second.open(path_, 9600), PortStatus::InUse);
    EXPECT_EQ(TtyLink::probe(path_), PortStatus::InUse);
    ASSERT_EQ(::ioctl(link.fd(), TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 1);
}

TEST_F(PtyLine, PulledLineReadsAsClosed) {
    TtyLink link;
    ASSERT_EQ(link.open(path_, 4800), PortStatus::Ok);
    ::close(master_);
    // Closing the master hangs up the slave, as pulling the cable does. The read must report
    // Closed, so that a caller can tell a lost line from a silent device.
    master_ = -1;
    std::uint8_t buf[4];
    EXPECT_EQ(link.read(buf, 1000).status, LinkStatus::Closed);
}

TEST(TtyLink, RefusesMissingDevicesAndOddBaudRates) {
    TtyLink link;
    EXPECT_EQ(link.open("/dev/velodat-no-such-port", 9600), PortStatus::NotFound);
    EXPECT_EQ(link.lastError(), ENOENT);
    // /dev/null exists, so the status comes from the settings and not from a missing path.
    EXPECT_EQ(link.open("/dev/null", 1234), PortStatus::BadSettings);
    EXPECT_EQ(link.open("", 9600), PortStatus::BadSettings);
    // None of the three failed opens may leave the link half open.
    EXPECT_FALSE(link.isOpen());
    EXPECT_TRUE(isSupportedBaud(4800));
    EXPECT_TRUE(isSupportedBaud(9600));
}

} // namespace
} // namespace vd::platform
