/*
 * Buffers a recording in memory and writes it out in one go when the reception is whole.
 * createRecordingFile checks the target folder up front and hands out the sink; writeAt fills the
 * buffer, and finish or abandon ends it.
 */
#include "antlink/core/recording_file.h"

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "common/file_io.h"

namespace vd::antlink {
namespace {

class RecordingFile : public RecordingSink {
public:
    explicit RecordingFile(std::string path) : path_(std::move(path)) {}

    bool writeAt(std::uint32_t offset, std::span<const std::uint8_t> bytes) override {
        // Grows only past the current end: after a resume the same offsets arrive again and
        // overwrite bytes already held.
        if (offset + bytes.size() > data_.size())
            data_.resize(offset + bytes.size());
        std::copy(bytes.begin(), bytes.end(), data_.begin() + offset);
        return true;
    }
    bool finish(std::uint32_t length) override {
        // With 126 bytes held and length 128, this adds two zero bytes.
        data_.resize(length);
        return writeFile(path_, std::string_view(reinterpret_cast<const char*>(data_.data()),
                                                 data_.size()))
            .ok();
    }
    void abandon() override { data_.clear(); }

private:
    std::string path_;
    std::vector<std::uint8_t> data_;
};

} // namespace

std::string recordingFileName(int day, int month, int year, std::uint16_t index) {
    char name[64];
    // Day 5, month 3, year 2024, index 7 gives "VX2007_ 50324_007.dat"; an index above 999 takes
    // more digits.
    std::snprintf(name, sizeof name, "VX2007_%2d%02d%02d_%03d.dat", day, month, year % 100,
                  int(index));
    return name;
}

std::string deviceFolder(const std::string& profileDir, std::uint32_t deviceId) {
    std::string folder = profileDir;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + std::to_string(deviceId) + '/';
}

std::unique_ptr<RecordingSink> createRecordingFile(const std::string& folder,
                                                   const std::string& name) {
    if (folder.empty() || !isPlainFileName(name))
        return nullptr;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // create_directories reports no error for a folder that already exists, so write permission is
    // asked separately.
    if (ec || !std::filesystem::is_directory(folder, ec) || ::access(folder.c_str(), W_OK) != 0)
        return nullptr;
    // Joined without a separator: folder must end in a slash, as deviceFolder makes it.
    return std::make_unique<RecordingFile>(folder + name);
}

} // namespace vd::antlink
