// The user's choice of units and date format, and every conversion for display and input.
//
// Tour values are kept in metric units (m, units of 10 m, km/h, degrees C, s); this class turns
// them into what the user reads and back. The program holds one instance (see appUnits() in the
// shell); the core receives it by reference.
#pragma once

#include <string>

#include "common/datetime.h"

namespace vd::tour {

struct ValueText {
    double value = 0;
    std::string text;
};

class TUnits {
public:
    static constexpr double kMilesPerKm = 0.6215040397762585; // 1 mile = 1609 m
    static constexpr double kFeetPerMetre = 3.2808398950131231941;
    static constexpr double kMetresPerFoot = 0.3048;

    int AltiUnit() const { return altiUnit_; }
    int DistUnit() const { return distUnit_; }
    int TempUnit() const { return tempUnit_; }
    int DateFormat() const { return dateFormat_; }
    bool feet() const { return altiUnit_ == 1; }
    bool miles() const { return distUnit_ == 1; }
    bool fahrenheit() const { return tempUnit_ == 1; }
    bool usDate() const { return dateFormat_ == 1; }

    void SetAltiUnit(int v) { set(altiUnit_, v); }
    void SetDistUnit(int v) { set(distUnit_, v); }
    void SetTempUnit(int v) { set(tempUnit_, v); }
    void SetDateFormat(int v) { set(dateFormat_, v); }
    // Returns whether a setter changed a value since the last call, and clears the flag.
    bool TakeChanged() {
        bool c = changed_;
        changed_ = false;
        return c;
    }

    // Distance in units of 10 m -> hundredths of km or mi; text with 2 decimals.
    ValueText DistText(double dist10m) const;
    ValueText SpeedText(double kmh, int decimals) const;
    ValueText AltiText(double metres) const;
    std::string AltiTextDec(double metres, int decimals) const;
    // Climb or descent rate in m/min -> m/min or ft/min.
    ValueText ClimbText(double metresPerMin, int decimals) const;
    ValueText TempText(double celsius) const;
    double AltiToMetres(double display) const;
    double TempToCelsius(double display) const;
    // Distance in hundredths of km or mi, the value DistText shows.
    double DistValue(double dist10m) const { return miles() ? dist10m * kMilesPerKm : dist10m; }
    double SpeedValue(double kmh) const { return miles() ? kmh * kMilesPerKm : kmh; }
    double AltiValue(double metres) const { return feet() ? metres * kFeetPerMetre : metres; }
    double TempValue(double celsius) const { return fahrenheit() ? celsius * 9 * 0.2 + 32 : celsius; }

    // format: 1 = US, any other value European, -1 = the user's choice.
    std::string DateText(DateTime dt, int format = -1) const;
    std::string TimeText(DateTime dt, int format = -1) const;

    // Unit texts; bracketed = "[unit]" for axis and column labels.
    std::string DistUnitText(bool bracketed = false) const;
    std::string SpeedUnitText(bool bracketed = false) const;
    std::string AltiUnitText(bool bracketed = false) const;
    std::string ClimbUnitText(bool bracketed = false) const;
    std::string TempUnitText(bool bracketed = false) const;

private:
    void set(int& member, int v) {
        if (member != v) {
            member = v;
            changed_ = true;
        }
    }

    int altiUnit_ = 0, distUnit_ = 0, tempUnit_ = 0, dateFormat_ = 0;
    bool changed_ = false;
};

// Duration flags: which parts to show and how the hours wrap.
enum DurationFlags : unsigned {
    kDurHms = 0x1,
    kDurHm = 0x2,
    kDurH = 0x4,
    kDurWrap12 = 0x04000000,
    kDurWrap24 = 0x08000000,
    kDurTourWindow = 15, // hours:minutes:seconds, hours not wrapped
};
std::string DurationText(long long seconds, unsigned flags);

} // namespace vd::tour
