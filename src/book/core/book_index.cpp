#include "book/core/book_index.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "shell/core/file_kind.h"

namespace vd::book {
namespace fs = std::filesystem;
namespace {

// Raised whenever the layout of the tables changes; an index of another version is rebuilt.
constexpr int kLayoutVersion = 2;

const char* const kSchema = R"(
CREATE TABLE IF NOT EXISTS files(
  path TEXT PRIMARY KEY, size INTEGER NOT NULL, mtime_ns INTEGER NOT NULL,
  hash INTEGER NOT NULL, kind INTEGER NOT NULL,
  status INTEGER NOT NULL, io INTEGER NOT NULL, err INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS rides(
  file TEXT NOT NULL, part TEXT NOT NULL, ride_key TEXT NOT NULL,
  start REAL NOT NULL, device INTEGER NOT NULL, duration_s INTEGER NOT NULL,
  riding_s INTEGER NOT NULL, dist10m INTEGER NOT NULL, avg_kmh REAL NOT NULL,
  max_kmh REAL NOT NULL, ascent_m INTEGER NOT NULL, avg_puls INTEGER NOT NULL,
  max_puls INTEGER NOT NULL, calories INTEGER NOT NULL, samples INTEGER NOT NULL,
  title TEXT NOT NULL, start_place TEXT NOT NULL, destination TEXT NOT NULL, note TEXT NOT NULL,
  PRIMARY KEY(file, part));
CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS diary(
  file TEXT NOT NULL, part TEXT NOT NULL, sport TEXT NOT NULL,
  zone_below_s INTEGER NOT NULL, zone_in_s INTEGER NOT NULL, zone_above_s INTEGER NOT NULL,
  trimp REAL NOT NULL, best10k_s REAL NOT NULL, best40k_s REAL NOT NULL,
  PRIMARY KEY(file, part)) WITHOUT ROWID;
)";

// The choice of reference date the raw-data files were decoded with: their tours' years
// follow it, so another choice decodes them again.
std::string rawOptionsTag(const device::RawLoadOptions& o) {
    std::string tag = std::to_string(o.rawFileSetting);
    if (o.refDate)
        tag += ' ' + std::to_string(o.refDate->year) + '-' + std::to_string(o.refDate->month) + '-' +
               std::to_string(o.refDate->day);
    return tag;
}

// One prepared statement; every value from outside is bound, never spliced into the text.
class Stmt {
public:
    Stmt(sqlite3* db, const char* sql) { ok_ = sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) == SQLITE_OK; }
    ~Stmt() { sqlite3_finalize(st_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    bool ok() const { return ok_; }
    Stmt& bind(int i, const std::string& s) {
        sqlite3_bind_text(st_, i, s.data(), int(s.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt& bind(int i, long long v) {
        sqlite3_bind_int64(st_, i, v);
        return *this;
    }
    Stmt& bind(int i, int v) { return bind(i, static_cast<long long>(v)); }
    Stmt& bind(int i, double v) {
        sqlite3_bind_double(st_, i, v);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return ok_ ? sqlite3_step(st_) : SQLITE_ERROR; }
    bool run() {
        const int rc = step();
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
        return rc == SQLITE_DONE;
    }
    long long i64(int c) const { return sqlite3_column_int64(st_, c); }
    int i32(int c) const { return sqlite3_column_int(st_, c); }
    double f64(int c) const { return sqlite3_column_double(st_, c); }
    std::string text(int c) const {
        const auto* t = sqlite3_column_text(st_, c);
        return t ? std::string(reinterpret_cast<const char*>(t), std::size_t(sqlite3_column_bytes(st_, c))) : std::string();
    }

private:
    sqlite3_stmt* st_ = nullptr;
    bool ok_ = false;
};

bool underFolder(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           (folder.back() == '/' || path[folder.size()] == '/');
}

bool isDirectory(const std::string& folder) {
    std::error_code ec;
    return fs::is_directory(folder, ec);
}

struct SeenFile {
    std::int64_t size = 0, mtimeNs = 0;
};

// The regular files below a folder; unreadable subfolders are passed over.
void walk(const std::string& folder, std::map<std::string, SeenFile>& out) {
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        struct stat st{};
        const std::string path = it->path().string();
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        out[path] = SeenFile{std::int64_t(st.st_size),
                             std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    }
}

struct KnownFile {
    std::int64_t size = 0, mtimeNs = 0;
    std::uint32_t hash = 0;
    int kind = 0;
};

} // namespace

std::string defaultIndexPath() {
    std::string base;
    if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x == '/')
        base = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
        base = std::string(h) + "/.cache";
    else
        base = "/tmp";
    return base + "/velodat/book.sqlite";
}

std::string normalFolder(const std::string& folder) {
    std::error_code ec;
    std::string p = fs::absolute(fs::path(folder), ec).lexically_normal().string();
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}

std::unique_ptr<BookIndex> BookIndex::open(const std::string& path, std::string* error) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        if (error)
            *error = path + ": " + (db ? sqlite3_errmsg(db) : "cannot be opened");
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<BookIndex> index(new BookIndex(db, path));
    if (!index->prepareSchema() && !index->replaceDamaged()) {
        if (error)
            *error = path + ": " + sqlite3_errmsg(index->db_);
        return nullptr;
    }
    return index;
}

BookIndex::~BookIndex() {
    sqlite3_close(db_);
}

bool BookIndex::exec(const char* sql) const {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Checks the database and makes the tables of this layout. False when the file is damaged (or
// no database at all); an older layout is dropped here.
bool BookIndex::prepareSchema() {
    sqlite3_busy_timeout(db_, 10000);
    if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=NORMAL"))
        return false;
    {
        Stmt check(db_, "PRAGMA quick_check");
        if (check.step() != SQLITE_ROW || check.text(0) != "ok")
            return false;
    }
    int version = -1;
    {
        Stmt v(db_, "PRAGMA user_version");
        if (v.step() != SQLITE_ROW)
            return false;
        version = v.i32(0);
    }
    if (version != kLayoutVersion) {
        if (!exec("BEGIN IMMEDIATE"))
            return false;
        const bool ok = exec("DROP TABLE IF EXISTS rides") && exec("DROP TABLE IF EXISTS files") &&
                        exec("DROP TABLE IF EXISTS meta") && exec("DROP TABLE IF EXISTS diary") &&
                        exec(kSchema) &&
                        exec(("PRAGMA user_version=" + std::to_string(kLayoutVersion)).c_str());
        if (!ok || !exec("COMMIT")) {
            exec("ROLLBACK");
            return false;
        }
        rebuilt_ = true;
    }
    return true;
}

// The database cannot be read: it is only a cache, so it is deleted and made afresh.
bool BookIndex::replaceDamaged() {
    sqlite3_close(db_);
    db_ = nullptr;
    for (const char* suffix : {"", "-wal", "-shm"})
        std::remove((path_ + suffix).c_str());
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK)
        return false;
    const bool ok = prepareSchema();
    rebuilt_ = true;
    return ok;
}

SyncReport BookIndex::sync(const std::vector<std::string>& folders, const ReadOptions& options,
                           unsigned threads) {
    bool failed = false;
    SyncReport r = syncOnce(folders, options, threads, failed);
    // The file went bad under us (truncated, overwritten): start again from the files.
    if (failed && replaceDamaged())
        r = syncOnce(folders, options, threads, failed);
    return r;
}

SyncReport BookIndex::syncOnce(const std::vector<std::string>& folders, const ReadOptions& options,
                               unsigned threads, bool& failed) {
    failed = false;
    SyncReport report;
    std::vector<std::string> present;
    std::map<std::string, SeenFile> seen;
    for (const std::string& f : folders) {
        const std::string folder = normalFolder(f);
        if (!isDirectory(folder))
            continue;
        present.push_back(folder);
        walk(folder, seen);
    }
    report.filesSeen = int(seen.size());

    std::unordered_map<std::string, KnownFile> known;
    {
        Stmt q(db_, "SELECT path, size, mtime_ns, hash, kind FROM files");
        int rc;
        while ((rc = q.step()) == SQLITE_ROW)
            known.emplace(q.text(0), KnownFile{q.i64(1), q.i64(2), std::uint32_t(q.i64(3)), q.i32(4)});
        if (rc != SQLITE_DONE) {
            failed = true;
            return report;
        }
    }

    const std::string rawTag = rawOptionsTag(options.raw);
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

    std::vector<std::string> removed;
    for (const auto& entry : known) {
        const std::string& path = entry.first;
        if (!seen.count(path) &&
            std::any_of(present.begin(), present.end(),
                        [&](const std::string& f) { return underFolder(path, f); }))
            removed.push_back(path);
    }

    struct Job {
        const std::string* path;
        SeenFile file;
        std::optional<std::uint32_t> knownHash;
        FileRides rides;
        bool unchanged = false;
    };
    std::vector<Job> jobs;
    for (const auto& [path, s] : seen) {
        auto k = known.find(path);
        if (k != known.end() && k->second.size == s.size && k->second.mtimeNs == s.mtimeNs &&
            !(rawTagChanged && k->second.kind == int(shell::FileKind::Raw)) && !heartChanged)
            continue;
        std::optional<std::uint32_t> hash;
        if (k != known.end() && k->second.size == s.size && !heartChanged)
            hash = k->second.hash;
        jobs.push_back(Job{&path, s, hash, {}, false});
    }

    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    threads = std::min<unsigned>(threads, unsigned(std::max<std::size_t>(1, jobs.size())));
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < jobs.size();) {
            Job& j = jobs[i];
            j.unchanged = readRides(*j.path, options, j.knownHash, j.rides);
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread& t : pool)
        t.join();

    if (!exec("BEGIN IMMEDIATE")) {
        failed = true;
        return report;
    }
    Stmt delFile(db_, "DELETE FROM files WHERE path = ?1");
    Stmt delRides(db_, "DELETE FROM rides WHERE file = ?1");
    Stmt putFile(db_, "INSERT OR REPLACE INTO files(path, size, mtime_ns, hash, kind, status, io, err)"
                      " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    Stmt touch(db_, "UPDATE files SET mtime_ns = ?2 WHERE path = ?1");
    Stmt putRide(db_, "INSERT OR REPLACE INTO rides VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10,"
                      " ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19)");
    Stmt putMeta(db_, "INSERT OR REPLACE INTO meta(key, value) VALUES('raw_options', ?1)");
    Stmt delDiary(db_, "DELETE FROM diary WHERE file = ?1");
    Stmt putDiary(db_, "INSERT OR REPLACE INTO diary VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    Stmt putHeart(db_, "INSERT OR REPLACE INTO meta(key, value) VALUES('heart', ?1)");
    bool ok = delFile.ok() && delRides.ok() && putFile.ok() && touch.ok() && putRide.ok() &&
              putMeta.bind(1, rawTag).run() && delDiary.ok() && putDiary.ok() &&
              putHeart.bind(1, heart).run();
    for (const std::string& path : removed) {
        ok = ok && delRides.bind(1, path).run() && delDiary.bind(1, path).run() &&
             delFile.bind(1, path).run();
        ++report.filesRemoved;
    }
    for (Job& j : jobs) {
        if (!ok)
            break;
        if (j.unchanged) {
            ok = touch.bind(1, *j.path).bind(2, static_cast<long long>(j.file.mtimeNs)).run();
            continue;
        }
        ++report.filesDecoded;
        const FileRides& f = j.rides;
        ok = delRides.bind(1, *j.path).run() && delDiary.bind(1, *j.path).run() &&
             putFile.bind(1, *j.path)
                 .bind(2, static_cast<long long>(j.file.size))
                 .bind(3, static_cast<long long>(j.file.mtimeNs))
                 .bind(4, static_cast<long long>(f.hash))
                 .bind(5, f.kind)
                 .bind(6, int(f.fault.status))
                 .bind(7, int(f.fault.io))
                 .bind(8, f.fault.err)
                 .run();
        for (const FoundRide& fr : f.rides) {
            const RideSummary& s = fr.summary;
            ok = ok && putRide.bind(1, *j.path)
                           .bind(2, fr.part)
                           .bind(3, rideKey(s))
                           .bind(4, s.start)
                           .bind(5, s.device)
                           .bind(6, s.durationS)
                           .bind(7, s.ridingS)
                           .bind(8, s.dist10m)
                           .bind(9, s.avgKmh)
                           .bind(10, s.maxKmh)
                           .bind(11, s.ascentM)
                           .bind(12, s.avgPuls)
                           .bind(13, s.maxPuls)
                           .bind(14, s.calories)
                           .bind(15, s.samples)
                           .bind(16, s.title)
                           .bind(17, s.startPlace)
                           .bind(18, s.destination)
                           .bind(19, s.note)
                           .run();
            const DiaryFigures& d = s.diary;
            ok = ok && putDiary.bind(1, *j.path)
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
    if (!ok || !exec("COMMIT")) {
        exec("ROLLBACK");
        failed = true;
    }
    return report;
}

Book BookIndex::book(const std::vector<std::string>& folders) const {
    Book book;
    std::vector<std::string> present;
    for (const std::string& f : folders) {
        const std::string folder = normalFolder(f);
        if (isDirectory(folder))
            present.push_back(folder);
        else
            book.missingFolders.push_back(folder);
    }
    auto wanted = [&](const std::string& path) {
        return std::any_of(present.begin(), present.end(),
                           [&](const std::string& f) { return underFolder(path, f); });
    };
    std::unordered_map<std::string, int> kinds;
    {
        Stmt q(db_, "SELECT path, status, io, err, kind FROM files ORDER BY path");
        while (q.step() == SQLITE_ROW) {
            std::string path = q.text(0);
            if (!wanted(path))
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
        Stmt d(db_, "SELECT file, part, sport, zone_below_s, zone_in_s, zone_above_s, trimp,"
                    " best10k_s, best40k_s FROM diary");
        while (d.step() == SQLITE_ROW)
            diary.emplace(d.text(0) + '\0' + d.text(1),
                          DiaryFigures{d.text(2), d.i32(3), d.i32(4), d.i32(5), d.f64(6),
                                       d.f64(7), d.f64(8)});
    }
    Stmt q(db_, "SELECT file, part, ride_key, start, device, duration_s, riding_s, dist10m, avg_kmh,"
                " max_kmh, ascent_m, avg_puls, max_puls, calories, samples, title, start_place,"
                " destination, note FROM rides ORDER BY file, part");
    std::unordered_map<std::string, std::size_t> byKey;
    while (q.step() == SQLITE_ROW) {
        auto kind = kinds.find(q.text(0));
        if (kind == kinds.end())
            continue;
        RideFile file{kind->first, q.text(1), kind->second};
        auto [it, fresh] = byKey.emplace(q.text(2), book.rides.size());
        if (!fresh) {
            book.rides[it->second].files.push_back(std::move(file));
            continue;
        }
        BookRide r;
        RideSummary& s = r.summary;
        s.start = q.f64(3);
        s.device = q.i32(4);
        s.durationS = q.i32(5);
        s.ridingS = q.i32(6);
        s.dist10m = q.i32(7);
        s.avgKmh = q.f64(8);
        s.maxKmh = q.f64(9);
        s.ascentM = q.i32(10);
        s.avgPuls = q.i32(11);
        s.maxPuls = q.i32(12);
        s.calories = q.i32(13);
        s.samples = q.i32(14);
        s.title = q.text(15);
        s.startPlace = q.text(16);
        s.destination = q.text(17);
        s.note = q.text(18);
        if (auto d = diary.find(file.path + '\0' + file.part); d != diary.end())
            s.diary = d->second;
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
        return a.files.front().path < b.files.front().path;
    });
    return book;
}

} // namespace vd::book
