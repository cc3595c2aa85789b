// Reading FIT activity files (the writer's layout in fit_writer.h).
//
//   header    size (12 or 14 and more), protocol version, profile version (u16le), data size
//             (u32le), ".FIT", with 14 bytes and more a header CRC (u16le, 0 = not given)
//   records   a header byte each:
//             bit 7 set: compressed timestamp; bits 5..6 local type, bits 0..4 seconds offset
//             bit 6 set: definition; bit 5 developer fields follow; bits 0..3 local type
//             else:      data of local type bits 0..3
//             definition: reserved, architecture (0 little-, 1 big-endian), global number
//             (u16 in that order), field count, per field number, size, base type; with the
//             developer bit a count and per developer field number, size, index
//   CRC       of header and records (u16le)
// Messages read: file_id 0, record 20, lap 19, session 18, event 21 (timer), activity 34.
// Values in a field whose size is not its type's (arrays, strings) are not taken.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "common/bytes.h"
#include "tour/files/fit_writer.h"
#include "tour/files/foreign_ride.h"

namespace vd::tour {
namespace {

using fit::kActivity;
using fit::kEvent;
using fit::kFileId;
using fit::kFitEpochUnix;
using fit::kLap;
using fit::kRecord;
using fit::kSession;
using fit::kTimestamp;
// FIT times below this count seconds since the device was switched on, not since the epoch.
constexpr std::uint32_t kFitMinAbsolute = 0x10000000;

struct FieldDef {
    std::uint8_t number = 0;
    std::uint8_t size = 0;
    std::uint8_t type = 0;
    bool readable = false; // an integer type whose size the field has
    bool isSigned = false;
    std::uint64_t invalid = 0;
};

struct Definition {
    bool defined = false;
    bool bigEndian = false;
    std::uint16_t global = 0;
    std::vector<FieldDef> fields;
    std::size_t devBytes = 0; // developer field bytes after the fields, skipped
    std::size_t bytes = 0;    // the whole data message without its header byte
};

// Type size and "invalid" value of the integer base types.
struct TypeInfo {
    std::uint8_t size;
    bool isSigned;
    std::uint64_t invalid;
};
std::optional<TypeInfo> typeInfo(std::uint8_t type) {
    switch (type) {
    case 0x00: return TypeInfo{1, false, 0xFF};       // enum
    case 0x01: return TypeInfo{1, true, 0x7F};        // sint8
    case 0x02: return TypeInfo{1, false, 0xFF};       // uint8
    case 0x0A: return TypeInfo{1, false, 0};          // uint8z
    case 0x0D: return TypeInfo{1, false, 0xFF};       // byte
    case 0x83: return TypeInfo{2, true, 0x7FFF};      // sint16
    case 0x84: return TypeInfo{2, false, 0xFFFF};     // uint16
    case 0x8B: return TypeInfo{2, false, 0};          // uint16z
    case 0x85: return TypeInfo{4, true, 0x7FFFFFFF};  // sint32
    case 0x86: return TypeInfo{4, false, 0xFFFFFFFF}; // uint32
    case 0x8C: return TypeInfo{4, false, 0};          // uint32z
    default: return std::nullopt;                     // strings, floats, 64-bit: not read
    }
}

// The values of one data message by field number; nothing where the field is absent or invalid.
// A message clears them by starting a new generation, not by touching every field.
class Values {
public:
    void clear() {
        if (++gen_ == 0) {
            seen_.fill(0);
            gen_ = 1;
        }
    }
    void set(std::uint8_t n, std::int64_t v) {
        seen_[n] = gen_;
        v_[n] = v;
    }
    std::optional<std::int64_t> operator[](std::uint8_t n) const {
        return seen_[n] == gen_ ? std::optional<std::int64_t>(v_[n]) : std::nullopt;
    }

private:
    std::array<std::uint8_t, 256> seen_{};
    std::uint8_t gen_ = 1;
    std::array<std::int64_t, 256> v_{};
};

std::optional<std::int64_t> readValue(const std::uint8_t* raw, const FieldDef& f, bool bigEndian) {
    if (!f.readable)
        return std::nullopt;
    std::uint64_t u = 0;
    for (std::size_t i = 0; i < f.size; ++i)
        u = u << 8 | raw[bigEndian ? i : f.size - 1 - i];
    if (u == f.invalid)
        return std::nullopt;
    if (f.isSigned) {
        const std::uint64_t sign = std::uint64_t(1) << (8 * f.size - 1);
        return std::int64_t(u ^ sign) - std::int64_t(sign);
    }
    return std::int64_t(u);
}

std::string at(std::size_t offset) { return " at byte " + std::to_string(offset); }

RideReadResult damaged(std::string why) { return {Status::Damaged, std::move(why)}; }

class FitDecoder {
public:
    explicit FitDecoder(ForeignRide& out) : out_(out) {}

    RideReadResult run(std::span<const std::uint8_t> bytes);

private:
    RideReadResult definition(ByteReader& r, std::uint8_t header, std::size_t start);
    void data(const Definition& d, std::span<const std::uint8_t> raw,
              std::optional<std::uint32_t> compressedTime);
    void take(std::uint16_t global);
    std::int64_t unix(std::int64_t fitTime) const { return fitTime + kFitEpochUnix; }

    ForeignRide& out_;
    std::array<Definition, 16> defs_{};
    Values v_;
    std::optional<std::uint32_t> lastTime_; // FIT time of the last message that had one
    bool paused_ = false;
    bool activity_ = false;
    std::optional<std::int64_t> fileType_;
};

RideReadResult FitDecoder::run(std::span<const std::uint8_t> bytes) {
    ByteReader r(bytes);
    const std::uint8_t headerSize = r.u8();
    r.u8(); // protocol version
    r.u16le(); // profile version
    const std::uint32_t dataSize = r.u32le();
    const auto magic = r.bytes(4);
    if (!r.ok() || headerSize < 12 || magic[0] != '.' || magic[1] != 'F' || magic[2] != 'I' ||
        magic[3] != 'T')
        return {Status::NotMine, "not a FIT file (no \".FIT\" in its header)"};
    if (headerSize >= 14) {
        const std::uint16_t headerCrc = r.u16le();
        if (r.ok() && headerCrc != 0 && headerCrc != fit::crc16(bytes.first(12)))
            return damaged("header CRC does not match (the file is damaged)");
    }
    if (!r.seek(headerSize))
        return damaged("cut short in its header");
    if (dataSize > bytes.size() - headerSize || bytes.size() - headerSize - dataSize < 2)
        return damaged("cut short: the header announces " + std::to_string(dataSize) +
                       " bytes of records and a CRC, the file holds " +
                       std::to_string(bytes.size() - headerSize) + " bytes after the header");
    const std::size_t end = headerSize + std::size_t(dataSize);
    ByteReader crcAt(bytes.subspan(end, 2));
    if (crcAt.u16le() != fit::crc16(bytes.first(end)))
        return damaged("file CRC does not match (the file is damaged)");

    ByteReader recs(bytes.first(end));
    recs.seek(headerSize);
    // A record of a bike computer takes 16 bytes and more.
    out_.points.reserve(std::min<std::size_t>(dataSize / 16, kMaxRidePoints));
    while (recs.pos() < end) {
        const std::size_t start = recs.pos();
        const std::uint8_t header = recs.u8();
        std::optional<std::uint32_t> compressed;
        std::uint8_t local = header & 0x0F;
        if (header & 0x80) {
            local = (header >> 5) & 0x03;
            compressed = header & 0x1F;
        } else if (header & 0x40) {
            if (auto res = definition(recs, header, start); res.status != Status::Ok)
                return res;
            continue;
        }
        const Definition& d = defs_[local];
        if (!d.defined)
            return damaged("data message of local type " + std::to_string(local) +
                           " without a definition" + at(start));
        const auto raw = recs.bytes(d.bytes);
        if (!recs.ok())
            return damaged("a message of " + std::to_string(d.bytes) +
                           " bytes runs past the end of the records" + at(start));
        data(d, raw, compressed);
        if (out_.points.size() > kMaxRidePoints)
            return damaged("more than " + std::to_string(kMaxRidePoints) + " records");
    }
    if (fileType_ && *fileType_ != 4)
        return {Status::Unsupported,
                "a FIT file of type " + std::to_string(*fileType_) + ", not an activity"};
    if (!activity_ && out_.points.empty())
        return {Status::Unsupported, "a FIT file without records of an activity"};
    return {};
}

RideReadResult FitDecoder::definition(ByteReader& r, std::uint8_t header, std::size_t start) {
    Definition d;
    r.u8(); // reserved
    const std::uint8_t arch = r.u8();
    d.bigEndian = arch == 1;
    d.global = d.bigEndian ? r.u16be() : r.u16le();
    const std::uint8_t count = r.u8();
    for (std::uint8_t i = 0; i < count && r.ok(); ++i) {
        FieldDef f;
        f.number = r.u8();
        f.size = r.u8();
        f.type = r.u8();
        if (const auto info = typeInfo(f.type); info && info->size == f.size) {
            f.readable = true;
            f.isSigned = info->isSigned;
            f.invalid = info->invalid;
        }
        d.fields.push_back(f);
        d.bytes += f.size;
    }
    if (header & 0x20) {
        const std::uint8_t devCount = r.u8();
        for (std::uint8_t i = 0; i < devCount && r.ok(); ++i) {
            r.u8();
            d.devBytes += r.u8();
            r.u8();
        }
        d.bytes += d.devBytes;
    }
    if (!r.ok())
        return damaged("a definition runs past the end of the records" + at(start));
    if (arch > 1)
        return damaged("a definition of unknown byte order " + std::to_string(arch) + at(start));
    // A message the definition announces must fit in what is left of the records.
    if (d.bytes > r.remaining())
        return damaged("a definition of " + std::to_string(d.bytes) +
                       "-byte messages is longer than the records left after it" + at(start));
    d.defined = true;
    defs_[header & 0x0F] = std::move(d);
    return {};
}

void FitDecoder::data(const Definition& d, std::span<const std::uint8_t> raw,
                      std::optional<std::uint32_t> compressedTime) {
    v_.clear();
    std::size_t off = 0;
    for (const FieldDef& f : d.fields) {
        if (auto value = readValue(raw.data() + off, f, d.bigEndian))
            v_.set(f.number, *value);
        off += f.size;
    }
    if (compressedTime && lastTime_) {
        // Five bits of seconds, rolling over from the last full timestamp.
        std::uint32_t t = (*lastTime_ & ~0x1Fu) + *compressedTime;
        if (*compressedTime < (*lastTime_ & 0x1Fu))
            t += 0x20;
        v_.set(kTimestamp, t);
    }
    if (const auto t = v_[kTimestamp])
        lastTime_ = std::uint32_t(*t);
    take(d.global);
}

void FitDecoder::take(std::uint16_t global) {
    const Values& v = v_;
    switch (global) {
    case kFileId:
        fileType_ = v[0];
        if (const auto m = v[1]) out_.manufacturer = int(*m);
        if (const auto p = v[2]) out_.product = int(*p);
        break;
    case kRecord: {
        const auto t = v[kTimestamp];
        if (!t)
            break; // a record without a time cannot be placed
        RidePoint p;
        p.utcS = *t >= kFitMinAbsolute ? unix(*t) : *t;
        p.resumes = std::exchange(paused_, false) && !out_.points.empty();
        if (const auto x = v[5]) p.distM = double(*x) / 100.0;
        if (const auto x = v[78]) p.altiM = double(*x) / 5.0 - 500.0;
        else if (const auto x = v[2]) p.altiM = double(*x) / 5.0 - 500.0;
        if (const auto x = v[3]) p.puls = double(*x);
        if (const auto x = v[4]) p.cad = double(*x);
        if (const auto x = v[13]) p.tempC = double(*x);
        const auto lat = v[0], lon = v[1];
        if (lat && lon) {
            p.latDeg = double(*lat) * (180.0 / 2147483648.0);
            p.lonDeg = double(*lon) * (180.0 / 2147483648.0);
        }
        out_.points.push_back(p);
        break;
    }
    case kLap:
        if (const auto s = v[2]) {
            const std::int64_t fitTime = *s;
            out_.laps.push_back({fitTime >= kFitMinAbsolute ? unix(fitTime) : fitTime, {}});
        }
        break;
    case kSession:
        activity_ = true;
        if (const auto s = v[5]) {
            out_.sport = *s == 2 ? RideSport::Cycling : *s == 1 ? RideSport::Running : RideSport::Other;
        }
        break;
    case kEvent:
        // Timer events: a stop pauses the recording until the next start.
        if (v[0] == 0) {
            const auto type = v[1];
            if (type == 1 || type == 4) paused_ = true;
        }
        break;
    case kActivity: {
        activity_ = true;
        const auto t = v[kTimestamp], local = v[5];
        if (t && local && *t >= kFitMinAbsolute)
            out_.localOffsetS = *local - *t;
        break;
    }
    default: break;
    }
}

} // namespace

RideReadResult readFitRide(std::span<const std::uint8_t> bytes, ForeignRide& out) {
    out = ForeignRide{};
    out.format = RideFormat::Fit;
    if (bytes.size() > kMaxRideFileBytes)
        return damaged("larger than " + std::to_string(kMaxRideFileBytes >> 20) +
                       " MB, more than any activity holds");
    FitDecoder decoder(out);
    return decoder.run(bytes);
}

} // namespace vd::tour
