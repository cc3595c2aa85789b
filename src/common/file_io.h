// Reading and writing whole files: the one way every part of the program touches a file.
//
// Reading takes regular files only (a folder, a device, a FIFO or a socket is refused without
// blocking on it) and stops at a size limit the caller gives for its kind of file. Writing puts
// the bytes into a temporary file in the target's folder and renames it over the target, so a
// failed or killed write never leaves a half-written target; it refuses a target that is not a
// regular file and writes through a symbolic link to the file the link names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

enum class FileFault {
    None,
    NotFound,     // no such file or folder
    Folder,       // a folder where a file was expected
    NotRegular,   // a device, FIFO or socket
    NoPermission, // access denied or a read-only file system
    DiskFull,     // no space left (or the file system's size limit for one file)
    SizeLimit,    // larger than the process may write: its own file size limit (ulimit -f)
    TooLarge,     // larger than any file of the kind the caller reads
    Link,         // a symbolic link where the caller follows none
    Other,        // any other system error; err says which
};

// The outcome of a file operation and the file it concerns.
struct FileStatus {
    FileFault fault = FileFault::None;
    int err = 0;      // errno of the failing call, 0 when the fault is not a system error
    std::string path; // the file as the caller named it

    bool ok() const { return fault == FileFault::None; }
};

enum class ReadPart {
    Whole, // the whole file; a larger file than maxBytes is TooLarge
    Head,  // at most the first maxBytes bytes, as a reader that looks at the start needs
};

enum class Links {
    Follow, // a symbolic link is read as the file it names
    Refuse, // a symbolic link is refused (Link), for folders others may place links in
};

FileStatus readFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& out,
                    ReadPart part = ReadPart::Whole, Links links = Links::Follow);

// Replaces the file at path with bytes, keeping its permission bits (without set-user-ID and
// set-group-ID). The temporary file is unnamed while it is written where the file system allows
// that, else named ".vdtmp" and six characters; such files older than a day that a killed
// program left in the folder are removed.
FileStatus writeFile(const std::string& path, std::string_view bytes);

// Whether writeFile could write path now, without touching it: the target is no folder or
// device, and a new file can be made in its folder. For callers that must know before they
// fetch what they will write.
FileStatus checkWritable(const std::string& path);

// The status of a failed system call on a file, by its errno.
FileStatus systemFailure(const std::string& path, int err);

// Whether a name from a file or a device can name a file in a folder of ours: not empty, not "."
// or "..", no path separator, drive colon, wildcard or control character.
bool isPlainFileName(std::string_view name);

// The name as it can stand in a one-line message: control characters become \n, \t or \xNN.
std::string shownName(std::string_view path);
// Why the operation failed, in English, for the CLI and diagnostics ("is a folder").
std::string fileFaultText(const FileStatus& st);
// "NAME: why" on one line.
std::string fileMessage(const FileStatus& st);
// Why the operation failed, in German, for the windows ("ist ein Ordner").
std::string fileFaultTextGerman(const FileStatus& st);

// The prefix of the writer's temporary files; exposed for tests that look for leftovers.
inline constexpr std::string_view kTempPrefix = ".vdtmp";

} // namespace vd
