// What the service window shows of a recording header, and how full the device memory is.
#pragma once

#include <cstdint>
#include <string>

namespace vd::vximport {

// A VX8.x device keeps its recordings in this many bytes.
inline constexpr long long kDeviceMemoryBytes = 122752;

// Usage in whole percent (integer division).
int memoryUsage(long long totalBytes);
// Above 90 %, the windows warn that the memory is (nearly) full.
bool memoryNearlyFull(int usagePercent);

// A recording header as the ANT link decodes it.
struct HeaderValues {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int blockCount = 0; // N: the recording holds N blocks of 64 bytes after its header
};

// The header's years are four decimal digits; anything larger is not a header.
bool headerListable(const HeaderValues& h);

// The ride's length from its size: one 6-byte record per 20 s after the 25 header bytes of the
// N blocks, rounded to whole seconds (halves to even); never below 0.
int recordingSeconds(int blockCount);

struct HeaderRow {
    std::string id, date, time, recTime, blocks, bytes;
    std::string isoDate; // the date as "YYYY-MM-DD", for scripts
    long long byteCount = 0; // N x 64
};

// The list row of the header requested as listedIndex (from 1).
HeaderRow headerRow(int listedIndex, const HeaderValues& h);

} // namespace vd::vximport
