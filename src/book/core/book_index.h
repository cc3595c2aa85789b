// The tour book's index: every ride of the files below some folders, kept in an SQLite database
// that is only a cache of the files and can always be built again from them.
//
// Tables: files (path, size, modification time, content hash, kind, why it could not be read),
// rides (one row per ride per file, with the ride's key; rows sharing a key are one ride) and
// diary (the training diary's figures of each such row, by file and part).
// The layout's version is the database's user_version; a database of another version, or one
// that cannot be read, is replaced by a fresh one. WAL lets two running programs share it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "book/core/ride.h"
#include "book/core/ride_reader.h"

struct sqlite3;

namespace vd::book {

// "$XDG_CACHE_HOME/velodat/book.sqlite", or below "~/.cache" when the variable is not set.
std::string defaultIndexPath();

struct Book {
    std::vector<BookRide> rides;          // oldest first, rides without a date last
    std::vector<Unreadable> unreadable;   // files that could not be read
    std::vector<std::string> missingFolders;
};

struct SyncReport {
    int filesSeen = 0;
    int filesDecoded = 0; // read and decoded again
    int filesRemoved = 0;
};

class BookIndex {
public:
    // Opens the database at path (its folder is made when missing). A database that is damaged
    // or of another layout is replaced; rebuilt() tells. Nothing when no database can be made
    // there; error says why.
    static std::unique_ptr<BookIndex> open(const std::string& path, std::string* error = nullptr);
    ~BookIndex();
    BookIndex(const BookIndex&) = delete;
    BookIndex& operator=(const BookIndex&) = delete;

    bool rebuilt() const { return rebuilt_; }

    // Brings the index up to date with the files below the folders, decoding on up to `threads`
    // threads (0: every core) only the files whose size, time or content changed. A folder that
    // does not exist keeps what the index knows of it, so its rides return unchanged with it.
    SyncReport sync(const std::vector<std::string>& folders, const ReadOptions& options,
                    unsigned threads = 0);

    // The book of the folders as indexed: rides found in several files merged into one row.
    // A missing folder is listed and its rides are left out.
    Book book(const std::vector<std::string>& folders) const;

private:
    BookIndex(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}
    bool prepareSchema();
    bool exec(const char* sql) const;
    SyncReport syncOnce(const std::vector<std::string>& folders, const ReadOptions& options,
                        unsigned threads, bool& failed);
    bool replaceDamaged();

    sqlite3* db_;
    std::string path_;
    bool rebuilt_ = false;
};

// The folders as the index keys them: absolute and lexically normal.
std::string normalFolder(const std::string& folder);

} // namespace vd::book
