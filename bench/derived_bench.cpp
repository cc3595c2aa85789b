// Derived values of a long tour: a 24 h recording at 2 s (43,200 samples) from a smoothing
// device, with every channel recomputed as after loading; and the zone recomputation after a
// change of a heart-rate limit.
#include <benchmark/benchmark.h>

#include <cmath>

#include "tour/derived/calculate.h"
#include "tour/derived/zones.h"

namespace {

using namespace vd::tour;

TTourData MakeDayTour() {
    TTourData t;
    t.DeviceType = 3;
    constexpr int kSamples = 24 * 3600 / 2;
    t.slot(0).Samples.reserve(kSamples);
    int dist = 0;
    for (int k = 0; k < kSamples; ++k) {
        TTourSample s = NewSample(kFirstDataRow + k);
        s.Time = 2 * k;
        dist += (k % 3 == 0) ? 0 : 2; // about 24 km/h, in coarse distance steps
        s.Dist = dist;
        s.Alti = float(400 + 150 * std::sin(k / 900.0));
        s.Puls = float(130 + 30 * std::sin(k / 300.0));
        s.Temp = 18;
        s.Cad = 85;
        t.AddSample(0, s);
    }
    return t;
}

void BM_CalculateValuesDay(benchmark::State& state) {
    TTourData t = MakeDayTour();
    const TUnits units;
    for (auto _ : state) {
        CalculateValues(t, 0, cvAll, units);
        benchmark::DoNotOptimize(t.slot(0).Stats[chLeist].sum);
    }
    state.SetItemsProcessed(state.iterations() * t.SampleCount(0));
}
BENCHMARK(BM_CalculateValuesDay)->Unit(benchmark::kMillisecond);

void BM_RecomputeZoneDay(benchmark::State& state) {
    TTourData t = MakeDayTour();
    CalculateValues(t, 0, cvAll, TUnits{});
    for (auto _ : state) {
        RecomputeZone(t, 0);
        benchmark::DoNotOptimize(t.slot(0).Zone.In);
    }
    state.SetItemsProcessed(state.iterations() * t.SampleCount(0));
}
BENCHMARK(BM_RecomputeZoneDay)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
