// Builds small synthetic memory images for the tests: header, directory entries (start
// records), sample records and end records, written the way the devices lay them out.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "common/bcd.h"
#include "common/bytes.h"
#include "device/core/memory_image.h"
#include "device/core/records.h"

namespace vd::device::test {

inline std::uint16_t sampleWord(int dist10m, int altiCode, int pulsCode) {
    return std::uint16_t((dist10m & 0x3F) | (altiCode & 0x3F) << 6 | (pulsCode & 0x0F) << 12);
}

class ImageBuilder {
public:
    // Record area of a TAV5 image in these tests: from byte 1024.
    static constexpr std::uint16_t kTav5AreaByte = 1024;

    explicit ImageBuilder(DeviceKind k) : kind_(k) {
        std::size_t size = k.kind == 3                     ? kImageBytesTav5
                           : k.kind == 1 && k.variant == 3 ? kImageBytesPro
                                                           : kImageBytesSmall;
        bytes.assign(size, 0);
        if (k.kind == 3) {
            setWord(448, 0x4F42);
            setWord(9, kTav5AreaByte);
        } else {
            static constexpr std::uint16_t ids[] = {0xB735, 0x1234, 0xB734, 0xC831};
            setWord(128, k.kind == 2 ? 0xB723 : ids[k.variant]);
        }
        area_ = recordArea(bytes, k);
        pos_ = area_.first;
        setHeaderDate(2008, 1, 5);
    }

    // Device date in words 0..2, and where the file layout keeps it (text: 142/143, TAV4Pro:
    // 130/129), so that a save and load gives the same image.
    void setHeaderDate(int year, int month, int day) {
        if (kind_.kind == 3)
            return;
        setWord(0, std::uint16_t(toBcd(year, 4)));
        setWord(1, std::uint16_t(toBcd(month, 2)));
        setWord(2, std::uint16_t(toBcd(day, 2)));
        const std::size_t at = kind_.kind == 1 && kind_.variant == 3 ? 130 : 142;
        const std::size_t md = kind_.kind == 1 && kind_.variant == 3 ? 129 : 143;
        setWord(at, std::uint16_t(toBcd(year, 4)));
        setWord(md, std::uint16_t(toBcd(month, 2) << 8 | toBcd(day, 2)));
    }

    void setWord(std::size_t word, std::uint16_t v) { setImageWord(bytes, word, v); }
    void setByte(std::size_t byte, std::uint8_t v) { bytes.at(byte) = v; }

    RecordArea area() const { return area_; }
    std::size_t pos() const { return pos_; }
    // Moves the write position to the record `fromEnd` records before the end of the ring.
    void atRecordFromEnd(std::size_t fromEnd) {
        pos_ = area_.first + ((area_.end - area_.first) / 8 - fromEnd) * 8;
    }

    // A start record; returns its word.
    std::size_t start(int month, int day, int hour, int minute, std::uint8_t mode = 0, int alti = 0,
                      int puls = 0) {
        std::array<std::uint8_t, 16> r{};
        r[0] = kRecStart;
        r[1] = mode;
        const bool binary = kind_.kind == 3;
        auto field = [&](int v) { return std::uint8_t(binary ? v : toBcd(unsigned(v), 2)); };
        r[4] = field(minute);
        r[5] = field(hour);
        r[6] = field(day);
        r[7] = field(month);
        putU16le(&r[12], std::uint16_t(alti));
        putU16le(&r[14], std::uint16_t(puls));
        return put(r);
    }
    std::size_t samples(int temp, int cad, int markOffset, std::array<std::uint16_t, 6> words) {
        std::array<std::uint8_t, 16> r{};
        r[0] = kRecSamples;
        r[1] = std::uint8_t(temp);
        r[2] = std::uint8_t(cad);
        r[3] = std::uint8_t(markOffset);
        for (int i = 0; i < 6; ++i)
            putU16le(&r[4 + 2 * i], words[i]);
        return put(r);
    }
    // n equal sample records.
    void samples(int n, std::uint16_t word) {
        for (int i = 0; i < n; ++i)
            samples(20, 80, 0, {word, word, word, word, word, word});
    }
    std::size_t partial(int temp, int seconds, std::array<std::uint16_t, 6> words = {}) {
        std::array<std::uint8_t, 16> r{};
        r[0] = kRecPartial;
        r[1] = std::uint8_t(temp);
        const bool inByte2 = kind_.kind == 3 || (kind_.kind == 1 && kind_.variant == 1);
        r[inByte2 ? 2 : 3] = std::uint8_t(seconds);
        for (int i = 0; i < 6; ++i)
            putU16le(&r[4 + 2 * i], words[i]);
        return put(r);
    }
    std::size_t end(std::uint16_t thousands = 0, std::uint16_t bcdUnits = 0) {
        std::array<std::uint8_t, 16> r{};
        r[0] = kRecEnd;
        putU16le(&r[4], thousands);
        putU16le(&r[6], bcdUnits);
        return put(r);
    }
    // A whole tour at 20 s intervals: start, n sample records, a partial record and the end.
    std::size_t tour(int month, int day, int hour, int minute, int n, int partialSeconds,
                     std::uint16_t word = sampleWord(10, 1, 0)) {
        std::size_t w = start(month, day, hour, minute, 0x03);
        samples(n, word);
        partial(20, partialSeconds, {word, word, word, word, word, word});
        end();
        return w;
    }

    std::vector<std::uint8_t> bytes;

private:
    std::size_t put(const std::array<std::uint8_t, 16>& r) {
        const std::size_t w = pos_;
        std::copy(r.begin(), r.end(), bytes.begin() + std::ptrdiff_t(2 * w));
        pos_ += 8;
        if (pos_ + 8 > area_.end)
            pos_ = area_.first;
        return w;
    }

    DeviceKind kind_;
    RecordArea area_;
    std::size_t pos_ = 0;
};

} // namespace vd::device::test
