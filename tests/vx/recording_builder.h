// Builds VX recording files for tests, field by field.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace vd::vx::test {

struct Date {
    int year, month, day;
};
struct Time {
    int hour, minute, second;
};

// recording() packs the values without masking them, so each must fit its bits: speedRaw 12,
// heartRate 8, altiField 11. A larger value would spill into the next field.
struct Record {
    int speedRaw = 0; // 0.1 km/h
    int heartRate = 0;
    int altiField = 0; // bits 20-30 as stored
    bool marker = false;
    int cadence = 0;
    int temperature = 0;
};

// Start and end are equal by default, which means a duration of 0; a test that needs several rows
// has to set endTime.
struct HeaderSpec {
    Date startDate{2007, 12, 5};
    Time startTime{10, 0, 0};
    Date endDate{2007, 12, 5};
    Time endTime{10, 0, 0};
    int altiDigits = 0; // the six digits of the start altitude
    int mode = 0;
    int blockCount = 0;
    int odometerDigits = 0; // the six digits "DDDD.DD" without the point
};

// The first digit goes into the low nibble, so (2, 5) gives 0x52. Dates and times use this form.
inline std::uint8_t swappedBcd(int first, int second) {
    return static_cast<std::uint8_t>(first | second << 4);
}
// Here the tens take the high nibble, so 42 gives 0x42.
inline std::uint8_t bcd(int twoDigits) {
    return static_cast<std::uint8_t>((twoDigits / 10) << 4 | twoDigits % 10);
}

// The order of the pushes is the file layout: a 26-byte header, then six bytes per record. Tests
// patch bytes by offset, such as the mode at 12 and the odometer at 22, so an added or moved push
// breaks them.
inline std::vector<std::uint8_t> recording(const HeaderSpec& h, const std::vector<Record>& records,
                                           bool endMarker = true) {
    std::vector<std::uint8_t> b;
    auto date = [&](Date d) {
        b.push_back(swappedBcd(d.year / 1000, d.year / 100 % 10));
        b.push_back(swappedBcd(d.year / 10 % 10, d.year % 10));
        b.push_back(swappedBcd(d.month / 10, d.month % 10));
        b.push_back(swappedBcd(d.day / 10, d.day % 10));
    };
    auto time = [&](Time t) {
        for (int v : {t.hour, t.minute, t.second}) b.push_back(swappedBcd(v / 10, v % 10));
    };
    // The lowest pair of digits comes first: 100050 is stored as 0x50, 0x00, 0x10.
    auto leBcd6 = [&](int v) {
        b.push_back(bcd(v % 100));
        b.push_back(bcd(v / 100 % 100));
        b.push_back(bcd(v / 10000 % 100));
    };
    date(h.startDate);
    time(h.startTime);
    leBcd6(h.altiDigits);
    b.push_back(0);
    b.push_back(0);
    b.push_back(static_cast<std::uint8_t>(h.mode));
    b.push_back(static_cast<std::uint8_t>(h.blockCount & 0xFF));
    b.push_back(static_cast<std::uint8_t>(h.blockCount >> 8));
    date(h.endDate);
    time(h.endTime);
    leBcd6(h.odometerDigits);
    b.push_back(0);
    for (const Record& r : records) {
        std::uint32_t w = std::uint32_t(r.marker) << 31 | std::uint32_t(r.altiField) << 20 |
                          std::uint32_t(r.heartRate) << 12 | std::uint32_t(r.speedRaw);
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
        b.push_back(static_cast<std::uint8_t>(r.cadence));
        // Temperature is stored as sign and magnitude, not as two's complement: -5 becomes 0x85.
        b.push_back(static_cast<std::uint8_t>(r.temperature < 0 ? 0x80 | -r.temperature : r.temperature));
    }
    // The marker is the padding to a multiple of 64. With 17 records the length is already 26 +
    // 102 = 128, so nothing is added and the file end closes the list.
    if (endMarker)
        while (b.size() % 64 != 0) b.push_back(0xFF);
    return b;
}

// A ride of the given minutes from 10:00 on 5 December 2007: rolling speed, heart rate and hills.
inline std::vector<std::uint8_t> ride(int minutes, int mode, int phase) {
    HeaderSpec h;
    h.startTime = {10, 0, 0};
    h.endTime = {10 + minutes / 60, minutes % 60, 0};
    h.altiDigits = 820 + 40 * phase;
    h.mode = mode;
    std::vector<Record> records;
    // Three records a minute match the 20 s between records.
    for (int i = 0; i < minutes * 3; ++i) {
        const double x = (i + 7 * phase) / 9.0;
        const int climb = int(std::lround(12 * std::sin(x / 3)));
        Record r;
        r.speedRaw = int(240 + 70 * std::sin(x) - 6 * climb);
        r.heartRate = int(132 + 18 * std::sin(x / 2) + climb);
        // A descent of 12 is stored as 1024 + 12 = 1036. Zero stays on the climbing side, because
        // 1024 itself reads as a climb.
        r.altiField = climb >= 0 ? climb : 1024 - climb;
        r.cadence = 80 + int(10 * std::cos(x));
        r.temperature = 14 + i / 60;
        r.marker = i > 0 && i % 60 == 0;
        records.push_back(r);
    }
    std::vector<std::uint8_t> bytes = recording(h, records);
    // The count is known only once the padding is in place, so the header is patched afterwards.
    // 20 minutes give 60 records, 386 bytes padded to 448, which is 7 blocks and a stored count of
    // 6.
    const std::size_t blocks = bytes.size() / 64 - 1;
    bytes[13] = std::uint8_t(blocks & 0xFF);
    bytes[14] = std::uint8_t(blocks >> 8);
    return bytes;
}

} // namespace vd::vx::test
