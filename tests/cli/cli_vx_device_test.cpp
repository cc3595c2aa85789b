// velodat-cli vx-device against velodat-sim playing the ANT stick with a VX8.x behind it: the
// rows, the recordings and the archive it brings, and the status and message of each fault.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "antlink/recordings.h"
#include "run_cli.h"
#include "support/scratch_dir.h"
#include "support/sim_process.h"
#include "vx/core/archive.h"

namespace {
namespace fs = std::filesystem;
using vd::antlink::test::makeRecording;
using vd::antlink::test::readFile;
using Bytes = std::vector<std::uint8_t>;

using vd::test::kCli;
const std::string kSim = VELODAT_BIN_DIR "/velodat-sim";

// What a run printed, and its status.
struct Printed {
    int rc = -1;
    std::string out, err;
};

// The recordings of an archive, in its order.
std::vector<Bytes> archiveRecordings(const fs::path& file) {
    std::unique_ptr<vd::vx::ZipArchive> zip;
    if (vd::vx::ZipArchive::open(file.string(), zip) != vd::Status::Ok)
        return {};
    std::vector<Bytes> out;
    for (const auto& e : zip->plainEntries())
        out.push_back(zip->read(e.index, 1 << 20).value_or(Bytes{}));
    return out;
}

class CliVxDevice : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch_.path().empty());
        fs::create_directories(at("device"));
        const std::uint16_t blocks[] = {2, 5, 30};
        for (int i = 0; i < 3; ++i) {
            recordings_.push_back(makeRecording(blocks[i], i));
            vd::antlink::test::writeFile(at("device") / ("rec" + std::to_string(i) + ".dat"),
                                         recordings_.back());
        }
        // The link's pairings and profile folder, the settings and the documents folder all in
        // the scratch folder.
        ::setenv("XDG_CONFIG_HOME", at("config").c_str(), 1);
        ::setenv("VELODAT_INI", at("Velodat.INI").c_str(), 1);
        ::setenv("HOME", at("home").c_str(), 1);
        ::unsetenv("VELODAT_ANT_DEVICE");
    }

    fs::path at(const std::string& name) const { return scratch_.path() / name; }

    // The simulator at a fast pace; burstUs slows a recording's transfer down.
    void startSim(const std::string& fault = "none", int faultFile = -1, int burstUs = 100) {
        std::vector<std::string> args{"ant",      "--dir",        at("device").string(),
                                      "--baud",   "0",            "--period-ms",
                                      "5",        "--burst-us",   std::to_string(burstUs),
                                      "--search-ms", "300",       "--device-id",
                                      "4711",     "--fault",      fault};
        if (faultFile >= 0) {
            args.push_back("--fault-file");
            args.push_back(std::to_string(faultFile));
        }
        sim_ = std::make_unique<vd::test::SimProcess>(kSim, args);
        ASSERT_FALSE(sim_->path().empty());
    }

    // Runs vx-device on the simulator's stick; with interruptAfter it gets SIGINT that long
    // after its start.
    Printed run(std::vector<std::string> args,
               std::chrono::milliseconds interruptAfter = std::chrono::milliseconds(0)) {
        args.insert(args.begin(), "vx-device");
        if (sim_) {
            args.push_back("--ant");
            args.push_back(sim_->path());
        }
        const fs::path out = at("stdout");
        const auto r = vd::test::runCli(
            args, out.string(), at("stderr"),
            [] { ::dup2(::open("/dev/null", O_RDONLY), STDIN_FILENO); }, interruptAfter);
        return {r.rc, vd::test::fileText(out), r.err};
    }

    // Runs vx-device delete with a terminal on its standard input that answers the question.
    Printed deleteOnTerminal(const std::string& answer) {
        const fs::path err = at("stderr");
        std::vector<std::string> args{kCli, "vx-device", "delete", "--ant", sim_->path()};
        int terminal = -1;
        const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, nullptr);
        if (pid == 0) {
            ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
            std::vector<char*> argv;
            for (auto& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        const std::string line = answer + "\n";
        EXPECT_EQ(::write(terminal, line.data(), line.size()), ssize_t(line.size()));
        std::string out;
        char buf[256];
        for (ssize_t n; (n = ::read(terminal, buf, sizeof buf)) > 0;)
            out.append(buf, std::size_t(n));
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(terminal);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, vd::test::fileText(err)};
    }

    // An archive that an import must leave alone when it does not finish.
    fs::path oldArchive() {
        const fs::path archive = at("Connect.daz");
        std::ofstream(archive) << "the previous archive";
        return archive;
    }

    vd::test::ScratchDir scratch_{"velodat-cli-vx"};
    std::vector<Bytes> recordings_;
    std::unique_ptr<vd::test::SimProcess> sim_;
};

TEST_F(CliVxDevice, ListsTheServiceWindowRows) {
    startSim();
    const Printed r = run({"list"});
    ASSERT_EQ(r.rc, 0) << r.err;
    // Recording 2: 5 blocks, round((320 - 25) / 6 * 20) = 983 s.
    EXPECT_NE(r.out.find("  2  05.12.2007  10:20:30  00:16:23       5      320"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("  3  05.12.2007"), std::string::npos) << r.out;

    const Printed j = run({"list", "--json"});
    ASSERT_EQ(j.rc, 0) << j.err;
    EXPECT_NE(j.out.find("\"ok\":true"), std::string::npos) << j.out;
    EXPECT_NE(j.out.find("{\"id\":3,\"date\":\"2007-12-05\",\"time\":\"10:20:30\",\"rec_time\":"
                         "\"01:45:17\",\"blocks\":30,\"bytes\":1920,\"new\":true}"),
              std::string::npos)
        << j.out;
    EXPECT_NE(j.out.find("\"Paired (4711)\""), std::string::npos) << j.out;
}

TEST_F(CliVxDevice, DownloadsOneRecordingByteForByte) {
    startSim();
    const fs::path out = at("two.dat");
    const Printed r = run({"download", "2", "-o", out.string()});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(readFile(out), recordings_[1]);
    // "-o -": the same bytes on standard output, and no file "-".
    const Printed piped = run({"download", "2", "-o", "-"});
    ASSERT_EQ(piped.rc, 0) << piped.err;
    EXPECT_EQ(Bytes(piped.out.begin(), piped.out.end()), recordings_[1]);
    EXPECT_FALSE(fs::exists("-"));

    // A number the device does not hold writes nothing.
    const Printed none = run({"download", "4", "-o", at("four.dat").string()});
    EXPECT_EQ(none.rc, 1);
    EXPECT_NE(none.err.find("there is no tour 4: the device holds 3"), std::string::npos)
        << none.err;
    EXPECT_FALSE(fs::exists(at("four.dat")));
}

TEST_F(CliVxDevice, ImportPacksEveryRecordingIntoTheArchive) {
    startSim();
    const fs::path archive = oldArchive();
    const Printed r = run({"import", "-o", archive.string(), "--json"});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(archiveRecordings(archive), recordings_);
    EXPECT_NE(r.out.find("\"missing\":[]"), std::string::npos) << r.out;

    // Without -o it goes to "Connect.daz" in the documents folder: "Documents" in the home
    // folder, or the one the user's folder settings name.
    Printed byDefault = run({"import"});
    ASSERT_EQ(byDefault.rc, 0) << byDefault.err;
    EXPECT_EQ(archiveRecordings(at("home/Documents/Connect.daz")), recordings_);
    fs::create_directories(at("config"));
    std::ofstream(at("config/user-dirs.dirs")) << "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
    byDefault = run({"import"});
    ASSERT_EQ(byDefault.rc, 0) << byDefault.err;
    EXPECT_EQ(archiveRecordings(at("home/Dokumente/Connect.daz")), recordings_);
}

// A recording the device refuses after every retry, or one lost with the link, is named and
// makes the status 1; what arrived is still packed. A packet lost in a burst is asked for again
// and the import is whole.
TEST_F(CliVxDevice, RecordingsThatDoNotArriveAreNamed) {
    struct Case {
        const char* fault;
        int faultFile;
        int rc;
        std::vector<int> packed; // indexes of the recordings in the archive
        const char* said;
    } cases[] = {
        {"refuse", 1, 1, {0, 2}, "tours not received: 2 (refused by the device); the others are in"},
        {"away", 1, 1, {0}, "2 (link lost), 3 (link lost); the others are in"},
        {"lost", -1, 0, {0, 1, 2}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        startSim(c.fault, c.faultFile);
        const fs::path archive = oldArchive();
        const Printed r = run({"import", "-o", archive.string()});
        EXPECT_EQ(r.rc, c.rc) << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        std::vector<Bytes> expected;
        for (int i : c.packed)
            expected.push_back(recordings_[std::size_t(i)]);
        EXPECT_EQ(archiveRecordings(archive), expected);
        sim_.reset();
    }
}

// No VX8.x in range, a stick held elsewhere or none at all: status 3 and the old archive stays.
// An output that cannot be written is found before the device is asked for anything, so no
// transfer runs only to be lost at its end.
TEST_F(CliVxDevice, AnOutputThatCannotBeWrittenStopsBeforeTheDevice) {
    startSim();
    fs::create_directories(at("folder.daz"));
    for (const auto& [what, args, target] :
         {std::tuple{"import", std::vector<std::string>{"import", "-o"}, at("missing/Connect.daz")},
          {"import onto a folder", {"import", "-o"}, at("folder.daz")},
          {"download", {"download", "1", "-o"}, at("missing/tour.dat")}}) {
        SCOPED_TRACE(what);
        std::vector<std::string> a = args;
        a.push_back(target.string());
        const Printed r = run(a);
        EXPECT_EQ(r.rc, 1);
        EXPECT_EQ(r.err.rfind("velodat-cli: " + target.string() + ": ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find("; nothing was fetched from the device\n"), std::string::npos)
            << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_FALSE(fs::exists(at("missing")));
    // The device was not reached by those runs: it still answers a list at once.
    EXPECT_EQ(run({"list"}).rc, 0);
}

TEST_F(CliVxDevice, UnreachedDeviceGivesThreeAndChangesNothing) {
    startSim("absent");
    const fs::path archive = oldArchive();
    Printed r = run({"import", "-o", archive.string(), "--json"});
    EXPECT_EQ(r.rc, 3);
    EXPECT_NE(r.err.find("no VX8.x found"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("\"ok\":false"), std::string::npos) << r.out;
    EXPECT_EQ(vd::test::fileText(archive), "the previous archive");

    // A stick another program holds, and one that is not there.
    startSim("held");
    r = run({"list"});
    EXPECT_EQ(r.rc, 3);
    EXPECT_NE(r.err.find("The ANT USB stick could not be opened (result 21)"), std::string::npos)
        << r.err;
    sim_.reset();
    r = run({"list", "--ant", at("no-such-tty").string()});
    EXPECT_EQ(r.rc, 3);
    EXPECT_NE(r.err.find("The ANT USB stick could not be opened"), std::string::npos) << r.err;
}

TEST_F(CliVxDevice, DeleteNeedsConsentThenEmptiesTheDevice) {
    startSim();
    // No terminal to ask on: refused before the device is touched.
    Printed r = run({"delete"});
    EXPECT_EQ(r.rc, 2);
    EXPECT_NE(r.err.find("give --yes"), std::string::npos) << r.err;
    r = run({"list", "--json"});
    EXPECT_NE(r.out.find("\"id\":3"), std::string::npos) << r.out;

    // On a terminal it asks; anything but yes keeps the memory.
    r = deleteOnTerminal("n");
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.err.find("Do you really want to delete all files on your VX device? [y/N]"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("the device memory was left as it was"), std::string::npos) << r.err;
    r = run({"list", "--json"});
    EXPECT_NE(r.out.find("\"id\":3"), std::string::npos) << r.out;

    r = deleteOnTerminal("y");
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_NE(r.out.find("device memory deleted"), std::string::npos) << r.out;
    r = run({"list", "--json"});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_NE(r.out.find("\"rows\":[]"), std::string::npos) << r.out;
}

// Ctrl-C in the middle of an import ends it as "Abbruch": status 1 and the old archive stays.
TEST_F(CliVxDevice, CtrlCCancelsTheImportAndKeepsTheArchive) {
    startSim("none", -1, 20000);
    const fs::path archive = oldArchive();
    const Printed r = run({"import", "-o", archive.string()}, std::chrono::milliseconds(1500));
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.err.find("import cancelled (Abbruch)"), std::string::npos) << r.err;
    EXPECT_EQ(vd::test::fileText(archive), "the previous archive");
}


// An archive of three rides and a device that holds one new ride: the import fetches that one
// and the archive holds four; the list marks the new ride; a second import finds nothing new
// and leaves the file as it was; --all fetches again and still loses nothing.
TEST_F(CliVxDevice, ImportAddsTheNewRideAndKeepsTheEarlierOnes) {
    fs::remove(at("device") / "rec0.dat");
    fs::remove(at("device") / "rec1.dat");
    startSim();
    const Bytes other = makeRecording(9, 7);
    const fs::path archive = at("Connect.daz");
    std::string packed;
    ASSERT_EQ(vd::vx::archiveBytes({{"VX2007_ 51207_000.dat", recordings_[0]},
                                    {"VX2007_ 51207_001.dat", recordings_[1]},
                                    {"VX2007_ 51207_002.dat", other}},
                                   packed),
              vd::Status::Ok);
    std::ofstream(archive, std::ios::binary) << packed;

    Printed r = run({"list", "-o", archive.string(), "--json"});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_NE(r.out.find("\"blocks\":30,\"bytes\":1920,\"new\":true}"), std::string::npos)
        << r.out;

    r = run({"import", "-o", archive.string(), "--json"});
    ASSERT_EQ(r.rc, 0) << r.err;
    const std::vector<Bytes> four = {recordings_[0], recordings_[1], other, recordings_[2]};
    EXPECT_EQ(archiveRecordings(archive), four);
    EXPECT_NE(r.out.find("\"kept\":3"), std::string::npos) << r.out;

    // The device's ride is in the archive now: nothing travels and the file stays as it is.
    const std::string before = vd::test::fileText(archive);
    r = run({"import", "-o", archive.string()});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_NE(r.out.find("All 1 tours of the device are in the file"), std::string::npos) << r.out;
    EXPECT_EQ(vd::test::fileText(archive), before);
    r = run({"list", "-o", archive.string(), "--json"});
    EXPECT_NE(r.out.find("\"new\":false"), std::string::npos) << r.out;

    // All asked for: the ride travels again and replaces its own copy.
    r = run({"import", "-o", archive.string(), "--all", "--json"});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_NE(r.out.find("\"arrived\":[{\"number\":1"), std::string::npos) << r.out;
    EXPECT_EQ(archiveRecordings(archive), four);
}

// An earlier file that is no archive is not written over: it is kept under a dated name and
// the user is told where.
TEST_F(CliVxDevice, AnEarlierFileThatIsNoArchiveIsKeptAside) {
    startSim();
    const fs::path archive = oldArchive();
    const Printed r = run({"import", "-o", archive.string()});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(archiveRecordings(archive), recordings_);
    const std::string said = "it is no ZIP archive; the earlier file is kept unchanged as ";
    const auto pos = r.err.find(said);
    ASSERT_NE(pos, std::string::npos) << r.err;
    const std::string kept =
        r.err.substr(pos + said.size(), r.err.find('\n', pos) - pos - said.size());
    EXPECT_EQ(vd::test::fileText(kept), "the previous archive");
}

} // namespace
