// The rider's bikes and their components: user data, kept in a JSON file of its own
// ("$XDG_DATA_HOME/velodat/bikes.json"), never in the book's index, which is only a cache.
//
//   {"bikes":[{"name":"Renner","sports":["Bike1"],
//              "components":[{"name":"Kette","fitted":"2025-03-01","service_km":3000}]}],
//    "rides":{"RIDE KEY":"Renner"}}
//
// A ride goes to the bike the user assigned it to ("rides", by the ride's key), else to the
// first bike that lists its sport. Members this version does not know are kept as they are.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "book/core/book_totals.h"
#include "book/core/ride.h"
#include "common/datetime.h"
#include "common/file_io.h"
#include "device/core/raw_file.h"
#include "tour/units.h"

namespace vd::book {

struct Component {
    std::string name;
    DateTime fitted = 0;  // the day it was fitted; its distance counts the rides from that day
    double serviceKm = 0; // 0: no reminder
    std::string otherKeys; // a JSON object of the members not named here
};

struct Bike {
    std::string name;
    std::vector<std::string> sports; // the recording modes whose rides it takes ("Bike1")
    std::vector<Component> components;
    std::string otherKeys;
};

struct BikeList {
    std::vector<Bike> bikes;
    std::map<std::string, std::string> assigned; // ride key -> bike name
    std::string otherKeys;
};

// Without a file of the user's: "Bike1" (modes "Bike1" and the older devices' "Bike") and
// "Bike2".
BikeList defaultBikes();

// "$XDG_DATA_HOME/velodat/bikes.json", or below "~/.local/share" when the variable is not set.
std::string defaultBikesPath();

enum class BikesRead {
    Ok,
    Missing, // no file yet: the default bikes
    Unreadable, // the file could not be read: io says why; nothing may replace it unasked
    Damaged,    // not a bike list: error says where
};
struct BikesLoad {
    BikesRead result = BikesRead::Ok;
    FileStatus io;
    std::string error;
};
BikesLoad loadBikes(const std::string& path, BikeList& out);
// Writes through the safe file road; the folder is made when missing.
FileStatus saveBikes(const std::string& path, const BikeList& bikes);

std::string bikesJson(const BikeList& bikes);
// False with a reason when the text is not a bike list; out is then untouched.
bool parseBikes(const std::string& text, BikeList& out, std::string& error);

// The index of the bike a ride goes to, -1 for none.
int bikeOf(const BikeList& bikes, const BookRide& ride);

struct ComponentUse {
    long long dist10m = 0;
    bool due = false; // the distance has reached the service distance
};
struct BikeUse {
    std::vector<std::size_t> rides; // indexes into the rides given
    Totals totals;
    std::vector<ComponentUse> components;
};
// Per bike of the list, in its order: its rides and what its components have run.
std::vector<BikeUse> bikeUse(const BikeList& bikes, const std::vector<BookRide>& rides);

// A bike's totals in today's ISO week, month and year, and from a day on (that day included).
struct BikePeriods {
    Totals week, month, year, since;
};
BikePeriods bikePeriods(const BikeUse& use, const std::vector<BookRide>& rides, DateTime today,
                        DateTime since);

// The device's own lifetime distance per bike mode, beside the sum of the rides: the totals
// panel's texts (display units) of the memory image that holds the newest ride found in a
// raw-data file.
struct DeviceCounters {
    std::string file; // the raw-data file read
    // "Bike1", "Bike2" -> distance text; "Gesamt" alone for a device that keeps one counter.
    std::map<std::string, std::string> dist;
    std::string unit; // "km" or "mi"
};
// Nothing when no ride comes from a raw-data file, the file cannot be read any more, or its
// device keeps no distance counter.
std::optional<DeviceCounters> deviceCounters(const std::vector<BookRide>& rides,
                                             const device::RawLoadOptions& raw,
                                             const tour::TUnits& units);

// "YYYY-MM-DD" of a date; empty for 0.
std::string dateText(DateTime day);
// A date of that form; nothing for any other text or a date that does not exist.
std::optional<DateTime> parseDateText(const std::string& text);

} // namespace vd::book
