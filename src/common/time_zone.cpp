#include "common/time_zone.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <climits>
#include <date/tz.h>
#include <exception>
#include <variant>
#include <vector>

#include "common/bytes.h"
#include "common/file_io.h"

namespace vd {
namespace {

// A POSIX rule as the C library reads it: "std offset [dst [offset] [,start[/time],end[/time]]]".
// Names are three or more letters, or "<...>" of letters, digits, "+" and "-"; offsets
// [+-]hh[:mm[:ss]] count west of Greenwich; the summer offset defaults to one hour more. Dates
// are Jn (day 1..365, 29 February never counted), n (day 0..365) or Mm.w.d (weekday d of week
// w, 5 the last, of month m); times of change are local, 02:00 by default, and may be negative
// or beyond 24 h. Summer time without dates follows the C library's default, M3.2.0,M11.1.0.
class PosixRule {
public:
    static std::optional<PosixRule> parse(std::string_view text) {
        PosixRule r;
        Scanner in{text};
        if (!in.name() || !in.offset(24, r.std_))
            return std::nullopt;
        r.std_ = -r.std_;
        if (in.atEnd())
            return r;
        if (!in.name())
            return std::nullopt;
        r.dst_ = r.std_ + 3600;
        if (!in.atEnd() && in.peek() != ',') {
            if (!in.offset(24, *r.dst_))
                return std::nullopt;
            r.dst_ = -*r.dst_;
        }
        if (in.atEnd()) {
            r.start_ = {Change::Month, 3, 2, 0, 7200};
            r.end_ = {Change::Month, 11, 1, 0, 7200};
            return r;
        }
        if (!in.take(',') || !in.change(r.start_) || !in.take(',') || !in.change(r.end_) ||
            !in.atEnd())
            return std::nullopt;
        return r;
    }

    std::int64_t offsetAt(std::int64_t utc) const {
        if (!dst_)
            return std_;
        // The changes of the years around the moment, in order; the last one before it counts.
        const int year = int(yearOf(utc + std_));
        std::int64_t lastChange = INT64_MIN;
        std::int64_t offset = std_;
        for (int y = year - 1; y <= year + 1; ++y) {
            const std::int64_t on = start_.at(y) - std_;
            const std::int64_t off = end_.at(y) - *dst_;
            if (on <= utc && on > lastChange) {
                lastChange = on;
                offset = *dst_;
            }
            if (off <= utc && off > lastChange) {
                lastChange = off;
                offset = std_;
            }
        }
        return offset;
    }

private:
    // A date and local time of change: seconds since 1970-01-01 on the local clock of its year.
    struct Change {
        enum Kind { Julian1, Day0, Month } kind = Month;
        int month = 0, week = 0, day = 0; // Month: m, w, d; Julian1 and Day0: the day in day
        std::int64_t time = 7200;

        std::int64_t at(int y) const {
            const date::year year{y};
            std::int64_t days = 0;
            if (kind == Month) {
                const date::month m{unsigned(month)};
                const date::weekday wd{unsigned(day)};
                const auto index = week == 5 ? date::sys_days{year / m / wd[date::last]}
                                             : date::sys_days{year / m / wd[unsigned(week)]};
                days = index.time_since_epoch().count();
            } else {
                const int zeroBased = kind == Day0 ? day : day - 1 + (year.is_leap() && day >= 60);
                days = date::sys_days{year / date::January / 1}.time_since_epoch().count() + zeroBased;
            }
            return days * 86400 + time;
        }
    };

    struct Scanner {
        std::string_view s;
        std::size_t i = 0;

        bool atEnd() const { return i == s.size(); }
        char peek() const { return s[i]; }
        bool take(char c) {
            if (atEnd() || s[i] != c)
                return false;
            ++i;
            return true;
        }
        static bool letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
        static bool digit(char c) { return c >= '0' && c <= '9'; }
        bool name() {
            const std::size_t from = i;
            if (take('<')) {
                while (!atEnd() && (letter(s[i]) || digit(s[i]) || s[i] == '+' || s[i] == '-'))
                    ++i;
                return i - from - 1 >= 3 && take('>');
            }
            while (!atEnd() && letter(s[i]))
                ++i;
            return i - from >= 3;
        }
        bool number(int most, int& v) {
            const std::size_t from = i;
            v = 0;
            while (!atEnd() && digit(s[i]) && i - from < 3)
                v = v * 10 + (s[i++] - '0');
            return i > from && v <= most;
        }
        // [+-]hh[:mm[:ss]] in seconds, hours up to most.
        bool offset(int most, std::int64_t& seconds) {
            const bool negative = take('-');
            if (!negative)
                take('+');
            int h = 0, m = 0, sec = 0;
            if (!number(most, h))
                return false;
            if (take(':') && (!number(59, m) || (take(':') && !number(59, sec))))
                return false;
            seconds = (negative ? -1 : 1) * (std::int64_t(h) * 3600 + m * 60 + sec);
            return true;
        }
        bool change(Change& c) {
            if (take('J')) {
                c.kind = Change::Julian1;
                if (!number(365, c.day) || c.day < 1)
                    return false;
            } else if (take('M')) {
                c.kind = Change::Month;
                if (!number(12, c.month) || c.month < 1 || !take('.') || !number(5, c.week) ||
                    c.week < 1 || !take('.') || !number(6, c.day))
                    return false;
            } else {
                c.kind = Change::Day0;
                if (!number(365, c.day))
                    return false;
            }
            c.time = 7200;
            return !take('/') || offset(167, c.time);
        }
    };

    static std::int64_t yearOf(std::int64_t seconds) {
        const auto days = date::sys_days{date::days{seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400}};
        return int(date::year_month_day{days}.year());
    }

    std::int64_t std_ = 0;
    std::optional<std::int64_t> dst_;
    Change start_, end_;
};

// A compiled zone file (TZif, versions 1 to 4): the offsets of its transition table, and after
// the last transition the POSIX rule of its footer. Layout, all big-endian:
//   "TZif" version(1) reserved(15) isutcnt isstdcnt leapcnt timecnt typecnt charcnt (u32 each)
//   transition times (timecnt × 4, or × 8 in the second block) | their type indexes (timecnt)
//   types (typecnt × {utoff s32, isdst u8, desigidx u8}) | abbreviations (charcnt)
//   leap seconds (leapcnt × 8, or × 12) | isstd (isstdcnt) | isut (isutcnt)
// Version 2 and later repeat header and block with 64-bit times, then "\n" rule "\n".
struct ZoneFile {
    std::vector<std::int64_t> times; // ascending
    std::vector<std::uint8_t> typeOf;
    std::vector<std::int32_t> offsets; // of each type
    std::optional<PosixRule> after;

    std::int64_t offsetAt(std::int64_t t) const {
        if (times.empty() || t < times.front())
            return offsets.front();
        if (t >= times.back() && after)
            return after->offsetAt(t);
        const auto at = std::upper_bound(times.begin(), times.end(), t) - times.begin() - 1;
        return offsets[typeOf[std::size_t(at)]];
    }
};

struct Counts {
    std::uint32_t isut, isstd, leap, time, type, chars;
};

bool readHeader(ByteReader& r, char& version, Counts& n) {
    const auto magic = r.bytes(4);
    if (!r.ok() || std::string_view(reinterpret_cast<const char*>(magic.data()), 4) != "TZif")
        return false;
    version = char(r.u8());
    r.skip(15);
    n = {r.u32be(), r.u32be(), r.u32be(), r.u32be(), r.u32be(), r.u32be()};
    return r.ok();
}

std::optional<ZoneFile> readZoneFile(const std::string& path) {
    std::vector<std::uint8_t> data;
    if (!readFile(path, 1 << 20, data).ok())
        return std::nullopt;
    ByteReader r(data);
    char version = 0;
    Counts n{};
    if (!readHeader(r, version, n))
        return std::nullopt;
    int timeSize = 4;
    if (version >= '2') {
        // The 32-bit block is only for old readers.
        r.skip(std::size_t(n.time) * 5 + std::size_t(n.type) * 6 + n.chars +
               std::size_t(n.leap) * 8 + n.isstd + n.isut);
        if (!readHeader(r, version, n))
            return std::nullopt;
        timeSize = 8;
    }
    if (n.type == 0 || n.type > 256 || n.time > r.remaining() / 9)
        return std::nullopt;
    ZoneFile zone;
    for (std::uint32_t i = 0; i < n.time; ++i) {
        const std::int64_t t = timeSize == 8
                                   ? std::int64_t(std::uint64_t(r.u32be()) << 32 | r.u32be())
                                   : std::int64_t(std::int32_t(r.u32be()));
        if (!zone.times.empty() && t <= zone.times.back())
            return std::nullopt;
        zone.times.push_back(t);
    }
    for (std::uint32_t i = 0; i < n.time; ++i) {
        zone.typeOf.push_back(r.u8());
        if (zone.typeOf.back() >= n.type)
            return std::nullopt;
    }
    for (std::uint32_t i = 0; i < n.type; ++i) {
        zone.offsets.push_back(std::int32_t(r.u32be()));
        r.skip(2);
    }
    r.skip(std::size_t(n.chars) + std::size_t(n.leap) * std::size_t(timeSize + 4) + n.isstd + n.isut);
    if (!r.ok())
        return std::nullopt;
    if (timeSize == 8 && r.u8() == '\n') {
        std::string rule;
        while (r.ok() && !r.atEnd()) {
            const char c = char(r.u8());
            if (c == '\n')
                break;
            rule += c;
        }
        // An empty rule keeps the last type; one the parser does not know does the same.
        zone.after = PosixRule::parse(rule);
    }
    return zone;
}

} // namespace

class TimeZone::Rules {
public:
    explicit Rules(PosixRule rule) : rules_(std::move(rule)) {}
    explicit Rules(ZoneFile file) : rules_(std::move(file)) {}

    std::int64_t offsetAt(std::int64_t utcSeconds) const {
        if (const auto* rule = std::get_if<PosixRule>(&rules_))
            return rule->offsetAt(utcSeconds);
        return std::get<ZoneFile>(rules_).offsetAt(utcSeconds);
    }

private:
    std::variant<PosixRule, ZoneFile> rules_;
};

std::optional<TimeZone> TimeZone::named(std::string_view name) {
    if (name.empty() || name.starts_with('/'))
        return std::nullopt;
    // The database's files, read by the same reader as any zone file: its rule then serves the
    // years after its table, as the C library's does.
    const char* dir = std::getenv("TZDIR");
    const std::string folder = dir && *dir ? dir : "/usr/share/zoneinfo";
    auto file = readZoneFile(folder + "/" + std::string(name));
    if (!file)
        return std::nullopt;
    return TimeZone(std::make_shared<const Rules>(std::move(*file)), std::string(name));
}

std::optional<TimeZone> TimeZone::fromTz(std::string_view tz) {
    // As the C library: the colon is optional, a file is tried before a rule.
    if (tz.starts_with(':'))
        tz.remove_prefix(1);
    if (tz.empty())
        return utc();
    if (tz.starts_with('/')) {
        if (auto file = readZoneFile(std::string(tz)))
            return TimeZone(std::make_shared<const Rules>(std::move(*file)), std::string(tz));
    } else if (auto zone = named(tz)) {
        return zone;
    }
    if (auto rule = PosixRule::parse(tz))
        return TimeZone(std::make_shared<const Rules>(std::move(*rule)), std::string(tz));
    return std::nullopt;
}

TimeZone TimeZone::system(std::string* badTz) {
    if (const char* tz = std::getenv("TZ")) {
        if (auto zone = fromTz(tz))
            return *zone;
        if (badTz)
            *badTz = tz;
        return utc();
    }
    // The system's setting: the database's name for it, else the file itself.
    try {
        if (auto zone = named(date::current_zone()->name()))
            return *zone;
    } catch (const std::exception&) {
    }
    if (auto file = readZoneFile("/etc/localtime"))
        return TimeZone(std::make_shared<const Rules>(std::move(*file)), "/etc/localtime");
    return utc();
}

std::int64_t TimeZone::offsetAtUtc(std::int64_t utcSeconds) const {
    return rules_ ? rules_->offsetAt(utcSeconds) : 0;
}

std::int64_t TimeZone::offsetAtLocal(std::int64_t localSeconds) const {
    if (!rules_)
        return 0;
    // The offsets a day before and a day after; zones change their offset at most once within
    // such a span. The earlier offset holds unless only the later one gives this clock time.
    const std::int64_t before = offsetAtUtc(localSeconds - 86400);
    const std::int64_t after = offsetAtUtc(localSeconds + 86400);
    if (offsetAtUtc(localSeconds - before) != before && offsetAtUtc(localSeconds - after) == after)
        return after;
    return before;
}

} // namespace vd
