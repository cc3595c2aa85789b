// VX recording file: the bytes of one ride as a VX8.x device sends them.
//
// Layout (offsets in bytes):
//   0  2  start year, swapped BCD (digit order: low, high nibble of byte 0, then of byte 1)
//   2  1  start month, swapped BCD (first digit in the low nibble)
//   3  1  start day; 4..6 start hour, minute, second, each swapped BCD
//   7  3  start altitude in feet, little-endian BCD; above 99999 means 99999 - value
//  10  2  little-endian BCD, not interpreted
//  12  1  mode in the low nibble: 0 Bike1, 1 Bike2, 2 Joggen
//  13  2  block count N, u16le: the file holds (N + 1) * 64 bytes
//  15  4  end date, as offsets 0..3;  19  3  end time, as offsets 4..6
//  22  3  odometer at the start in km, digits "b24h b24l b23h b23l . b22h b22l"
//  25  1  not interpreted
//  26     6-byte records, one per 20 s, until a word 0xFFFFFFFF or the end of the file:
//         u32le W, sign-magnitude: bit 31 marker; magnitude bits 0-10 speed (0.1 km/h),
//         11 unused flag, 12-19 heart rate, 20-30 altitude change (ft; above 1024 means
//         1024 - v); byte 4 cadence (rpm); byte 5 temperature, sign-magnitude (bit 7 negative)
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/status.h"

namespace vd::vx {

inline constexpr std::size_t kHeaderSize = 26;
inline constexpr std::size_t kRecordSize = 6;
inline constexpr int kRecordSeconds = 20;
// N is 16 bits wide, so no recording is longer than this.
inline constexpr std::size_t kMaxRecordingBytes = (0xFFFFu + 1) * 64;

struct VxHeader {
    // Dates "DD.MM.YYYY" and times "HH:MM:SS", each digit the upper-case hex digit of its
    // nibble, so that a nibble above 9 passes into the text unchanged.
    std::string startDate, startTime, endDate, endTime;
    int startSecondOfDay = 0; // s
    int endSecondOfDay = 0;   // s
    int startAltiFt = 0;
    int mode = 0;             // low nibble of byte 12
    int odometer100 = 0;      // km x 100; 0 when not read (mode 2 and above) or not decimal
    int blockCount = 0;       // N
};

struct VxRecord {
    int speedRaw = 0;      // 0.1 km/h
    int heartRate = 0;     // bpm
    int altiChangeFt = 0;  // already signed
    bool marker = false;
    int cadence = 0;       // rpm
    int temperature = 0;   // degrees C
};

struct VxRecording {
    VxHeader header;
    std::vector<VxRecord> records; // up to the end marker
};

// Reads a recording. NotMine when the start date is 00.00.0000 (a file of zeros); Damaged when
// the header is short, holds a non-decimal digit in a field
// read as a number, or a start or end time outside 00:00:00..23:59:59.
Status readRecording(std::span<const std::uint8_t> bytes, VxRecording& out);

// Bytes the header announces: the header block and N further blocks of 64 bytes.
std::size_t announcedBytes(const VxHeader& h);

// A recording that holds fewer bytes than its header announces: cut off in the transfer or on
// the disk, so its ride would end early without a word.
struct Truncation {
    std::size_t announcedBytes = 0; // 0: not cut
    std::size_t heldBytes = 0;
};

// Reads a recording that is to be converted: as readRecording, and Damaged when the bytes are
// fewer than the header announces (cut, when given, then says by how much).
Status readWholeRecording(std::span<const std::uint8_t> bytes, VxRecording& out,
                          Truncation* cut = nullptr);

// Feet to whole metres, halves to even. The factor is the one the device family's software
// has always used (1 / 3.280839895), slightly above 0.3048.
int feetToMetres(int feet);

} // namespace vd::vx
