/*
 * Turns the dates and block counts of recording headers into display rows, and computes ride
 * lengths and memory use from sizes alone.
 */
#include "vximport/core/device_memory.h"

#include <cmath>
#include <cstdio>

namespace vd::vximport {
namespace {

std::string format(const char* fmt, int a, int b, int c) {
    char text[48];
    std::snprintf(text, sizeof text, fmt, a, b, c);
    return text;
}

} // namespace

int memoryUsage(long long totalBytes) {
    // Multiplied first, since dividing first would give 0 for any memory not yet full: 61376 bytes
    // give 50.
    return static_cast<int>(totalBytes * 100 / kDeviceMemoryBytes);
}

// Usage is cut to whole percent, so 90.9 % arrives as 90 and does not warn yet.
bool memoryNearlyFull(int usagePercent) { return usagePercent > 90; }

bool headerListable(const HeaderValues& h) { return h.year < 10000; }

int recordingSeconds(int blockCount) {
    // 10 blocks give (640 - 25) / 6 x 20 = 2050 seconds, shown as 00:34:10.
    const double seconds = (blockCount * 64.0 - 25.0) / 6.0 * 20.0;
    // A recording of the header block alone holds no record.
    return seconds <= 0 ? 0 : static_cast<int>(std::nearbyint(seconds));
}

HeaderRow headerRow(int listedIndex, const HeaderValues& h) {
    HeaderRow row;
    row.id = std::to_string(listedIndex);
    row.date = format("%.2d.%.2d.%.2d", h.day, h.month, h.year);
    row.isoDate = format("%.4d-%.2d-%.2d", h.year, h.month, h.day);
    row.time = format("%.2d:%.2d:%.2d", h.hour, h.minute, h.second);
    const int s = recordingSeconds(h.blockCount);
    row.recTime = format("%.2d:%.2d:%.2d", s / 3600, s / 60 % 60, s % 60);
    row.byteCount = static_cast<long long>(h.blockCount) * 64;
    row.blocks = std::to_string(h.blockCount);
    row.bytes = std::to_string(row.byteCount);
    return row;
}

} // namespace vd::vximport
