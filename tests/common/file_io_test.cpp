// Reading and writing files that are not what they seem, and saves that are killed half-way.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "common/file_io.h"
#include "support/scratch_dir.h"

namespace vd {
namespace {
namespace fs = std::filesystem;

class FileIo : public ::testing::Test {
protected:
    // With an empty root_, path("small") would be plain "small", a file in the current folder. A
    // failed ASSERT in SetUp keeps the test body from running.
    void SetUp() override { ASSERT_FALSE(root_.empty()); }
    // One test takes the write permission from "locked", and without it nothing inside that folder
    // can be deleted. The error code overload keeps this from throwing in the tests that have no
    // such folder.
    void TearDown() override {
        std::error_code ec;
        fs::permissions(root_ / "locked", fs::perms::owner_all, ec);
    }
    std::string path(const std::string& name) const { return (root_ / name).string(); }
    // Goes through writeFile, so a put is a real save with all its side effects; the tests of
    // stale temporary files use it to set off the clean-up. A failed ASSERT here ends this helper
    // but not the test that called it.
    void put(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(writeFile(path(name), bytes).ok()) << name;
    }
    std::string contents(const std::string& name) const {
        std::vector<std::uint8_t> bytes;
        EXPECT_TRUE(readFile(path(name), 64u << 20, bytes).ok()) << name;
        return {bytes.begin(), bytes.end()};
    }
    // Looks at the entries directly in root_, not into folders below it.
    std::vector<std::string> temps() const {
        std::vector<std::string> found;
        for (const auto& e : fs::directory_iterator(root_))
            if (e.path().filename().string().starts_with(kTempPrefix))
                found.push_back(e.path());
        return found;
    }

    // Must stay above root_: members are initialized in the order of their declaration, and root_
    // takes its path from this one.
    test::ScratchDir scratch_{"file_io_test"};
    const fs::path root_ = scratch_.path();
};

TEST_F(FileIo, ReadingRefusesWhatIsNoRegularFileAndStopsAtTheLimit) {
    put("small", "0123456789");
    fs::create_directory(root_ / "folder");
    // Nothing ever writes to this pipe, so a plain blocking open for reading would hang the test
    // instead of failing it.
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    fs::create_symlink(root_ / "small", root_ / "link");
    fs::create_symlink(root_ / "fifo", root_ / "fifolink");
    {
        // Sparse: no disk space is used for the 2 GiB of zeros.
        std::ofstream(path("sparse")) << "x";
        fs::resize_file(root_ / "sparse", 2ull << 30);
    }
    struct Case {
        std::string path;
        std::size_t limit;
        ReadPart part;
        FileFault fault;
        std::size_t size;
    };
    // The limit itself is still allowed: the 10 bytes of "small" pass at 10 and are TooLarge at 9,
    // with nothing returned. ReadPart::Head turns the limit into a length instead, so 4 gives the
    // first 4 bytes and 255 is enough for the 2 GiB file. A path below a regular file counts as
    // NotFound.
    const Case cases[] = {
        {path("small"), 10, ReadPart::Whole, FileFault::None, 10},
        {path("small"), 9, ReadPart::Whole, FileFault::TooLarge, 0},
        {path("small"), 4, ReadPart::Head, FileFault::None, 4},
        {path("link"), 10, ReadPart::Whole, FileFault::None, 10},
        {path("missing"), 10, ReadPart::Whole, FileFault::NotFound, 0},
        {path("small") + "/below", 10, ReadPart::Whole, FileFault::NotFound, 0},
        {path("folder"), 10, ReadPart::Whole, FileFault::Folder, 0},
        {path("fifo"), 10, ReadPart::Whole, FileFault::NotRegular, 0},
        {path("fifolink"), 10, ReadPart::Head, FileFault::NotRegular, 0},
        {"/dev/zero", 10, ReadPart::Head, FileFault::NotRegular, 0},
        {"/dev/null", 10, ReadPart::Whole, FileFault::NotRegular, 0},
        {path("sparse"), 1u << 20, ReadPart::Whole, FileFault::TooLarge, 0},
        {path("sparse"), 255, ReadPart::Head, FileFault::None, 255},
        {"", 10, ReadPart::Whole, FileFault::NotFound, 0},
    };
    for (const Case& c : cases) {
        // Starts with three bytes, so the size 0 expected after a fault shows that readFile
        // empties the vector and leaves no old content behind.
        std::vector<std::uint8_t> out(3);
        const FileStatus st = readFile(c.path, c.limit, out, c.part);
        EXPECT_EQ(st.fault, c.fault) << c.path << ": " << fileFaultText(st);
        EXPECT_EQ(out.size(), c.size) << c.path;
        // The status names the path as the caller gave it, on success and through links too.
        EXPECT_EQ(st.path, c.path);
    }
}

TEST_F(FileIo, ReadingAFileWithoutPermissionSaysSo) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    put("secret", "x");
    fs::permissions(root_ / "secret", fs::perms::none);
    std::vector<std::uint8_t> out;
    EXPECT_EQ(readFile(path("secret"), 10, out).fault, FileFault::NoPermission);
}

TEST_F(FileIo, WritingRefusesWhatIsNoRegularFileAndKeepsEverythingAsItWas) {
    fs::create_directory(root_ / "folder");
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/null", root_ / "devlink");
    fs::create_symlink(root_ / "folder", root_ / "folderlink");
    struct Case {
        std::string path;
        FileFault fault;
    };
    // Links are judged by what they lead to: a link to a folder is a Folder, a link to /dev/null
    // is NotRegular. A missing parent folder is reported, not created.
    const Case cases[] = {
        {path("folder"), FileFault::Folder},          {path("folderlink"), FileFault::Folder},
        {path("fifo"), FileFault::NotRegular},        {path("devlink"), FileFault::NotRegular},
        {"/dev/null", FileFault::NotRegular},         {"/dev/full", FileFault::NotRegular},
        {path("missing/x.tur"), FileFault::NotFound}, {"", FileFault::NotFound},
    };
    for (const Case& c : cases) {
        const FileStatus st = writeFile(c.path, "new");
        EXPECT_EQ(st.fault, c.fault) << c.path << ": " << fileFaultText(st);
    }
    // A save that ends in a rename would put a regular file in the place of the device, pipe or
    // link. The types are therefore checked after the loop, not just the faults.
    struct stat st {};
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_TRUE(fs::is_fifo(root_ / "fifo"));
    EXPECT_TRUE(fs::is_symlink(root_ / "devlink"));
    EXPECT_TRUE(fs::is_empty(root_ / "folder"));
    EXPECT_TRUE(temps().empty());
}

TEST_F(FileIo, WritingThroughALinkLongNamesAndPermissionBits) {
    put("real", "old");
    // The link's target is relative, so it must be resolved from the folder of the link and not
    // from the current folder of the process.
    fs::create_symlink("real", root_ / "link");
    ASSERT_TRUE(writeFile(path("link"), "new").ok());
    // Renaming the new file onto the link's own name would have replaced the link and left "real"
    // with its old content.
    EXPECT_TRUE(fs::is_symlink(root_ / "link"));
    EXPECT_EQ(contents("real"), "new");

    // A link to a file that does not exist yet creates that file.
    fs::create_symlink("later", root_ / "dangling");
    ASSERT_TRUE(writeFile(path("dangling"), "made").ok());
    EXPECT_EQ(contents("later"), "made");

    // The longest name a file system takes: the temporary name must not be longer.
    const std::string longName(255, 'n');
    ASSERT_TRUE(writeFile(path(longName), "long").ok());
    EXPECT_EQ(contents(longName), "long");

    // Set-user-ID and set-group-ID never pass to the new content; the other bits stay.
    put("suid", "old");
    // 06751 is 04000 (set-user-ID) plus 02000 (set-group-ID) plus 0751. The status read below
    // includes the two upper bits, so equality with 0751 shows that they are gone.
    ASSERT_EQ(::chmod(path("suid").c_str(), 06751), 0);
    ASSERT_TRUE(writeFile(path("suid"), "new").ok());
    EXPECT_EQ(fs::status(root_ / "suid").permissions(), fs::perms(0751));
    EXPECT_EQ(contents("suid"), "new");
    EXPECT_TRUE(temps().empty());
}

TEST_F(FileIo, AFailedWriteLeavesTheTargetAndNoTemporaryFile) {
    put("old.tur", "old contents");
    // The file size limit binds every user, root too, and is told as the process's own limit.
    FileStatus st;
    {
        // 1000 bytes cannot fit under the limit of 100, so the write fails part of the way. The
        // braces end the guard's life before the checks.
        test::FileSizeLimit full(100);
        st = writeFile(path("old.tur"), std::string(1000, 'x'));
    }
    EXPECT_EQ(st.fault, FileFault::SizeLimit);
    EXPECT_EQ(fileMessage(st), path("old.tur") +
                                   ": larger than this program may write (its file size limit, "
                                   "see ulimit -f)");
    EXPECT_EQ(contents("old.tur"), "old contents");
    EXPECT_TRUE(temps().empty());
}

TEST_F(FileIo, WritingIntoAFolderWithoutPermissionSaysSo) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into every folder";
    fs::create_directory(root_ / "locked");
    put("locked/in", "old");
    // The folder can be read and entered but takes no new entries. A save needs to create its
    // temporary file there, so it fails whatever the permissions of "in" itself are.
    fs::permissions(root_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(writeFile(path("locked/in"), "new").fault, FileFault::NoPermission);
    EXPECT_EQ(contents("locked/in"), "old");
}

TEST_F(FileIo, StaleTemporaryFilesOfADayAgoAreRemovedFreshOnesAndOthersStay) {
    // Writes with a plain stream and not with put(), whose save would already clean up files that
    // an earlier call had aged. The stream is a temporary and closes at the end of its statement,
    // so no late write resets the time set afterwards.
    auto age = [&](const std::string& name, int hours) {
        std::ofstream(path(name)) << "left";
        const auto when = fs::file_time_type::clock::now() - std::chrono::hours(hours);
        fs::last_write_time(root_ / name, when);
    };
    age(".vdtmpAAAAAA", 25);  // a killed save of yesterday
    age(".vdtmpBBBBBB", 1);   // perhaps a save running right now
    age(".vdtmpCCCCCCC", 48); // not of this writer's pattern
    age("notes.vdtmpDDDDDD", 48);
    // This save does the clean-up. The first file goes because it has six characters after the
    // prefix and is 25 hours old; the second is too young, the third has seven characters, and the
    // last has the prefix in the middle of its name.
    put("target", "x");
    EXPECT_FALSE(fs::exists(root_ / ".vdtmpAAAAAA"));
    EXPECT_TRUE(fs::exists(root_ / ".vdtmpBBBBBB"));
    EXPECT_TRUE(fs::exists(root_ / ".vdtmpCCCCCCC"));
    EXPECT_TRUE(fs::exists(root_ / "notes.vdtmpDDDDDD"));
}

// Children overwrite one file without pause and are killed after a random delay, and the parent
// then reads what is left. The two versions differ in letter and in length (1048576 and 1048583
// bytes), so a cut or mixed file equals neither.
TEST_F(FileIo, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewFile) {
    // Two versions large enough that a kill often lands inside the write.
    const std::string a(1 << 20, 'a'), b((1 << 20) + 7, 'b');
    // The target exists before the first round, so even a child killed before its first save
    // leaves a complete file to read.
    put("target", a);
    // The fixed seed repeats the same delays in each run; where a kill lands still depends on the
    // scheduler.
    std::mt19937 random(20071205);
    for (int round = 0; round < 40; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The loop has no exit, so the child ends by the signal and does not go on into the
            // rest of the test program. It begins with b, so in the first round the very first
            // save already changes the file.
            for (int i = 0;; ++i)
                writeFile(path("target"), i % 2 ? a : b);
        }
        // Delays run from 0 to 19999 microseconds, so some kills can come before the first save
        // and others after several.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Read after waitpid has returned: by then the child is gone and can change nothing more.
        const std::string now = contents("target");
        EXPECT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
    }
    // A kill between naming the temporary file and the rename may leave it: once it is a day
    // old the next save removes it, and the save leaves nothing of its own.
    for (const std::string& left : temps())
        fs::last_write_time(left, fs::file_time_type::clock::now() - std::chrono::hours(25));
    put("target", a);
    EXPECT_TRUE(temps().empty());
    EXPECT_EQ(contents("target"), a);
}

TEST(FileMessages, NamesAreShownOnOneLine) {
    // The literal is split after \x7F because a hex escape takes in all hex digits that follow,
    // and 'd' is one. Control characters become escapes, while the backslash before 'e' stays
    // single.
    EXPECT_EQ(shownName("a\nb\tc\x01\x7F"
                        "d\\e"),
              "a\\nb\\tc\\x01\\x7Fd\\e");
    FileStatus st{FileFault::Folder, 0, "/tmp/x\ny"};
    EXPECT_EQ(fileMessage(st), "/tmp/x\\ny: is a folder, not a file");
    EXPECT_EQ(fileFaultTextGerman(st), "ist ein Ordner, keine Datei");
    EXPECT_EQ(fileFaultText(systemFailure("x", ENOSPC)), "disk full");
    // Without a limit of the process's own, a file too large is the file system's limit.
    EXPECT_EQ(fileFaultText(systemFailure("x", EFBIG)), "larger than the file system allows");
    EXPECT_EQ(fileFaultTextGerman(systemFailure("x", EFBIG)), "größer, als das Dateisystem erlaubt");
    // An error without a wording of its own falls back to the C library's text.
    EXPECT_EQ(fileFaultText(systemFailure("x", ENAMETOOLONG)), std::strerror(ENAMETOOLONG));
}

} // namespace
} // namespace vd
