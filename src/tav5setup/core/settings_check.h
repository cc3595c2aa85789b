// Which values a settings record may hold: what the setup window's fields can show. A record
// from a file is refused naming the first field outside its range, rather than shown clamped or
// garbled, and the window checks its own records the same way before it saves or sends them.
//
//   common:  altitude, pressure x 10, weight, fitness, heart-rate and target limits in their
//            field ranges; time, alarm, date and birth date real ones; countdown parts 0..99
//            (the field shows two digits each)
//   profile: equipment weight, circumference, counters and zone limits in their field ranges;
//            zone timer parts 0..99; calories at most what the field holds
// Each limit has its own field with no order between a minimum and its maximum, so files and
// devices hold pairs in either order: a minimum above its maximum is only worth a warning.
// The recording interval, the unit bits and the flags are not checked: an unknown interval
// leaves the window's choice as it is, and the others read any byte.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tav5setup/core/settings_file.h"

namespace vd::tav5 {

enum class Field {
    Altitude, Pressure, Time, Date, Birth, Weight, Fitness, HrMin, HrMax, TargetMin, TargetMax,
    Countdown, Alarm, EquipmentWeight, Circumference, HrCounter, CadCounter, HrTimer, HrLow,
    HrHigh, CadTimer, CadLow, CadHigh, Calories
};

struct FieldProblem {
    enum Kind {
        OutOfRange, // value outside lowest..highest
        AboveLimit, // value above the field `limit`, which holds limitValue
        NotATime,   // value is no time of day
        NotADate,   // value is no calendar date
    };
    Kind kind = OutOfRange;
    int block = 0; // 0 common, 1..5 profile
    Field field = Field::Altitude;
    int zone = 0;  // 1..3 for the zone fields
    std::string value, lowest, highest;
    Field limit = Field::Altitude;
    std::string limitValue;
};

// The first value of the records that the window cannot hold, in the order of the window's
// pages; none when every value is in range.
std::optional<FieldProblem> checkRecords(const SettingsRecords& r);
// Every minimum above its maximum (heart rate, target, each HR and CAD zone), in the order of
// the window's pages, as AboveLimit problems; none when every pair is in order.
std::vector<FieldProblem> limitsInWrongOrder(const SettingsRecords& r);

// "Bike2, HR 1 timer" and the like, in English (the CLI's and the simulator's words).
std::string fieldName(int block, Field f, int zone);
// "Bike2, HR 1 timer: 247:255:00 is outside 00:00:00 to 99:99:99", in English.
std::string problemText(const FieldProblem& p);

} // namespace vd::tav5
