// Derived values and zones of arbitrary sample data, as a damaged tour file can deliver it.
//
// Input: device type, variant, unit choice, flags (u8 each), lower and upper pulse limit (u16le),
// then samples of 24 bytes: Time, Dist (s32le), Alti, Puls, Temp, Cad (f32le).
#include <cstddef>
#include <cstdint>

#include "common/bytes.h"
#include "tour/derived/calculate.h"
#include "tour/derived/zones.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vd::tour;
    vd::ByteReader r({data, size});
    TTourData t;
    t.DeviceType = r.u8();
    t.DeviceVariant = r.u8();
    const std::uint8_t unitChoice = r.u8();
    const unsigned flags = r.u8();
    t.PulsUtg = r.u16le();
    t.PulsOtg = r.u16le();
    if (!r.ok())
        return 0;
    TUnits units;
    units.SetDistUnit(unitChoice & 1);
    units.SetAltiUnit(unitChoice >> 1 & 1);
    units.SetTempUnit(unitChoice >> 2 & 1);

    constexpr std::size_t kSampleBytes = 24;
    while (r.remaining() >= kSampleBytes) {
        TTourSample s = NewSample(kFirstDataRow + t.SampleCount(0));
        s.Time = r.s32le();
        s.Dist = r.s32le();
        s.Alti = r.f32le();
        s.Puls = r.f32le();
        s.Temp = r.f32le();
        s.Cad = r.f32le();
        t.AddSample(0, s);
    }
    CalculateValues(t, 0, cvAll, units);
    CalculateValues(t, 0, flags, units);
    RecomputeZone(t, 0);
    ZoneTableRows(t.slot(0).Zone, t.slot(0).TotalTime);
    return 0;
}
