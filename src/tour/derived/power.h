// Power from speed and climb, smoothed over the last three samples.
#pragma once

#include <array>

#include "tour/derived/derived_state.h"

namespace vd::tour {

// Base power (W) needed on the flat at a speed (km/h); linear between the points.
struct PowerPoint {
    double kmh;
    double watt;
};
inline constexpr std::array<PowerPoint, 9> PowerTable{{
    {0, 0},
    {15, 40},
    {28, 120},
    {37, 200},
    {44, 280},
    {50, 360},
    {55, 440},
    {60, 520},
    {255, 5575},
}};

// Base power at v km/h; from the table's last speed on, the last point's power.
double PowerBase(double kmh);

// Power (W) of one sample: speed v (km/h), altitude change h (m) over t (s), mass m (kg).
// The value goes into the state's ring; the result is the mean of the ring entries written
// since the last sample without speed (-1 in the ring), 0 when there are none.
int PowerValue(TDerivedState& state, float v, float h, float t, int massKg);

// Climb (positive) or descent rate in m/min of h metres over t seconds; 0 when t is 0.
inline float ClimbRate(float h, float t) {
    return t != 0 ? h / (t / 60) : 0;
}

} // namespace vd::tour
