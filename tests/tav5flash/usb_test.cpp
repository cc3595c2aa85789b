// The USB cable: the driver binding shared with the setup library (lookup by name, error texts,
// boxes off and on) and flashing through it over a fake sysfs tree whose cable is the simulator.
#include <gtest/gtest.h>

#include <unistd.h>

#include "fake_cable.h"
#include "firmware_text.h"
#include "flash_support.h"
#include "support/sim_process.h"
#include "tav5flash/core/bootloader.h"
#include "tav5flash/core/flash_run.h"
#include "tav5flash/flash_ports.h"

namespace vd::tav5flash {
namespace {

namespace fs = std::filesystem;
// Tests the driver binding on its own, then the whole way from the cable search to a finished
// flash. FtdiBinding reports failures through the callback it is built with, and the tests collect
// those texts in a vector. FakeCables supplies the devices that findCable looks through.
// UsbFlashPort opens the description found there, so the search has to come before the port.
const char* const kSim = VELODAT_BIN_DIR "/velodat-sim";

TEST(FtdiBinding, BindsByNameAndComposesItsErrorTexts) {
    std::vector<std::string> reports;
    FtdiBinding driver([&](const std::string& t) { reports.push_back(t); });
    EXPECT_NE(driver.bind("FT_Read"), nullptr);
    EXPECT_EQ(driver.bind("FT_EraseEE"), nullptr);
    EXPECT_EQ(reports, std::vector<std::string>{"Function FT_EraseEE not found!"});
    EXPECT_EQ(ftdiErrorText("FT_OpenEx", d2xx::FT_DEVICE_NOT_FOUND),
              "FT_OpenEx - Device not found...");
    // The texts are compared exactly: this one has no dash after the function name, unlike the
    // other two.
    EXPECT_EQ(ftdiErrorText("FT_Write", d2xx::FT_DEVICE_NOT_OPENED_FOR_WRITE),
              "FT_Write Device not opened for write...");
    EXPECT_EQ(ftdiErrorText("FT_Read", d2xx::FT_OTHER_ERROR), "FT_Read - Other error ...");

    // The first two names must match in full: a trailing space or lower case is refused below. The
    // last two are accepted for a common beginning in either case, and one letter short of it is
    // refused.
    for (const char* yes : {"FT232R USB UART", "USB <-> Serial", "ZirkoSport TAV5", "ZIRKOSPORT"})
        EXPECT_TRUE(isTav5CableDescription(yes)) << yes;
    for (const char* no : {"FT232R USB UART ", "usb <-> serial", "ZirkoSpor", "Some Modem", ""})
        EXPECT_FALSE(isTav5CableDescription(no)) << no;
}

class UsbCable : public ::testing::Test {
protected:
    fs::path root() const {
        return fs::temp_directory_path() / ("velodat-usb-" + std::to_string(::getpid()));
    }
};

TEST_F(UsbCable, WithoutAMatchingDescriptionTheDeviceCannotBeOpened) {
    test::FakeCables cables(root());
    cables.add(0, "Some Modem", "/dev/null");
    // This is only the beginning of an accepted name, which is not enough.
    cables.add(1, "FT232R", "/dev/null");
    std::vector<std::string> reports;
    FtdiBinding driver([&](const std::string& t) { reports.push_back(t); });
    const std::string description = driver.findCable();
    EXPECT_EQ(description, "");
    UsbFlashPort port(driver, description, 9600);
    EXPECT_FALSE(port.open());
    EXPECT_EQ(reports, std::vector<std::string>{"FT_OpenEx - Device not found..."});

    // Boxes are off from the first init buffer on, and on again with each ping.
    driver.setErrorBoxes(true);
    port.commandStarts(kCmdInitBuffer);
    EXPECT_FALSE(port.open());
    // The second open failed as well, but with boxes off it added nothing, so the count stays at
    // 1.
    EXPECT_EQ(reports.size(), 1u);
    port.commandStarts(kCmdPing);
    EXPECT_TRUE(driver.errorBoxes());
}

TEST_F(UsbCable, FlashesThroughTheCableFoundByItsDescription) {
    // The dumps go beside root and not into it, which keeps them out of the fake device tree.
    const fs::path dumps = root().string() + "-dumps";
    fs::create_directories(dumps);
    // Started before the cable is added, because the cable entry needs the simulator's path.
    test::SimProcess sim(kSim, {"tav5-boot", "--baud", "460800", "--dump-dir", dumps.string()});
    ASSERT_FALSE(sim.path().empty());
    test::FakeCables cables(root());
    cables.add(0, "Some Modem", "/dev/null");
    cables.add(1, "ZirkoSport TAV5-Kabel", sim.path());

    std::vector<std::string> reports;
    FtdiBinding driver([&](const std::string& t) { reports.push_back(t); });
    const std::string description = driver.findCable();
    EXPECT_EQ(description, "ZirkoSport TAV5-Kabel");
    UsbFlashPort port(driver, description, 9600);
    test::RecordingView view;
    FlashTiming timing = test::fastTiming();
    timing.closeBeforeMs = timing.closeAfterMs = 0;
    FlashSession session(port, view, FlashPath::Usb, 9600, timing);
    const FirmwareLoad load = loadFirmwareText(test::twoProcessorFirmware(), "f");
    session.setImages(load.images);
    FlashRun run(session, port);
    session.startUpdate(FlashRun::steadyMillis());
    EXPECT_TRUE(run.run()) << view.text();
    // This says little about the pages, since reports are off from the init buffer until the next
    // ping. The OK lines and the dumps below cover those.
    EXPECT_TRUE(reports.empty());
    // The USB path names pages by their addresses.
    EXPECT_EQ(view.count("--> CMD_UPDT_write_buffer: (P: 0xFC00 -> 0xFC80)"), 1);
    EXPECT_EQ(view.count("UpdateFlash:  [OK]"), 2);
    EXPECT_TRUE(fs::exists(dumps / "data.bin"));
    EXPECT_TRUE(fs::exists(dumps / "main.bin"));
    fs::remove_all(dumps);
}

} // namespace
} // namespace vd::tav5flash
