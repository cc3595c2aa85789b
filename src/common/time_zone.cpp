#include "common/time_zone.h"

#include <chrono>
#include <cstdlib>
#include <date/tz.h>
#include <exception>

namespace vd {

std::optional<TimeZone> TimeZone::named(std::string_view name) {
    if (name.empty())
        return std::nullopt;
    try {
        return TimeZone(date::locate_zone(name));
    } catch (const std::exception&) {
        // Not in the database, or no database on this system.
        return std::nullopt;
    }
}

TimeZone TimeZone::system() {
    // TZ=":Europe/Berlin" and TZ="Europe/Berlin" name the same zone; an empty TZ means UTC.
    if (const char* tz = std::getenv("TZ")) {
        std::string_view name(tz);
        if (name.starts_with(':'))
            name.remove_prefix(1);
        if (name.empty())
            return utc();
        if (auto zone = named(name))
            return *zone;
    }
    try {
        return TimeZone(date::current_zone());
    } catch (const std::exception&) {
        return utc();
    }
}

std::string TimeZone::name() const {
    return zone_ ? std::string(zone_->name()) : std::string("UTC");
}

std::int64_t TimeZone::offsetAtLocal(std::int64_t localSeconds) const {
    if (!zone_)
        return 0;
    const date::local_seconds local{std::chrono::seconds(localSeconds)};
    const date::local_info info = zone_->get_info(local);
    // first: the only offset, the earlier one of a repeated hour, the one before a skipped hour.
    return info.first.offset.count();
}

} // namespace vd
