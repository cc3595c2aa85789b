// velodat-make-demo OUT.tur: writes the demo tour shipped in data/demo.tur.
//
// A two-hour bike ride recorded every 5 s by a TAV5: rolling hills with two real climbs, heart
// rate that follows the effort with some delay, cadence with coasting on the descents,
// temperature warming through the morning, and a few named marks. The noise comes from a fixed
// seed, so every run writes the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>

#include "common/datetime.h"
#include "common/stamp.h"
#include "tour/derived/calculate.h"
#include "tour/derived/zones.h"
#include "tour/device_codes.h"
#include "tour/files/tour_file.h"

namespace {

using namespace vd::tour;

constexpr int kInterval = 5;      // s between samples
constexpr int kDuration = 2 * 3600; // s

// xorshift32: the same sequence on every platform, unlike the standard distributions.
class Noise {
public:
    // Uniform in [-1, 1].
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return double(state_) / double(UINT32_MAX) * 2 - 1;
    }

private:
    std::uint32_t state_ = 0x5EED1234u;
};

// Altitude (m) over distance (km): rolling ground with climbs near km 14 and km 38.
double terrain(double km) {
    const double pi = std::numbers::pi;
    double h = 412 + 18 * std::sin(km / 3.1 * pi) + 9 * std::sin(km / 1.3 * pi + 0.7);
    h += 165 / (1 + std::exp(-(km - 14) * 1.4)) - 165 / (1 + std::exp(-(km - 20) * 1.1));
    h += 120 / (1 + std::exp(-(km - 38) * 1.8)) - 120 / (1 + std::exp(-(km - 44) * 0.9));
    return h;
}

TTourData makeDemo() {
    TTourData t;
    t.DeviceType = kFamilyTav5;
    t.DeviceVariant = 0;
    t.RecMode = 2; // "Bike1"
    t.RecStart = *vd::encodeDate(2008, 6, 14) + *vd::encodeTime(9, 30, 0);
    t.StartStamp = vd::encodeStamp(14, 6, 2008, 9, 30, 0);
    t.TourFlags = kFlagStamps;
    t.BodyWeight = 72;
    t.MatWeight = 9;
    t.PulsUtg = 120;
    t.PulsOtg = 155;
    t.Texts.Title = "Runde über den Kapellenberg";
    t.Texts.StartPlace = "Marktplatz Neustadt";
    t.Texts.Destination = "Marktplatz Neustadt";
    t.Texts.Note = {"Sonniger Morgen, leichter Westwind.", "Am Kapellenberg kurze Pause am Brunnen.",
                    "Rückweg über das Seetal."};
    t.Texts.Rider = {"Muster", "Erika", "12.05.1975", "RSV Neustadt", "Rennrad"};

    Noise noise;
    double distM = 0, puls = 95, cad = 0, speed = 0;
    const int pauseFrom = 3300, pauseTo = 3420; // a short stop at the fountain
    for (int time = 0; time <= kDuration; time += kInterval) {
        const double alti = terrain(distM / 1000);
        const double grad = (terrain(distM / 1000 + 0.05) - alti) / 50; // rise over the next 50 m
        const bool paused = time >= pauseFrom && time < pauseTo;
        double target = paused ? 0 : std::clamp(29 - grad * 260, 8.0, 52.0);
        if (time < 120) target *= time / 120.0; // rolling out of town
        speed += (target - speed) * 0.35 + noise.next() * 0.8;
        speed = std::max(speed, 0.0);
        if (paused) speed = 0;

        const double effort = paused ? 0 : std::clamp(0.55 + grad * 9 + speed / 120, 0.2, 1.3);
        puls += (88 + effort * 66 - puls) * 0.08 + noise.next() * 1.5;
        const bool coasting = grad < -0.035;
        cad = paused || coasting ? 0 : std::clamp(84 - grad * 250 + noise.next() * 4, 55.0, 105.0);

        TTourSample s = NewSample(kFirstDataRow + time / kInterval);
        s.Time = time;
        s.Stamp = t.StartStamp + time;
        s.Dist = int(distM / 10);
        s.Alti = float(std::round(alti));
        s.Puls = float(std::round(puls));
        s.Cad = float(std::round(cad));
        s.Temp = float(std::round(17 + 6.0 * time / kDuration - (alti - 412) / 120 + noise.next() * 0.4));
        t.AddSample(0, s);

        distM += speed * kInterval / 3.6;
    }
    CalculateValues(t, 0, cvAll, TUnits{});
    t.Slots[0].Calories = 1480;

    struct {
        int time;
        const char* name;
    } marks[] = {{1260, "Fuß Kapellenberg"}, {2220, "Kapellenberg Kuppe"}, {3300, "Brunnen"},
                 {4980, "Seetal"}, {6900, "Ortsschild"}};
    for (const auto& m : marks) {
        auto mark = t.SampleAt(0, false, m.time);
        mark->Name = m.name;
        mark->RecPuls = t.SampleAt(0, false, m.time + 180)->Puls;
        t.AddMark(*mark);
    }
    RecomputeZone(t, 0);
    return t;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: velodat-make-demo OUT.tur\n");
        return 2;
    }
    TTourData demo = makeDemo();
    if (SaveTour(argv[1], demo, DefaultPulsMarkIndex(demo)) != vd::Status::Ok) {
        std::fprintf(stderr, "velodat-make-demo: %s: cannot be written\n", argv[1]);
        return 1;
    }
    return 0;
}
