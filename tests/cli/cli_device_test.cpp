// velodat-cli's device commands against velodat-sim on a pseudo-terminal: the outcome and the
// exit status of each, and the one line a script reads when the device cannot be reached, the
// line breaks, or the user presses Ctrl-C.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <nlohmann/json.hpp>

#include "common/file_io.h"
#include "device/core/raw_file.h"
#include "device/tav4pro/monitor_device.h"
#include "platform/library.h"
#include "run_cli.h"
#include "support/scratch_dir.h"
#include "support/sim_process.h"
#include "tav5flash/core/firmware_file.h"
#include "zirkoimport/zirko_import.h"

namespace {
namespace fs = std::filesystem;
using vd::test::SimProcess;

const std::string kSim = VELODAT_BIN_DIR "/velodat-sim";
const std::string kTav4 = VELODAT_TEST_DATA "/device/corpus_raw/tav4.dat";
const std::string kTav5 = VELODAT_TEST_DATA "/device/corpus_raw/tav5.dat";
const std::string kFirmware = VELODAT_TEST_DATA "/tav5flash/two_sections.TiHez";
const std::string kSettingsJson = VELODAT_TEST_DATA "/tav5setup/settings.json";
const std::string kTav4ProFirmware = VELODAT_TEST_DATA "/tav4pro/corpus_firmware/valid.txt";

struct CliRun {
    int rc = -1;
    std::string out, err;
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class CliDevice : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch_.path().empty());
        // Never the user's own settings: an empty one unless a test writes ports into it.
        ini_ = scratch_.path() / "Velodat.INI";
        std::ofstream(ini_) << "[OPTIONS]\n";
        ::setenv("VELODAT_INI", ini_.c_str(), 1);
    }
    void TearDown() override { ::unsetenv("VELODAT_INI"); }

    fs::path at(const std::string& name) const { return scratch_.path() / name; }

    // Runs the CLI; with interruptAfter it gets SIGINT that long after its start.
    CliRun run(const std::vector<std::string>& args,
               std::chrono::milliseconds interruptAfter = std::chrono::milliseconds(0)) {
        const fs::path out = at("stdout");
        const vd::test::CliRun r = vd::test::runCli(args, out, at("stderr"), {}, interruptAfter);
        return {r.rc, slurp(out), r.err};
    }

    vd::test::ScratchDir scratch_{"velodat-cli-device"};
    fs::path ini_;
};

std::vector<std::uint8_t> imageOf(const std::string& file) {
    vd::device::MemoryImage image;
    vd::device::RawLoadOptions options;
    options.refDate = vd::device::DeviceDate{2009, 1, 1};
    EXPECT_EQ(vd::device::loadRawFile(file, options, image), vd::Status::Ok) << file;
    return image.bytes;
}

// The raw-data file the command writes is the one the program's reader library writes for the
// same device, and holds the device's memory.
TEST_F(CliDevice, DownloadWritesWhatTheReaderLibraryWrites) {
    for (const auto& [kind, image] : {std::pair{"tav4", kTav4}, {"tav5", kTav5}}) {
        SCOPED_TRACE(kind);
        const std::string out = at(std::string(kind) + ".dat");
        {
            SimProcess sim(kSim, kind, image, 115200);
            const CliRun r = run({"download", "--port", sim.path(), "--device", kind, "--baud",
                                  "115200", "-o", out});
            ASSERT_EQ(r.rc, 0) << r.err;
            EXPECT_NE(r.out.find("  1  "), std::string::npos) << "the tour list follows";
        }
        EXPECT_EQ(imageOf(out), imageOf(image));

        const fs::path data = at(std::string("lib-") + kind);
        fs::create_directories(data);
        SimProcess sim(kSim, kind, image, 115200);
        std::ofstream(ini_) << "[PORTS]\nCOM7=" << sim.path() << "\n";
        // Kept mapped: unloaded, what its Qt parts keep for the life of the process would read
        // as a leak of an unknown module.
        static void* const pinned =
            ::dlopen(VELODAT_BIN_DIR "/libZirkoImport.so", RTLD_NOW | RTLD_NODELETE);
        ASSERT_NE(pinned, nullptr);
        vd::platform::Library lib(VELODAT_BIN_DIR, "ZirkoImport.dll");
        ASSERT_TRUE(lib.loaded());
        auto read = lib.function<ReadZirkoDeviceFn>("ReadZirkoDevice");
        ASSERT_TRUE(read);
        ASSERT_NE(read(nullptr, data.c_str(), 7, 3, nullptr, 24, 1,
                       std::string(kind) == "tav5" ? 1 : 0, 115200),
                  0);
        EXPECT_EQ(slurp(out), slurp(data / "connect.dat"));
    }
}

// Each way a download can fail: the exit status says whether the device was reached at all,
// the one line names the port and the cause, and no file is left behind.
TEST_F(CliDevice, DownloadFailuresSayWhereAndWhy) {
    int master = -1, slave = -1;
    char silentPath[64] = {};
    ASSERT_EQ(::openpty(&master, &slave, silentPath, nullptr, nullptr), 0);
    ::close(slave);

    struct Case {
        const char* name;
        std::string fault; // simulator fault; "silent" a terminal nobody answers on
        int rc;
        const char* says;
    };
    const Case cases[] = {
        {"no such port", "missing", 3, "no such device"},
        {"nothing answers", "silent", 3, "the device does not answer"},
        {"device stops answering", "stall", 1, "the device does not answer"},
        {"cable pulled", "disconnect", 1, "the line went away"},
        {"lost answers are asked again", "lost", 0, ""},
        {"damaged answers are asked again", "checksum", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = at("out.dat");
        std::unique_ptr<SimProcess> sim;
        std::string port = c.fault == "missing" ? "/dev/velodat-no-such-port" : silentPath;
        if (c.fault != "missing" && c.fault != "silent") {
            sim = std::make_unique<SimProcess>(kSim, "tav4", kTav4, 115200, c.fault);
            port = sim->path();
        }
        const CliRun r = run({"download", "--port", port, "--baud", "115200", "-o", out});
        EXPECT_EQ(r.rc, c.rc) << r.err;
        if (c.rc == 0) {
            EXPECT_EQ(imageOf(out), imageOf(kTav4));
            fs::remove(out);
            continue;
        }
        EXPECT_NE(r.err.find("velodat-cli: " + port + ": "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(out));
    }
    ::close(master);
}

// A COM name goes through the settings file's port table, as in the windows.
TEST_F(CliDevice, ComNamesResolveThroughTheSettingsFile) {
    SimProcess sim(kSim, "tav4", kTav4, 115200);
    std::ofstream(ini_) << "[PORTS]\nCOM7=" << sim.path() << "\nCOM8=" << at("gone").string()
                        << "\n";
    const CliRun ports = run({"ports", "--json"});
    ASSERT_EQ(ports.rc, 0) << ports.err;
    // The name --port takes.
    EXPECT_NE(ports.out.find(R"({"name":"COM7","path":")" + sim.path() +
                             R"(","status":"free","description":""})"),
              std::string::npos)
        << ports.out;
    EXPECT_NE(ports.out.find(R"({"name":"COM8","path":")" + at("gone").string() +
                             R"(","status":"absent")"),
              std::string::npos)
        << ports.out;
    const CliRun ok = run({"download", "--port", "COM7", "--baud", "115200", "-o", at("a.dat")});
    EXPECT_EQ(ok.rc, 0) << ok.err;
    const CliRun gone = run({"download", "--port", "com8:", "-o", at("b.dat")});
    EXPECT_EQ(gone.rc, 3);
    EXPECT_NE(gone.err.find("COM8 (" + at("gone").string() + "): cannot open: no such device"),
              std::string::npos)
        << gone.err;
}

// A device path is named as "velodat-cli ports" lists it, in messages and in the logs; a path
// that is no terminal is told as such, with what to give instead.
TEST_F(CliDevice, PortsAreNamedAsThePortListNamesThem) {
    {
        SimProcess sim(kSim, {"tav5-settings", "--silent", "--baud", "9600"});
        std::ofstream(ini_) << "[PORTS]\nCOM13=" << sim.path() << "\n";
        const CliRun r = run({"tav5-settings", "--read", "--port", sim.path(), "--json"});
        EXPECT_EQ(r.rc, 3);
        EXPECT_NE(r.err.find("velodat-cli: COM13 (" + sim.path() + "): the TAV5 does not answer"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(r.out.find("COM1:"), std::string::npos) << r.out;
    }
    std::ofstream(at("file.txt")) << "x";
    ASSERT_EQ(::mkfifo(at("fifo").c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* what;
    } notPorts[] = {{at("file.txt"), "not a serial port but a file"},
                    {at("fifo"), "not a serial port but a pipe (FIFO)"},
                    {scratch_.path().string(), "not a serial port but a folder"}};
    for (const auto& p : notPorts) {
        SCOPED_TRACE(p.path);
        const CliRun r = run({"tav4pro-update", kTav4ProFirmware, "--port", p.path});
        EXPECT_EQ(r.rc, 3);
        EXPECT_NE(r.err.find("velodat-cli: " + p.path + ": " + p.what +
                             "; name a serial device such as /dev/ttyUSB0"),
                  std::string::npos)
            << r.err;
    }
    const CliRun null = run({"download", "--port", "/dev/null", "-o", at("n.dat")});
    EXPECT_EQ(null.rc, 3);
    EXPECT_NE(null.err.find("it is no serial port"), std::string::npos) << null.err;
}

// Ctrl-C ends a download the way "Abbruch" does: it says so, exits 1 and writes nothing.
TEST_F(CliDevice, InterruptEndsTheDownloadAsCancel) {
    SimProcess sim(kSim, "tav4", kTav4, 9600); // about 35 s for the whole memory
    const std::string out = at("out.dat");
    const auto t0 = std::chrono::steady_clock::now();
    const CliRun r = run({"download", "--port", sim.path(), "-o", out}, std::chrono::seconds(1));
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10));
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.err.find("download cancelled (Abbruch); nothing was written"), std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(out));
}

// The images the device receives are the ones the flasher builds from the file, and the exit
// status is 0 only when both processors acknowledged their flash.
TEST_F(CliDevice, FlashSendsTheFilesImagesToBothProcessors) {
    const fs::path dumps = at("dumps");
    fs::create_directories(dumps);
    SimProcess sim(kSim, {"tav5-boot", "--baud", "9600", "--dump-dir", dumps.string()});
    const CliRun r = run({"flash", kFirmware, "--port", sim.path(), "--baud", "9600", "--json"});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_NE(r.out.find(R"("images":[{"target":1,"pages":8,"flashed":true},)"
                         R"({"target":0,"pages":4,"flashed":true}])"),
              std::string::npos)
        << r.out;
    const auto load = vd::tav5flash::loadFirmware(kFirmware);
    ASSERT_TRUE(load.ok);
    for (const auto& [target, name] : {std::pair{vd::tav5flash::kDataProcessor, "data.bin"},
                                       {vd::tav5flash::kMainProcessor, "main.bin"}}) {
        const auto& image = *load.images[std::size_t(target)];
        const std::string memory = slurp(dumps / name);
        ASSERT_EQ(memory.size(), vd::tav5flash::kMemoryEnd) << name;
        EXPECT_EQ(memory.substr(image.start),
                  std::string(image.bytes.begin(), image.bytes.end()))
            << name;
    }
}

// A failed flash names the processor that holds no new firmware; a silent device or a missing
// port is "not reached" (3); Ctrl-C aborts as "Abbruch" does.
TEST_F(CliDevice, FlashFailuresSayWhichProcessorWasNotFlashed) {
    struct Case {
        const char* name;
        bool device;                  // false: no such port
        std::vector<std::string> sim; // the simulator's fault options
        int rc;
        const char* says;
        int interruptMs = 0;
    };
    const Case cases[] = {
        {"page keeps failing",
         true,
         {"--fault", "fail-page", "--page", "3", "--times", "50"},
         1,
         "Data Processor NOT flashed, Main Processor NOT flashed; run the update again"},
        {"silent device", true, {"--fault", "silent"}, 3,
         "no reaction from the device; Data Processor NOT flashed, Main Processor NOT flashed; "
         "plug in the cable, set the TAV5 in its PC-Connect mode and run the update again; the "
         "TAV5's firmware is unchanged"},
        {"no such port", false, {}, 3, "port cannot be opened"},
        {"cable pulled", true, {"--fault", "disconnect"}, 1, "line lost"},
        {"Ctrl-C", true, {}, 1, "update cancelled (Abbruch)", 2500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SimProcess> sim;
        std::string port = "/dev/velodat-no-such-port";
        if (c.device) {
            std::vector<std::string> args{"tav5-boot", "--baud", "9600"};
            args.insert(args.end(), c.sim.begin(), c.sim.end());
            sim = std::make_unique<SimProcess>(kSim, args);
            port = sim->path();
        }
        const CliRun r = run({"flash", kFirmware, "--port", port, "--baud", "9600"},
                             std::chrono::milliseconds(c.interruptMs));
        EXPECT_EQ(r.rc, c.rc) << r.err;
        EXPECT_NE(r.err.find("velodat-cli: " + port + ": "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

// The exit status follows what the device now holds: a run that flashed a processor changed
// it (1), even when the line goes before the second; one that flashed both is done, even when
// the line goes while the port is being closed.
TEST_F(CliDevice, FlashStatusFollowsWhatTheDeviceHolds) {
    struct Case {
        const char* name;
        const char* dump;   // the simulator is killed once this processor's flash is in
        int killAfterMs;    // and this long after
        int rc;
        const char* says;
    } cases[] = {
        {"gone between the processors", "data.bin", 400, 1,
         "Data Processor flashed, Main Processor NOT flashed; check that the cable is plugged in "
         "and the port is free; until then the TAV5's firmware is incomplete"},
        {"gone while closing after both", "main.bin", 100, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dumps = at(std::string("dumps-") + c.dump);
        fs::create_directories(dumps);
        SimProcess sim(kSim, {"tav5-boot", "--baud", "9600", "--dump-dir", dumps.string()});
        std::thread killer([&] {
            for (int i = 0; i < 6000 && !fs::exists(dumps / c.dump); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            std::this_thread::sleep_for(std::chrono::milliseconds(c.killAfterMs));
            sim.kill();
        });
        const CliRun r = run({"flash", kFirmware, "--port", sim.path(), "--baud", "9600"});
        killer.join();
        EXPECT_EQ(r.rc, c.rc) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        if (c.rc == 0) {
            EXPECT_EQ(r.err, "");
        }
    }
}

// An output that cannot be written is found before the device is asked for anything.
TEST_F(CliDevice, DownloadChecksItsOutputBeforeTheDevice) {
    SimProcess sim(kSim, "tav4", kTav4, 115200);
    fs::create_directories(at("folder.dat"));
    for (const fs::path& out : {at("missing/x.dat"), at("folder.dat")}) {
        SCOPED_TRACE(out);
        const CliRun r = run({"download", "--port", sim.path(), "--device", "tav4", "--baud",
                              "115200", "-o", out.string()});
        EXPECT_EQ(r.rc, 1);
        EXPECT_EQ(r.err.rfind("velodat-cli: " + out.string() + ": ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find("; nothing was read from the device\n"), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(at("missing")));
    // The device saw no request: it serves a whole download next.
    const CliRun next = run({"download", "--port", sim.path(), "--device", "tav4", "--baud",
                             "115200", "-o", at("x.dat").string()});
    EXPECT_EQ(next.rc, 0) << next.err;
}

// Reading gives the device's six records as a settings file; writing sends the file's records
// byte for byte; a write the device stops says which blocks it now holds from the file.
TEST_F(CliDevice, Tav5SettingsReadAndWriteTheDevicesRecords) {
    const std::string file = at("settings.dat");
    ASSERT_EQ(run({"tav5-settings", "--from-json", kSettingsJson, "-o", file}).rc, 0);
    const std::string dump = at("dump.dat");
    {
        SimProcess sim(kSim, {"tav5-settings", "--load", file, "--dump", dump, "--baud", "9600",
                              "--repeat"});
        const CliRun read = run({"tav5-settings", "--read", "--port", sim.path(), "--baud",
                                 "9600", "-o", at("read.dat")});
        ASSERT_EQ(read.rc, 0) << read.err;
        EXPECT_EQ(slurp(at("read.dat")), slurp(file));

        // Another file's records, so the dump shows they arrived; its heart-rate minimum above
        // its maximum is sent as it stands, with a warning.
        const std::string other = at("other.dat");
        std::string bytes = slurp(file);
        bytes[7 + 19] = 80; // the rider's weight
        bytes[7 + 22] = char(200); // heart-rate minimum
        bytes[7 + 23] = char(150); // heart-rate maximum
        std::ofstream(other, std::ios::binary) << bytes;
        const CliRun write = run({"tav5-settings", "--write", other, "--port", sim.path(),
                                  "--baud", "9600", "--json"});
        ASSERT_EQ(write.rc, 0) << write.err;
        EXPECT_NE(write.err.find("warning: Common Settings, Heartrate Min: 200 is above Common "
                                 "Settings, Heartrate Max (150)"),
                  std::string::npos)
            << write.err;
        EXPECT_EQ(write.out, "{\"ok\":true}\n");
        // Progress counts the records, not bytes.
        const CliRun counted = run({"tav5-settings", "--read", "--port", sim.path(), "--baud",
                                    "9600", "--progress", "-o", at("read2.dat")});
        ASSERT_EQ(counted.rc, 0) << counted.err;
        EXPECT_NE(counted.err.find("100 % (6 of 6 records)"), std::string::npos) << counted.err;
        EXPECT_EQ(counted.err.find("KiB"), std::string::npos) << counted.err;
    }
    EXPECT_EQ(slurp(dump).substr(7, 40), slurp(at("other.dat")).substr(7, 40));
    EXPECT_EQ(slurp(dump).substr(127, 400), slurp(at("other.dat")).substr(127, 400));

    struct Case {
        const char* name;
        std::vector<std::string> sim;
        int rc;
        const char* says;
    };
    const Case cases[] = {
        {"refused at RDS",
         {"--answer", "203", "--record", "3"},
         1,
         "the TAV5 refused RDS (CMD_ACK_error_format); the TAV5 now holds Common Settings, Bike1 "
         "and Bike2 from the file; it kept its own RDS, Alp and Run"},
        {"silent", {"--silent"}, 3, "the TAV5 does not answer; switch it into PC-connect mode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args{"tav5-settings", "--load", file, "--baud", "9600"};
        args.insert(args.end(), c.sim.begin(), c.sim.end());
        SimProcess sim(kSim, args);
        const CliRun r =
            run({"tav5-settings", "--write", file, "--port", sim.path(), "--baud", "9600"});
        EXPECT_EQ(r.rc, c.rc) << r.err;
        EXPECT_NE(r.err.find("velodat-cli: " + sim.path() + ": " + c.says), std::string::npos)
            << r.err;
    }
}

// The TAV4Pro update through the monitor: the exit status tells a device that was never reached
// from one left half-updated, and the line says which step failed and what to do.
TEST_F(CliDevice, Tav4ProUpdateSaysWhichStepFailed) {
    struct Case {
        const char* name;
        std::vector<std::string> sim;
        int rc;
        const char* says;
        int interruptMs = 0;
    };
    const Case cases[] = {
        {"updated", {}, 0, ""},
        {"silent monitor",
         {"--fault", "silence", "--fault-after", "0"},
         3,
         "Failed at step: Reading the version; The device's firmware is unchanged"},
        {"no bootloader after its tries",
         {"--remote-attempt", "11"},
         1,
         "The device is now in its bootloader"},
        // Interrupted while the bootloader is asked for "REMOTE", well after the start.
        {"Ctrl-C",
         {"--remote-attempt", "11"},
         1,
         "update cancelled (Abbruch); Cancelled at step",
         2500},
    };
    // The command line speaks English whatever the desk's language; --progress draws plain lines.
    ::setenv("LANG", "de_DE.UTF-8", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args{"tav4pro"};
        args.insert(args.end(), c.sim.begin(), c.sim.end());
        SimProcess sim(kSim, args);
        const CliRun r = run({"tav4pro-update", kTav4ProFirmware, "--port", sim.path(), "--progress"},
                             std::chrono::milliseconds(c.interruptMs));
        EXPECT_EQ(r.rc, c.rc) << r.err;
        for (const char* german : {"Datei", "Schnittstelle", "Aktualisierung", "Fehler", "Segment"})
            EXPECT_EQ(r.out.find(german), std::string::npos) << german << "\n" << r.out;
        if (c.rc == 0) {
            EXPECT_NE(r.out.find("Firmware update completed successfully after"), std::string::npos)
                << r.out;
            EXPECT_NE(r.err.find("writing: 100 % ("), std::string::npos) << r.err;
            continue;
        }
        EXPECT_NE(r.err.find("velodat-cli: " + sim.path() + ": "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    ::unsetenv("LANG");
    // JSON: one document with the English log, on success and on failure.
    for (const bool fails : {false, true}) {
        SimProcess sim(kSim, fails ? std::vector<std::string>{"tav4pro", "--fault", "silence",
                                                              "--fault-after", "0"}
                                   : std::vector<std::string>{"tav4pro"});
        const CliRun r = run({"tav4pro-update", kTav4ProFirmware, "--port", sim.path(), "--json"});
        EXPECT_EQ(r.rc, fails ? 3 : 0) << r.err;
        const auto doc = nlohmann::json::parse(r.out, nullptr, false);
        ASSERT_TRUE(doc.is_object()) << r.out;
        EXPECT_EQ(doc["ok"], !fails);
        EXPECT_EQ(doc["log"][0], "File: '" + kTav4ProFirmware + "'");
        // A pseudo-terminal no numbered port names is named by its path.
        const auto& log = doc["log"];
        EXPECT_NE(std::find(log.begin(), log.end(), "Port '" + sim.path() + "' opened at 9600:8N1"),
                  log.end())
            << r.out;
    }
}

// On a terminal the update draws a bar per segment on standard error, as the other device
// commands do.
TEST_F(CliDevice, Tav4ProUpdateDrawsAProgressBarOnATerminal) {
    SimProcess sim(kSim, std::vector<std::string>{"tav4pro"});
    int master = -1, slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    std::string shown;
    std::thread reader([&] {
        char buf[512];
        for (ssize_t n; (n = ::read(master, buf, sizeof buf)) > 0;)
            shown.append(buf, std::size_t(n));
    });
    const vd::test::CliRun r = vd::test::runCli(
        {"tav4pro-update", kTav4ProFirmware, "--port", sim.path()}, at("stdout"), at("stderr"),
        [slave] { ::dup2(slave, STDERR_FILENO); });
    ::close(slave);
    reader.join();
    ::close(master);
    EXPECT_EQ(r.rc, 0) << shown;
    EXPECT_NE(shown.find("\rwriting ["), std::string::npos) << shown;
    EXPECT_NE(shown.find("100 %"), std::string::npos) << shown;
    EXPECT_NE(shown.find(" left"), std::string::npos) << shown;
}

// Every device command with --json prints one document with "ok" also when no device is there,
// and the exit status says the same.
TEST_F(CliDevice, JsonOnAnAbsentPortIsOneDocumentWithOk) {
    const std::string absent = at("no-such-port").string();
    const std::string settings = at("s.dat");
    ASSERT_EQ(run({"tav5-settings", "--from-json", kSettingsJson, "-o", settings}).rc, 0);
    const std::vector<std::vector<std::string>> commands = {
        {"download", "--port", absent, "-o", at("d.dat")},
        {"flash", kFirmware, "--port", absent},
        {"tav4pro-update", kTav4ProFirmware, "--port", absent},
        {"tav5-settings", "--read", "--port", absent},
        {"tav5-settings", "--write", settings, "--port", absent},
        {"vx-device", "list", "--ant", absent},
        {"ports", "--port-less"},
    };
    for (std::vector<std::string> args : commands) {
        args.push_back("--json");
        SCOPED_TRACE(testing::PrintToString(args));
        const CliRun r = run(args);
        EXPECT_NE(r.rc, 0);
        ASSERT_TRUE(r.out.ends_with("}\n")) << r.out;
        EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
        const auto doc = nlohmann::json::parse(r.out, nullptr, false);
        ASSERT_TRUE(doc.is_object()) << r.out;
        EXPECT_EQ(doc["ok"], false) << r.out;
        EXPECT_FALSE(r.err.empty());
    }
}

// A bootloader that reaches 0xFE00 would lose its upper half when the update erases the vector
// table's segment: such a file is refused before the line is even opened.
TEST_F(CliDevice, Tav4ProBootloaderReachingTheVectorSegmentIsRefusedBeforeSending) {
    for (const std::size_t codeN : {std::size_t(512), std::size_t(513), std::size_t(1024)}) {
        SCOPED_TRACE(codeN);
        std::string text = "@8000\r\n01\r\n@FC00\r\n";
        for (std::size_t i = 0; i < codeN; ++i) text += i % 16 == 15 ? "5A\r\n" : "5A ";
        if (codeN % 16 != 0) text += "\r\n";
        text += "@FFE0\r\n03\r\nq\r\n";
        const std::string firmware = at("bootloader.txt");
        std::ofstream(firmware, std::ios::binary) << text;
        const std::string report = at("report.txt");
        fs::remove(report);
        SimProcess sim(kSim, {"tav4pro", "--dump", at("memory.bin").string(), "--report", report});
        if (codeN <= 512) {
            // The longest bootloader that fits is written as before.
            const CliRun r = run({"tav4pro-update", firmware, "--port", sim.path()});
            EXPECT_EQ(r.rc, 0) << r.err;
            continue;
        }
        const CliRun r = run({"tav4pro-update", firmware, "--port", sim.path()});
        EXPECT_EQ(r.rc, 1);
        EXPECT_EQ(r.err, "velodat-cli: " + firmware + ": segment CODEn is " + std::to_string(codeN) +
                             " bytes long and reaches 0xFE00, the vector table's flash segment, "
                             "which the update erases after writing the bootloader (at most 512 "
                             "bytes); nothing was sent to the device\n");
        EXPECT_NE(r.out.find("Error: segment CODEn is " + std::to_string(codeN) + " bytes long"),
                  std::string::npos)
            << r.out;
        // The device saw nothing: a host that asks for the version next is its first command,
        // and the device leaves with its memory untouched.
        const int fd = ::open(sim.path().c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "v", 1), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::close(fd);
        EXPECT_EQ(sim.exitStatus(), 0);
        EXPECT_NE(slurp(report).find("commands 1\nearly-bytes 0\nrefused-writes 0\nerases 0\n"),
                  std::string::npos)
            << slurp(report);
        const std::string memory = slurp(at("memory.bin"));
        EXPECT_EQ(std::vector<std::uint8_t>(memory.begin(), memory.end()),
                  vd::device::tav4pro::MonitorDevice::initialMemory());
    }
}

TEST_F(CliDevice, WrongUsageIsStatusTwo) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"download", "-o", "x.dat"},
          {"download", "--port", "COM1", "--usb", "-o", "x.dat"},
          {"download", "--port", "COM1"},
          {"download", "--port", "COM1", "--device", "tav9", "-o", "x.dat"},
          {"download", "--port", "COM1", "--baud", "12x", "-o", "x.dat"},
          {"tav4pro-update", kTav4ProFirmware},
          // 2^32 + 9600: once narrowed to 9600.
          {"download", "--port", "COM1", "--baud", "4294976896", "-o", "x.dat"},
          {"flash", kFirmware, "--usb", "--baud", "4294976896"},
          {"tav5-settings", "--read", "--port", "COM1", "--baud", "-9600", "-o", "x.dat"}}) {
        const CliRun r = run(args);
        EXPECT_EQ(r.rc, 2) << args[1];
        // The reason, then the usage.
        EXPECT_TRUE(r.err.starts_with("velodat-cli: " + args[0] + ": ")) << r.err;
        EXPECT_NE(r.err.find("\nusage: velodat-cli " + args[0]), std::string::npos) << r.err;
    }
}

} // namespace
