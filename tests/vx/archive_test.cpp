// Raw-data archives: the tour list, converting an entry, and entry names from outside.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "recording_builder.h"
#include "vx/core/archive.h"
#include "vx/core/recording.h"
#include "vx/core/vx_files.h"

namespace vd::vx {
namespace {
namespace fs = std::filesystem;

// Binary mode keeps the CR LF line ends that the tests compare. A file that cannot be opened reads
// as an empty string.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A private scratch folder that is also the temporary folder of the code under test.
class VxArchive : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X in place, so the string has to be writable and holds the real
        // folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "vx_archive_test.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "tmp");
        oldTmp_ = getenv("TMPDIR") ? getenv("TMPDIR") : "";
        // A subfolder of its own keeps what the code under test leaves behind apart from the
        // archives and recordings the tests put into root_.
        setenv("TMPDIR", (root_ / "tmp").c_str(), 1);
    }
    // Restores TMPDIR before the folder goes; otherwise the next SetUp would look for its scratch
    // folder inside a deleted one. An empty old value is treated as unset.
    void TearDown() override {
        if (oldTmp_.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", oldTmp_.c_str(), 1);
        fs::remove_all(root_);
    }

    // Writes an archive with the given entries exactly as named, whatever the names hold.
    std::string makeArchive(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& entries) {
        // The path is the same on each call, so a new archive replaces the one before.
        std::string path = (root_ / "in.daz").string();
        int err = 0;
        zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        EXPECT_NE(z, nullptr);
        for (const auto& [name, data] : entries) {
            // The final 0 leaves the buffer with the caller: libzip neither copies nor frees it
            // and reads it in zip_close. The entries must therefore live until then.
            zip_source_t* src = zip_source_buffer(z, data.data(), data.size(), 0);
            // The raw flag stores the name's bytes as given, without a check or conversion of
            // their encoding.
            EXPECT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_RAW), 0) << name;
        }
        EXPECT_EQ(zip_close(z), 0);
        return path;
    }

    fs::path root_;
    std::string oldTmp_;
};

// A ride that ends at 10:minutes:00, with three records a minute and one more to close the last
// interval: three minutes give ten records.
std::vector<std::uint8_t> rideOf(int minutes) {
    test::HeaderSpec h;
    h.endTime = {10, minutes, 0};
    return test::recording(h, std::vector<test::Record>(3 * minutes + 1, test::Record{250}));
}

TEST_F(VxArchive, TourListIsOrderedByFileNameAndSkipsUnreadableRecordings) {
    auto damaged = rideOf(1);
    damaged[5] = 0xC0; // minute digits "0C"
    std::string archive = makeArchive({{"VX2007_ 51207_010.dat", rideOf(3)},
                                       {"VX2007_ 51207_003.dat", rideOf(1)},
                                       {"VX2007_ 51207_004.dat", damaged},
                                       {"notes.txt", rideOf(1)},
                                       {"VX2007_ 51207_002.DAT", rideOf(2)}});
    std::string list;
    // One unreadable recording does not fail the list; it is left out. The text file is left out
    // for its name, although its content is a valid ride, while the upper-case .DAT is accepted.
    ASSERT_EQ(tourListOfFile(archive, list), Status::Ok);
    EXPECT_EQ(list, "VX2007_ 51207_002.DAT\t05.12.2007\t10:00:00\t00:02:00\t83\t0\t0\r\n"
                    "VX2007_ 51207_003.dat\t05.12.2007\t10:00:00\t00:01:00\t42\t0\t0\r\n"
                    "VX2007_ 51207_010.dat\t05.12.2007\t10:00:00\t00:03:00\t125\t0\t0\r\n");
}

TEST_F(VxArchive, MissingOrForeignArchive) {
    // Starts non-empty to show that a failed call clears the output.
    std::string list = "x";
    EXPECT_EQ(tourListOfFile((root_ / "none.daz").string(), list), Status::IoError);
    EXPECT_TRUE(list.empty());
    std::ofstream(root_ / "plain.daz") << "not an archive at all";
    EXPECT_EQ(tourListOfFile((root_ / "plain.daz").string(), list), Status::NotMine);
    std::string text;
    EXPECT_NE(convertArchiveEntry((root_ / "none.daz").string(), "a.dat", text), Status::Ok);
    // A failed conversion must not leave its private folder behind.
    EXPECT_TRUE(fs::is_empty(root_ / "tmp"));
}

TEST_F(VxArchive, ConvertsAnEntryIntoAFreshPrivateFolder) {
    std::string archive = makeArchive({{"VX2007_ 51207_003.dat", rideOf(1)}});
    std::string first, second;
    ASSERT_EQ(convertArchiveEntry(archive, "VX2007_ 51207_003.dat", first), Status::Ok);
    ASSERT_EQ(convertArchiveEntry(archive, "VX2007_ 51207_003.dat", second), Status::Ok);
    fs::path folder = fs::path(first).parent_path();
    // Converting the same entry twice gives two folders, so the second result cannot overwrite the
    // first.
    EXPECT_NE(folder, fs::path(second).parent_path());
    EXPECT_EQ(folder.parent_path(), root_ / "tmp");
    EXPECT_EQ(fs::path(first).filename(), "VX2007_ 51207_003.txt");
    // Exactly read, write and search for the owner, and nothing for group or others.
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    // rfind with position 0 tests whether the text starts with this header.
    EXPECT_EQ(readText(first).rfind("VXFile\r\n4\r\n", 0), 0u);
    // Only the text file is left in it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    std::string none;
    // An entry the archive does not hold is reported as Damaged, and the output path stays empty.
    EXPECT_EQ(convertArchiveEntry(archive, "VX2007_ 51207_004.dat", none), Status::Damaged);
    EXPECT_TRUE(none.empty());
}

TEST_F(VxArchive, HostileEntryNamesAreNeitherListedNorWritten) {
    // The private folder lies directly in root_/tmp, so two steps up from it lead to root_. A text
    // written for "../../x.dat" would appear here.
    const fs::path outside = root_ / "x.txt";
    // Points into the scratch folder, so that a file written under the absolute name would be
    // found by the search below.
    const std::string absolute = (root_ / "abs.dat").string();
    const std::vector<std::string> hostile = {
        "../x.dat", "../../x.dat", absolute, "sub/x.dat", "..\\x.dat", "C:x.dat", "x\x01.dat", "..", ".",
    };
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> entries;
    for (const auto& name : hostile) entries.push_back({name, rideOf(1)});
    entries.push_back({"good.dat", rideOf(1)});
    std::string archive = makeArchive(entries);

    std::string list;
    ASSERT_EQ(tourListOfFile(archive, list), Status::Ok);
    EXPECT_EQ(list, "good.dat\t05.12.2007\t10:00:00\t00:01:00\t42\t0\t0\r\n");

    // The names are also asked for directly. They exist in the archive, so leaving them out of the
    // list is not enough; the conversion has to refuse them too.
    for (const auto& name : hostile) {
        std::string text;
        EXPECT_NE(convertArchiveEntry(archive, name, text), Status::Ok) << name;
    }
    // Nothing was written beside the archive, above the temporary folder, or at the absolute
    // name; the temporary folder holds no leftovers.
    std::vector<fs::path> found;
    for (const auto& e : fs::recursive_directory_iterator(root_)) found.push_back(e.path());
    // Directory iteration has no fixed order, so the paths are sorted before the comparison.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<fs::path>{root_ / "in.daz", root_ / "tmp"}));
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_FALSE(fs::exists(fs::path(absolute).replace_extension(".txt")));
}

TEST_F(VxArchive, ANameInTheDosCodePageIsListedAndConverted) {
    // "Tour_\x81ber.dat": 0x81 is the u with diaeresis of the DOS code page, no UTF-8.
    std::string archive = makeArchive({{"Tour_\x81" "ber.dat", rideOf(1)}});
    std::string list;
    ASSERT_EQ(tourListOfFile(archive, list), Status::Ok);
    // The list gives the name in UTF-8, where this letter is the two bytes C3 BC. The literal is
    // split because the b and e that follow are hex digits and would be read as part of the
    // escape.
    EXPECT_EQ(list, "Tour_\xC3\xBC" "ber.dat\t05.12.2007\t10:00:00\t00:01:00\t42\t0\t0\r\n");
    std::string text;
    // The conversion is given the name as listed, not the bytes in the archive, and must still
    // find the entry.
    ASSERT_EQ(convertArchiveEntry(archive, "Tour_\xC3\xBC" "ber.dat", text), Status::Ok);
    EXPECT_EQ(fs::path(text).filename(), "Tour_\xC3\xBC" "ber.txt");
    EXPECT_EQ(readText(text).rfind("VXFile\r\n4\r\n", 0), 0u);
    fs::remove_all(fs::path(text).parent_path());
}

TEST_F(VxArchive, TheWorkOfOneListIsBoundedAndSkippedEntriesAreCounted) {
    // Entries that inflate past what a recording can hold are not read to their end, and the
    // whole list stops after kMaxListInflatedBytes of inflated data.
    const std::vector<std::uint8_t> huge(kMaxRecordingBytes, 0x11);
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> entries;
    // The quotient is the number of full-size entries that fit the budget; eight more make sure
    // that it runs out.
    const std::size_t oversized = kMaxListInflatedBytes / kMaxRecordingBytes + 8;
    for (std::size_t i = 0; i < oversized; ++i) {
        auto nearlyHuge = rideOf(1);
        // The header in front stays valid, so such an entry is listed as long as the budget lasts.
        nearlyHuge.resize(kMaxRecordingBytes, 0x11); // fits, but fills the budget
        // Counting from 1000 keeps the numbers equally long, so the order by name is also the
        // order of creation.
        entries.push_back({"a" + std::to_string(1000 + i) + ".dat", nearlyHuge});
    }
    entries.push_back({"b.dat", huge});
    entries.back().second.push_back(0); // one byte more than any recording
    entries.push_back({"zeros.dat", std::vector<std::uint8_t>(64, 0)});
    std::string archive = makeArchive(entries);

    std::string list;
    ListReport report;
    ASSERT_EQ(tourListOfFile(archive, list, &report), Status::Ok);
    // Each listed recording ends with one line feed, so counting those counts the recordings.
    const std::size_t listed = std::count(list.begin(), list.end(), '\n');
    EXPECT_EQ(listed, kMaxListInflatedBytes / kMaxRecordingBytes);
    EXPECT_TRUE(report.limitHit);
    // Ten in all: the eight surplus entries, b.dat and zeros.dat. Entries not reached after the
    // limit count as skipped too.
    EXPECT_EQ(std::size_t(report.skipped), entries.size() - listed);
}

TEST(VxArchiveNames, PlainFileNames) {
    // Dots are refused just as the whole names "." and ".."; at the start of a longer name or
    // inside it they are allowed.
    for (const char* ok : {"VX2007_ 51207_003.dat", "a", "..a.dat", "a..dat"})
        EXPECT_TRUE(isPlainFileName(ok)) << ok;
    // Covers the empty name, both kinds of slash, the colon, wildcards, quotes, angle brackets,
    // the pipe and control characters including DEL.
    for (const char* bad : {"", ".", "..", "../a", "a/b", "/a", "a\\b", "C:a", "a*", "a?", "a\"",
                            "a<", "a>", "a|", "a\tb", "a\x7f"})
        EXPECT_FALSE(isPlainFileName(bad)) << bad;
}

TEST_F(VxArchive, WrittenArchiveListsItsRecordings) {
    const fs::path a = root_ / "VX2007_ 51207_001.dat", b = root_ / "VX2007_ 51207_002.dat";
    for (const auto& [path, minutes] : {std::pair{a, 1}, std::pair{b, 2}}) {
        auto bytes = rideOf(minutes);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    const std::string archive = (root_ / "Connect.daz").string();
    // The target already exists and is no archive; writing has to replace it, not try to add to
    // it.
    std::ofstream(archive) << "an older archive";
    // The files are passed in reverse, yet the list below comes out in name order.
    ASSERT_EQ(writeArchive(archive, {b.string(), a.string()}), Status::Ok);
    std::string list;
    ASSERT_EQ(tourListOfFile(archive, list), Status::Ok);
    EXPECT_EQ(list, "VX2007_ 51207_001.dat\t05.12.2007\t10:00:00\t00:01:00\t42\t0\t0\r\n"
                    "VX2007_ 51207_002.dat\t05.12.2007\t10:00:00\t00:02:00\t83\t0\t0\r\n");
    EXPECT_EQ(writeArchive((root_ / "empty.daz").string(), {}), Status::IoError);
    EXPECT_EQ(writeArchive((root_ / "bad.daz").string(), {(root_ / "missing.dat").string()}),
              Status::IoError);
    // When an input cannot be read, no partial archive may remain.
    EXPECT_FALSE(fs::exists(root_ / "bad.daz"));
}

TEST_F(VxArchive, ConvertingALooseRecording) {
    const fs::path rec = root_ / "ride.dat";
    fs::copy_file(VELODAT_TEST_DATA "/vx/sample.dat", rec);
    ASSERT_EQ(textPathFor(rec.string()), (root_ / "ride.txt").string());
    ASSERT_EQ(convertRecordingFile(rec.string(), textPathFor(rec.string())), Status::Ok);
    EXPECT_EQ(readText(root_ / "ride.txt"), readText(VELODAT_TEST_DATA "/vx/sample.txt"));
    // The recording is never replaced by its own conversion.
    EXPECT_NE(convertRecordingFile(rec.string(), rec.string()), Status::Ok);
    // The unchanged size shows that the refused call did not open the recording for writing and
    // empty it.
    EXPECT_EQ(fs::file_size(rec), 64u);
    // Without an extension to replace, .txt is appended.
    EXPECT_EQ(textPathFor("/a/b"), "/a/b.txt");
}

// A recording cut short, at a block boundary or inside a record, is refused by the conversion
// with what its header announces and what it holds; the tour list still shows it by its header.
TEST_F(VxArchive, ACutRecordingIsDamagedForTheConversion) {
    const std::vector<std::uint8_t> whole = test::ride(6, 0, 0);
    // The cuts below and the announced size rest on this length.
    ASSERT_EQ(whole.size(), 192u);
    // Converts the first held bytes of the ride as a loose recording.
    auto convertHeld = [&](std::size_t held, Truncation& t) {
        // Opening the stream empties the file, so each call leaves exactly the held bytes.
        const fs::path rec = root_ / "ride.dat";
        std::ofstream(rec, std::ios::binary)
            .write(reinterpret_cast<const char*>(whole.data()), std::streamsize(held));
        return convertRecordingFile(rec.string(), textPathFor(rec.string()), nullptr, &t);
    };
    for (std::size_t held : {191u, 100u, 64u}) {
        SCOPED_TRACE(held);
        Truncation t;
        EXPECT_EQ(convertHeld(held, t), Status::Damaged);
        EXPECT_EQ(t.announcedBytes, 192u);
        EXPECT_EQ(t.heldBytes, held);
        EXPECT_FALSE(fs::exists(root_ / "ride.txt"));

        const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + long(held));
        const std::string archive = makeArchive({{"VX2007_ 51207_001.dat", cut}});
        std::string list, text;
        ASSERT_EQ(tourListOfFile(archive, list), Status::Ok);
        // Compares the 21 characters of the name and the tab; the remaining columns are left open.
        EXPECT_EQ(list.substr(0, 22), "VX2007_ 51207_001.dat\t");
        // Reset, so that the values below come from the archive conversion and not from the loose
        // one.
        t = {};
        EXPECT_EQ(convertArchiveEntry(archive, "VX2007_ 51207_001.dat", text, &t),
                  Status::Damaged);
        EXPECT_EQ(t.heldBytes, held);
        EXPECT_TRUE(text.empty());
        EXPECT_TRUE(fs::is_empty(root_ / "tmp"));
    }
    Truncation t;
    EXPECT_EQ(convertHeld(whole.size(), t), Status::Ok);
    // For a complete recording the report stays at zero, which tells it apart from a cut one.
    EXPECT_EQ(t.announcedBytes, 0u);
    EXPECT_TRUE(fs::exists(root_ / "ride.txt"));
}

} // namespace
} // namespace vd::vx
