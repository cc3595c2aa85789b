// Loading the tour a command works on (tour, save, export), as a tour window would open it.
#pragma once

#include <optional>
#include <string>

#include "commands.h"
#include "common/time_zone.h"
#include "platform/ini.h"
#include "tour/tour_data.h"
#include "tour/units.h"

namespace vd::cli {

// The zone a tour was ridden in: --tz, else "TIMEZONE" of the settings file the device commands
// read, else the computer's.
// Returns 0, or the exit status after printing why the name is not a zone.
int chosenZone(const Options& o, std::optional<TimeZone>& zone);

// Reads the settings given with --ini (units and rider) and loads FILE into tour. Returns 0, or
// the exit status after printing the reason (1: unreadable or undecodable input).
int loadTour(const Options& o, const std::string& file, tour::TTourData& tour, tour::TUnits& units);

} // namespace vd::cli
