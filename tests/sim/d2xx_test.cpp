// The cable's driver calls over a fake sysfs tree whose devices are pseudo-terminals.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include "platform/d2xx/d2xx.h"

namespace vd::platform::d2xx {
namespace {

namespace fs = std::filesystem;

// Builds a small tree for each test: sys holds the adapters with their product texts, dev holds
// links to pseudo-terminals. Two environment variables point the driver calls at it. What a test
// writes to masters_[n] arrives at ttyUSBn as if the device had sent it, and the other way round.
class D2xx : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number keeps tests running in parallel apart; a tree left by an earlier
        // process with the same number is removed first.
        root_ = fs::temp_directory_path() / ("velodat-d2xx-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        // The order matters: addDevice() appends to masters_, so masters_[1] is the far end of
        // ttyUSB1.
        addDevice("ttyUSB0", "usb1/1-1", "Some Modem");
        addDevice("ttyUSB1", "usb1/1-2", "FT232R USB UART");
        addDevice("ttyUSB2", "usb1/1-3", "USB <-> Serial");
        fs::create_directories(root_ / "sys/class/tty/ttyS0"); // no description: not a device here
        ::setenv("VELODAT_SYSFS_ROOT", (root_ / "sys").c_str(), 1);
        ::setenv("VELODAT_DEV_ROOT", (root_ / "dev").c_str(), 1);
    }
    void TearDown() override {
        // The masters stay open until here, because a pseudo-terminal goes away with its master
        // and the links in dev would lead nowhere.
        for (int fd : masters_)
            ::close(fd);
        ::unsetenv("VELODAT_SYSFS_ROOT");
        ::unsetenv("VELODAT_DEV_ROOT");
        fs::remove_all(root_);
    }
    // A USB serial adapter in sysfs whose tty is a pseudo-terminal; returns the device side.
    int addDevice(const std::string& tty, const std::string& usb, const std::string& product) {
        const fs::path dev = root_ / "sys/devices" / usb;
        fs::create_directories(dev / "if0" / tty);
        std::ofstream(dev / "product") << product << "\n";
        fs::create_directories(root_ / "sys/class/tty" / tty);
        // As in the real sysfs, the tty's device link leads to a folder below the USB device. The
        // product text lies two levels above the link's target, so the reader has to climb to find
        // it.
        fs::create_directory_symlink(dev / "if0" / tty, root_ / "sys/class/tty" / tty / "device");
        int master = -1, slave = -1;
        EXPECT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        fs::create_directories(root_ / "dev");
        // The link takes the terminal's path while the slave is open. The slave can then be
        // closed, since the driver opens it again by name.
        fs::create_symlink(::ttyname(slave), root_ / "dev" / tty);
        ::close(slave);
        masters_.push_back(master);
        return master;
    }
    // Reads up to n bytes and never more, so later bytes stay for the next call. Two seconds of
    // silence end it with what came, and the comparison then fails instead of the test hanging.
    static std::string readSome(int fd, std::size_t n) {
        std::string got;
        while (got.size() < n) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0)
                break;
            char buf[64];
            const ssize_t r = ::read(fd, buf, std::min(sizeof buf, n - got.size()));
            if (r <= 0)
                break;
            got.append(buf, std::size_t(r));
        }
        return got;
    }
    fs::path root_;
    std::vector<int> masters_;
};

TEST_F(D2xx, ListsDevicesWithDescriptionsInIndexOrder) {
    // Starts at a wrong value so that a call which leaves it untouched is noticed.
    DWORD count = 99;
    ASSERT_EQ(FT_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY), FT_OK);
    ASSERT_EQ(count, 3u);
    const char* expected[] = {"Some Modem", "FT232R USB UART", "USB <-> Serial"};
    for (std::uintptr_t i = 0; i < 3; ++i) {
        char text[kDescriptionSize] = {};
        // Listing by index takes the number itself in the pointer argument, not the address of a
        // number.
        ASSERT_EQ(FT_ListDevices(reinterpret_cast<void*>(i), text,
                                 FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION),
                  FT_OK);
        EXPECT_STREQ(text, expected[i]);
    }
    char text[kDescriptionSize] = {};
    // Three devices have the indexes 0 to 2, so 3 is the first one past the end. ttyS0 has no
    // product text and takes no index.
    EXPECT_EQ(FT_ListDevices(reinterpret_cast<void*>(std::uintptr_t(3)), text,
                             FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION),
              FT_DEVICE_NOT_FOUND);
    EXPECT_TRUE(driverAvailable());
}

TEST_F(D2xx, NativeCallsMoveBytesBothWays) {
    FT_HANDLE h = nullptr;
    ASSERT_EQ(FT_OpenEx("FT232R USB UART", FT_OPEN_BY_DESCRIPTION, &h), FT_OK);
    EXPECT_EQ(devicePath(h), (root_ / "dev/ttyUSB1").string());
    EXPECT_EQ(FT_ResetDevice(h), FT_OK);
    EXPECT_EQ(FT_SetBaudRate(h, 9600), FT_OK);
    EXPECT_EQ(FT_SetBaudRate(h, 12345), FT_INVALID_BAUD_RATE);
    EXPECT_EQ(FT_SetDataCharacteristics(h, FT_BITS_8, FT_STOP_BITS_1, FT_PARITY_NONE), FT_OK);
    EXPECT_EQ(FT_SetFlowControl(h, FT_FLOW_NONE, 0x11, 0x13), FT_OK);
    EXPECT_EQ(FT_SetRts(h), FT_OK);
    EXPECT_EQ(FT_SetDtr(h), FT_OK);
    // In milliseconds. The short read below depends on it: five bytes are asked for, three come,
    // and the call returns after about 200 ms.
    EXPECT_EQ(FT_SetTimeouts(h, 200, 200), FT_OK);

    DWORD written = 0;
    ASSERT_EQ(FT_Write(h, "\x55\xAA", 2, &written), FT_OK);
    EXPECT_EQ(written, 2u);
    EXPECT_EQ(readSome(masters_[1], 2), "\x55\xAA");

    ASSERT_EQ(::write(masters_[1], "abc", 3), 3);
    DWORD queued = 0;
    // Bytes written to the master may take a moment to show up on the other side, so the queue is
    // polled for about a tenth of a second at least before the test gives up.
    for (int i = 0; i < 100 && queued < 3; ++i) {
        ASSERT_EQ(FT_GetQueueStatus(h, &queued), FT_OK);
        ::usleep(1000);
    }
    EXPECT_EQ(queued, 3u);
    char buf[8] = {};
    DWORD got = 0;
    // Asking for more than arrives ends at the read timeout with what came.
    ASSERT_EQ(FT_Read(h, buf, 5, &got), FT_OK);
    EXPECT_EQ(got, 3u);
    EXPECT_EQ(std::string(buf, got), "abc");
    EXPECT_EQ(FT_Close(h), FT_OK);
    // A closed handle is recognised and answered with a status, also by calls other than FT_Close.
    EXPECT_EQ(FT_Close(h), FT_INVALID_HANDLE);
    EXPECT_EQ(FT_GetQueueStatus(h, &queued), FT_INVALID_HANDLE);
}

TEST_F(D2xx, OpenMatchesTheWholeDescription) {
    FT_HANDLE h = nullptr;
    // Neither a leading part of the description nor another case will do, and the handle stays
    // null.
    EXPECT_EQ(FT_OpenEx("FT232R", FT_OPEN_BY_DESCRIPTION, &h), FT_DEVICE_NOT_FOUND);
    EXPECT_EQ(FT_OpenEx("ft232r usb uart", FT_OPEN_BY_DESCRIPTION, &h), FT_DEVICE_NOT_FOUND);
    EXPECT_EQ(h, nullptr);
    // Failure is a null handle here, unlike the Win32 CreateFile, which returns
    // INVALID_HANDLE_VALUE.
    EXPECT_EQ(FT_W32_CreateFile("Nothing", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FT_OPEN_BY_DESCRIPTION,
                                nullptr),
              nullptr);
}

TEST_F(D2xx, Win32StyleCallsConfigureAndPoll) {
    FT_HANDLE h = FT_W32_CreateFile("USB <-> Serial", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, 0x82, nullptr);
    ASSERT_NE(h, nullptr);
    FTDCB dcb;
    // Read first and then changed, so the fields not set below keep the values the port reported.
    ASSERT_TRUE(FT_W32_GetCommState(h, &dcb));
    dcb.BaudRate = 9600;
    dcb.ByteSize = 8;
    dcb.fDtrControl = 1;
    EXPECT_TRUE(FT_W32_SetCommState(h, &dcb));
    dcb.BaudRate = 7;
    EXPECT_FALSE(FT_W32_SetCommState(h, &dcb));
    // The Win32-style calls only return true or false; the reason has to be fetched separately.
    EXPECT_EQ(FT_W32_GetLastError(h), FT_INVALID_BAUD_RATE);
    EXPECT_TRUE(FT_W32_EscapeCommFunction(h, SETDTR));
    EXPECT_TRUE(FT_W32_PurgeComm(h, PURGE_RXCLEAR | PURGE_TXCLEAR));

    DWORD n = 0;
    ASSERT_TRUE(FT_W32_WriteFile(h, "X", 1, &n, nullptr));
    EXPECT_EQ(n, 1u);
    EXPECT_EQ(readSome(masters_[2], 1), "X");
    ASSERT_EQ(::write(masters_[2], "12345", 5), 5);
    FTCOMSTAT stat;
    DWORD errors = 1;
    for (int i = 0; i < 100 && stat.cbInQue < 5; ++i) {
        ASSERT_TRUE(FT_W32_ClearCommError(h, &errors, &stat));
        ::usleep(1000);
    }
    EXPECT_EQ(errors, 0u);
    EXPECT_EQ(stat.cbInQue, 5u);
    char buf[5];
    ASSERT_TRUE(FT_W32_ReadFile(h, buf, 5, &n, nullptr));
    // The buffer has no room for a closing zero, so the string is built from the count.
    EXPECT_EQ(std::string(buf, n), "12345");
    EXPECT_TRUE(FT_W32_CloseHandle(h));
    EXPECT_FALSE(FT_W32_CloseHandle(h));
    // The last error can still be asked for with a handle that is already closed.
    EXPECT_EQ(FT_W32_GetLastError(h), FT_INVALID_HANDLE);
}

TEST_F(D2xx, AMissingTreeMeansNoDriver) {
    ::setenv("VELODAT_SYSFS_ROOT", (root_ / "nowhere").c_str(), 1);
    EXPECT_FALSE(driverAvailable());
    DWORD count = 9;
    // Without a driver the listing still succeeds, with a count of zero. Only driverAvailable()
    // tells a missing driver from a cable that is not plugged in.
    EXPECT_EQ(FT_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY), FT_OK);
    EXPECT_EQ(count, 0u);
}

TEST(D2xxStatus, TextsForEveryCode) {
    EXPECT_STREQ(statusText(FT_OK), "");
    EXPECT_STREQ(statusText(FT_INVALID_HANDLE), " - Invalid handle...");
    EXPECT_STREQ(statusText(FT_DEVICE_NOT_OPENED_FOR_ERASE), " Device not opened for erase...");
    EXPECT_STREQ(statusText(FT_OTHER_ERROR), " - Other error ...");
    // A code without a text gives the same empty string as FT_OK, so an empty text does not mean
    // success.
    EXPECT_STREQ(statusText(18), "");
}

} // namespace
} // namespace vd::platform::d2xx
