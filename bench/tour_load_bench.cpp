// Loading and evaluating a long tour: 24 h recorded every 2 s (43,200 samples) from a tour file
// held in memory, as opening it in a tour window does. Beside it a ride of another device: a
// 6-hour FIT activity recorded every second (21,600 records), decoded alone (MB/s) and loaded
// with its derived values as a tour window opens it.
#include <benchmark/benchmark.h>

#include <cmath>

#include "common/stamp.h"
#include "tour/derived/calculate.h"
#include "tour/device_codes.h"
#include "tour/files/export.h"
#include "tour/files/foreign_ride.h"
#include "tour/files/tour_file.h"

namespace {

using namespace vd::tour;

std::string longTourFile(int samples) {
    TTourData t;
    t.DeviceType = kFamilyTav5;
    t.TourFlags = kFlagStamps;
    t.RecStart = *vd::encodeDate(2008, 6, 21) + *vd::encodeTime(6, 0, 0);
    t.StartStamp = vd::encodeStamp(21, 6, 2008, 6, 0, 0);
    for (int i = 0; i < samples; ++i) {
        TTourSample s = NewSample(kFirstDataRow + i);
        s.Time = i * 2;
        s.Stamp = t.StartStamp + s.Time;
        s.Dist = i * 2 / 3;
        s.Alti = float(400 + 150 * std::sin(i / 900.0));
        s.Puls = float(130 + 20 * std::sin(i / 300.0));
        s.Cad = i % 97 == 0 ? kCadMissing : 85;
        s.Temp = 18;
        t.AddSample(0, s);
    }
    CalculateValues(t, 0, cvAll, TUnits{});
    return TourFileBytes(t, -1);
}

void BM_LoadLongTour(benchmark::State& state) {
    const std::string file = longTourFile(int(state.range(0)));
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    const TUnits units;
    for (auto _ : state) {
        TTourData t;
        loadTourFile(bytes, t, LoadContext{units});
        benchmark::DoNotOptimize(t.Slots[0].TotalDist);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(file.size()));
}
// 43,200 samples is the 24 h tour; the other sizes show that the time grows linearly.
BENCHMARK(BM_LoadLongTour)->Arg(21600)->Arg(43200)->Arg(86400)->Unit(benchmark::kMillisecond);

// A FIT file as a bike computer writes it: every record with distance, altitude, heart rate,
// cadence and temperature (our FIT export of a 1-s tour has that layout).
std::string longFitFile(int records) {
    TTourData t;
    t.DeviceType = kFamilyTav5;
    t.TourFlags = kFlagStamps;
    t.RecStart = *vd::encodeDate(2024, 6, 21) + *vd::encodeTime(6, 0, 0);
    t.StartStamp = vd::encodeStamp(21, 6, 2024, 6, 0, 0);
    for (int i = 0; i < records; ++i) {
        TTourSample s = NewSample(kFirstDataRow + i);
        s.Time = i;
        s.Stamp = t.StartStamp + s.Time;
        s.Dist = i * 2 / 3;
        s.Alti = float(400 + 150 * std::sin(i / 900.0));
        s.Puls = float(130 + 20 * std::sin(i / 300.0));
        s.Cad = 85;
        s.Temp = 18;
        t.AddSample(0, s);
    }
    CalculateValues(t, 0, cvAll, TUnits{});
    return TourFit(t, vd::TimeZone::utc());
}

void BM_DecodeFit(benchmark::State& state) {
    const std::string file = longFitFile(int(state.range(0)));
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    for (auto _ : state) {
        ForeignRide ride;
        readFitRide(bytes, ride);
        benchmark::DoNotOptimize(ride.points.data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(file.size()));
}
BENCHMARK(BM_DecodeFit)->Arg(21600)->Unit(benchmark::kMillisecond);

void BM_LoadFitRide(benchmark::State& state) {
    const std::string file = longFitFile(int(state.range(0)));
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    const TUnits units;
    const vd::TimeZone zone = vd::TimeZone::named("Europe/Berlin").value_or(vd::TimeZone::utc());
    for (auto _ : state) {
        TTourData t;
        loadRide(RideFormat::Fit, bytes, t, zone, units, nullptr);
        benchmark::DoNotOptimize(t.Slots[0].TotalDist);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(file.size()));
}
BENCHMARK(BM_LoadFitRide)->Arg(21600)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
