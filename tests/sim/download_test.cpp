// End to end: velodat-sim serves a memory image on a pseudo-terminal and the reader library,
// loaded by name as the main program loads it, downloads it into "connect.dat".
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "device/core/memory_image.h"
#include "device/core/raw_file.h"
#include "platform/app_paths.h"
#include "platform/library.h"
#include "platform/serial/port_table.h"
#include "platform/serial/tty_link.h"
#include "zirkoimport/zirko_import.h"
#include "support/sim_process.h"

namespace vd::platform {
namespace {

namespace fs = std::filesystem;

using test::SimProcess;
const char* const kSim = VELODAT_BIN_DIR "/velodat-sim";

// The stream iterators copy bytes unformatted, so whitespace and zero bytes survive. A file that
// cannot be opened yields an empty vector and no error; the decoding or comparison that follows
// has to notice it.
std::vector<std::uint8_t> readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A device memory with recognisable contents; a TAV5 image carries its identification word.
std::vector<std::uint8_t> patternImage(std::size_t size) {
    std::vector<std::uint8_t> image(size);
    // 13 * i repeats every 256 bytes and i >> 9 adds one per 512-byte stretch, so neighbouring
    // stretches differ and a block stored in the wrong place shows up. Byte 1 is 13, byte 20 is
    // 260 wrapped to 4, and byte 512 is 6656 wrapped to 0 plus 1, so 1.
    for (std::size_t i = 0; i < size; ++i)
        image[i] = std::uint8_t(i * 13 + (i >> 9));
    // Done after the fill, which would otherwise overwrite the word. The other sizes keep the bare
    // pattern.
    if (size == device::kImageBytesTav5)
        device::setImageWord(image, 448, 0x4F42);
    return image;
}

// Each test follows one path: write a raw file, start a simulator on it, point a port at the
// simulator's terminal through the settings file, call the library, then look at the return value
// and the "data" folder. The simulator has to start before setPort, because its terminal path is
// known only then.
class Download : public ::testing::Test {
protected:
    // Qt allows one QApplication per process, so the suite shares it. QApplication keeps a
    // reference to argc and uses argv for as long as it lives, hence the statics.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test_sim_download";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
    }
    static void TearDownTestSuite() {
        delete app_;
        app_ = nullptr;
    }

    void SetUp() override {
        // The process id keeps test programs running side by side apart; remove_all clears what an
        // earlier process with the same id may have left.
        dir_ = fs::temp_directory_path() / ("velodat-download-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
        // The program's settings file, as the main window names it to the library.
        ::setenv(kIniEnvVar, (dir_ / "Velodat.INI").c_str(), 1);
        // The entry points are looked up by name at run time and are valid only while the library
        // stays loaded. A missing one fails the assertion here, and gtest then skips the test body
        // instead of letting it call a null pointer.
        lib_ = Library(VELODAT_BIN_DIR, "ZirkoImport.dll");
        ASSERT_TRUE(lib_.loaded());
        read_ = lib_.function<ReadZirkoDeviceFn>("ReadZirkoDevice");
        readUsb_ = lib_.function<ReadZirkoDeviceViaUSBFn>("ReadZirkoDeviceViaUSB");
        ASSERT_TRUE(read_ && readUsb_);
    }
    void TearDown() override {
        ::unsetenv(kIniEnvVar);
        fs::remove_all(dir_);
    }

    // Points a port at a device path through the program's settings file, as a user would.
    void setPort(const std::string& key, const std::string& path) {
        // Opening truncates, so each call replaces the whole file and only the last port set has
        // an entry. The temporary stream closes at the end of the statement, which puts the text
        // on disk before the library is called.
        std::ofstream(dir_ / "Velodat.INI") << "[OPTIONS]\nCOM=7\n[PORTS]\n"
                                            << key << "=" << path << "\n";
    }

    // The file lies beside "data", not in it, so the checks for an empty data folder do not see
    // it. A second call in the same test overwrites the first file.
    fs::path writeRawFile(const std::vector<std::uint8_t>& image, device::RawLayout layout) {
        const fs::path p = dir_ / "device.dat";
        std::ofstream(p, std::ios::binary) << device::writeRawData(image, layout);
        return p;
    }

    // Returns the library's own result, which these tests expect to be 1 for a finished download
    // and 0 for a refused or failed one. The temporary path string lives until the call returns.
    std::int32_t readPort(int port, int family, int baud) {
        const HostRect bounds{100, 100, 900, 700};
        return read_(nullptr, (dir_ / "data").c_str(), port, 3, &bounds, 24, 1, family, baud);
    }

    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. A missing connect.dat reads as no bytes and is left to the
    // decoder to report.
    std::vector<std::uint8_t> downloadedImage() {
        device::RawData raw;
        EXPECT_EQ(device::readRawData(readFile(dir_ / "data/connect.dat"), raw), Status::Ok);
        return raw.image;
    }

    // Static because gtest builds a new fixture object for each test; the members below start
    // afresh every time.
    static QApplication* app_;
    fs::path dir_;
    Library lib_;
    ReadZirkoDeviceFn read_ = nullptr;
    ReadZirkoDeviceViaUSBFn readUsb_ = nullptr;
};

QApplication* Download::app_ = nullptr;

TEST_F(Download, WritesEveryImageKindInItsLayout) {
    struct Case {
        const char* kind;
        int family;
        std::size_t size;
        device::RawLayout layout;
    };
    // The first two rows share kind and family and differ in memory size, so the expected layout
    // there depends on the size alone.
    const Case cases[] = {
        {"tav4", 0, device::kImageBytesSmall, device::RawLayout::Text},
        {"tav4", 0, device::kImageBytesPro, device::RawLayout::Pro},
        {"tav5", 1, device::kImageBytesTav5, device::RawLayout::Tav5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const fs::path file = writeRawFile(patternImage(c.size), c.layout);
        // The expected image is decoded from the file the simulator gets, so both sides of the
        // comparison have been through the same reader.
        device::RawData served;
        ASSERT_EQ(device::readRawData(readFile(file), served), Status::Ok);

        SimProcess sim(kSim, c.kind, file.string(), 460800);
        ASSERT_FALSE(sim.path().empty());
        setPort("COM7", sim.path());
        ASSERT_EQ(readPort(7, c.family, 460800), 1);

        device::RawData got;
        // connect.dat of the previous case is still there until it is replaced; since each case
        // has a different layout, a stale file would fail the layout check.
        ASSERT_EQ(device::readRawData(readFile(dir_ / "data/connect.dat"), got), Status::Ok);
        EXPECT_EQ(got.layout, c.layout);
        EXPECT_EQ(got.image, served.image);
        // The host closing the line is what ends the simulator.
        EXPECT_EQ(sim.exitStatus(), 0);
    }
}

TEST_F(Download, RepeatServesOneDownloadAfterTheOtherOnTheSameTerminal) {
    const fs::path file =
        writeRawFile(patternImage(device::kImageBytesSmall), device::RawLayout::Text);
    device::RawData served;
    ASSERT_EQ(device::readRawData(readFile(file), served), Status::Ok);
    SimProcess sim(kSim, "tav4", file.string(), 460800, {}, true);
    ASSERT_FALSE(sim.path().empty());
    setPort("COM7", sim.path());
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Without this the second round could pass on the file of the first.
        fs::remove(dir_ / "data/connect.dat");
        ASSERT_EQ(readPort(7, 0, 460800), 1);
        EXPECT_EQ(downloadedImage(), served.image);
    }
}

TEST_F(Download, RetriesDamagedAndLostBlocks) {
    const fs::path file =
        writeRawFile(patternImage(device::kImageBytesSmall), device::RawLayout::Text);
    device::RawData served;
    ASSERT_EQ(device::readRawData(readFile(file), served), Status::Ok);
    // The fault is injected by the simulator. The download must still return 1 with an identical
    // image, so a bad block may neither end it nor reach the file.
    for (const char* fault : {"checksum", "lost"}) {
        SCOPED_TRACE(fault);
        SimProcess sim(kSim, "tav4", file.string(), 230400, fault);
        setPort("COM7", sim.path());
        ASSERT_EQ(readPort(7, 0, 230400), 1);
        EXPECT_EQ(downloadedImage(), served.image);
    }
}

TEST_F(Download, FailsWithoutWritingWhenTheDeviceStopsOrGoes) {
    const fs::path file =
        writeRawFile(patternImage(device::kImageBytesSmall), device::RawLayout::Text);
    for (const char* fault : {"stall", "disconnect"}) {
        SCOPED_TRACE(fault);
        SimProcess sim(kSim, "tav4", file.string(), 115200, fault);
        setPort("COM7", sim.path());
        EXPECT_EQ(readPort(7, 0, 115200), 0);
        EXPECT_TRUE(fs::is_empty(dir_ / "data")); // neither connect.dat nor a temporary file
    }
}

TEST_F(Download, RefusesBadCallsAndABusyOrMissingPort) {
    const fs::path file =
        writeRawFile(patternImage(device::kImageBytesTav5), device::RawLayout::Tav5);
    SimProcess sim(kSim, "tav5", file.string(), 230400);
    setPort("COM7", sim.path());
    TtyLink holder; // another program holds the port
    // The port is held before the first call and released after it, so that the refusals below
    // have causes of their own and not the busy port.
    ASSERT_EQ(holder.open(sim.path(), 9600), PortStatus::Ok);
    EXPECT_EQ(readPort(7, 1, 230400), 0);
    holder.close();
    EXPECT_EQ(readPort(7, 0, 230400), 0); // a TAV5 is not of the TAV4 line
    EXPECT_EQ(readPort(7, 2, 230400), 0); // no such family
    EXPECT_EQ(readPort(7, 1, 1234), 0);   // no such baud rate
    EXPECT_EQ(readPort(0, 1, 230400), 0); // no such port
    EXPECT_EQ(read_(nullptr, nullptr, 7, 3, nullptr, 24, 1, 1, 230400), 0);
    // Comes last because it replaces the mapping to the simulator. The single check of the folder
    // afterwards covers all the refused calls above.
    setPort("COM7", (dir_ / "no-such-tty").string());
    EXPECT_EQ(readPort(7, 1, 230400), 0);
    EXPECT_TRUE(fs::is_empty(dir_ / "data"));
}

TEST_F(Download, CancellingTheProgressWindowStopsWithoutAFile) {
    const fs::path file =
        writeRawFile(patternImage(device::kImageBytesSmall), device::RawLayout::Text);
    SimProcess sim(kSim, "tav4", file.string(), 9600); // half a minute for the whole memory
    setPort("COM7", sim.path());
    QWidget owner;
    QWidget* progressParent = nullptr;
    // read_ blocks until the download ends, so the click has to come from a timer that fires in
    // the event loop running inside that call. If no progress window is visible after 300 ms,
    // nothing is clicked and progressParent stays null, which fails the check below.
    QTimer::singleShot(300, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible()) {
                // Noted before the click, which may close the window.
                progressParent = d->parentWidget();
                d->findChild<QPushButton*>()->click();
            }
        }
    });
    const HostRect bounds{0, 0, 640, 480};
    EXPECT_EQ(read_(&owner, (dir_ / "data").c_str(), 7, 3, &bounds, 24, 1, 0, 9600), 0);
    EXPECT_EQ(progressParent, &owner);
    EXPECT_TRUE(fs::is_empty(dir_ / "data"));
}

TEST_F(Download, UsbCableGoesThroughItsOwnEntry) {
    const fs::path file =
        writeRawFile(patternImage(device::kImageBytesTav5), device::RawLayout::Tav5);
    SimProcess sim(kSim, "tav5", file.string(), 460800);
    setPort("USB", sim.path());
    const HostRect bounds{0, 0, 640, 480};
    ASSERT_EQ(readUsb_(nullptr, (dir_ / "data").c_str(), "", 3, &bounds, 24, 1, 1, 460800), 1);
    // Compares the files byte for byte, which is stricter than comparing decoded images: layout
    // and formatting must match too.
    EXPECT_EQ(readFile(dir_ / "data/connect.dat"), readFile(file));
}

TEST_F(Download, ListsUsbAdaptersFromSysfs) {
    const fs::path sys = dir_ / "sys";
    // The tty's device link will lead to the innermost folder, so the product text has to be found
    // one level above the link's target.
    fs::create_directories(sys / "devices/usb1/1-1/1-1:1.0");
    std::ofstream(sys / "devices/usb1/1-1/product") << "ZIRKOSPORT\n";
    fs::create_directories(sys / "class/tty/ttyACM0");
    fs::create_directory_symlink(sys / "devices/usb1/1-1/1-1:1.0",
                                 sys / "class/tty/ttyACM0/device");
    ::setenv("VELODAT_SYSFS_ROOT", sys.c_str(), 1);
    const auto count = lib_.function<GetNumberOfUSBDevicesFn>("GetNumberOfUSBDevices");
    const auto describe = lib_.function<GetDeviceDescriptionFn>("GetDeviceDescription");
    ASSERT_TRUE(count && describe);
    EXPECT_EQ(count(), 1);
    char buffer[255] = {};
    describe(0, buffer);
    EXPECT_STREQ(buffer, "ZIRKOSPORT");
    // Index 1 is past the only adapter. The buffer still holds the first name, so an empty string
    // proves that the call cleared it.
    describe(1, buffer);
    EXPECT_STREQ(buffer, "");
    ::unsetenv("VELODAT_SYSFS_ROOT");
}


TEST_F(Download, CreatesAMissingDataFolderAndTellsWhyConnectDatCannotBeWritten) {
    const fs::path file =
        writeRawFile(patternImage(device::kImageBytesSmall), device::RawLayout::Text);
    // The simulator must serve two downloads here, hence the repeat flag.
    SimProcess sim(kSim, "tav4", file.string(), 460800, {}, true);
    ASSERT_FALSE(sim.path().empty());
    setPort("COM7", sim.path());

    // The first download into a data folder that does not exist yet.
    fs::remove_all(dir_ / "data");
    ASSERT_EQ(readPort(7, 0, 460800), 1);
    EXPECT_TRUE(fs::is_regular_file(dir_ / "data/connect.dat"));

    // A folder in the way: the download succeeds, the file cannot be written, and the host learns
    // that this was the cause (its message names the file and the folder).
    fs::remove(dir_ / "data/connect.dat");
    fs::create_directory(dir_ / "data/connect.dat");
    EXPECT_EQ(readPort(7, 0, 460800), 0);
    const auto failure = lib_.function<GetReadFailureFn>("GetReadFailure");
    ASSERT_TRUE(failure);
    // Asked right after the failed read, whose cause it reports. A null argument is accepted by
    // this call.
    EXPECT_EQ(failure(nullptr), kReadFolderNotWritable);
    EXPECT_TRUE(fs::is_empty(dir_ / "data/connect.dat"));
    // The one entry is the blocking folder itself, so no temporary file was left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "data"), {}), 1);
}

} // namespace
} // namespace vd::platform
