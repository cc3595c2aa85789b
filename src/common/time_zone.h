// Time-zone rules: the devices record the local clock time of the place they ride in and know
// no zone, so an export that other software reads as UTC needs the offset that the zone's
// rules (summer time included) give for that date.
//
// A zone is read as the C library reads the TZ variable, so that times agree with `date`:
//   ":NAME" or "NAME"      a zone of the system's time-zone database ("Europe/Berlin")
//   ":/PATH" or "/PATH"    a compiled zone file (TZif), with its rule for times after its table
//   a POSIX rule           "CET-1CEST,M3.5.0,M10.5.0/3", "EST5", "<+0530>-5:30"
//   ""                     UTC
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vd {

class TimeZone {
public:
    // A zone of the system's time-zone database by name ("Europe/Berlin", "UTC"); nothing when
    // the database does not know it.
    static std::optional<TimeZone> named(std::string_view name);
    // A zone written as the TZ variable takes it (see above); nothing when the text is none of
    // these (the C library then counts UTC).
    static std::optional<TimeZone> fromTz(std::string_view tz);
    // The computer's zone: the one TZ gives, else the system's setting; UTC when neither is
    // known. When TZ is set to a text that is no zone, badTz (if given) receives it.
    static TimeZone system(std::string* badTz = nullptr);
    static TimeZone utc() { return TimeZone(nullptr, "UTC"); }
    // The zone a user chose (a TZ text), an empty choice taking the computer's; nothing when
    // the choice is no zone.
    static std::optional<TimeZone> chosen(std::string_view choice) {
        return choice.empty() ? std::optional<TimeZone>(system()) : fromTz(choice);
    }

    const std::string& name() const { return name_; }
    // Seconds that the local clock is ahead of UTC at a moment (seconds since 1970-01-01 UTC).
    std::int64_t offsetAtUtc(std::int64_t utcSeconds) const;
    // Seconds that the local clock is ahead of UTC at a local clock time (seconds since
    // 1970-01-01 00:00 on that clock). A time shown twice when summer time ends counts as the
    // earlier; one the clock skips when it begins, with the offset before the change.
    std::int64_t offsetAtLocal(std::int64_t localSeconds) const;

    class Rules;

private:
    TimeZone(std::shared_ptr<const Rules> rules, std::string name)
        : rules_(std::move(rules)), name_(std::move(name)) {}
    std::shared_ptr<const Rules> rules_; // null = UTC
    std::string name_;
};

} // namespace vd
