/*
 * Judges received files by their size and words the end of an import. ImportResult holds the
 * recordings by index from 0: those in neither arrived nor known are missing. importOutcomeText()
 * first settles the endings that have a fixed answer, then names the missing numbers for a
 * finished or broken import.
 */
#include "vximport/core/downloads.h"

#include <cstdint>

#include "common/file_io.h"
#include "vx/core/recording.h"
#include "vximport/core/import_texts.h"

namespace vd::vximport {

bool recordingComplete(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!readFile(path, vx::kMaxRecordingBytes, bytes, ReadPart::Whole, Links::Refuse).ok() ||
        bytes.size() < 64)
        return false;
    // The size test above makes bytes 13 and 14 readable. A header announcing 3 blocks needs
    // exactly 4 x 64 = 256 bytes.
    const unsigned blocks = bytes[13] | static_cast<unsigned>(bytes[14]) << 8;
    return bytes.size() == (std::size_t{blocks} + 1) * 64;
}

std::vector<int> ImportResult::missing() const {
    // With count 4, arrived {0, 2} and known {3}, only index 1 is left, reported as 2.
    std::vector<int> numbers;
    for (int k = 0; k < count; ++k)
        if (!arrived.contains(k) && !known.contains(k))
            numbers.push_back(k + 1);
    return numbers;
}

std::vector<std::string> ImportResult::files() const {
    std::vector<std::string> out;
    for (const auto& [index, path] : arrived)
        out.push_back(path);
    return out;
}

bool ImportResult::packable() const { return end != ImportEnd::Cancelled && !arrived.empty(); }

std::string numberList(const std::vector<int>& numbers) {
    std::string text;
    for (int n : numbers)
        text += (text.empty() ? "" : ", ") + std::to_string(n);
    return text;
}

std::string importOutcomeText(const ImportResult& result, int language, const std::string& archive) {
    const std::string count = std::to_string(result.count);
    switch (result.end) {
    case ImportEnd::Open:
    case ImportEnd::Empty:
        return {};
    case ImportEnd::NothingNew:
        return importText(txNothingNew, language, count, archive);
    case ImportEnd::Cancelled:
        return importText(txImportCancelled, language);
    case ImportEnd::Finished:
    case ImportEnd::LinkLost:
        break;
    }
    const bool lost = result.end == ImportEnd::LinkLost;
    // Without an archive the missing numbers are not listed.
    if (archive.empty())
        return lost ? importText(txLinkLost, language) : importText(txNoneReceived, language, count);
    const std::vector<int> missing = result.missing();
    // A broken link goes unmentioned when nothing is missing.
    if (missing.empty())
        return {};
    const std::string because = lost ? std::string(importText(txLinkBroke, language)) + " " : "";
    return because + importText(txToursMissing, language, numberList(missing), count, archive);
}

} // namespace vd::vximport
