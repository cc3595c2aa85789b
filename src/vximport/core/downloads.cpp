#include "vximport/core/downloads.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "vx/core/archive.h"
#include "vx/core/name_order.h"

namespace vd::vximport {
namespace fs = std::filesystem;

bool recordingComplete(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return false;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size < 64)
        return false;
    std::ifstream in(path, std::ios::binary);
    std::array<char, 15> head{};
    if (!in.read(head.data(), head.size()))
        return false;
    const unsigned blocks = static_cast<unsigned char>(head[13]) |
                            static_cast<unsigned>(static_cast<unsigned char>(head[14])) << 8;
    return size == (std::uintmax_t{blocks} + 1) * 64;
}

std::vector<std::string> recordingsIn(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.extension() == ".dat" && it->is_regular_file(ec))
            files.push_back(p.string());
    }
    std::sort(files.begin(), files.end(), vx::lessNoCase);
    return files;
}

Status packRecordings(const std::string& sourceFolder, const std::string& archivePath) {
    const std::vector<std::string> files = recordingsIn(sourceFolder);
    if (files.empty())
        return Status::IoError;
    return vx::writeArchive(archivePath, files);
}

} // namespace vd::vximport
