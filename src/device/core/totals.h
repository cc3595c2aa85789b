// The lifetime totals panel of the device memory window: texts per column, by device kind.
//
// Columns "Gesamt", "Bike1" and "Bike2", each with distance, riding time, climb and descent.
// TAV4Pro counters (byte offsets from 256; words little-endian):
//   distance (10 m)  Bike1 (w26 * 10000 + w30) * 100 + byte 6;  Bike2 (w28 * 10000 + w32) * 100 +
//   byte 8 climb (m)        w10 + 10000 * w18  /  w12 + 10000 * w20 descent (m)      w48 + 10000 *
//   w56  /  w50 + 10000 * w58 time (BCD)       hours bytes 38 (units, tens), 39 (hundreds,
//   thousands); minutes 35, seconds 34
//                    (Bike2: 40, 41, 37, 36)
// TAV5 counters: 20-byte blocks from byte 896 (Bike1, Bike2): riding time s (s32 at 4), distance
// m (at 8), climb m (at 12), descent m (at 16); negative values count as 0.
#pragma once

#include <array>
#include <string>

#include "device/core/memory_image.h"
#include "tour/units.h"

namespace vd::device {

enum TotalsField { totDist = 0, totTime = 1, totClimb = 2, totDescent = 3 };

struct DeviceTotals {
    using Column = std::array<std::string, 4>; // indexed by TotalsField; empty = empty field
    bool bikePanel = false;                    // Bike1 and Bike2 columns shown
    bool gesamtLabel = true;                   // the "Gesamt" heading shown
    bool descentShown = true;                  // the descent fields shown
    Column gesamt, bike1, bike2;
};

// Riding time as the panel adds it: field by field, carrying into minutes and hours.
struct PanelTime {
    long long hours = 0;
    int minutes = 0, seconds = 0;
};
PanelTime addPanelTimes(const PanelTime& a, const PanelTime& b);
std::string panelTimeText(const PanelTime& t); // "%d:%02d:%02d"

DeviceTotals deviceTotals(ImageView image, DeviceKind k, const tour::TUnits& units);

} // namespace vd::device
