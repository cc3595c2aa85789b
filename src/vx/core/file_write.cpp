/*
 * Stores content under a temporary name and moves it into place with a rename, which replaces the
 * target in one step because both names are in the same folder.
 */
#include "vx/core/file_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace vd::vx {
namespace {

bool writeAll(int fd, std::string_view content) {
    while (!content.empty()) {
        ssize_t n = ::write(fd, content.data(), content.size());
        // A signal interrupted the call before anything was written, so it is repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

Status writeFileReplacing(const std::string& path, std::string_view content) {
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        // O_EXCL refuses an existing name; the loop then tries the next number.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return Status::IoError;
    }
    if (fd < 0) return Status::IoError;
    bool ok = writeAll(fd, content);
    // close stands first so that it runs even after a failed write.
    ok = ::close(fd) == 0 && ok;
    if (ok && std::rename(temp.c_str(), path.c_str()) == 0) return Status::Ok;
    ::unlink(temp.c_str());
    return Status::IoError;
}

} // namespace vd::vx
