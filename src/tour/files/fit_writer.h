// A FIT file writer: the file header, definition and data messages, and the CRCs.
//
// Layout (all little-endian):
//   header   14 bytes: size 14, protocol version, profile version (u16), data size (u32), ".FIT",
//            CRC of the first 12 bytes (u16)
//   records  each a header byte: bit 6 set for a definition, bits 0..3 the local message type
//            definition: reserved, architecture (0 = little-endian), global number (u16), field
//            count, then per field: number, size in bytes, base type
//            data: the field values in the order of the local type's definition
//   CRC      of header and records (u16)
// The CRC is CRC-16 with polynomial 0xA001 (reflected), starting at 0.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace vd::tour::fit {

enum BaseType : std::uint8_t {
    kEnum = 0x00,
    kSint8 = 0x01,
    kUint8 = 0x02,
    kSint16 = 0x83,
    kUint16 = 0x84,
    kSint32 = 0x85,
    kUint32 = 0x86,
};

// Global message numbers of the FIT profile that rides use.
enum Message : std::uint16_t {
    kFileId = 0,
    kSession = 18,
    kLap = 19,
    kRecord = 20,
    kEvent = 21,
    kDeviceInfo = 23,
    kActivity = 34,
};
// The field number every message uses for its time.
constexpr std::uint8_t kTimestamp = 253;
// Seconds from 1 January 1970 to the FIT epoch, 31 December 1989 00:00:00 UTC.
constexpr std::int64_t kFitEpochUnix = 631065600;

// One field of a message: its number in the global message, its type and its value (signed
// values are stored in two's complement of the type's size).
struct Field {
    std::uint8_t number;
    BaseType type;
    std::int64_t value;
};

std::uint16_t crc16(std::span<const std::uint8_t> bytes, std::uint16_t crc = 0);

class Writer {
public:
    // Adds a data message; a definition goes first whenever this global message's field layout
    // differs from the one last defined for it (so fields without a value can be left out).
    void message(std::uint16_t global, std::initializer_list<Field> fields);
    void message(std::uint16_t global, std::span<const Field> fields);
    // The whole file.
    std::string finish() const;

private:
    struct Local {
        std::uint16_t global;
        std::vector<std::pair<std::uint8_t, BaseType>> layout;
        bool defined = false;
    };
    std::vector<Local> locals_; // index = local message type, at most 16
    std::string records_;
};

} // namespace vd::tour::fit
