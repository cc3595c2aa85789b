#include "tav5flash/core/firmware_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tav5flash/core/bootloader.h"
#include "tav5flash/core/firmware_text.h"

namespace vd::tav5flash {

namespace {

struct Block {
    std::uint32_t address = 0;
    std::string_view record; // the address record line, as the log names the block
    std::vector<std::string_view> data;
};

struct Section {
    bool present = false;
    std::string title;
    int records = 0;
    std::vector<Block> blocks;
};

using Sections = std::array<Section, 2>;

// Lines end at CR LF, LF or CR; a break at the very end starts no further line.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(pos));
            break;
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
        if (text[end] == '\r' && pos < text.size() && text[pos] == '\n')
            ++pos;
    }
    return lines;
}

bool containsUpper(std::string_view line, std::string_view tag) {
    auto it = std::search(line.begin(), line.end(), tag.begin(), tag.end(),
                          [](char a, char b) { return std::toupper((unsigned char)a) == b; });
    return it != line.end();
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = char(std::toupper((unsigned char)c));
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// The address of an address record ("@" and hex digits); nothing for other lines. Addresses
// with more digits than any memory has read as beyond every memory.
std::optional<std::uint32_t> recordAddress(std::string_view line) {
    const auto at = line.find('@');
    if (at == std::string_view::npos || at + 1 >= line.size() || hexDigit(line[at + 1]) < 0)
        return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = at + 1; i < line.size() && hexDigit(line[i]) >= 0; ++i)
        value = value > 0xFFFFF ? 0xFFFFFFFF : value * 16 + std::uint32_t(hexDigit(line[i]));
    return value;
}

bool endsSection(std::string_view line) {
    return line.empty() || line.find('q') != std::string_view::npos;
}

// Whether the text's last line with anything on it holds the closing "q"; a file cut in its
// last section has data there instead.
bool closedByQ(const std::vector<std::string_view>& lines) {
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        if (it->find_first_not_of(" \t") != std::string_view::npos)
            return it->find('q') != std::string_view::npos;
    return false;
}

// One pass over the lines from `from`, up to the end of a section; returns the index after it.
// Blank lines before a section's first line are skipped rather than taken as an empty section,
// so a blank line between two sections cannot hide the second one.
std::size_t splitSection(const std::vector<std::string_view>& lines, std::size_t from,
                         Sections& s) {
    int target = kDataProcessor;
    std::optional<Block> open;
    auto store = [&] {
        if (open)
            s[target].blocks.push_back(std::move(*open));
        open.reset();
    };
    bool started = false;
    std::size_t i = from;
    for (; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (!started && line.empty())
            continue;
        started = true;
        const bool mp = containsUpper(line, "[MP");
        if (mp || containsUpper(line, "[DP")) {
            store();
            target = mp ? kMainProcessor : kDataProcessor;
            s[target].title = std::string(line);
            s[target].present = true;
            continue;
        }
        if (const auto address = recordAddress(line)) {
            store();
            ++s[target].records;
            s[target].present = true;
            // A low record (RAM, information memory) ends the open block; its data is not
            // flashed.
            if (*address >= kFirstBlockAddress)
                open = Block{*address, line, {}};
            continue;
        }
        if (endsSection(line)) {
            ++i;
            break;
        }
        if (open)
            open->data.push_back(line);
    }
    store();
    if (started)
        s[target].present = true;
    return i;
}

// Appends the bytes of one data line: the two characters at every third position, each pair a
// hex byte. Blanks at the end are no data; a pair that is not hex, or a lone digit, is damage.
bool appendData(std::string_view line, std::vector<std::uint8_t>& out) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    if (!line.empty() && line.size() % 3 != 2)
        return false;
    for (std::size_t i = 0; i + 1 < line.size(); i += 3) {
        const int hi = hexDigit(line[i]);
        const int lo = hexDigit(line[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out.push_back(std::uint8_t(hi * 16 + lo));
    }
    return true;
}

std::string hex(const char* format, std::uint32_t value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, unsigned(value));
    return buf;
}

class Builder {
public:
    explicit Builder(FirmwareLoad& load) : load_(load) {}

    bool build(const Section& section, int target) {
        log("");
        log(section.title);
        ProcessorImage image;
        image.target = target;
        image.title = section.title;
        image.records = section.records;
        for (std::size_t b = 0; b < section.blocks.size(); ++b) {
            const Block& block = section.blocks[b];
            if (!appendBlock(block, b == 0, image)) {
                log("Read Block: " + std::string(block.record) + "   [ERROR]");
                return false;
            }
            log("Read Block: " + std::string(block.record) + "   [OK]");
        }
        align(image);
        if (image.start % kAlignBytes != 0) {
            log(hex("StartAdress/512-Error: %04X   [ERROR]", image.start));
            return false;
        }
        if (image.bytes.size() % kAlignBytes != 0) {
            log(hex("Data Range/512-Error: %04X   [ERROR]", std::uint32_t(image.bytes.size())));
            return false;
        }
        if (image.end() != kMemoryEnd) {
            log(hex("Datas Range: 0x%X   [ERROR]", image.end()));
            return false;
        }
        log(hex("Data Range: 0x%X   [OK]", image.end()));
        load_.totalPages += image.pages();
        load_.counters = "P:" + std::to_string(load_.totalPages);
        load_.images[std::size_t(target)] = std::move(image);
        return true;
    }

private:
    void log(std::string line) { load_.log.push_back(std::move(line)); }

    // Blocks must lie in memory and follow one another upwards; the gap before a block is 0xFF.
    static bool appendBlock(const Block& block, bool first, ProcessorImage& image) {
        if (block.address >= kMemoryEnd)
            return false;
        if (first) {
            image.start = block.address;
        } else {
            if (block.address < image.end())
                return false;
            image.bytes.resize(block.address - image.start, 0xFF);
        }
        for (std::string_view line : block.data)
            if (!appendData(line, image.bytes))
                return false;
        return true;
    }

    void align(ProcessorImage& image) {
        if (const std::uint32_t extra = image.start % kAlignBytes; extra != 0) {
            image.bytes.insert(image.bytes.begin(), extra, 0xFF);
            image.start -= extra;
            log(hex("Aligned StartAdress to: 0x%04X   [OK]", image.start));
        }
        if (const std::uint32_t extra = image.end() % kAlignBytes; extra != 0) {
            image.bytes.resize(image.bytes.size() + (kAlignBytes - extra), 0xFF);
            log("Aligned EndAdress   [OK]");
        }
    }

    FirmwareLoad& load_;
};

} // namespace

std::uint16_t ProcessorImage::checksum() const {
    return imageChecksum(bytes);
}

FirmwareLoad loadFirmwareText(std::string_view text, const std::string& displayName) {
    FirmwareLoad load;
    load.log.push_back("Read File: " + displayName + "   [OK]");
    const auto lines = splitLines(text);
    load.unclosed = !closedByQ(lines);
    if (load.unclosed)
        load.log.push_back("File ends without its \"q\" line: the file may be cut   [WARNING]");
    Sections sections;
    const std::size_t second = splitSection(lines, 0, sections);
    if (second < lines.size())
        splitSection(lines, second, sections);
    if (sections[0].records + sections[1].records == 0) {
        load.log.push_back("Firmware file contains no datablocks!   [ERROR]");
        return load;
    }
    load.counters = "B:" + std::to_string(sections[kDataProcessor].records);
    Builder builder(load);
    for (int target : {kDataProcessor, kMainProcessor})
        if (sections[std::size_t(target)].present &&
            !builder.build(sections[std::size_t(target)], target)) {
            load.images = {};
            return load;
        }
    load.ok = true;
    return load;
}

namespace {

FirmwareLoad loadFirmwareAs(const std::string& path, std::string_view fileName,
                            const std::string& displayName) {
    std::string text, why;
    if (!readFirmwareText(path, fileName, text, why)) {
        FirmwareLoad load;
        load.log.push_back("Read File: " + displayName + "   [ERROR] (" + why + ")");
        return load;
    }
    return loadFirmwareText(text, displayName);
}

} // namespace

FirmwareLoad loadFirmware(const std::string& path) {
    return loadFirmwareAs(path, path, path);
}

FirmwareLoad loadNamelessFirmware(const std::string& path, const std::string& displayName) {
    return loadFirmwareAs(path, {}, displayName);
}

} // namespace vd::tav5flash
