// The import windows' rules without a window: texts by language, list rows, memory usage, whole
// recordings, what an import brought in and packing that never loses the previous archive.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "antlink/core/device_packets.h"
#include "vx/core/archive.h"
#include "vximport/core/archive_update.h"
#include "vximport/core/device_memory.h"
#include "vximport/core/downloads.h"
#include "vximport/core/header_listing.h"
#include "vximport/core/import_sequence.h"
#include "vximport/core/import_texts.h"

namespace vd::vximport {
namespace {
namespace fs = std::filesystem;

TEST(ImportTexts, LanguageZeroAndUnknownNumbersAreGerman) {
    struct Case {
        int language;
        const char* caption;
        const char* noData;
    } cases[] = {
        {0, "VX8.x einlesen", "0 -> Keine Daten"},
        {1, "VX8.x einlesen", "0 -> Keine Daten"},
        {2, "Import VX8.x device", "0 -> No Datas"},
        {3, "Des données importer", "0 -> Aucuns datas"},
        {7, "VX8.x einlesen", "0 -> Keine Daten"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(importText(txImportCaption, c.language), c.caption) << c.language;
        EXPECT_STREQ(importText(txNoData, c.language), c.noData) << c.language;
    }
    EXPECT_STREQ(importText(txNoTours, 0), "Keine Tourendaten vorhanden!");
    EXPECT_STREQ(importText(999, 1), "");
    // The box after deleting the device memory follows the window's language too.
    EXPECT_STREQ(importText(txFilesDeleted, 1), "Dateien gelöscht");
    EXPECT_STREQ(importText(txNote, 1), "Hinweis");
    EXPECT_STREQ(importText(txFilesDeleted, 2), "Files deleted");
    EXPECT_STREQ(importText(txNote, 2), "Note");
}

// A library of the program that is missing is no matter of the stick: the advice differs.
TEST(ImportTexts, AStickThatDidNotOpenIsToldByItsResult) {
    EXPECT_EQ(antOpenFailedText(20, kEnglish),
              "The program's ANT library is missing or incomplete (result 20). Install Velodat "
              "again.");
    EXPECT_EQ(antOpenFailedText(21, kGerman).rfind(
                  "Der ANT-USB-Stick konnte nicht geöffnet werden (Ergebnis 21).", 0),
              0u);
    EXPECT_EQ(antOpenFailedText(20, kFrench).rfind(
                  "La bibliothèque ANT du programme est absente ou incomplète (résultat 20).", 0),
              0u);
}

TEST(ImportTexts, ArgumentsAreFilledInOnePass) {
    EXPECT_EQ(importText(txToursMissing, 2, "2, 4", "5", "/d/%1.daz"),
              "These tours were not received: no. 2, 4 (of 5). The other tours are saved in the "
              "file /d/%1.daz. Import again to fetch the missing tours.");
    // A path that holds "%2" keeps it.
    EXPECT_EQ(importText(txArchiveFailed, 2, "/data/%2/Connect.daz").substr(0, 50),
              "The raw data could not be saved in the file /data/");
    EXPECT_NE(importText(txArchiveFailed, 2, "/data/%2/Connect.daz").find("/data/%2/Connect.daz"),
              std::string::npos);
}

TEST(DeviceMemory, HeaderRowOfOneBlock) {
    const HeaderRow row = headerRow(1, {2007, 12, 5, 9, 3, 7, 1});
    EXPECT_EQ(row.id, "1");
    EXPECT_EQ(row.date, "05.12.2007");
    EXPECT_EQ(row.time, "09:03:07");
    EXPECT_EQ(row.blocks, "1");
    EXPECT_EQ(row.bytes, "64");
    EXPECT_EQ(row.byteCount, 64);
    // round((64 - 25) / 6 * 20) = 130 s.
    EXPECT_EQ(row.recTime, "00:02:10");
}

TEST(DeviceMemory, RecordingSeconds) {
    struct Case {
        int blocks, seconds;
    } cases[] = {{0, 0}, {1, 130}, {2, 343}, {100, 21250}, {0xFFFF, 13980717}};
    for (const Case& c : cases)
        EXPECT_EQ(recordingSeconds(c.blocks), c.seconds) << c.blocks;
    EXPECT_EQ(headerRow(2, {2008, 1, 1, 0, 0, 0, 2000}).recTime, "118:29:43");
}

TEST(DeviceMemory, WarningFromNinetyOnePercent) {
    EXPECT_EQ(memoryUsage(0), 0);
    EXPECT_EQ(memoryUsage(111704), 90);
    EXPECT_FALSE(memoryNearlyFull(memoryUsage(111704)));
    EXPECT_EQ(memoryUsage(111705), 91);
    EXPECT_TRUE(memoryNearlyFull(memoryUsage(111705)));
    EXPECT_EQ(memoryUsage(kDeviceMemoryBytes), 100);
}

TEST(DeviceMemory, YearsBeyondFourDigitsAreNoHeader) {
    EXPECT_TRUE(headerListable({9999, 1, 1, 0, 0, 0, 1}));
    EXPECT_FALSE(headerListable({10000, 1, 1, 0, 0, 0, 1}));
}

class Downloads : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "import_core_test.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "rec");
    }
    void TearDown() override { fs::remove_all(root_); }

    // A recording of blocks + 1 blocks whose header announces announced blocks.
    fs::path recording(const std::string& name, int blocks, int announced, char fill = 'x') {
        std::string bytes(std::size_t(blocks + 1) * 64, fill);
        bytes[13] = char(announced & 0xFF);
        bytes[14] = char(announced >> 8);
        const fs::path p = root_ / "rec" / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path root_;
};

TEST_F(Downloads, RecordingIsWholeOnlyAtItsAnnouncedLength) {
    EXPECT_TRUE(recordingComplete(recording("a.dat", 2, 2).string()));
    EXPECT_TRUE(recordingComplete(recording("b.dat", 0, 0).string()));
    EXPECT_FALSE(recordingComplete(recording("c.dat", 2, 3).string()));
    EXPECT_FALSE(recordingComplete(recording("d.dat", 3, 2).string()));
    std::ofstream(root_ / "rec" / "empty.dat");
    EXPECT_FALSE(recordingComplete((root_ / "rec" / "empty.dat").string()));
    EXPECT_FALSE(recordingComplete((root_ / "rec" / "missing.dat").string()));
    EXPECT_FALSE(recordingComplete((root_ / "rec").string()));
    // A link in the download folder is never taken for a recording, whatever it names.
    fs::create_symlink(root_ / "rec" / "a.dat", root_ / "rec" / "link.dat");
    EXPECT_FALSE(recordingComplete((root_ / "rec" / "link.dat").string()));
}

TEST_F(Downloads, AnImportPacksWhatArrivedInTheDevicesOrder) {
    ImportResult r;
    r.end = ImportEnd::Finished;
    r.count = 4;
    r.arrived[3] = recording("VX2007_ 51207_003.dat", 1, 1, 'd').string();
    r.arrived[0] = recording("VX2007_ 51207_000.dat", 1, 1, 'a').string();
    // Recording 1 and 2 did not arrive; a partial file of 2 lies in the folder and stays out.
    recording("VX2007_ 51207_002.dat", 1, 3, 'c');
    EXPECT_EQ(r.missing(), (std::vector<int>{2, 3}));
    EXPECT_TRUE(r.packable());

    const std::string archive = (root_ / "Connect.daz").string();
    ASSERT_EQ(vx::writeArchive(archive, r.files()), Status::Ok);
    std::unique_ptr<vx::ZipArchive> zip;
    ASSERT_EQ(vx::ZipArchive::open(archive, zip), Status::Ok);
    const auto entries = zip->plainEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "VX2007_ 51207_000.dat");
    EXPECT_EQ(entries[1].name, "VX2007_ 51207_003.dat");
    EXPECT_EQ(zip->read(entries[1].index, 1000)->at(0), 'd');

    // Nothing is packed after a cancel, or when nothing arrived.
    r.end = ImportEnd::Cancelled;
    EXPECT_FALSE(r.packable());
    r.end = ImportEnd::LinkLost;
    r.arrived.clear();
    EXPECT_FALSE(r.packable());
}

TEST(ImportOutcome, EachEndSaysWhatArrivedAndWhatNot) {
    struct Case {
        ImportEnd end;
        int count;
        std::vector<int> arrived; // indices
        const char* archive;
        const char* text; // English
    } const cases[] = {
        {ImportEnd::Finished, 2, {0, 1}, "/d/Connect.daz", ""},
        {ImportEnd::Empty, 0, {}, "", ""},
        {ImportEnd::Finished, 4, {0, 2}, "/d/Connect.daz",
         "These tours were not received: no. 2, 4 (of 4). The other tours are saved in the file "
         "/d/Connect.daz. Import again to fetch the missing tours."},
        {ImportEnd::LinkLost, 3, {0, 2}, "/d/Connect.daz",
         "The link to the VX device was lost. These tours were not received: no. 2 (of 3). The "
         "other tours are saved in the file /d/Connect.daz. Import again to fetch the missing "
         "tours."},
        {ImportEnd::LinkLost, 3, {}, "",
         "The link to the VX device was lost. The previous raw data are left unchanged. Bring "
         "the device closer to the stick and import again."},
        {ImportEnd::Finished, 3, {}, "",
         "None of the 3 tours was received completely. The previous raw data are left "
         "unchanged. Please import again."},
        {ImportEnd::Cancelled, 3, {0, 2}, "",
         "The import was cancelled. The previous raw data are left unchanged."},
    };
    auto result = [](const Case& c) {
        ImportResult r;
        r.end = c.end;
        r.count = c.count;
        for (int k : c.arrived)
            r.arrived[k] = "f" + std::to_string(k);
        return r;
    };
    for (const Case& c : cases)
        EXPECT_EQ(importOutcomeText(result(c), kEnglish, c.archive), c.text) << c.text;
    EXPECT_EQ(importOutcomeText(result(cases[2]), kGerman, "/d/Connect.daz"),
              "Nicht empfangen wurden die Touren Nr. 2, 4 (von 4). Die übrigen Touren sind in der "
              "Datei /d/Connect.daz gespeichert. Lesen Sie erneut ein, um die fehlenden Touren zu "
              "holen.");
}

// The import's steps as both the window and velodat-cli take them: a recording that fails is
// asked for again, and an import stopped between two attempts names the recording under way by
// what its last attempt gave, the rest by why the import stopped.
TEST(ImportSequence, RetriesThenSkipsAndAStopKeepsTheLastAttemptsReason) {
    using R = VxMissingReason;
    ImportSequence s(3);
    EXPECT_TRUE(s.fetched("a", R::NotAsked));
    for (int attempt = 0; attempt < ImportSequence::kRetries; ++attempt) {
        EXPECT_FALSE(s.fetched("", R::Refused)) << attempt;
        EXPECT_EQ(s.next(), 1);
    }
    EXPECT_TRUE(s.fetched("", R::Refused));
    EXPECT_EQ(s.next(), 2);
    EXPECT_FALSE(s.fetched("", R::Incomplete));
    s.stop(ImportEnd::Cancelled);
    EXPECT_EQ(s.next(), -1);
    EXPECT_EQ(s.result().end, ImportEnd::Cancelled);
    EXPECT_EQ(s.result().arrived, (std::map<int, std::string>{{0, "a"}}));
    EXPECT_EQ(s.reasons(), (std::map<int, R>{{1, R::Refused}, {2, R::Incomplete}}));

    ImportSequence lost(3);
    EXPECT_TRUE(lost.fetched("", R::LinkLost));
    EXPECT_EQ(lost.result().end, ImportEnd::LinkLost);
    EXPECT_EQ(lost.reasons(), (std::map<int, R>{{0, R::LinkLost}, {1, R::LinkLost}, {2, R::LinkLost}}));

    const ImportSequence empty(0);
    EXPECT_EQ(empty.next(), -1);
    EXPECT_EQ(empty.result().end, ImportEnd::Empty);

    // Only the wanted recordings are asked for; the known ones are never missing.
    ImportSequence some(4, {1, 3});
    EXPECT_EQ(some.planned(), 2);
    EXPECT_EQ(some.next(), 1);
    EXPECT_TRUE(some.fetched("b", R::NotAsked));
    EXPECT_EQ(some.next(), 3);
    EXPECT_TRUE(some.fetched("", R::NoAnswer));
    EXPECT_EQ(some.result().end, ImportEnd::Finished);
    EXPECT_EQ(some.result().known, (std::set<int>{0, 2}));
    EXPECT_EQ(some.result().missing(), (std::vector<int>{4}));
    const ImportSequence none(2, {});
    EXPECT_EQ(none.next(), -1);
    EXPECT_EQ(none.result().end, ImportEnd::NothingNew);
    EXPECT_TRUE(none.result().missing().empty());
    EXPECT_FALSE(none.result().packable());
    EXPECT_EQ(importOutcomeText(none.result(), kEnglish, "/d/Connect.daz"),
              "All 2 tours of the device are in the file /d/Connect.daz already. Nothing was "
              "transferred.");
}

// A device may answer one header request twice: the list holds the recording once. A header
// that is no recording adds no row and no bytes.
TEST(HeaderListing, EachRequestAddsAtMostOneRow) {
    antlink::FileHeader h{};
    h.year = 2024;
    h.month = 5;
    h.day = 1;
    h.blockCount = 2;
    HeaderListing listing;
    ASSERT_TRUE(listing.add(1, h));
    EXPECT_FALSE(listing.add(1, h));
    h.year = 10000;
    EXPECT_FALSE(listing.add(2, h));
    h.year = 2024;
    EXPECT_TRUE(listing.add(3, h));
    ASSERT_EQ(listing.rows().size(), 2u);
    EXPECT_EQ(listing.rows()[1].id, "3");
    EXPECT_EQ(listing.total(), 2 * 2 * 64);
    listing.clear();
    EXPECT_TRUE(listing.add(1, h)) << "a fresh listing lists the first recording again";
}

TEST_F(Downloads, AFailedPackLeavesThePreviousArchive) {
    const std::string archive = (root_ / "Connect.daz").string();
    const std::string good = recording("VX2007_ 51207_000.dat", 1, 1).string();
    ASSERT_EQ(vx::writeArchive(archive, {good}), Status::Ok);
    const std::string before = read(archive);

    // Nothing to pack, a recording that is gone, one that is a link, one that cannot be read:
    // each names the file and why.
    FileStatus io;
    EXPECT_EQ(vx::writeArchive(archive, {}, &io), Status::IoError);
    const std::string gone = (root_ / "rec" / "gone.dat").string();
    EXPECT_EQ(vx::writeArchive(archive, {good, gone}, &io), Status::IoError);
    EXPECT_EQ(io.path, gone);
    EXPECT_EQ(io.fault, FileFault::NotFound);
    const fs::path link = root_ / "rec" / "VX2007_ 51207_001.dat";
    std::ofstream(root_ / "secret") << "not for the archive";
    fs::create_symlink(root_ / "secret", link);
    EXPECT_EQ(vx::writeArchive(archive, {good, link.string()}, &io), Status::IoError);
    EXPECT_EQ(io.fault, FileFault::Link);
    EXPECT_EQ(fileFaultText(io), "is a symbolic link, which is not followed here");
    const fs::path unreadable = recording("VX2007_ 51207_002.dat", 1, 1);
    fs::permissions(unreadable, fs::perms::none);
    if (!std::ifstream(unreadable)) { // root reads any file
        EXPECT_EQ(vx::writeArchive(archive, {unreadable.string()}), Status::IoError);
    }
    EXPECT_EQ(read(archive), before);
    // No temporary file is left beside it.
    int files = 0;
    for (const auto& e : fs::directory_iterator(root_))
        files += e.is_regular_file();
    EXPECT_EQ(files, 2); // the archive and the link's target
}

TEST_F(Downloads, AnArchiveThatIsNoZipIsReplacedWhole) {
    const std::string archive = (root_ / "Connect.daz").string();
    std::ofstream(archive) << "damaged";
    const std::string rec = recording("VX2007_ 51207_000.dat", 1, 1).string();
    ASSERT_EQ(vx::writeArchive(archive, {rec}), Status::Ok);
    std::unique_ptr<vx::ZipArchive> zip;
    ASSERT_EQ(vx::ZipArchive::open(archive, zip), Status::Ok);
    EXPECT_EQ(zip->plainEntries().size(), 1u);
}

TEST_F(Downloads, ASymlinkedArchiveIsWrittenThrough) {
    fs::create_directories(root_ / "kept");
    const fs::path real = root_ / "kept" / "season.daz";
    std::ofstream(real) << "old";
    const fs::path archive = root_ / "Connect.daz";
    fs::create_symlink(real, archive);
    ASSERT_EQ(vx::writeArchive(archive.string(), {recording("a.dat", 1, 1).string()}),
              Status::Ok);
    EXPECT_TRUE(fs::is_symlink(archive));
    std::unique_ptr<vx::ZipArchive> zip;
    ASSERT_EQ(vx::ZipArchive::open(real.string(), zip), Status::Ok);
    EXPECT_EQ(zip->plainEntries().size(), 1u);
}

// A packing process killed at any moment leaves the previous archive or the new one, whole, and
// no temporary file beside it.
TEST_F(Downloads, AKilledPackLeavesNoTemporaryFile) {
    std::vector<std::string> files;
    for (int i = 0; i < 40; ++i) {
        const fs::path p = root_ / "rec" / ("VX2007_ 51207_" + std::to_string(100 + i) + ".dat");
        std::string bytes(1900 * 64, '\0');
        for (std::size_t b = 0; b < bytes.size(); ++b)
            bytes[b] = char((b * 2654435761u + i) >> 13); // not packed away by deflate
        bytes[13] = char(1899 & 0xFF);
        bytes[14] = char(1899 >> 8);
        std::ofstream(p, std::ios::binary) << bytes;
        files.push_back(p.string());
    }
    fs::create_directories(root_ / "out");
    const std::string archive = (root_ / "out" / "Connect.daz").string();
    ASSERT_EQ(vx::writeArchive(archive, files), Status::Ok);
    for (int delayMs : {5, 20, 60, 150}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;)
                vx::writeArchive(archive, files);
        }
        ::usleep(useconds_t(delayMs) * 1000);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(root_ / "out"))
            names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"Connect.daz"}) << delayMs << " ms";
        std::unique_ptr<vx::ZipArchive> zip;
        ASSERT_EQ(vx::ZipArchive::open(archive, zip), Status::Ok);
        EXPECT_EQ(zip->plainEntries().size(), files.size());
    }
}


// A recording header in the file's layout: start 2007-12-05 10:20:<second> (swapped BCD), the
// block count in bytes 13-14, fill elsewhere.
std::string recordingBytes(int second, int blocks, char fill) {
    std::string bytes(std::size_t(blocks + 1) * 64, fill);
    const unsigned char start[] = {0x02, 0x70, 0x21, 0x50, 0x01, 0x02,
                                   static_cast<unsigned char>((second % 10) << 4 | second / 10)};
    std::copy(std::begin(start), std::end(start), bytes.begin());
    bytes[13] = char(blocks & 0xFF);
    bytes[14] = char(blocks >> 8);
    return bytes;
}

std::vector<std::uint8_t> asBytes(const std::string& s) { return {s.begin(), s.end()}; }

// name and bytes of each entry, in archive order.
std::vector<std::pair<std::string, std::string>> archiveEntries(const fs::path& archive) {
    std::unique_ptr<vx::ZipArchive> zip;
    if (vx::ZipArchive::open(archive.string(), zip) != Status::Ok)
        return {};
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& e : zip->plainEntries()) {
        const auto bytes = zip->read(e.index, 1 << 20).value_or(std::vector<std::uint8_t>{});
        out.emplace_back(e.name, std::string(bytes.begin(), bytes.end()));
    }
    return out;
}

// A recording's key from its file is the key of the header the device lists for it.
TEST(RecordingKeys, TheFileAndTheListedHeaderGiveTheSameKey) {
    const std::string file = recordingBytes(37, 300, 'x');
    const std::array<std::uint8_t, antlink::kRawHeaderSize> raw = {
        0x02, 0x70, 0x21, 0x50, 0x01, 0x02, 0x73, 300 & 0xFF, 300 >> 8, 'x', 'x', 'x', 'x', 'x'};
    const auto key = recordingKey(std::span(reinterpret_cast<const std::uint8_t*>(file.data()),
                                            file.size()));
    ASSERT_TRUE(key);
    EXPECT_EQ(*key, recordingKey(antlink::decodeRawHeader(raw)));
    EXPECT_EQ(*key, (RecordingKey{2007, 12, 5, 10, 20, 37, 300}));
    EXPECT_FALSE(recordingKey(std::span<const std::uint8_t>()));
}

// The import adds: the earlier recordings stay in their order and under their names, a
// recording fetched again replaces its earlier copy, a new one whose name an earlier entry bears
// gets a name of its own; only the recordings the archive lacks are fetched unless all are.
TEST_F(Downloads, AnImportAddsToTheEarlierArchive) {
    const fs::path archive = root_ / "Connect.daz";
    std::string bytes;
    ASSERT_EQ(vx::archiveBytes({{"VX2007_ 51207_000.dat", asBytes(recordingBytes(1, 2, 'a'))},
                                {"VX2007_ 51207_001.dat", asBytes(recordingBytes(2, 3, 'b'))},
                                {"notes.txt", asBytes("no recording, kept as it is")},
                                {"VX2007_ 51207_002.dat", asBytes(recordingBytes(3, 4, 'c'))}},
                               bytes),
              Status::Ok);
    std::ofstream(archive, std::ios::binary) << bytes;

    ArchiveUpdate update(archive.string());
    ASSERT_EQ(update.earlier(), ArchiveUpdate::Earlier::Whole);
    EXPECT_EQ(update.earlierRecordings(), 3);
    const std::vector<std::optional<RecordingKey>> listed = {
        RecordingKey{2007, 12, 5, 10, 20, 2, 3}, // b again
        RecordingKey{2007, 12, 5, 10, 20, 9, 5}, // new
        std::nullopt,                            // no header came: may be new
    };
    EXPECT_EQ(update.toFetch(listed, false), (std::vector<int>{1, 2}));
    EXPECT_EQ(update.toFetch(listed, true), (std::vector<int>{0, 1, 2}));

    const std::string again = recordingBytes(2, 3, 'B');
    const std::string fresh = recordingBytes(9, 5, 'n');
    std::ofstream(root_ / "rec" / "VX2007_ 51207_001.dat", std::ios::binary) << again;
    std::ofstream(root_ / "rec" / "VX2007_ 51207_000.dat", std::ios::binary) << fresh;
    ArchiveUpdate::Written written;
    FileStatus io;
    ASSERT_EQ(update.write({(root_ / "rec" / "VX2007_ 51207_001.dat").string(),
                            (root_ / "rec" / "VX2007_ 51207_000.dat").string()},
                           written, &io),
              Status::Ok)
        << fileMessage(io);
    EXPECT_EQ(written.kept, 3);
    EXPECT_EQ(written.added, 2);
    EXPECT_TRUE(written.keptCopy.empty());
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"VX2007_ 51207_000.dat", recordingBytes(1, 2, 'a')},
        {"notes.txt", "no recording, kept as it is"},
        {"VX2007_ 51207_002.dat", recordingBytes(3, 4, 'c')},
        {"VX2007_ 51207_001.dat", again},
        {"VX2007_ 51207_000-2.dat", fresh},
    };
    EXPECT_EQ(archiveEntries(archive), expected);
    // Nothing but the archive beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 2);
}

// An earlier file that cannot be carried over whole is kept unchanged under a dated name; the
// new archive holds what was fetched. A write that fails leaves everything as it was.
TEST_F(Downloads, AnEarlierFileThatCannotBeCarriedOverIsKeptAside) {
    const fs::path archive = root_ / "Connect.daz";
    std::ofstream(archive) << "no archive";
    const std::string rec = recording("VX2007_ 51207_000.dat", 1, 1).string();
    ArchiveUpdate update(archive.string());
    EXPECT_EQ(update.earlier(), ArchiveUpdate::Earlier::NotWhole);
    EXPECT_EQ(update.reason(), "it is no ZIP archive");
    EXPECT_EQ(update.earlierRecordings(), 0);
    ArchiveUpdate::Written written;
    ASSERT_EQ(update.write({rec}, written), Status::Ok);
    ASSERT_FALSE(written.keptCopy.empty());
    EXPECT_EQ(fs::path(written.keptCopy).parent_path(), root_);
    EXPECT_EQ(fs::path(written.keptCopy).filename().string().rfind("Connect-20", 0), 0u)
        << written.keptCopy;
    EXPECT_EQ(fs::path(written.keptCopy).extension(), ".daz");
    EXPECT_EQ(read(written.keptCopy), "no archive");
    EXPECT_EQ(archiveEntries(archive).size(), 1u);

    // A folder that is gone: nothing is written and nothing kept.
    const fs::path nowhere = root_ / "gone" / "Connect.daz";
    ArchiveUpdate lost(nowhere.string());
    EXPECT_EQ(lost.earlier(), ArchiveUpdate::Earlier::None);
    FileStatus io;
    EXPECT_EQ(lost.write({rec}, written, &io), Status::IoError);
    EXPECT_EQ(io.path, nowhere.string());
    EXPECT_FALSE(io.ok());
    EXPECT_TRUE(written.keptCopy.empty());
}

} // namespace
} // namespace vd::vximport
