// The rider's data as the settings file keeps them (section "USER"), and how a tour takes them.
#pragma once

#include <string>

#include "tour/tour_data.h"

namespace vd::tour {

// Texts as written in the file; weights and pulse limits are checked when a tour takes them.
struct UserSettings {
    std::string Name, FirstName, Birthday, Union, Material;
    std::string BodyWeight = "75", MatWeight = "10";
    std::string UHeart = "150", LHeart = "110";
    // The training load's heart: resting and maximum heart rate (1/min) and sex ("1" male,
    // "0" female). Read only; the window of the rider's data does not show them.
    std::string RestHeart = "60", MaxHeart = "190", Sex = "1";
};

// Copies the rider's texts and weights (and, with pulseLimits, the pulse limits) into the tour.
// A weight or limit that is not a whole number leaves the member at its default; returns false
// when a weight was such a value, for the window's "Fehlerhaftes Format in der Ini-Datei".
bool ApplyUserSettings(const UserSettings& user, TTourData& tour, bool pulseLimits);

} // namespace vd::tour
