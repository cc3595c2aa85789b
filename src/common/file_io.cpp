#include "common/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace vd {

namespace {

constexpr std::time_t kStaleSeconds = 24 * 60 * 60;
constexpr std::size_t kTempRandomChars = 6;

} // namespace

FileStatus systemFailure(const std::string& path, int err) {
    FileStatus st;
    st.path = path;
    st.err = err;
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        st.fault = FileFault::NotFound;
        break;
    case EISDIR:
        st.fault = FileFault::Folder;
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        st.fault = FileFault::NoPermission;
        break;
    case ENOSPC:
    case EDQUOT:
        st.fault = FileFault::DiskFull;
        break;
    case EFBIG: {
        // The process's own limit, when it has one, is what a write runs into first.
        rlimit limit{};
        const bool limited =
            ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
        st.fault = limited ? FileFault::SizeLimit : FileFault::DiskFull;
        break;
    }
    case ENXIO:
    case ENODEV:
        st.fault = FileFault::NotRegular;
        break;
    default:
        st.fault = FileFault::Other;
        break;
    }
    return st;
}

namespace {

FileStatus failure(const std::string& path, int err) {
    return systemFailure(path, err);
}

FileStatus fault(const std::string& path, FileFault f) {
    FileStatus st;
    st.path = path;
    st.fault = f;
    return st;
}

// Refuses what is not a regular file; st is the file's own status, not a link's.
FileStatus checkRegular(const std::string& path, const struct stat& st) {
    if (S_ISDIR(st.st_mode))
        return fault(path, FileFault::Folder);
    if (!S_ISREG(st.st_mode))
        return fault(path, FileFault::NotRegular);
    return {};
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now and tells whether the close itself succeeded (a late write error shows here).
    bool close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

// Permissions a newly created file gets: 0666 less the process's umask.
mode_t defaultMode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

bool isTempName(const char* name) {
    return std::strncmp(name, kTempPrefix.data(), kTempPrefix.size()) == 0 &&
           std::strlen(name) == kTempPrefix.size() + kTempRandomChars;
}

// Temporary files of this writer that a killed program left behind; only our own, and only
// those untouched for a day, so a save running in another process is never disturbed.
void removeStaleTemps(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* e = ::readdir(dir)) {
        if (!isTempName(e->d_name))
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && now - st.st_mtime > kStaleSeconds)
            ::unlinkat(::dirfd(dir), e->d_name, 0);
    }
    ::closedir(dir);
}

std::string tempName(const std::string& folder) {
    static constexpr char kChars[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char random[kTempRandomChars];
    if (::getrandom(random, sizeof random, 0) != ssize_t(sizeof random))
        for (unsigned char& c : random)
            c = static_cast<unsigned char>(std::rand());
    std::string name = folder + "/" + std::string(kTempPrefix);
    for (unsigned char c : random)
        name += kChars[c % (sizeof kChars - 1)];
    return name;
}

// The target a write replaces: a symbolic link is followed to the file it names, which is
// created when it does not exist yet.
FileStatus resolveTarget(const std::string& path, std::string& target) {
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat ls {};
        if (::lstat(target.c_str(), &ls) != 0)
            return errno == ENOENT ? FileStatus{} : failure(path, errno);
        if (!S_ISLNK(ls.st_mode))
            return {};
        char link[PATH_MAX];
        const ssize_t n = ::readlink(target.c_str(), link, sizeof link);
        if (n < 0)
            return failure(path, errno);
        if (std::size_t(n) == sizeof link)
            return failure(path, ENAMETOOLONG);
        const std::string to(link, std::size_t(n));
        target = to.front() == '/' ? to : folderOf(target) + "/" + to;
    }
    return failure(path, ELOOP);
}

// Opens a temporary file in folder: unnamed where the file system can, so a kill before the
// rename leaves nothing behind; named is empty for an unnamed file.
int openTemp(const std::string& folder, std::string& named) {
    named.clear();
    int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return fd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        named = tempName(folder);
        fd = ::open(named.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Gives an unnamed temporary file a name in folder.
bool linkTemp(int fd, const std::string& folder, std::string& named) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        named = tempName(folder);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, named.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    named.clear();
    return false;
}

} // namespace

FileStatus readFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& out,
                    ReadPart part, Links links) {
    out.clear();
    if (path.empty())
        return fault(path, FileFault::NotFound);
    // O_NONBLOCK: a FIFO opens at once instead of waiting for a writer, and is refused below.
    const int noFollow = links == Links::Refuse ? O_NOFOLLOW : 0;
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | noFollow));
    if (fd.get() < 0) {
        if (noFollow && errno == ELOOP)
            return fault(path, FileFault::Link);
        return failure(path, errno);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return failure(path, errno);
    if (FileStatus kind = checkRegular(path, st); !kind.ok())
        return kind;
    if (part == ReadPart::Whole && std::uintmax_t(st.st_size) > maxBytes)
        return fault(path, FileFault::TooLarge);

    // The size from fstat is a hint (files of some file systems tell 0): read until the end or
    // one byte past the limit, whichever comes first.
    const std::size_t cap = part == ReadPart::Whole ? maxBytes + 1 : maxBytes;
    out.resize(std::min<std::size_t>(cap, std::size_t(st.st_size) + 1));
    std::size_t have = 0;
    while (have < cap) {
        if (have == out.size())
            out.resize(std::min(cap, out.size() * 2 + 4096));
        ssize_t n = ::read(fd.get(), out.data() + have, out.size() - have);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            out.clear();
            return failure(path, err);
        }
        if (n == 0)
            break;
        have += std::size_t(n);
    }
    out.resize(have);
    if (part == ReadPart::Whole && have > maxBytes) {
        out.clear();
        return fault(path, FileFault::TooLarge);
    }
    return fault(path, FileFault::None);
}

namespace {

// Where a write of path goes and what stands there now; fails as the write would.
FileStatus writeTarget(const std::string& path, std::string& target, struct stat& old,
                       bool& exists) {
    if (path.empty())
        return fault(path, FileFault::NotFound);
    if (FileStatus st = resolveTarget(path, target); !st.ok())
        return st;
    exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return failure(path, errno);
    if (exists)
        if (FileStatus kind = checkRegular(path, old); !kind.ok())
            return kind;
    return fault(path, FileFault::None);
}

} // namespace

FileStatus checkWritable(const std::string& path) {
    std::string target;
    struct stat old {};
    bool exists = false;
    if (FileStatus st = writeTarget(path, target, old, exists); !st.ok())
        return st;
    std::string named;
    Fd fd(openTemp(folderOf(target), named));
    if (fd.get() < 0)
        return failure(path, errno);
    if (!named.empty())
        ::unlink(named.c_str());
    return fault(path, FileFault::None);
}

FileStatus writeFile(const std::string& path, std::string_view bytes) {
    std::string target;
    struct stat old {};
    bool exists = false;
    if (FileStatus st = writeTarget(path, target, old, exists); !st.ok())
        return st;

    const std::string folder = folderOf(target);
    removeStaleTemps(folder);
    std::string named;
    Fd fd(openTemp(folder, named));
    if (fd.get() < 0)
        return failure(path, errno);

    int err = 0;
    auto step = [&err](bool ok) {
        if (!ok && err == 0)
            err = errno ? errno : EIO;
        return ok;
    };
    // The new file keeps the old one's owner and group where the process may give them, and its
    // permission bits without set-user-ID and set-group-ID, which must never pass to new
    // content; the group's bits only when the group was kept, as they were meant for that group.
    const bool otherOwner = exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid());
    const bool groupKept = !otherOwner || ::fchown(fd.get(), old.st_uid, old.st_gid) == 0 ||
                           ::fchown(fd.get(), static_cast<uid_t>(-1), old.st_gid) == 0;
    const mode_t mode = exists ? (old.st_mode & (groupKept ? 0777 : 0707)) : defaultMode();
    bool ok = step(::fchmod(fd.get(), mode) == 0) && step(writeAll(fd.get(), bytes)) &&
              step(::fsync(fd.get()) == 0);
    if (ok && named.empty())
        ok = step(linkTemp(fd.get(), folder, named));
    ok = step(fd.close()) && ok;
    if (ok)
        ok = step(::rename(named.c_str(), target.c_str()) == 0);
    if (!ok) {
        if (!named.empty())
            ::unlink(named.c_str());
        return failure(path, err);
    }
    // The rename is only lasting once the folder is on the disk as well.
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
    return fault(path, FileFault::None);
}

std::string shownName(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (unsigned char c : path) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    return out;
}

std::string fileFaultText(const FileStatus& st) {
    switch (st.fault) {
    case FileFault::None:
        return "ok";
    case FileFault::NotFound:
        return "no such file or folder";
    case FileFault::Folder:
        return "is a folder, not a file";
    case FileFault::NotRegular:
        return "is not a regular file (a device, FIFO or socket)";
    case FileFault::NoPermission:
        return st.err == EROFS ? "read-only file system" : "permission denied";
    case FileFault::DiskFull:
        return st.err == EFBIG ? "larger than the file system allows" : "disk full";
    case FileFault::SizeLimit:
        return "larger than this program may write (its file size limit, see ulimit -f)";
    case FileFault::TooLarge:
        return "too large for a file of this kind";
    case FileFault::Link:
        return "is a symbolic link, which is not followed here";
    case FileFault::Other:
        break;
    }
    return std::strerror(st.err);
}

std::string fileMessage(const FileStatus& st) {
    return shownName(st.path) + ": " + fileFaultText(st);
}

std::string fileFaultTextGerman(const FileStatus& st) {
    switch (st.fault) {
    case FileFault::None:
        return "in Ordnung";
    case FileFault::NotFound:
        return "Datei oder Ordner nicht gefunden";
    case FileFault::Folder:
        return "ist ein Ordner, keine Datei";
    case FileFault::NotRegular:
        return "ist keine gewöhnliche Datei (Gerät, FIFO oder Socket)";
    case FileFault::NoPermission:
        return st.err == EROFS ? "Datenträger ist schreibgeschützt" : "keine Berechtigung";
    case FileFault::DiskFull:
        return st.err == EFBIG ? "größer, als das Dateisystem erlaubt"
                               : "kein Platz auf dem Datenträger";
    case FileFault::SizeLimit:
        return "größer, als dieses Programm schreiben darf (Grenze der Dateigröße, siehe ulimit -f)";
    case FileFault::TooLarge:
        return "zu groß für eine Datei dieser Art";
    case FileFault::Link:
        return "ist eine symbolische Verknüpfung, der hier nicht gefolgt wird";
    case FileFault::Other:
        break;
    }
    return std::strerror(st.err);
}

bool isPlainFileName(std::string_view name) {
    constexpr std::string_view kForbidden = "/\\:*?\"<>|";
    if (name.empty() || name == "." || name == "..")
        return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || kForbidden.find(static_cast<char>(c)) != std::string_view::npos)
            return false;
    return true;
}

} // namespace vd
