/*
 * Picks the reader for a tour file from the version number on its second line and records version,
 * saved state and name in the tour. The path overload reads the bytes, hands them to the span
 * overload and sets the file name afterwards, because that overload starts by replacing the whole
 * record.
 */
#include "tour/files/tour_file.h"

#include <filesystem>

#include "common/file_io.h"
#include "tour/files/text_fields.h"

namespace vd::tour {

Status loadTourFile(std::span<const std::uint8_t> bytes, TTourData& tour, const LoadContext& ctx) {
    tour = TTourData{};
    TMyFile file(bytes);
    std::string line;
    file.ReadLine(line); // "Velodat - Tour" or "VXFile", not checked
    if (file.atEnd()) return Status::NotMine;
    file.ReadLine(line);
    // A line that does not start with a number gives 0 and so goes to the version-0 reader.
    const int version = leadingInt(line);
    Status st = Status::NotMine;
    switch (version) {
    case 0: st = LoadFileV00(0, file, tour, ctx); break;
    case 1:
    case 2:
    case 3: st = LoadFileV01V02(0, version, file, tour, ctx); break;
    case 4: st = LoadFileVX(0, file, tour, ctx); break;
    default: return Status::NotMine;
    }
    tour.FileVersion = version;
    // A VX text file is not a tour file yet: closing its window offers to save it as one.
    tour.Saved = version != 4;
    return st;
}

Status loadTourFile(const std::string& path, TTourData& tour, const LoadContext& ctx,
                    FileStatus* io) {
    std::vector<std::uint8_t> bytes;
    FileStatus read = readFile(path, kMaxTourFileBytes, bytes);
    if (io) *io = read;
    if (!read.ok()) {
        tour = TTourData{};
        tour.FileName = path;
        return Status::IoError;
    }
    Status st = loadTourFile(bytes, tour, ctx);
    // For a VX text file "rides/monday.txt" becomes "monday"; other files, and those reported as
    // NotMine, keep the full path.
    tour.FileName = tour.FileVersion == 4 && st != Status::NotMine
                        ? std::filesystem::path(path).stem().string()
                        : path;
    return st;
}

int DefaultPulsMarkIndex(const TTourData& tour) { return tour.Marks.empty() ? -1 : 0; }

} // namespace vd::tour
