// velodat-cli on files that are not what they seem: every command that reads or writes a file,
// each with a folder, a FIFO, a device, links, huge and oddly named files. A refusal is one
// clear line on stderr and a non-zero exit, and nothing is replaced or left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "common/file_io.h"
#include "run_cli.h"
#include "support/scratch_dir.h"

namespace {
namespace fs = std::filesystem;
using vd::test::CliRun;
using vd::test::runCli;

// The path macros must expand to string literals: the compiler joins them with the literal that
// follows, before std::string sees them.
const std::string kRef = VELODAT_SOURCE_DIR "/tests/reference/tour_v1.tur";
const std::string kRaw = VELODAT_TEST_DATA "/device/corpus_raw/tav4.dat";
const std::string kRecording = VELODAT_TEST_DATA "/vx/sample.dat";
const std::string kArchive = VELODAT_TEST_DATA "/vx/sample.daz";

// Every entry below a folder with what identifies its state.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    // A map sorts by path, so two snapshots compare equal whatever order the folder iterator
    // yields its entries in.
    std::map<std::string, std::string> entries;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        // lstat describes a link itself, not its target, so swapping a link for a regular file
        // shows up. The iterator does not descend into linked folders either, so folderlink counts
        // as one entry.
        struct stat st {};
        ::lstat(it->path().c_str(), &st);
        // The inode number exposes a file that was replaced by another of the same mode and size;
        // the modification time exposes one rewritten in place.
        entries[it->path().string()] =
            std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " " +
            std::to_string(st.st_mtim.tv_nsec) + " " + std::to_string(st.st_ino);
    }
    return entries;
}

// Builds a work folder of awkward files for each test. What a run captures goes to scratch_, the
// folder above, so that comparing work_ before and after a command shows just what the command
// did.
class CliFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // With an empty scratch path, work_ would be the relative path "work" and the fixture
        // would fill the current directory.
        ASSERT_FALSE(scratch_.empty());
        fs::create_directories(work_ / "folder");
        // Opening a FIFO for reading blocks until a writer comes, and here none does. A command
        // that opens it plainly would hang instead of failing.
        ASSERT_EQ(::mkfifo(at("fifo").c_str(), 0600), 0);
        fs::create_symlink(at("folder"), work_ / "folderlink");
        // Each input followed by zeros up to 2 GiB, without using the disk space.
        for (const auto& [name, source] : {std::pair{"big.tur", kRef},
                                           {"big.dat", kRaw},
                                           {"bigrec.dat", kRecording},
                                           {"big.daz", kArchive}}) {
            fs::copy_file(source, work_ / name);
            // 2ull << 30 is 2 * 1073741824 = 2147483648 bytes, one more than a signed 32-bit
            // integer holds. The ull matters for the same reason: 2 << 30 does not fit a 32-bit
            // int.
            fs::resize_file(work_ / name, 2ull << 30);
        }
        std::ofstream(at("old.txt")) << "old";
        fs::create_directories(work_ / "locked");
        std::ofstream(at("locked/old.txt")) << "old";
        // Read and search permission without write: the folder can be listed and entered, which
        // snapshot needs, but no entry can be created, renamed or removed in it. This must come
        // after old.txt is written there.
        fs::permissions(work_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    }
    // Gives the owner write permission back before the members are destroyed, since entries of a
    // read-only folder cannot be deleted. The error code keeps this from throwing when SetUp
    // stopped before the folder existed.
    void TearDown() override {
        std::error_code ec;
        fs::permissions(work_ / "locked", fs::perms::owner_all, ec);
    }
    // A name such as "../kind.out" leads out of work_ into scratch_, where a file does not disturb
    // the snapshots.
    std::string at(const std::string& name) const { return (work_ / name).string(); }

    // Runs a case that must fail: its message, its exit status, and the work folder unchanged.
    void expectRefused(const std::vector<std::string>& args, const std::string& message,
                       const std::string& stdoutPath = "/dev/null") {
        SCOPED_TRACE(testing::PrintToString(args));
        // Taken right before the run, so files a test has just added to work_ belong to the
        // expected state.
        const auto before = snapshot(work_);
        const CliRun r = runCli(args, stdoutPath, scratch_ / "stderr");
        EXPECT_EQ(r.rc, 1);
        // Compares the whole of stderr, so a second line or a stray warning fails the case as much
        // as a wrong reason does.
        EXPECT_EQ(r.err, "velodat-cli: " + message + "\n");
        EXPECT_EQ(snapshot(work_), before);
    }

    // The order of these three members matters: scratch_ is initialised from dir_, and work_ from
    // scratch_.
    vd::test::ScratchDir dir_{"cli_files_test"};
    const fs::path scratch_ = dir_.path();
    const fs::path work_ = scratch_ / "work";
};

// Runs 8 commands on 6 bad inputs, then the 7 commands that have a big file on it: 55 refusals in
// all. Those with -o must also leave no output file, which expectRefused sees in the snapshot.
TEST_F(CliFiles, HostileInputsAreRefusedWithTheirReason) {
    const std::string folder = at("folder"), fifo = at("fifo");
    const std::string notReg = ": is not a regular file (a device, FIFO or socket)";
    struct Command {
        // The arguments are before, then the input, then after: {"save"}, FILE, {"-o", OUT}.
        std::vector<std::string> before, after; // around the input
        std::string big;                        // its input followed by 2 GiB of zeros
    };
    const Command commands[] = {
        {{"kind"}, {}, ""},
        {{"tour"}, {}, at("big.tur")},
        {{"tours"}, {}, at("big.dat")},
        {{"save"}, {"-o", at("out.tur")}, at("big.tur")},
        {{"export"}, {"--format", "csv"}, at("big.tur")},
        {{"raw"}, {"-o", at("out.dat")}, at("big.dat")},
        {{"vx-convert"}, {"-o", at("out.txt")}, at("bigrec.dat")},
        {{"vx-list"}, {}, at("big.daz")},
    };
    const std::string newline = at("no\nsuch");
    struct Input {
        std::string path, message;
    };
    // /dev/zero has no end and /dev/null reads as empty, yet both must be refused for what they
    // are, not for their content. The line break in the last name must appear as a backslash and
    // an n, or the message would take two lines.
    const Input inputs[] = {
        {folder, folder + ": is a folder, not a file"},
        {at("folderlink"), at("folderlink") + ": is a folder, not a file"},
        {fifo, fifo + notReg},
        {"/dev/zero", "/dev/zero" + notReg},
        {"/dev/null", "/dev/null" + notReg},
        {newline, work_.string() + "/no\\nsuch: no such file or folder"},
    };
    for (const Command& c : commands) {
        for (const Input& in : inputs) {
            std::vector<std::string> args = c.before;
            args.push_back(in.path);
            args.insert(args.end(), c.after.begin(), c.after.end());
            expectRefused(args, in.message);
        }
        if (c.big.empty())
            continue;
        std::vector<std::string> args = c.before;
        args.push_back(c.big);
        args.insert(args.end(), c.after.begin(), c.after.end());
        expectRefused(args, c.big + ": too large for a file of this kind");
    }
    // Kind looks at the first line only, so a huge file is no burden to it.
    const CliRun kind = runCli({"kind", at("big.tur")}, at("../kind.out"), scratch_ / "stderr");
    EXPECT_EQ(kind.rc, 0) << kind.err;
}

// Rides of other devices: their kinds, a tour and an export of them, and broken ones refused
// with the reader's reason.
TEST_F(CliFiles, RidesOfOtherDevices) {
    const std::string rides = VELODAT_TEST_DATA "/rides/";
    const std::pair<std::string, std::string> kinds[] = {
        {"sdk_ride.fit", "{\"ok\":true,\"FileKind\":5,\"Name\":\"FIT\"}\n"},
        {"device_ride.tcx", "{\"ok\":true,\"FileKind\":6,\"Name\":\"TCX\"}\n"},
        {"device_ride.gpx", "{\"ok\":true,\"FileKind\":7,\"Name\":\"GPX\"}\n"},
    };
    for (const auto& [name, json] : kinds) {
        const CliRun r = runCli({"kind", rides + name, "--json"}, at("../kind.out"), scratch_ / "stderr");
        EXPECT_EQ(r.rc, 0) << r.err;
        EXPECT_EQ(vd::test::fileText(scratch_ / "kind.out"), json);
    }
    // A GPX ride exported as FIT reads back as a FIT ride with the same start.
    CliRun r = runCli({"export", rides + "device_ride.gpx", "--format", "fit", "--tz", "Europe/Berlin",
                       "-o", at("../gpx.fit")},
                      "/dev/null", scratch_ / "stderr");
    // Stops the test here on failure, because the next command reads the file this one wrote.
    ASSERT_EQ(r.rc, 0) << r.err;
    r = runCli({"tour", at("../gpx.fit"), "--tz", "UTC", "--json"}, at("../tour.json"), scratch_ / "stderr");
    ASSERT_EQ(r.rc, 0) << r.err;
    // Berlin is two hours ahead of UTC on this September day. A start stored as local time would
    // read back as 18:10:00.
    EXPECT_NE(vd::test::fileText(scratch_ / "tour.json").find("\"RecStartText\":\"2024-09-21 16:10:00\""),
              std::string::npos);

    fs::copy_file(rides + "sdk_ride.fit", work_ / "cut.fit");
    // The numbers in the message follow from this size: 1000 bytes less the 14 of the FIT header
    // leave 986, where 3287 bytes of records and the CRC should follow.
    fs::resize_file(work_ / "cut.fit", 1000);
    expectRefused({"tour", at("cut.fit")},
                  at("cut.fit") + ": cut short: the header announces 3287 bytes of records and a "
                                  "CRC, the file holds 986 bytes after the header");
    fs::copy_file(rides + "sdk_ride.fit", work_ / "big.fit");
    // The start of the file is still that of a good ride, so the size has to be the reason given.
    fs::resize_file(work_ / "big.fit", 2ull << 30);
    expectRefused({"tour", at("big.fit")}, at("big.fit") + ": too large for a file of this kind");
    // The entity expands to just 4 * 10 = 40 letters, so the refusal must come from the
    // declaration itself and not from a limit on expanded text.
    std::ofstream(at("bomb.gpx"))
        << "<?xml version=\"1.0\"?><!DOCTYPE g [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
           "<gpx><trk><name>&b;</name></trk></gpx>";
    expectRefused({"export", at("bomb.gpx"), "--format", "tcx"},
                  at("bomb.gpx") + ": holds a document type declaration, which a GPX file never "
                                   "has (not read: it may hide an entity bomb)");
}

TEST_F(CliFiles, ACutRecordingIsRefusedAsDamaged) {
    // Works on a copy inside work_, so the snapshot also proves that the damaged input is left as
    // it was and that no cut.txt appears.
    fs::copy_file(VELODAT_TEST_DATA "/vx/corpus_recording/truncated.dat", work_ / "cut.dat");
    expectRefused({"vx-convert", at("cut.dat"), "-o", at("cut.txt")},
                  at("cut.dat") + ": damaged: cut short, its header announces 192 bytes, the file "
                                  "holds 96; download the recording again");
}

TEST_F(CliFiles, HostileOutputsAreRefusedAndNameTheOutput) {
    const std::string notReg = ": is not a regular file (a device, FIFO or socket)";
    // Each command ends in -o, so the output path is simply appended.
    const std::vector<std::vector<std::string>> commands = {
        {"save", kRef, "-o"},
        {"export", kRef, "--format", "tcx", "-o"},
        {"raw", kRaw, "-o"},
        {"vx-convert", kRecording, "-o"},
    };
    struct Output {
        std::string path, message;
        bool needsNonRoot = false;
    };
    // The message for /dev/full shows that the kind of file is checked: a write that was tried
    // there would fail with a full disk instead. The file locked/old.txt exists already and is
    // still refused, because its folder does not permit changes.
    const Output outputs[] = {
        {at("folder"), at("folder") + ": is a folder, not a file"},
        {at("folderlink"), at("folderlink") + ": is a folder, not a file"},
        {at("fifo"), at("fifo") + notReg},
        {"/dev/null", "/dev/null" + notReg},
        {"/dev/full", "/dev/full" + notReg},
        {at("missing/out"), at("missing/out") + ": no such file or folder"},
        {at("locked/old.txt"), at("locked/old.txt") + ": permission denied", true},
        {at("locked/new.txt"), at("locked/new.txt") + ": permission denied", true},
    };
    for (const auto& command : commands) {
        for (const Output& out : outputs) {
            if (out.needsNonRoot && ::geteuid() == 0)
                continue; // root writes into every folder
            std::vector<std::string> args = command;
            args.push_back(out.path);
            expectRefused(args, out.message);
        }
    }
    // The snapshots cover work_ alone. A program that renames a finished file over its output
    // could, when run as root, turn /dev/null into a regular file, so the device is checked here.
    struct stat st {};
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// Writes to /dev/full fail with "no space left". Small output may sit in a buffer until the end,
// so a command must also notice a failing last flush to exit with 1.
TEST_F(CliFiles, AWriteErrorOnStandardOutputIsAFailure) {
    const std::vector<std::vector<std::string>> commands = {
        {"kind", kRef},
        {"tour", kRef},
        {"tour", kRef, "--json"},
        {"tours", kRaw},
        {"export", kRef, "--format", "csv"},
        {"vx-list", kArchive},
        {"help"},
    };
    for (const auto& args : commands) {
        const CliRun r = runCli(args, "/dev/full", scratch_ / "stderr");
        EXPECT_EQ(r.rc, 1) << args[0];
        // Compares the end of stderr, which leaves room for lines a command printed earlier.
        EXPECT_TRUE(r.err.ends_with("velodat-cli: standard output: disk full\n")) << r.err;
    }
}

TEST_F(CliFiles, OddButRegularOutputsAreWritten) {
    const std::vector<std::vector<std::string>> commands = {
        {"save", kRef, "-o"},
        {"export", kRef, "--format", "tcx", "-o"},
        {"raw", kRaw, "-o"},
        {"vx-convert", kRecording, "-o"},
    };
    // Common Linux file systems allow 255 bytes in a name, so 250 leaves 5 to spare: a temporary
    // name built by adding more than that to the output's name would not fit. The file stays
    // between commands, so the first creates it and the others replace it.
    const std::string longName = at(std::string(250, 'n'));
    for (const auto& command : commands) {
        SCOPED_TRACE(command[0]);
        // A link to a regular file: the file it names gets the content, the link stays.
        fs::remove(work_ / "target");
        std::ofstream(at("target")) << "old";
        fs::remove(work_ / "link");
        // The target is relative, so it is resolved from the link's own folder, not from the
        // current directory.
        fs::create_symlink("target", work_ / "link");
        // A set-user-ID target: replaced, but the bit does not pass to the new content.
        fs::remove(work_ / "suid");
        std::ofstream(at("suid")) << "old";
        ASSERT_EQ(::chmod(at("suid").c_str(), 04755), 0);
        for (const std::string& out : {at("link"), longName, at("suid")}) {
            std::vector<std::string> args = command;
            args.push_back(out);
            const CliRun r = runCli(args, "/dev/null", scratch_ / "stderr");
            EXPECT_EQ(r.rc, 0) << out << ": " << r.err;
            EXPECT_TRUE(r.err.empty()) << r.err;
        }
        EXPECT_TRUE(fs::is_symlink(work_ / "link"));
        // The old content is 3 bytes long, so a larger size shows that new content arrived through
        // the link.
        EXPECT_GT(fs::file_size(work_ / "target"), 3u);
        EXPECT_GT(fs::file_size(longName), 3u);
        // 04755 must become 0755: the set-user-ID bit goes and the ordinary permissions stay.
        EXPECT_EQ(fs::status(work_ / "suid").permissions(), fs::perms(0755));
        for (const auto& e : fs::directory_iterator(work_))
            EXPECT_FALSE(e.path().filename().string().starts_with(vd::kTempPrefix)) << e.path();
    }
}

} // namespace

namespace {

// The file size limit of a shell's "ulimit -f", with the signal as a shell leaves it.
void smallFileSizeLimit() {
    // An ignored signal stays ignored across exec, so the default is set explicitly. That default
    // ends the process, so a command reaches its own message and status 1 only if it deals with
    // the signal.
    std::signal(SIGXFSZ, SIG_DFL);
    struct rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Lowers the soft limit to 200 bytes; the hard limit keeps the value just read. A write that
    // would pass the limit then fails with EFBIG once the signal is out of the way.
    limit.rlim_cur = 200;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

TEST_F(CliFiles, OutputPastTheFileSizeLimitFailsNamingTheFile) {
    const std::string out = at("out.tcx");
    CliRun r = runCli({"export", kRef, "--format", "tcx", "-o", out}, "/dev/null",
                      scratch_ / "stderr", smallFileSizeLimit);
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.err, "velodat-cli: " + out +
                         ": larger than this program may write (its file size limit, see "
                         "ulimit -f)\n");
    // Neither a partial output nor a temporary file may remain after the failed write.
    EXPECT_FALSE(fs::exists(out));
    for (const auto& e : fs::directory_iterator(work_))
        EXPECT_FALSE(e.path().filename().string().starts_with(vd::kTempPrefix)) << e.path();

    // Standard output has to be a regular file here, because the limit does not apply to devices
    // or pipes.
    r = runCli({"export", kRef, "--format", "tcx"}, at("stdout.tcx"), scratch_ / "stderr",
               smallFileSizeLimit);
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.err, "velodat-cli: standard output: larger than this program may write (its file "
                     "size limit, see ulimit -f)\n");
}

TEST_F(CliFiles, FirmwareLinesAreEscapedLikeEveryOtherLine) {
    std::string text = vd::test::fileText(VELODAT_TEST_DATA "/tav5flash/two_sections.TiHex");
    const std::string title = "[DP TAV5 Data Processor V1.02]";
    const auto at_ = text.find(title);
    ASSERT_NE(at_, std::string::npos);
    // Plants terminal control sequences in the title: one clears the screen, the other sets the
    // window title and ends with a bell. The replacement is made in the text, and the file name
    // below carries a line break and a colour sequence of its own.
    text.replace(at_, title.size(), "[DP \x1b[2J\x1b]0;owned\x07 V1.02]");
    const std::string name = at("fw\nname\x1b[1m.TiHex");
    std::ofstream(name, std::ios::binary) << text;

    for (const bool json : {false, true}) {
        std::vector<std::string> args{"firmware", name};
        if (json) args.push_back("--json");
        const CliRun r = runCli(args, at("../firmware.out"), scratch_ / "stderr");
        EXPECT_EQ(r.rc, 0) << r.err;
        const std::string out = vd::test::fileText(scratch_ / "firmware.out");
        // The unsigned type matters: where char is signed, bytes from 0x80 up, as in UTF-8 text,
        // would be negative and fail the comparison with 0x20.
        for (unsigned char c : out)
            EXPECT_TRUE(c >= 0x20 || c == '\n') << json << ": " << int(c);
        // The expected texts below are those of the plain log; JSON has its own way of escaping.
        if (json) continue;
        // A line break is shown as \n and the byte 0x1B as \x1B, with upper-case digits. The
        // doubled backslashes here stand for single ones in the output.
        EXPECT_NE(out.find("Read File: " + work_.string() + "/fw\\nname\\x1B[1m.TiHex"),
                  std::string::npos) << out;
        EXPECT_NE(out.find("\n[DP \\x1B[2J\\x1B]0;owned\\x07 V1.02]\n"), std::string::npos) << out;
        EXPECT_NE(out.find("title \"[DP \\x1B[2J\\x1B]0;owned\\x07 V1.02]\""), std::string::npos)
            << out;
    }
}

} // namespace
