/*
 * Keeps a disposable SQLite cache of the rides found in the user's folders, so that a later pass
 * decodes only files that look changed. sync walks the folders, compares sizes and times with the
 * stored rows, decodes the differing files on several threads, then writes the results in one
 * transaction on the calling thread. book reads those rows back and merges copies of a ride by its
 * key; it also passes on folder errors and changing files left in members by the last sync, so
 * sync comes first. When the database on disk cannot be used, the same code goes on with one in
 * memory, and problem_ records why.
 */
#include "book/core/book_index.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <type_traits>
#include <unordered_map>

#include "shell/core/file_kind.h"

namespace vd::book {
namespace fs = std::filesystem;
namespace {

// Raised whenever the layout of the tables changes; an index of another version is rebuilt.
constexpr int kLayoutVersion = 3;

// How often a file that changes while it is read is read again before it waits for the next pass.
constexpr int kReadAttempts = 3;

// The training diary's figures of each row of rides, by file and part.
const char* const kDiarySchema = R"(CREATE TABLE IF NOT EXISTS diary(
  file TEXT NOT NULL, part TEXT NOT NULL, sport TEXT NOT NULL,
  zone_below_s INTEGER NOT NULL, zone_in_s INTEGER NOT NULL, zone_above_s INTEGER NOT NULL,
  trimp REAL NOT NULL, best10k_s REAL NOT NULL, best40k_s REAL NOT NULL,
  PRIMARY KEY(file, part)) WITHOUT ROWID;
)";

// One prepared statement; every value from outside is bound, never spliced into the text.
class Stmt {
public:
    // A failed prepare leaves st_ null and ok_ false. step then answers SQLITE_ERROR without
    // running anything, so callers may chain binds and look at the result code alone.
    Stmt(sqlite3* db, const std::string& sql) {
        ok_ = sqlite3_prepare_v2(db, sql.c_str(), -1, &st_, nullptr) == SQLITE_OK;
    }
    ~Stmt() { sqlite3_finalize(st_); }
    // st_ is finalized once by its owner; a copy would finalize the same statement again.
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    bool ok() const { return ok_; }
    // Parameters count from 1, while the column readers below count from 0. SQLITE_TRANSIENT makes
    // SQLite copy the text at once, so a temporary string may be bound and be gone before the
    // statement runs.
    Stmt& bind(int i, const std::string& s) {
        sqlite3_bind_text(st_, i, s.data(), int(s.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt& bind(int i, long long v) {
        sqlite3_bind_int64(st_, i, v);
        return *this;
    }
    // Without this overload an int would convert equally well to long long and to double, and the
    // call would not compile.
    Stmt& bind(int i, int v) { return bind(i, static_cast<long long>(v)); }
    Stmt& bind(int i, double v) {
        sqlite3_bind_double(st_, i, v);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return ok_ ? sqlite3_step(st_) : SQLITE_ERROR; }
    // SQLITE_DONE or the error.
    int run() {
        const int rc = step();
        // Reset and cleared after success and failure alike, so the statement can be bound and run
        // again for the next file, and a value left unbound becomes NULL instead of the previous
        // row's.
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
        return rc == SQLITE_ROW ? SQLITE_DONE : rc;
    }
    long long i64(int c) const { return sqlite3_column_int64(st_, c); }
    int i32(int c) const { return sqlite3_column_int(st_, c); }
    double f64(int c) const { return sqlite3_column_double(st_, c); }
    std::string text(int c) const {
        // The text is fetched before its byte count, because fetching may convert the value and
        // change its length. The count keeps zero bytes inside the text; a NULL column becomes an
        // empty string.
        const auto* t = sqlite3_column_text(st_, c);
        return t ? std::string(reinterpret_cast<const char*>(t), std::size_t(sqlite3_column_bytes(st_, c))) : std::string();
    }

private:
    sqlite3_stmt* st_ = nullptr;
    bool ok_ = false;
};

// A figure of a ride as a column of the rides table. A new figure is one more line in
// kRideColumns (and a new kLayoutVersion); the table, its writing and its reading follow.
struct RideColumn {
    const char* name;
    const char* type;
    // Plain function pointers: the member is a template argument of column(), so the lambdas
    // capture nothing and convert to these.
    void (*put)(Stmt&, int, const RideSummary&);
    void (*get)(const Stmt&, int, RideSummary&);
};

// Builds the table entry for one member of RideSummary. The member's type, known at compile time,
// picks the SQL type and the matching reader, so writing and reading cannot disagree about it.
template <auto Member> RideColumn column(const char* name) {
    using T = std::remove_cvref_t<decltype(std::declval<RideSummary>().*Member)>;
    RideColumn c{name, nullptr, [](Stmt& s, int i, const RideSummary& r) { s.bind(i, r.*Member); },
                 nullptr};
    if constexpr (std::is_same_v<T, double>) {
        c.type = "REAL";
        c.get = [](const Stmt& s, int col, RideSummary& r) { r.*Member = s.f64(col); };
    } else if constexpr (std::is_same_v<T, std::string>) {
        c.type = "TEXT";
        c.get = [](const Stmt& s, int col, RideSummary& r) { r.*Member = s.text(col); };
    } else {
        // A member of any other type stops the build here instead of being narrowed silently into
        // an INTEGER column.
        static_assert(std::is_same_v<T, int>);
        c.type = "INTEGER";
        c.get = [](const Stmt& s, int col, RideSummary& r) { r.*Member = s.i32(col); };
    }
    return c;
}

const std::vector<RideColumn>& rideColumns() {
    // The order here is shared by the CREATE TABLE text, the INSERT placeholders and the SELECT
    // list, which are all built by walking this vector. Statements and column numbers therefore
    // agree without being kept in step by hand.
    static const std::vector<RideColumn> columns = {
        column<&RideSummary::start>("start"),
        column<&RideSummary::device>("device"),
        column<&RideSummary::durationS>("duration_s"),
        column<&RideSummary::ridingS>("riding_s"),
        column<&RideSummary::dist10m>("dist10m"),
        column<&RideSummary::avgKmh>("avg_kmh"),
        column<&RideSummary::maxKmh>("max_kmh"),
        column<&RideSummary::ascentM>("ascent_m"),
        column<&RideSummary::avgPuls>("avg_puls"),
        column<&RideSummary::maxPuls>("max_puls"),
        column<&RideSummary::calories>("calories"),
        column<&RideSummary::samples>("samples"),
        column<&RideSummary::title>("title"),
        column<&RideSummary::startPlace>("start_place"),
        column<&RideSummary::destination>("destination"),
        column<&RideSummary::note>("note"),
        column<&RideSummary::damaged>("damaged"),
        column<&RideSummary::deviceText>("device_text"),
    };
    return columns;
}

// The columns of the rides table that precede the figures.
constexpr int kRideKeyColumns = 3; // file, part, ride_key

std::string schema() {
    std::string rides = "CREATE TABLE IF NOT EXISTS rides(\n"
                        "  file TEXT NOT NULL, part TEXT NOT NULL, ride_key TEXT NOT NULL";
    for (const RideColumn& c : rideColumns())
        rides += std::string(",\n  ") + c.name + ' ' + c.type + " NOT NULL";
    // File and part form the key, not ride_key: the same ride may lie in several files, and book()
    // needs a row for each copy to list them.
    rides += ",\n  PRIMARY KEY(file, part));\n";
    return "CREATE TABLE IF NOT EXISTS files(\n"
           "  path TEXT PRIMARY KEY, size INTEGER NOT NULL, mtime_ns INTEGER NOT NULL,\n"
           "  hash INTEGER NOT NULL, kind INTEGER NOT NULL,\n"
           "  status INTEGER NOT NULL, io INTEGER NOT NULL, err INTEGER NOT NULL);\n" +
           rides + "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);\n" +
           kDiarySchema;
}

std::string rideColumnList() {
    std::string list = "file, part, ride_key";
    for (const RideColumn& c : rideColumns())
        list += std::string(", ") + c.name;
    return list;
}

std::string insertRideSql() {
    std::string sql = "INSERT OR REPLACE INTO rides(" + rideColumnList() + ") VALUES(?1";
    // One placeholder per column, numbered from 1: with 3 key columns and the 18 figures above,
    // the text runs from ?1 to ?21.
    for (std::size_t i = 2; i <= kRideKeyColumns + rideColumns().size(); ++i)
        sql += ", ?" + std::to_string(i);
    return sql + ")";
}

// The choice of reference date the raw-data files were decoded with: their tours' years
// follow it, so another choice decodes them again.
std::string rawOptionsTag(const device::RawLoadOptions& o) {
    // Without a reference date the tag is the setting's number alone; with one it looks like "1
    // 2024-5-7". It is only compared for equality with the stored tag, so the missing padding does
    // not matter.
    std::string tag = std::to_string(o.rawFileSetting);
    if (o.refDate)
        tag += ' ' + std::to_string(o.refDate->year) + '-' + std::to_string(o.refDate->month) + '-' +
               std::to_string(o.refDate->day);
    return tag;
}

// Only these mean the file itself is bad; busy, full, read-only and the like leave it alone.
bool isDamage(int rc) {
    // SQLite puts the primary code in the low byte and details above it. SQLITE_CORRUPT_INDEX is
    // 779, and 779 & 0xff is 11, SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// True when another connection holds a lock. These codes lead to a copy in memory and never to
// deleting the file.
bool isBusy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Compares whole path components: "/a/b/c" is below "/a/b", but "/a/bc" is not, since the
// character after the prefix is 'c'. The first alternative serves the root, which already ends in
// a slash. A folder is not below itself, and folder must not be empty.
bool underFolder(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           (folder.back() == '/' || path[folder.size()] == '/');
}

bool underAny(const std::string& path, const std::vector<std::string>& folders) {
    return std::any_of(folders.begin(), folders.end(),
                       [&](const std::string& f) { return underFolder(path, f); });
}

// With an error code instead of an exception, a folder that is missing or cannot be examined
// simply counts as no directory.
bool isDirectory(const std::string& folder) {
    std::error_code ec;
    return fs::is_directory(folder, ec);
}

struct SeenFile {
    // The change time is compared only around a read within one pass; the index stores just size
    // and modification time.
    std::int64_t size = 0, mtimeNs = 0, ctimeNs = 0;
    bool operator==(const SeenFile&) const = default;
};

SeenFile seenOf(const struct stat& st) {
    // Seconds and nanoseconds become one integer, so 2 s and 5 ns give 2000000005. The comparison
    // stays exact, with no rounding to whole seconds.
    return SeenFile{std::int64_t(st.st_size),
                    std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                    std::int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

// The regular files below a folder (links to files followed, links to folders not). Each folder
// is read whole and closed before the next is opened, so depth costs neither descriptors nor a
// stack; a folder that cannot be read is listed in errors and the walk goes on.
void walk(const std::string& top, std::map<std::string, SeenFile>& out,
          std::vector<FileStatus>& errors) {
    std::vector<std::string> pending{top};
    while (!pending.empty()) {
        const std::string folder = std::move(pending.back());
        pending.pop_back();
        DIR* dir = ::opendir(folder.c_str());
        if (!dir) {
            errors.push_back(systemFailure(folder, errno));
            continue;
        }
        // Entries are examined relative to the open folder. The descriptor belongs to dir and is
        // closed with it by closedir.
        const int fd = ::dirfd(dir);
        for (;;) {
            // readdir returns null both at the end and on failure; only errno tells them apart,
            // and it is left alone at the end. It must be cleared before each call. After a
            // failure the entries already found stay in out.
            errno = 0;
            const dirent* e = ::readdir(dir);
            if (!e) {
                if (errno != 0)
                    errors.push_back(systemFailure(folder, errno));
                break;
            }
            const std::string name = e->d_name;
            if (name == "." || name == "..")
                continue;
            struct stat st{};
            // Vanished since the folder was listed: gone, as if never seen.
            if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            const std::string path = folder + '/' + name;
            // The first look does not follow links, so a link to a folder is not a directory here
            // and is never queued. That keeps the walk out of loops made by links.
            if (S_ISDIR(st.st_mode)) {
                pending.push_back(path);
                continue;
            }
            // Looks again through the link. A dangling one fails and is skipped; one that leads to
            // a folder falls through, as only regular files are recorded below.
            if (S_ISLNK(st.st_mode) && ::fstatat(fd, name.c_str(), &st, 0) != 0)
                continue;
            if (S_ISREG(st.st_mode))
                out[path] = seenOf(st);
        }
        ::closedir(dir);
    }
}

struct KnownFile {
    std::int64_t size = 0, mtimeNs = 0;
    std::uint32_t hash = 0;
    int kind = 0;
};

// Makes the folder (and missing parents, 0700 as a cache folder should be) and checks that it
// is this user's own and no link; loosens nothing, tightens a folder of ours to 0700.
IndexProblem makePrivateFolder(const std::string& folder) {
    std::string partial;
    for (const auto& piece : fs::path(folder)) {
        // Grows the path piece by piece, so "/home/u/.cache" tries "/", "/home", "/home/u" and
        // "/home/u/.cache". A piece that already exists reports EEXIST and is passed over.
        partial = (fs::path(partial) / piece).string();
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return {IndexTrouble::Unwritable, folder, fileFaultText(systemFailure(partial, errno))};
    }
    // Opened once and then examined through the descriptor, so the owner check and the change of
    // mode concern the same folder even if the name is replaced meanwhile. O_NOFOLLOW refuses a
    // link as the last component.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (err == ELOOP || err == ENOTDIR)
            return {IndexTrouble::NotPrivate, folder, "is a link or not a folder"};
        return {IndexTrouble::Unwritable, folder, fileFaultText(systemFailure(folder, err))};
    }
    struct stat st{};
    // The tests run in order and stop at the first hit. The mode is changed only after the owner
    // is known to match and only when group or others have some access: 0750 & 077 is 050, so it
    // becomes 0700. An empty problem means success.
    IndexProblem problem;
    if (::fstat(fd, &st) != 0)
        problem = {IndexTrouble::Unwritable, folder, fileFaultText(systemFailure(folder, errno))};
    else if (st.st_uid != ::geteuid())
        problem = {IndexTrouble::NotPrivate, folder, "belongs to another user"};
    else if ((st.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0)
        problem = {IndexTrouble::NotPrivate, folder, fileFaultText(systemFailure(folder, errno))};
    ::close(fd);
    return problem;
}

// A budget of bytes shared by the decoding threads: a job waits until its estimate fits, or
// until it is alone.
class MemoryBudget {
public:
    explicit MemoryBudget(std::size_t bytes) : total_(bytes) {}
    void take(std::size_t bytes) {
        std::unique_lock lock(m_);
        // The used_ == 0 case lets a job larger than the whole budget run by itself; without it
        // that job would wait forever. Each take needs a give of the same size, or later jobs stay
        // blocked.
        free_.wait(lock, [&] { return used_ == 0 || used_ + bytes <= total_; });
        used_ += bytes;
    }
    void give(std::size_t bytes) {
        {
            std::lock_guard lock(m_);
            used_ -= bytes;
        }
        // Wakes all the waiters, because they wait for different amounts: the one notify_one
        // picked might still not fit while a smaller job could go ahead.
        free_.notify_all();
    }

private:
    std::mutex m_;
    std::condition_variable free_;
    std::size_t total_, used_ = 0;
};

} // namespace

std::string defaultIndexPath() {
    std::string base;
    // A relative value is ignored here and for HOME, so the cache never depends on the working
    // directory. The password database is the last resort; an empty result makes open() work in
    // memory.
    if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x == '/')
        base = x;
    else if (const char* h = std::getenv("HOME"); h && *h == '/')
        base = std::string(h) + "/.cache";
    else if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir && *pw->pw_dir == '/')
        base = std::string(pw->pw_dir) + "/.cache";
    else
        return {};
    return base + "/velodat/book.sqlite";
}

// The text for the user, empty when there is no trouble. NoPlace returns early because it has no
// path to name.
std::string problemText(const IndexProblem& p) {
    std::string what;
    switch (p.trouble) {
    case IndexTrouble::None: return {};
    case IndexTrouble::Busy: what = "the tour book's index is held by another program"; break;
    case IndexTrouble::Unwritable: what = "the tour book's index cannot be written"; break;
    case IndexTrouble::NotPrivate: what = "the tour book's index folder is not private"; break;
    case IndexTrouble::NoPlace:
        return "no folder for the tour book's index (neither XDG_CACHE_HOME nor a home folder is "
               "set); the rides were read from the files";
    }
    return shownName(p.path) + ": " + what + " (" + p.detail +
           "); the rides were read from the files and the index was not kept";
}

// Works on the text alone and resolves no links: "/data/rides/../tours//" becomes "/data/tours",
// and "/" stays as it is. sync and book both go through here, so stored paths match the folder
// prefixes however the user wrote them.
std::string normalFolder(const std::string& folder) {
    std::error_code ec;
    std::string p = fs::absolute(fs::path(folder), ec).lexically_normal().string();
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}

unsigned usableCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // The affinity mask counts the processors this process may run on, which can be fewer than the
    // machine has.
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        return unsigned(std::max(1, CPU_COUNT(&set)));
    // hardware_concurrency may answer 0 when it does not know, hence the lower bound of 1.
    return std::max(1u, std::thread::hardware_concurrency());
}

std::size_t defaultDecodeBudget() {
    constexpr std::size_t kMost = std::size_t(768) << 20;
    const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return kMost;
    // A quarter of the physical memory, capped at 768 MiB: 2 GiB gives 512 MiB, and from 3 GiB on
    // the cap holds.
    return std::min(kMost, std::size_t(pages) * std::size_t(pageSize) / 4);
}

std::size_t decodeCostEstimate(std::int64_t fileBytes) {
    // A tour's samples take about five times its text; the rest is the reader's own.
    constexpr std::size_t kPerByte = 6, kBase = std::size_t(4) << 20;
    // A file of 10 MiB is charged 4 + 60 = 64 MiB, so twelve of them fit a budget of 768 MiB at
    // once. A negative size counts as 0.
    return kBase + std::size_t(std::max<std::int64_t>(0, fileBytes)) * kPerByte;
}

// Hands back an index in every case: on disk if possible, else in memory with problem_ set.
// busyWaitMs is how long SQLite keeps retrying when another connection holds a lock.
std::unique_ptr<BookIndex> BookIndex::open(const std::string& path, int busyWaitMs) {
    std::unique_ptr<BookIndex> index(new BookIndex(nullptr, path));
    if (path.empty()) {
        index->useMemory(IndexTrouble::NoPlace, {}, false);
        return index;
    }
    if (IndexProblem p = makePrivateFolder(fs::path(path).parent_path().string())) {
        index->useMemory(p.trouble, p.detail, false);
        // useMemory names the database as the place of the problem; here it is the folder that was
        // refused.
        index->problem_.path = p.path;
        return index;
    }
    int rc = sqlite3_open_v2(path.c_str(), &index->db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc == SQLITE_OK) {
        // Must come before prepareSchema, whose switch to WAL and write transaction may already
        // meet another program's lock.
        sqlite3_busy_timeout(index->db_, busyWaitMs);
        rc = index->prepareSchema();
    }
    if (rc == SQLITE_OK)
        return index;
    if (isDamage(rc) && index->replaceDamaged())
        return index;
    // The message is taken before useMemory closes the handle it comes from. When no handle was
    // made, the code's general text stands in.
    const std::string detail = index->db_ ? sqlite3_errmsg(index->db_) : sqlite3_errstr(rc);
    // A busy or unwritable database may still be readable, so its rows are carried over; a damaged
    // one is not copied.
    index->useMemory(isBusy(rc) ? IndexTrouble::Busy : IndexTrouble::Unwritable, detail,
                     !isDamage(rc));
    return index;
}

BookIndex::~BookIndex() {
    sqlite3_close(db_);
}

int BookIndex::exec(const char* sql) const {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}

// Checks the database and makes the tables of this layout; an older layout is dropped here.
// SQLITE_CORRUPT when the check finds damage.
int BookIndex::prepareSchema() {
    if (!inMemory_) {
        // These settings, and the check below, concern the file on disk; a database in memory
        // skips them.
        if (int rc = exec("PRAGMA journal_mode=WAL"); rc != SQLITE_OK)
            return rc;
        if (int rc = exec("PRAGMA synchronous=NORMAL"); rc != SQLITE_OK)
            return rc;
        // The full check: the quick one does not compare the key indexes with their tables.
        Stmt check(db_, "PRAGMA integrity_check(1)");
        // A sound database answers with one row, "ok". Anything else is a description of the
        // fault, turned into SQLITE_CORRUPT so that callers treat it like damage met while
        // reading.
        const int rc = check.step();
        if (rc != SQLITE_ROW)
            return rc;
        if (check.text(0) != "ok")
            return SQLITE_CORRUPT;
    }
    int version = -1;
    {
        // In a block of its own, so the statement is finalized before the tables are dropped; a
        // read still open would make the drop fail with SQLITE_LOCKED.
        Stmt v(db_, "PRAGMA user_version");
        if (int rc = v.step(); rc != SQLITE_ROW)
            return rc;
        version = v.i32(0);
    }
    // A new database reports version 0, so it takes the same path as one of an old layout: the
    // drops find nothing and the tables are made.
    if (version == kLayoutVersion)
        return SQLITE_OK;
    if (int rc = exec("BEGIN IMMEDIATE"); rc != SQLITE_OK)
        return rc;
    int rc = SQLITE_OK;
    // The version number is written in the same transaction as the tables. An interrupted rebuild
    // thus leaves the old layout with its old number, never a mixture.
    for (const std::string& sql : {std::string("DROP TABLE IF EXISTS rides"),
                                   std::string("DROP TABLE IF EXISTS files"),
                                   std::string("DROP TABLE IF EXISTS meta"),
                                   std::string("DROP TABLE IF EXISTS diary"), schema(),
                                   "PRAGMA user_version=" + std::to_string(kLayoutVersion)})
        if (rc == SQLITE_OK)
            rc = exec(sql.c_str());
    if (rc == SQLITE_OK)
        rc = exec("COMMIT");
    if (rc != SQLITE_OK) {
        // Read before ROLLBACK, which sets the connection's error code anew.
        const int first = sqlite3_extended_errcode(db_);
        exec("ROLLBACK");
        return first ? first : rc;
    }
    rebuilt_ = true;
    return SQLITE_OK;
}

// SQLite found the database damaged: it is only a cache, so it is deleted and made afresh.
bool BookIndex::replaceDamaged() {
    sqlite3_close(db_);
    db_ = nullptr;
    // The write-ahead log and its shared-memory file go too: a log left behind belongs to the
    // deleted database, not to the new one. The connection is closed first.
    for (const char* suffix : {"", "-wal", "-shm"})
        std::remove((path_ + suffix).c_str());
    rebuilt_ = true;
    if (sqlite3_open_v2(path_.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                        nullptr) != SQLITE_OK)
        return false;
    return prepareSchema() == SQLITE_OK;
}

// Goes on in a database in memory, with what the one on disk holds when keepContent and it can
// still be read, so that only changed files are decoded; the file on disk is left as it is.
void BookIndex::useMemory(IndexTrouble why, const std::string& detail, bool keepContent) {
    sqlite3* mem = nullptr;
    sqlite3_open_v2(":memory:", &mem, SQLITE_OPEN_READWRITE, nullptr);
    // The copy has to happen before db_ is closed below, and it takes the whole database in a
    // single step.
    if (keepContent && db_) {
        sqlite3_backup* b = sqlite3_backup_init(mem, "main", db_, "main");
        const bool copied = b && sqlite3_backup_step(b, -1) == SQLITE_DONE;
        sqlite3_backup_finish(b);
        // A copy that stopped halfway is thrown away for an empty database, so every file is
        // decoded again rather than trusting half the rows.
        if (!copied) {
            sqlite3_close(mem);
            mem = nullptr;
            sqlite3_open_v2(":memory:", &mem, SQLITE_OPEN_READWRITE, nullptr);
        }
    }
    sqlite3_close(db_);
    db_ = mem;
    inMemory_ = true;
    problem_ = IndexProblem{why, path_, detail};
    // inMemory_ is already set, so this skips the disk checks. Copied tables of the current layout
    // are kept; otherwise the tables are made new.
    prepareSchema();
}

SyncReport BookIndex::sync(const std::vector<std::string>& folders, const ReadOptions& options,
                           const SyncLimits& limits) {
    SyncReport report;
    for (int attempt = 0; attempt < 3; ++attempt) {
        // A failed attempt may already have counted files, so its numbers are dropped.
        report = {};
        const int rc = syncOnce(folders, options, limits, report);
        // Once in memory there is nothing further to fall back on, so the result is taken as it
        // is. A busy index therefore takes two attempts: one on disk, then one in the copy.
        if (rc == SQLITE_OK || inMemory_)
            break;
        const std::string detail = sqlite3_errmsg(db_);
        // The file went bad under us (truncated, overwritten): start again from the files.
        if (isDamage(rc)) {
            if (!replaceDamaged())
                useMemory(IndexTrouble::Unwritable, sqlite3_errmsg(db_), false);
        } else {
            useMemory(isBusy(rc) ? IndexTrouble::Busy : IndexTrouble::Unwritable, detail, true);
        }
    }
    return report;
}

// One full pass: walk, compare, decode, write. Returns SQLITE_OK or the SQLite code that stopped
// it. Decoding comes before the write transaction, so other programs are not locked out during the
// slow part; if the lock is then refused, the decoded rides are lost and the next attempt reads
// those files again.
int BookIndex::syncOnce(const std::vector<std::string>& folders, const ReadOptions& options,
                        const SyncLimits& limits, SyncReport& report) {
    folderErrors_.clear();
    changing_.clear();
    std::vector<std::string> present;
    std::map<std::string, SeenFile> seen;
    for (const std::string& f : folders) {
        const std::string folder = normalFolder(f);
        // A missing folder, such as an unmounted disk, stays out of present. Its rows are then not
        // taken for removed files and are there again when the folder returns.
        if (!isDirectory(folder))
            continue;
        present.push_back(folder);
        walk(folder, seen, folderErrors_);
    }
    report.filesSeen = int(seen.size());
    std::vector<std::string> unread;
    for (const FileStatus& e : folderErrors_)
        unread.push_back(e.path);

    std::unordered_map<std::string, KnownFile> known;
    {
        // The hash is an unsigned 32-bit number, so it is read as 64 bits; large values would not
        // fit the int reader.
        Stmt q(db_, "SELECT path, size, mtime_ns, hash, kind FROM files");
        int rc;
        while ((rc = q.step()) == SQLITE_ROW)
            known.emplace(q.text(0), KnownFile{q.i64(1), q.i64(2), std::uint32_t(q.i64(3)), q.i32(4)});
        if (rc != SQLITE_DONE)
            return rc;
    }

    const std::string rawTag = rawOptionsTag(options.raw);
    // Starts as true so that an index without a stored tag counts as changed. heartChanged below
    // follows the same rule.
    bool rawTagChanged = true;
    {
        Stmt q(db_, "SELECT value FROM meta WHERE key = 'raw_options'");
        if (q.step() == SQLITE_ROW)
            rawTagChanged = q.text(0) != rawTag;
    }

    // The load figures follow the rider's heart: another one figures every ride again.
    const std::string heart = heartTag(riderHeartOf(options.user));
    bool heartChanged = true;
    {
        Stmt q(db_, "SELECT value FROM meta WHERE key = 'heart'");
        if (q.step() == SQLITE_ROW)
            heartChanged = q.text(0) != heart;
    }

    // Gone from a folder that was read whole; below a folder that could not be read, a file
    // not seen may well still be there.
    std::vector<std::string> removed;
    for (const auto& entry : known) {
        const std::string& path = entry.first;
        if (!seen.count(path) && underAny(path, present) && !underAny(path, unread))
            removed.push_back(path);
    }

    struct Job {
        // Points at a key in seen, whose entries do not move; seen must outlive jobs and stay
        // unaltered while the threads run.
        const std::string* path;
        SeenFile file;
        std::optional<std::uint32_t> knownHash;
        FileRides rides;
        bool unchanged = false;
        bool steady = false; // the file stayed the same while it was read
    };
    std::vector<Job> jobs;
    for (const auto& [path, s] : seen) {
        auto k = known.find(path);
        // Skipped when size and time match the stored row and no setting its figures rest on has
        // changed. Another reference date concerns raw-data files only, another heart concerns all
        // of them.
        if (k != known.end() && k->second.size == s.size && k->second.mtimeNs == s.mtimeNs &&
            !(rawTagChanged && k->second.kind == int(shell::FileKind::Raw)) && !heartChanged)
            continue;
        std::optional<std::uint32_t> hash;
        // With the same size but a new time, the stored hash goes along so that identical content
        // can be recognized. After a change of heart it is withheld, because the figures must be
        // worked out again even from the same bytes.
        if (k != known.end() && k->second.size == s.size && !heartChanged)
            hash = k->second.hash;
        jobs.push_back(Job{&path, s, hash, {}, false, false});
    }

    unsigned threads = limits.threads ? limits.threads : usableCpus();
    // No more threads than jobs, and at least one: 3 jobs on 8 processors use 3 threads.
    threads = std::min<unsigned>(threads, unsigned(std::max<std::size_t>(1, jobs.size())));
    MemoryBudget budget(limits.memoryBytes);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // Each thread draws the next index from the shared counter, so a job has exactly one
        // thread writing to it. The vector is not resized meanwhile, and no thread here touches
        // the database.
        for (std::size_t i; (i = next.fetch_add(1)) < jobs.size();) {
            Job& j = jobs[i];
            // A writer may be busy with the file (one that keeps the time, as cp -p does, would
            // hide it from the next pass): its size and times must be the same after the read
            // as before, or it is read again.
            for (int attempt = 0; attempt < kReadAttempts && !j.steady; ++attempt) {
                struct stat before{}, after{};
                if (::stat(j.path->c_str(), &before) != 0)
                    before = {};
                // The cost is fixed before the read, so give returns exactly what take reserved
                // even if the file grows in between.
                const std::size_t cost = decodeCostEstimate(before.st_size);
                budget.take(cost);
                j.unchanged = readRides(*j.path, options, j.knownHash, j.rides);
                budget.give(cost);
                if (afterRead_)
                    afterRead_(*j.path);
                if (::stat(j.path->c_str(), &after) != 0)
                    after = {};
                // The change time is part of this comparison: restoring the modification time
                // after a write still moves it. When stat fails, zeros stand for the file.
                j.steady = seenOf(before) == seenOf(after);
                if (j.steady)
                    j.file = seenOf(after);
            }
        }
    };
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread works too: for 3 threads, two are started here and
    // the third share is work() below. Joining them all makes their results visible before the
    // writing starts.
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread& t : pool)
        t.join();

    // Takes the write lock now, so a competing writer shows up before any row is changed.
    if (int rc = exec("BEGIN IMMEDIATE"); rc != SQLITE_OK)
        return rc;
    Stmt delFile(db_, "DELETE FROM files WHERE path = ?1");
    Stmt delRides(db_, "DELETE FROM rides WHERE file = ?1");
    Stmt putFile(db_, "INSERT OR REPLACE INTO files(path, size, mtime_ns, hash, kind, status, io, err)"
                      " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    Stmt touch(db_, "UPDATE files SET mtime_ns = ?2 WHERE path = ?1");
    Stmt putRide(db_, insertRideSql());
    Stmt putMeta(db_, "INSERT OR REPLACE INTO meta(key, value) VALUES('raw_options', ?1)");
    Stmt delDiary(db_, "DELETE FROM diary WHERE file = ?1");
    Stmt putDiary(db_, "INSERT OR REPLACE INTO diary VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    Stmt putHeart(db_, "INSERT OR REPLACE INTO meta(key, value) VALUES('heart', ?1)");
    // From here on rc holds SQLITE_DONE while things go well, and each later step runs only then.
    // The first error thus stays in rc and nothing more is written after it.
    int rc = delFile.ok() && delRides.ok() && putFile.ok() && touch.ok() && putRide.ok() &&
                     delDiary.ok() && putDiary.ok()
                 ? putMeta.bind(1, rawTag).run()
                 : sqlite3_errcode(db_);
    auto ok = [&] { return rc == SQLITE_DONE; };
    if (ok())
        rc = putHeart.bind(1, heart).run();
    // The tables have no foreign keys, so a file's rows are deleted from all three by hand.
    for (const std::string& path : removed) {
        if (ok())
            rc = delRides.bind(1, path).run();
        if (ok())
            rc = delDiary.bind(1, path).run();
        if (ok())
            rc = delFile.bind(1, path).run();
        ++report.filesRemoved;
    }
    for (Job& j : jobs) {
        if (!ok())
            break;
        // Its old rows stay as they were, and book() reports the file as changing. Nothing
        // half-written gets into the index.
        if (!j.steady) {
            changing_.push_back(*j.path);
            continue;
        }
        // Same content under a new time: only the time is stored, so the next pass can skip the
        // file without reading it.
        if (j.unchanged) {
            rc = touch.bind(1, *j.path).bind(2, static_cast<long long>(j.file.mtimeNs)).run();
            continue;
        }
        ++report.filesDecoded;
        const FileRides& f = j.rides;
        // The old rides go first, because a file may now hold fewer parts than before; replacing
        // by key alone would leave the surplus ones behind.
        rc = delRides.bind(1, *j.path).run();
        if (ok())
            rc = delDiary.bind(1, *j.path).run();
        // Written for a file that could not be read as well, with its fault. book() can then list
        // it, and it is not tried again until it changes.
        if (ok())
            rc = putFile.bind(1, *j.path)
                     .bind(2, static_cast<long long>(j.file.size))
                     .bind(3, static_cast<long long>(j.file.mtimeNs))
                     .bind(4, static_cast<long long>(f.hash))
                     .bind(5, f.kind)
                     .bind(6, int(f.fault.status))
                     .bind(7, int(f.fault.io))
                     .bind(8, f.fault.err)
                     .run();
        for (const FoundRide& fr : f.rides) {
            if (!ok())
                break;
            putRide.bind(1, *j.path).bind(2, fr.part).bind(3, rideKey(fr.summary));
            // The pre-increment makes the first figure parameter 4, right after the three key
            // values. book() starts at column 3 for the same figure, since result columns count
            // from 0.
            int i = kRideKeyColumns;
            for (const RideColumn& c : rideColumns())
                c.put(putRide, ++i, fr.summary);
            rc = putRide.run();
            if (!ok())
                break;
            const DiaryFigures& d = fr.summary.diary;
            rc = putDiary.bind(1, *j.path)
                     .bind(2, fr.part)
                     .bind(3, d.sport)
                     .bind(4, d.zoneBelowS)
                     .bind(5, d.zoneInS)
                     .bind(6, d.zoneAboveS)
                     .bind(7, d.trimp)
                     .bind(8, d.best10kS)
                     .bind(9, d.best40kS)
                     .run();
        }
    }
    if (ok())
        rc = exec("COMMIT");
    if (rc == SQLITE_DONE || rc == SQLITE_OK)
        return SQLITE_OK;
    // Autocommit is off while a transaction is still open. Some errors make SQLite roll back by
    // itself, and then there is nothing left to undo.
    if (sqlite3_get_autocommit(db_) == 0)
        exec("ROLLBACK");
    return rc;
}

// Builds the book from the stored rows alone and opens no ride file. Folders that do not exist now
// are listed as missing, and their rides are left out although their rows remain.
Book BookIndex::book(const std::vector<std::string>& folders) const {
    Book book;
    book.folderErrors = folderErrors_;
    book.changing = changing_;
    book.problem = problem_;
    std::vector<std::string> present;
    for (const std::string& f : folders) {
        const std::string folder = normalFolder(f);
        if (isDirectory(folder))
            present.push_back(folder);
        else
            book.missingFolders.push_back(folder);
    }
    // Also serves as the filter for the rides below: a ride whose file is not in here lies outside
    // the folders asked for.
    std::unordered_map<std::string, int> kinds;
    {
        Stmt q(db_, "SELECT path, status, io, err, kind FROM files ORDER BY path");
        while (q.step() == SQLITE_ROW) {
            std::string path = q.text(0);
            if (!underAny(path, present))
                continue;
            if (q.i32(1) != int(Status::Ok))
                book.unreadable.push_back(
                    Unreadable{path, Fault{Status(q.i32(1)), FileFault(q.i32(2)), q.i32(3)}});
            kinds.emplace(std::move(path), q.i32(4));
        }
    }
    // By file and part, joined with a zero byte (which neither holds).
    std::unordered_map<std::string, DiaryFigures> diary;
    {
        // Read into a map first, so that each ride finds its figures by one lookup. Without the
        // separator, file "a" with part "bc" and file "ab" with part "c" would share a key.
        Stmt d(db_, "SELECT file, part, sport, zone_below_s, zone_in_s, zone_above_s, trimp,"
                    " best10k_s, best40k_s FROM diary");
        while (d.step() == SQLITE_ROW)
            diary.emplace(d.text(0) + '\0' + d.text(1),
                          DiaryFigures{d.text(2), d.i32(3), d.i32(4), d.i32(5), d.f64(6),
                                       d.f64(7), d.f64(8)});
    }
    Stmt q(db_, "SELECT " + rideColumnList() + " FROM rides ORDER BY file, part");
    // From a ride's key to its place in book.rides. The sort at the end moves the rides, so these
    // places hold only until then.
    std::unordered_map<std::string, std::size_t> byKey;
    while (q.step() == SQLITE_ROW) {
        auto kind = kinds.find(q.text(0));
        if (kind == kinds.end())
            continue;
        RideFile file{kind->first, q.text(1), kind->second};
        RideSummary s;
        int col = kRideKeyColumns;
        for (const RideColumn& c : rideColumns())
            c.get(q, col++, s);
        // Done before the merging below, so that a summary taken over from another copy brings its
        // own diary figures along.
        if (auto d = diary.find(file.path + '\0' + file.part); d != diary.end())
            s.diary = d->second;
        auto [it, fresh] = byKey.emplace(q.text(2), book.rides.size());
        if (!fresh) {
            // The files are added in the order of the query, so front() is the lowest path even
            // when the summary was taken from a later copy.
            BookRide& known = book.rides[it->second];
            // A whole copy of the ride stands for it rather than a cut one.
            if (known.summary.damaged && !s.damaged)
                known.summary = std::move(s);
            known.files.push_back(std::move(file));
            continue;
        }
        BookRide r;
        r.summary = std::move(s);
        r.files.push_back(std::move(file));
        book.rides.push_back(std::move(r));
    }
    // Undated rides last; equal starts in a fixed order.
    std::stable_sort(book.rides.begin(), book.rides.end(), [](const BookRide& a, const BookRide& b) {
        const bool da = a.summary.start != 0, db = b.summary.start != 0;
        if (da != db)
            return da;
        if (a.summary.start != b.summary.start)
            return a.summary.start < b.summary.start;
        // Rides from the same file compare equal here; the stable sort then keeps them in the
        // query's order, by part.
        return a.files.front().path < b.files.front().path;
    });
    return book;
}

} // namespace vd::book
