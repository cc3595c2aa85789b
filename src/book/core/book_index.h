// The tour book's index: every ride of the files below some folders, kept in an SQLite database
// that is only a cache of the files and can always be built again from them.
//
// Tables: files (path, size, modification time, content hash, kind, why it could not be read),
// rides (one row per ride per file, with the ride's key; rows sharing a key are one ride) and
// diary (the training diary's figures of each such row, by file and part).
// The layout's version is the database's user_version; a database of another version is emptied,
// one that is damaged is replaced by a fresh one. WAL lets two running programs share it.
//
// The cache never costs the user a ride: when the database cannot be written (a full disk, a
// lock held by another program for longer than the wait, a cache folder that is not private),
// the book is read into a database in memory instead and problem() says why. Only damage found
// by SQLite deletes the database file.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "book/core/ride.h"
#include "book/core/ride_reader.h"
#include "common/file_io.h"

struct sqlite3;

namespace vd::book {

// "$XDG_CACHE_HOME/velodat/book.sqlite", else below "$HOME/.cache", else below the home folder
// of the user's account. Empty when there is no home: there is no shared place for the index.
std::string defaultIndexPath();

// Why the index on disk is not used or not kept up to date.
enum class IndexTrouble {
    None,
    Busy,       // another program held the database longer than the wait
    Unwritable, // the database or its folder cannot be written (full disk, no permission)
    NotPrivate, // the cache folder is a link, or owned by another user
    NoPlace,    // no folder for the index at all
};

struct IndexProblem {
    IndexTrouble trouble = IndexTrouble::None;
    std::string path;   // the database or the folder concerned
    std::string detail; // SQLite's or the system's words, English
    explicit operator bool() const { return trouble != IndexTrouble::None; }
};
// One line, English, for the CLI: what failed, where, and that the rides were read from the files.
std::string problemText(const IndexProblem& p);

struct Book {
    std::vector<BookRide> rides;          // oldest first, rides without a date last
    std::vector<Unreadable> unreadable;   // files that could not be read
    std::vector<std::string> missingFolders;
    // Folders below the book's folders that could not be read (path and reason): the rides the
    // index knew below them are kept and shown.
    std::vector<FileStatus> folderErrors;
    // Files that changed while they were read, every time they were read: not indexed now, the
    // rides the index knew of them are shown; the next pass reads them again.
    std::vector<std::string> changing;
    IndexProblem problem; // the index on disk was not kept; the rides are still complete
};

struct SyncReport {
    int filesSeen = 0;
    int filesDecoded = 0; // read and decoded again
    int filesRemoved = 0;
};

// 768 MiB, or a quarter of the machine's memory when that is less.
std::size_t defaultDecodeBudget();

struct SyncLimits {
    unsigned threads = 0; // decoding threads; 0: every CPU this process may run on
    // Memory the decoding threads may hold at once, estimated from the files' sizes. A file
    // larger than the whole budget is decoded alone.
    std::size_t memoryBytes = defaultDecodeBudget();
};

// What decoding a file of this size and kind is expected to hold at its peak.
std::size_t decodeCostEstimate(std::int64_t fileBytes);

class BookIndex {
public:
    static constexpr int kBusyWaitMs = 10000;

    // Opens the database at path (its folder is made private when missing). A database of
    // another layout is emptied and a damaged one replaced; rebuilt() tells. When no database
    // can be used there, the index lives in memory and problem() says why. busyWaitMs: how long
    // another program's lock is waited for.
    static std::unique_ptr<BookIndex> open(const std::string& path, int busyWaitMs = kBusyWaitMs);
    ~BookIndex();
    BookIndex(const BookIndex&) = delete;
    BookIndex& operator=(const BookIndex&) = delete;

    bool rebuilt() const { return rebuilt_; }
    const IndexProblem& problem() const { return problem_; }

    // Brings the index up to date with the files below the folders, decoding only the files
    // whose size, time or content changed. A folder that does not exist or cannot be read keeps
    // what the index knows of it.
    SyncReport sync(const std::vector<std::string>& folders, const ReadOptions& options,
                    const SyncLimits& limits = {});

    // The book of the folders as indexed: rides found in several files merged into one row.
    // A missing folder is listed and its rides are left out.
    Book book(const std::vector<std::string>& folders) const;

    // Runs after a file was read and before its size and times are looked at again (tests put
    // a writer there).
    void setAfterRead(std::function<void(const std::string& path)> hook) { afterRead_ = std::move(hook); }

private:
    BookIndex(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}
    int prepareSchema();
    int exec(const char* sql) const;
    int syncOnce(const std::vector<std::string>& folders, const ReadOptions& options,
                 const SyncLimits& limits, SyncReport& report);
    bool replaceDamaged();
    void useMemory(IndexTrouble why, const std::string& detail, bool keepContent);

    sqlite3* db_;
    std::string path_;
    bool rebuilt_ = false;
    bool inMemory_ = false;
    IndexProblem problem_;
    std::vector<FileStatus> folderErrors_;
    std::vector<std::string> changing_;
    std::function<void(const std::string&)> afterRead_;
};

// The folders as the index keys them: absolute and lexically normal.
std::string normalFolder(const std::string& folder);

// The CPUs this process may run on (its affinity mask), at least 1.
unsigned usableCpus();

} // namespace vd::book
