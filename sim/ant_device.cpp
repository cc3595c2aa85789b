/*
 * Answers the host's command packets out of recordings held in memory. handle() picks the action
 * by the first byte of the first packet and hands file requests to file(), whose reply is marked
 * as a burst. Assigning an id or deleting the recordings changes the device itself, so later
 * commands see the result. loadRecordings() supplies the data and keeps only files of at least 64
 * bytes with a matching length, which the fixed header offsets read here depend on.
 */
#include "ant_device.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "common/bytes.h"
#include "common/file_io.h"

namespace vd::sim {

using namespace antlink;

namespace {

// Bytes not given stay zero; rest has to fit behind the code byte.
Packet packet(std::uint8_t code, std::initializer_list<std::uint8_t> rest = {}) {
    Packet p{};
    p[0] = code;
    std::copy(rest.begin(), rest.end(), p.begin() + 1);
    return p;
}

} // namespace

VxDevice::Reply VxDevice::handle(const std::vector<Packet>& command) {
    Reply r;
    if (command.empty())
        return r;
    const Packet& c = command.front();
    ByteReader args(std::span<const std::uint8_t>(c).subspan(1));
    // Tested before the switch because settings are told by the number of packets as well as by
    // the code. Their contents are acknowledged but not kept.
    if (command.size() == kSettingsPackets && c[0] == cmd::kSettings) {
        r.packets.push_back(packet(answer::kSettingsTaken));
        return r;
    }
    switch (c[0]) {
    case cmd::kPair:
        r.packets.push_back(packet(answer::kDeviceId));
        putU32le(&r.packets.back()[1], id_);
        break;
    case cmd::kAssignId:
        id_ = args.u32le();
        r.packets.push_back(packet(answer::kDeviceId));
        putU32le(&r.packets.back()[1], id_);
        break;
    case cmd::kRecordCount: {
        r.packets.push_back(packet(answer::kCount));
        // Low byte first: 300 recordings go out as 0x2C 0x01.
        putU16le(&r.packets.back()[1], std::uint16_t(recordings_.size()));
        break;
    }
    case cmd::kFileHeader: {
        const std::uint16_t index = args.u16le();
        if (index >= recordings_.size()) {
            r.packets.push_back(packet(answer::kError));
            break;
        }
        const auto& b = recordings_[index].bytes;
        // Raw header: date and time (file bytes 0-6), block count (13-14), then 7-11.
        const std::uint8_t raw[kRawHeaderSize] = {b[0], b[1], b[2], b[3], b[4],  b[5],  b[6],
                                                  b[13], b[14], b[7], b[8], b[9], b[10], b[11]};
        // Seven bytes fit behind a code, so the 14 raw bytes need two packets; the second begins
        // with the block count.
        r.packets.push_back(packet(answer::kHeaderFirst));
        std::copy(raw, raw + 7, r.packets.back().begin() + 1);
        r.packets.push_back(packet(answer::kHeaderSecond));
        std::copy(raw + 7, raw + 14, r.packets.back().begin() + 1);
        break;
    }
    case cmd::kFile: {
        const std::uint16_t index = args.u16le();
        const std::uint16_t block = args.u16le();
        return file(index, block);
    }
    case cmd::kDeleteAll:
        recordings_.clear();
        r.packets.push_back(packet(answer::kDeleted));
        break;
    case cmd::kKeepLink:
        r.packets.push_back(packet(answer::kIdle));
        break;
    // The reply stays empty here; the flag holds until relink().
    case cmd::kEnd:
        ended_ = true;
        break;
    default:
        r.packets.push_back(packet(answer::kError));
        break;
    }
    return r;
}

// Sends everything from the given 64-byte block to the end of the recording, not one block alone,
// so a host can resume. With 128 bytes, blocks 0 and 1 are accepted and block 2 gets the error
// packet.
VxDevice::Reply VxDevice::file(std::uint16_t index, std::uint16_t block) {
    Reply r;
    if (index >= recordings_.size() || std::size_t(block) * 64 >= recordings_[index].bytes.size()) {
        r.packets.push_back(packet(answer::kError));
        return r;
    }
    r.burst = true;
    const auto& b = recordings_[index].bytes;
    r.packets.push_back(packet(answer::kRecording, {std::uint8_t(index), std::uint8_t(index >> 8),
                                                    std::uint8_t(block),
                                                    std::uint8_t(block >> 8)}));
    // Runs 1 to 15 and then back to 1, skipping 0, so no data packet carries the code of the
    // opening packet.
    std::uint8_t seq = 1;
    for (std::size_t at = std::size_t(block) * 64; at < b.size(); at += 7) {
        Packet p{};
        p[0] = std::uint8_t(answer::kRecording + seq);
        // The last packet may be short and is filled with zeros: 64 bytes make nine full packets
        // and one with a single byte.
        std::copy(b.begin() + at, b.begin() + std::min(at + 7, b.size()), p.begin() + 1);
        r.packets.push_back(p);
        seq = seq == 15 ? 1 : std::uint8_t(seq + 1);
    }
    r.packets.push_back(packet(answer::kFileEnd));
    return r;
}

std::vector<AntRecording> loadRecordings(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<AntRecording> out;
    std::error_code ec;
    // With ec, a folder that cannot be opened yields an empty list instead of an exception.
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        if (!e.is_regular_file(ec))
            continue;
        auto bytes = readFileBytes(e.path().string());
        const std::string name = e.path().filename().string();
        // The size test comes first so that bytes 13 and 14 exist. A block count of 2 there
        // requires (2 + 1) * 64 = 192 bytes.
        if (!bytes || bytes->size() < 64 ||
            bytes->size() != (std::size_t((*bytes)[13] | (*bytes)[14] << 8) + 1) * 64) {
            std::fprintf(stderr, "%s: not a recording (its length is not what its header says); "
                                 "left out\n",
                         e.path().c_str());
            continue;
        }
        out.push_back({name, std::move(*bytes)});
    }
    // Directory order is unspecified; sorting gives each recording a repeatable index.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return out;
}

} // namespace vd::sim
