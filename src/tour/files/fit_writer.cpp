/*
 * Builds a FIT file in memory. Each call to message appends to one record buffer, first a
 * definition if the local type has none that fits, then the values. finish puts a header before
 * that buffer and a CRC after it. It leaves the buffer unchanged, so it can be called again after
 * more messages. The reader checks its input with the same crc16.
 */
#include "tour/files/fit_writer.h"

#include <algorithm>
#include <array>

namespace vd::tour::fit {
namespace {

constexpr std::uint8_t kHeaderSize = 14;
constexpr std::uint8_t kProtocolVersion = 0x10; // 1.0: plain records, no developer fields
constexpr std::uint16_t kProfileVersion = 2132;
constexpr std::size_t kLocalTypes = 16;

// The default covers the one-byte types, so a new wider type needs its own case here, or its
// definition and values are written too short.
std::size_t sizeOf(BaseType t) {
    switch (t) {
    case kSint16:
    case kUint16:
        return 2;
    case kSint32:
    case kUint32:
        return 4;
    default:
        return 1;
    }
}

void putLe(std::string& out, std::uint64_t v, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i)
        out += char((v >> (8 * i)) & 0xFF);
}

} // namespace

namespace {

// The CRC of each byte value, so that a byte takes one step instead of eight (files are read
// at disk speed).
constexpr std::array<std::uint16_t, 256> kCrcTable = [] {
    std::array<std::uint16_t, 256> t{};
    for (unsigned v = 0; v < 256; ++v) {
        // Eight shift steps from the byte value itself, lowest bit first; v = 1 ends as 0xC0C1.
        std::uint16_t crc = std::uint16_t(v);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? std::uint16_t((crc >> 1) ^ 0xA001) : std::uint16_t(crc >> 1);
        t[v] = crc;
    }
    return t;
}();

} // namespace

// Passing an earlier result as crc continues the sum over the next bytes.
std::uint16_t crc16(std::span<const std::uint8_t> bytes, std::uint16_t crc) {
    for (std::uint8_t b : bytes)
        crc = std::uint16_t((crc >> 8) ^ kCrcTable[(crc ^ b) & 0xFF]);
    return crc;
}

void Writer::message(std::uint16_t global, std::initializer_list<Field> fields) {
    message(global, std::span<const Field>(fields.begin(), fields.size()));
}

void Writer::message(std::uint16_t global, std::span<const Field> fields) {
    std::vector<std::pair<std::uint8_t, BaseType>> layout;
    for (const Field& f : fields)
        layout.emplace_back(f.number, f.type);

    auto it = std::find_if(locals_.begin(), locals_.end(),
                           [&](const Local& l) { return l.global == global; });
    // The index doubles as the local type number. It is taken before emplace_back, which may
    // invalidate the iterator.
    std::size_t local = std::size_t(it - locals_.begin());
    if (it == locals_.end()) {
        // More message kinds than local types: the oldest local type is defined anew.
        local = locals_.size() < kLocalTypes ? locals_.size() : 0;
        if (local == locals_.size())
            locals_.emplace_back();
        // With defined false a definition is written below. Without it a reader would decode these
        // values by the layout of the slot's former message kind.
        locals_[local] = {global, {}, false};
    }
    if (!locals_[local].defined || locals_[local].layout != layout) {
        locals_[local].layout = layout;
        locals_[local].defined = true;
        records_ += char(0x40 | local);
        records_ += '\0'; // reserved
        records_ += '\0'; // little-endian values
        putLe(records_, global, 2);
        records_ += char(layout.size());
        for (const auto& [number, type] : layout) {
            records_ += char(number);
            records_ += char(sizeOf(type));
            records_ += char(type);
        }
    }
    records_ += char(local);
    // putLe keeps the low bytes of the two's complement, so -2 as sint16 becomes FE FF.
    for (const Field& f : fields)
        putLe(records_, std::uint64_t(f.value), sizeOf(f.type));
}

std::string Writer::finish() const {
    std::string out;
    out += char(kHeaderSize);
    out += char(kProtocolVersion);
    putLe(out, kProfileVersion, 2);
    putLe(out, records_.size(), 4);
    out += ".FIT";
    const auto bytes = [](const std::string& s) {
        return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(s.data()),
                                             s.size());
    };
    // Here out holds exactly the 12 bytes the header CRC covers. The second CRC below also covers
    // the header with this CRC in it.
    putLe(out, crc16(bytes(out)), 2);
    out += records_;
    putLe(out, crc16(bytes(out)), 2);
    return out;
}

} // namespace vd::tour::fit
