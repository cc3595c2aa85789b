// Time-zone rules: the devices record the local clock time of the place they ride in and know
// no zone, so an export that other software reads as UTC needs the offset that the zone's
// rules (summer time included) give for that date.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace date {
class time_zone;
}

namespace vd {

class TimeZone {
public:
    // A zone of the system's time-zone database by name ("Europe/Berlin", "UTC"); nothing when
    // the database does not know it.
    static std::optional<TimeZone> named(std::string_view name);
    // The computer's zone: the one TZ names, else the system's setting; UTC when neither is
    // known.
    static TimeZone system();
    static TimeZone utc() { return TimeZone(nullptr); }
    // The zone a user chose by name, an empty name choosing the computer's; nothing when the
    // name is not known.
    static std::optional<TimeZone> chosen(std::string_view name) {
        return name.empty() ? std::optional<TimeZone>(system()) : named(name);
    }

    std::string name() const;
    // Seconds that the local clock is ahead of UTC at a local clock time (seconds since
    // 1970-01-01 00:00 on that clock). A time shown twice when summer time ends counts as the
    // earlier; one the clock skips when it begins, with the offset before the change.
    std::int64_t offsetAtLocal(std::int64_t localSeconds) const;

private:
    explicit TimeZone(const date::time_zone* zone) : zone_(zone) {}
    const date::time_zone* zone_; // owned by the database, which lives as long as the program; null = UTC
};

} // namespace vd
