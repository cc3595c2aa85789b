// A TAV5 memory image with rides that look like real ones: rolling hills and climbs, heart rate
// following the effort, cadence and temperature per record, a mark now and then, and the two
// bikes' lifetime counters. Built with the device tests' image builder; the noise comes from a
// fixed seed, so every call gives the same bytes. Used by the device window tests, the demo
// device of `make run` and the benchmarks.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "../device/image_builder.h"
#include "common/bytes.h"

namespace vd::device::test {

struct DemoRide {
    int month, day, hour, minute;
    int minutes;       // length of the recording
    std::uint8_t mode; // mode byte: high nibble the bike and sport, low bits the interval
    double hills;      // height of the climbs, m
};

// Mode bytes: interval bits 1 = 5 s, 2 = 10 s.
inline constexpr std::array<DemoRide, 6> kDemoRides = {{
    {4, 12, 9, 30, 95, 0x21, 160},
    {4, 19, 17, 5, 48, 0x11, 60},
    {5, 3, 8, 15, 185, 0x22, 420},
    {5, 24, 10, 0, 72, 0x21, 110},
    {6, 7, 14, 40, 130, 0x12, 260},
    {6, 14, 9, 30, 61, 0x21, 90},
}};

class DemoRideWriter {
public:
    explicit DemoRideWriter(ImageBuilder& b) : b_(b) {}

    void ride(const DemoRide& r) {
        const int interval = (r.mode & 3) == 1 ? 5 : 10;
        const int samples = r.minutes * 60 / interval;
        double alti = 240 + 30 * noise(), puls = 92, km = 0;
        b_.start(r.month, r.day, r.hour, r.minute, r.mode, int(alti), int(puls));
        std::array<std::uint16_t, 6> words{};
        int inRecord = 0, markAt = samples / 3;
        for (int i = 0; i < samples; ++i) {
            const double target = terrain(km, r.hills);
            const int climb = std::clamp(int(std::lround(target - alti)), -15, 15);
            alti += climb;
            // Slower uphill, faster downhill.
            const double kmh =
                std::clamp(27 - 1.8 * climb * 10 / interval + 2 * noise(), 6.0, 55.0);
            const int dist10m = std::clamp(int(std::lround(kmh * interval / 36)), 0, 63);
            km += dist10m / 100.0;
            const double effort = 118 + 3.5 * climb * 10 / interval + 4 * noise();
            const int dp = std::clamp(int(std::lround((effort - puls) / 6)), -8, 7);
            puls += dp;
            words[std::size_t(inRecord)] = sampleWord(dist10m, climb, dp);
            if (++inRecord == 6) {
                const int mark = i / 6 == markAt / 6 ? interval * (markAt % 6) + 1 : 0;
                b_.samples(temperature(i, samples), climb > 4 ? 68 : 84, mark, words);
                inRecord = 0;
                words = {};
            }
        }
        b_.partial(temperature(samples, samples), std::max(1, inRecord) * interval - 2, words);
        b_.end();
    }

    // The ring position is where the next ride goes.
    std::size_t recordsLeft() const { return (b_.area().end - b_.pos()) / 8; }

private:
    static double terrain(double km, double hills) {
        return 240 + 25 * std::sin(km / 2.3) + hills * 0.5 * (1 - std::cos(km / 9.0)) +
               8 * std::sin(km * 1.7);
    }
    int temperature(int i, int samples) const { return 14 + 8 * i / std::max(1, samples); }
    // Uniform in [-1, 1] from xorshift32.
    double noise() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return double(state_) / double(UINT32_MAX) * 2 - 1;
    }

    ImageBuilder& b_;
    std::uint32_t state_ = 0x5EED1234u;
};

// Lifetime counters of the two bikes (20-byte blocks from byte 896): riding time s, distance m,
// climb m, descent m.
inline void setDemoCounters(ImageBuilder& b) {
    const std::int32_t counters[2][4] = {{1'104'370, 9'876'540, 61'230, 60'980},
                                         {203'345, 1'234'560, 8'870, 8'790}};
    for (int bike = 0; bike < 2; ++bike)
        for (int f = 0; f < 4; ++f)
            putU32le(&b.bytes[std::size_t(896 + 20 * bike + 4 + 4 * f)],
                     std::uint32_t(counters[bike][f]));
}

// The demo image: the six rides above. full: rides repeated until the ring is full.
inline std::vector<std::uint8_t> demoTav5Image(bool full = false) {
    ImageBuilder b(DeviceKind{3, 0});
    setDemoCounters(b);
    DemoRideWriter w(b);
    for (const DemoRide& r : kDemoRides)
        w.ride(r);
    if (full) {
        // 0x12: 10 s samples; the longest ride (50 minutes) takes 53 records.
        for (int day = 1; w.recordsLeft() > 55; day = day % 28 + 1)
            w.ride({7 + day % 5, day, 8 + day % 9, 0, 20 + 10 * (day % 4), 0x12, 150});
    }
    return b.bytes;
}

} // namespace vd::device::test
