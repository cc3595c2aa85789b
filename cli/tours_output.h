// The tour list of a raw-data file as `tours` prints it, for the commands that end with one.
#pragma once

#include <string>

#include "commands.h"
#include "json.h"

namespace vd::cli {

// Loads the raw-data file and prints its kind, totals and tours (JSON with --json); with into,
// writes the JSON object there instead of printing. Returns 0 or the exit status after printing
// why the file could not be loaded.
int showTours(const Options& o, const std::string& file, JsonWriter* into);

} // namespace vd::cli
