/*
 * Keeps the rider's list of bikes as a JSON file and works out from the rides what each bike and
 * its components have covered. loadBikes reads and checks the file through parseBikes, and
 * saveBikes writes it back through bikesJson; members the program does not know travel along as
 * text in otherKeys. bikeOf decides which bike a ride belongs to, bikeUse gathers rides and
 * distances on that basis, and bikePeriods splits one bike's result by calendar period.
 * Separately, deviceCounters takes the distance counters out of the newest raw device file.
 */
#include "book/core/bikes.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "device/core/totals.h"
#include "shell/core/file_kind.h"

namespace vd::book {
namespace {

using Json = nlohmann::ordered_json;

// A bike list is a few kilobytes; anything far larger is not one.
constexpr std::size_t kMaxBikesFileBytes = 16 * 1024 * 1024;
// Compared with the depth the JSON parser reports to its callback, where the root object itself is
// at 0.
constexpr int kMaxDepth = 64;

// The whole day of a date with time, so that comparisons ignore the hour: 45000.75 gives 45000.
// floor rather than a cast keeps this right below zero, where -0.25 belongs to day -1.
long long dayOf(DateTime dt) {
    return static_cast<long long>(std::floor(dt));
}

// What is left of object once the known members are taken out, as JSON text. The parameter is a
// copy, so erasing does not touch the caller's tree; nothing left gives an empty string instead of
// "{}".
std::string otherKeysOf(Json object, std::initializer_list<const char*> known) {
    for (const char* k : known)
        object.erase(k);
    return object.empty() ? std::string() : object.dump();
}

// The counterpart of otherKeysOf: an object already holding the kept members, to which the writer
// adds the known ones. Text that does not parse to an object counts as no members, since
// exceptions are switched off here.
Json withOtherKeys(const std::string& otherKeys) {
    if (otherKeys.empty())
        return Json::object();
    Json j = Json::parse(otherKeys, nullptr, false);
    return j.is_object() ? j : Json::object();
}

// The member as a string; a missing member gives fallback, another type fails.
bool stringMember(const Json& o, const char* key, std::string& out, std::string& error,
                  const std::string& where) {
    const auto it = o.find(key);
    // The fallback is whatever out held before the call, as it is left untouched.
    if (it == o.end())
        return true;
    if (!it->is_string()) {
        error = where + ": \"" + key + "\" is not a text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

} // namespace

// Day 0 stands for "no date" and becomes an empty text, which parseBikes accepts in turn as a
// component without a fitting date.
std::string dateText(DateTime day) {
    if (day == 0)
        return {};
    const DateParts d = decodeDateTime(DateTime(dayOf(day)));
    char out[16];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d", d.year, d.month, d.day);
    return out;
}

// Checks the shape YYYY-MM-DD; the three numbers go to encodeDate without a range check here.
std::optional<DateTime> parseDateText(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    int parts[3] = {};
    // Start and length of year, month and day: in "2024-05-17" they are read from positions 0, 5
    // and 8.
    const std::size_t from[3] = {0, 5, 8}, len[3] = {4, 2, 2};
    for (int i = 0; i < 3; ++i) {
        const char* b = text.data() + from[i];
        const auto r = std::from_chars(b, b + len[i], parts[i]);
        // The number has to fill its field: "5 " in place of "05" stops after one character and is
        // refused.
        if (r.ec != std::errc() || r.ptr != b + len[i])
            return std::nullopt;
    }
    return encodeDate(parts[0], parts[1], parts[2]);
}

// The list used when no file exists yet. The second member holds the sport names by which bikeOf
// assigns rides.
BikeList defaultBikes() {
    BikeList l;
    // A TAV4 of the first variants has one bike mode, "Bike": the first bike's.
    l.bikes.push_back(Bike{"Bike1", {"Bike1", "Bike"}, {}, {}});
    l.bikes.push_back(Bike{"Bike2", {"Bike2"}, {}, {}});
    return l;
}

std::string defaultBikesPath() {
    std::string base;
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules ask; an unset or empty
    // HOME leads on to /tmp.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/')
        base = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
        base = std::string(h) + "/.local/share";
    else
        base = "/tmp";
    return base + "/velodat/bikes.json";
}

// Writes what parseBikes reads. At each of the three levels the kept unknown members go in first
// and the known ones are set after them, so a file from a program with more members survives a
// load and save.
std::string bikesJson(const BikeList& l) {
    Json root = withOtherKeys(l.otherKeys);
    Json bikes = Json::array();
    for (const Bike& b : l.bikes) {
        Json jb = withOtherKeys(b.otherKeys);
        jb["name"] = b.name;
        jb["sports"] = b.sports;
        Json comps = Json::array();
        for (const Component& c : b.components) {
            Json jc = withOtherKeys(c.otherKeys);
            jc["name"] = c.name;
            jc["fitted"] = dateText(c.fitted);
            jc["service_km"] = c.serviceKm;
            comps.push_back(std::move(jc));
        }
        jb["components"] = std::move(comps);
        bikes.push_back(std::move(jb));
    }
    root["bikes"] = std::move(bikes);
    Json rides = Json::object();
    for (const auto& [key, bike] : l.assigned)
        rides[key] = bike;
    root["rides"] = std::move(rides);
    return root.dump(2) + "\n";
}

// Fills a local list and hands it over at the very end, so on false out is unchanged and error
// names the place, such as "bike 2, component 1". Absent members are allowed: a file without
// "bikes" gives an empty list, not the default bikes.
bool parseBikes(const std::string& text, BikeList& out, std::string& error) {
    // Members kept unread are written back by a recursive writer: deeper nesting than any list
    // needs is refused, and not even built.
    bool tooDeep = false;
    const Json root = Json::parse(
        text,
        [&](int depth, Json::parse_event_t, Json&) {
            if (depth > kMaxDepth)
                tooDeep = true;
            // Returning false makes the parser drop the value but go on reading, so the result
            // could still look like a proper list; tooDeep remembers that something was cut, and
            // is therefore tested before the root.
            return depth <= kMaxDepth;
        },
        false);
    if (tooDeep) {
        error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    if (root.is_discarded() || !root.is_object()) {
        error = "not a JSON object";
        return false;
    }
    BikeList l;
    l.otherKeys = otherKeysOf(root, {"bikes", "rides"});
    if (const auto bikes = root.find("bikes"); bikes != root.end()) {
        if (!bikes->is_array()) {
            error = "\"bikes\" is not a list";
            return false;
        }
        for (std::size_t i = 0; i < bikes->size(); ++i) {
            const Json& jb = (*bikes)[i];
            const std::string where = "bike " + std::to_string(i + 1);
            if (!jb.is_object()) {
                error = where + " is not an object";
                return false;
            }
            Bike b;
            b.otherKeys = otherKeysOf(jb, {"name", "sports", "components"});
            if (!stringMember(jb, "name", b.name, error, where))
                return false;
            if (const auto s = jb.find("sports"); s != jb.end()) {
                if (!s->is_array()) {
                    error = where + ": \"sports\" is not a list";
                    return false;
                }
                for (const Json& m : *s) {
                    if (!m.is_string()) {
                        error = where + ": a sport is not a text";
                        return false;
                    }
                    b.sports.push_back(m.get<std::string>());
                }
            }
            if (const auto cs = jb.find("components"); cs != jb.end()) {
                if (!cs->is_array()) {
                    error = where + ": \"components\" is not a list";
                    return false;
                }
                for (std::size_t k = 0; k < cs->size(); ++k) {
                    const Json& jc = (*cs)[k];
                    const std::string cwhere = where + ", component " + std::to_string(k + 1);
                    if (!jc.is_object()) {
                        error = cwhere + " is not an object";
                        return false;
                    }
                    Component c;
                    c.otherKeys = otherKeysOf(jc, {"name", "fitted", "service_km"});
                    std::string fitted;
                    if (!stringMember(jc, "name", c.name, error, cwhere) ||
                        !stringMember(jc, "fitted", fitted, error, cwhere))
                        return false;
                    // An absent or empty date leaves fitted at its initial value.
                    if (!fitted.empty()) {
                        const auto d = parseDateText(fitted);
                        if (!d) {
                            error = cwhere + ": \"fitted\" is not a date YYYY-MM-DD";
                            return false;
                        }
                        c.fitted = *d;
                    }
                    if (const auto s = jc.find("service_km"); s != jc.end()) {
                        // The type is tested first because get<double> throws on a text or a list.
                        // 0 is accepted and means no service interval, see due in bikeUse.
                        if (!s->is_number() || !std::isfinite(s->get<double>()) ||
                            s->get<double>() < 0) {
                            error = cwhere + ": \"service_km\" is not a distance";
                            return false;
                        }
                        c.serviceKm = s->get<double>();
                    }
                    b.components.push_back(std::move(c));
                }
            }
            l.bikes.push_back(std::move(b));
        }
    }
    if (const auto rides = root.find("rides"); rides != root.end()) {
        if (!rides->is_object()) {
            error = "\"rides\" is not an object";
            return false;
        }
        for (const auto& [key, bike] : rides->items()) {
            if (!bike.is_string()) {
                error = "the bike of ride \"" + key + "\" is not a text";
                return false;
            }
            // The name is not compared with the bikes read above: a ride may name a bike that is
            // no longer listed, and bikeOf then falls back to the sport.
            l.assigned[key] = bike.get<std::string>();
        }
    }
    out = std::move(l);
    return true;
}

// A missing file is a normal first start and gives the default bikes. An unreadable or damaged one
// leaves out as it was and is reported apart, so the caller can tell it from an empty list before
// saving over it. On success result keeps its initial value.
BikesLoad loadBikes(const std::string& path, BikeList& out) {
    BikesLoad r;
    std::vector<std::uint8_t> bytes;
    r.io = readFile(path, kMaxBikesFileBytes, bytes);
    if (r.io.fault == FileFault::NotFound) {
        out = defaultBikes();
        r.result = BikesRead::Missing;
        return r;
    }
    if (!r.io.ok()) {
        r.result = BikesRead::Unreadable;
        return r;
    }
    if (!parseBikes(std::string(bytes.begin(), bytes.end()), out, r.error))
        r.result = BikesRead::Damaged;
    return r;
}

FileStatus saveBikes(const std::string& path, const BikeList& bikes) {
    std::error_code ec;
    // The error code is not looked at: without the folder writeFile fails too, and its status is
    // what the caller gets.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return writeFile(path, bikesJson(bikes));
}

// Index of the ride's bike in l.bikes, or -1. A bike assigned by hand goes before the sport; among
// several matches the first in the list wins. With the default bikes, sport "Bike" gives 0,
// "Bike2" gives 1 and an unlisted sport gives -1.
int bikeOf(const BikeList& l, const BookRide& ride) {
    auto byName = [&](const std::string& name) {
        for (std::size_t i = 0; i < l.bikes.size(); ++i)
            if (l.bikes[i].name == name)
                return int(i);
        return -1;
    };
    if (const auto a = l.assigned.find(rideKey(ride.summary)); a != l.assigned.end())
        if (const int i = byName(a->second); i >= 0)
            return i;
    const std::string& sport = ride.summary.diary.sport;
    // Without this, a ride with no sport would match a bike that lists an empty sport name.
    if (sport.empty())
        return -1;
    for (std::size_t i = 0; i < l.bikes.size(); ++i)
        for (const std::string& s : l.bikes[i].sports)
            if (s == sport)
                return int(i);
    return -1;
}

// The result runs parallel to l.bikes, and each entry's components parallel to that bike's. Rides
// are kept as indices into rides, so they hold only for that same vector in the same order.
std::vector<BikeUse> bikeUse(const BikeList& l, const std::vector<BookRide>& rides) {
    std::vector<BikeUse> out(l.bikes.size());
    for (std::size_t b = 0; b < l.bikes.size(); ++b)
        out[b].components.resize(l.bikes[b].components.size());
    for (std::size_t i = 0; i < rides.size(); ++i) {
        const int b = bikeOf(l, rides[i]);
        if (b < 0)
            continue;
        const RideSummary& s = rides[i].summary;
        out[b].rides.push_back(i);
        out[b].totals.add(s);
        const auto& comps = l.bikes[b].components;
        for (std::size_t c = 0; c < comps.size(); ++c)
            if (s.start != 0 && dayOf(s.start) >= dayOf(comps[c].fitted))
                out[b].components[c].dist10m += s.dist10m;
    }
    for (std::size_t b = 0; b < l.bikes.size(); ++b)
        for (std::size_t c = 0; c < out[b].components.size(); ++c) {
            const double km = l.bikes[b].components[c].serviceKm;
            // Distances count in units of 10 m, so kilometres are multiplied by 100: a service at
            // 2500 km falls due at 250000. Rounding matters for fractions, as 0.29 * 100 comes out
            // just below 29.
            out[b].components[c].due = km > 0 && out[b].components[c].dist10m >= std::llround(km * 100);
        }
    return out;
}

// Totals of one bike for the week, month and year of today and from the day since onwards. The
// sums overlap: one ride may add to all four. rides must be the vector that use was computed from.
BikePeriods bikePeriods(const BikeUse& use, const std::vector<BookRide>& rides, DateTime today,
                        DateTime since) {
    BikePeriods p;
    // Periods are compared by the text periodOf gives; an empty text for today switches that
    // period off, so that it cannot match rides whose own text is empty.
    const std::string week = periodOf(today, Period::Week), month = periodOf(today, Period::Month),
                      year = periodOf(today, Period::Year);
    for (std::size_t i : use.rides) {
        const RideSummary& s = rides[i].summary;
        if (s.start == 0)
            continue;
        if (!week.empty() && periodOf(s.start, Period::Week) == week)
            p.week.add(s);
        if (!month.empty() && periodOf(s.start, Period::Month) == month)
            p.month.add(s);
        if (!year.empty() && periodOf(s.start, Period::Year) == year)
            p.year.add(s);
        // A since of 0 means none was chosen; otherwise the day itself is included.
        if (since != 0 && dayOf(s.start) >= dayOf(since))
            p.since.add(s);
    }
    return p;
}

// Takes the counters from the raw file of the latest dated ride. If that file does not load, or
// holds no total, the result is empty; older files are not tried.
std::optional<DeviceCounters> deviceCounters(const std::vector<BookRide>& rides,
                                             const device::RawLoadOptions& raw,
                                             const tour::TUnits& units) {
    const RideFile* newest = nullptr;
    DateTime newestStart = 0;
    for (const BookRide& r : rides)
        for (const RideFile& f : r.files)
            if (f.kind == int(shell::FileKind::Raw) && r.summary.start != 0 &&
                r.summary.start >= newestStart) {
                newest = &f;
                newestStart = r.summary.start;
            }
    if (!newest)
        return std::nullopt;
    device::MemoryImage image;
    if (device::loadRawFile(newest->path, raw, image) != Status::Ok)
        return std::nullopt;
    const device::DeviceTotals t = device::deviceTotals(image.bytes, image.kind, units);
    DeviceCounters c;
    c.file = newest->path;
    c.unit = units.DistUnitText();
    // A device with a bike panel counts each bike by itself; otherwise there is one overall
    // distance, used when its text is not empty. The distances are texts made with units, hence
    // the unit text kept beside them.
    if (t.bikePanel) {
        c.dist["Bike1"] = t.bike1[device::totDist];
        c.dist["Bike2"] = t.bike2[device::totDist];
    } else if (!t.gesamt[device::totDist].empty()) {
        c.dist["Gesamt"] = t.gesamt[device::totDist];
    } else {
        return std::nullopt;
    }
    return c;
}

} // namespace vd::book
