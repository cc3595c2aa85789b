// Reading TCX and GPX files through libxml2.
//
// TCX (Training Center XML, version 2):
//   TrainingCenterDatabase/Activities/Activity[@Sport]: Id, Lap[@StartTime]*, Creator/Name
//   Lap: Track* (a second track in a lap follows a pause), Notes
//   Trackpoint: Time, Position/LatitudeDegrees|LongitudeDegrees, AltitudeMeters, DistanceMeters,
//               HeartRateBpm/Value, Cadence, Extensions/TPX/Speed|Watts
// GPX 1.1: gpx[@creator]/trk*/trkseg*/trkpt[@lat,@lon]: ele, time, extensions with heart rate
//   (hr, heartrate), cadence (cad, cadence), temperature (atemp, temp) at any depth; a new
//   segment or track follows a pause. Distance comes from the positions.
// Elements are matched by local name, so any namespace prefix reads. Speed and power are not
// taken: the tour derives both from distance and altitude.
//
// The parser loads nothing from the network or disk and expands no entity; a file with a
// document type declaration is refused before it is parsed, since neither format has one and
// that is where entity bombs live.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

#include "tour/files/foreign_ride.h"

namespace vd::tour {
namespace {

// Lets unique_ptr free the whole tree on every return path. The nodes belong to the document, so
// no xmlNode pointer may be used once its Doc is gone.
struct DocFree {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;

// libxml2 keeps the namespace prefix apart from name, so comparing name alone matches with any
// prefix. A null node simply does not match, which spares callers a check on the root element.
bool named(const xmlNode* n, std::string_view name) {
    return n && n->type == XML_ELEMENT_NODE && n->name &&
           std::string_view(reinterpret_cast<const char*>(n->name)) == name;
}

// Looks at direct children and returns the first match. A null parent gives null, so lookups can
// be nested, as in child(child(root, "Activities"), "Activity"), and tested once at the end.
const xmlNode* child(const xmlNode* n, std::string_view name) {
    for (const xmlNode* c = n ? n->children : nullptr; c; c = c->next)
        if (named(c, name))
            return c;
    return nullptr;
}

// Calls f for each matching direct child in document order. A return inside f ends that one call,
// not the walk, so callers that want to stop need a flag of their own.
template <class F> void forChildren(const xmlNode* n, std::string_view name, F&& f) {
    for (const xmlNode* c = n ? n->children : nullptr; c; c = c->next)
        if (named(c, name))
            f(c);
}

// The text directly inside an element (entity references are not expanded: they stay out).
std::string text(const xmlNode* n) {
    std::string s;
    for (const xmlNode* c = n ? n->children : nullptr; c; c = c->next)
        if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content)
            s += reinterpret_cast<const char*>(c->content);
    return s;
}

// An absent attribute and an empty one both give an empty string. The cast works because libxml2
// lays out xmlAttr and xmlNode with the same leading fields, and text() reads just children, where
// the attribute's value is stored as text nodes.
std::string attribute(const xmlNode* n, const char* name) {
    for (const xmlAttr* a = n ? n->properties : nullptr; a; a = a->next)
        if (a->name && std::strcmp(reinterpret_cast<const char*>(a->name), name) == 0)
            return text(reinterpret_cast<const xmlNode*>(a));
    return {};
}

std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// A decimal number, "." as the point whatever the locale; nothing for anything else.
std::optional<double> number(std::string_view s) {
    s = trimmed(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text has to be consumed, so "12 m" is nothing rather than 12. The isfinite test is
    // needed because std::from_chars also reads "inf" and "nan".
    if (ec != std::errc() || end != s.data() + s.size() || s.empty() || !std::isfinite(v))
        return std::nullopt;
    return v;
}
// A missing element becomes an empty optional, so absent readings stay distinct from a reading of
// 0.
std::optional<double> number(const xmlNode* n) { return n ? number(text(n)) : std::nullopt; }

// Reads a fixed-width field of exactly count characters at pos. The length test comes first, so a
// string that is too short gives nothing instead of reading past its end; a field that is only
// partly numeric, such as "7:" for two characters, gives nothing too.
std::optional<int> digits(std::string_view s, std::size_t pos, std::size_t count) {
    if (pos + count > s.size())
        return std::nullopt;
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data() + pos, s.data() + pos + count, v);
    if (ec != std::errc() || end != s.data() + pos + count)
        return std::nullopt;
    return v;
}

} // namespace

// "YYYY-MM-DDTHH:MM:SS", optional fraction (dropped), then "Z", "+HH:MM", "-HH:MM" or nothing
// (taken as UTC); seconds since 1970 UTC.
std::optional<std::int64_t> parseIsoUtc(std::string_view s) {
    s = trimmed(s);
    const auto y = digits(s, 0, 4), mo = digits(s, 5, 2), d = digits(s, 8, 2);
    const auto h = digits(s, 11, 2), mi = digits(s, 14, 2), se = digits(s, 17, 2);
    // The order matters: the seconds field ends at index 19, so once all six fields were read the
    // string has at least 19 characters and the separators can be indexed.
    if (!y || !mo || !d || !h || !mi || !se || s[4] != '-' || s[7] != '-' ||
        (s[10] != 'T' && s[10] != ' ') || s[13] != ':' || s[16] != ':')
        return std::nullopt;
    using namespace std::chrono;
    const year_month_day ymd{year(*y), month(unsigned(*mo)), day(unsigned(*d))};
    // ok() refuses days the calendar lacks, such as 30 February. Second 60 is let through for leap
    // seconds and counts as the first second of the next minute.
    if (!ymd.ok() || *h > 23 || *mi > 59 || *se > 60)
        return std::nullopt;
    // Index 19 is the first character after the seconds. From here pos moves over the optional
    // fraction and zone, and must land exactly on the end of the string.
    std::size_t pos = 19;
    if (pos < s.size() && (s[pos] == '.' || s[pos] == ',')) {
        ++pos;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9')
            ++pos;
    }
    std::int64_t offset = 0;
    if (pos < s.size() && (s[pos] == 'Z' || s[pos] == 'z')) {
        ++pos;
    } else if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        const auto oh = digits(s, pos + 1, 2);
        // The colon in the zone is optional: in "+01:30" the minutes start 4 characters after the
        // sign, in "+0130" 3 characters after it. The zone is therefore 6 or 5 characters long,
        // which is what pos advances by.
        const bool colon = pos + 3 < s.size() && s[pos + 3] == ':';
        const auto om = digits(s, pos + (colon ? 4 : 3), 2);
        if (!oh || !om || *oh > 23 || *om > 59)
            return std::nullopt;
        offset = (*oh * 3600LL + *om * 60LL) * (s[pos] == '-' ? -1 : 1);
        pos += colon ? 6 : 5;
    }
    if (pos != s.size())
        return std::nullopt;
    // The offset is subtracted because local time runs ahead of UTC for a plus zone.
    // "1970-01-02T01:00:00+01:00" is 1 day, so 86400 + 3600 - 3600 = 86400.
    const std::int64_t days = sys_days(ymd).time_since_epoch().count();
    return days * 86400 + *h * 3600LL + *mi * 60LL + *se - offset;
}

namespace {

// Shared first step of both readers. It fills the caller's doc, which has to stay alive while the
// caller walks the nodes, and returns Ok when there is a tree to read. The checks run from cheap
// to costly: size, a search of the raw bytes, then the parse. what is the format name used in the
// messages.
RideReadResult parse(std::span<const std::uint8_t> bytes, const char* what, Doc& doc) {
    if (bytes.size() > kMaxRideFileBytes)
        return {Status::Damaged, std::string("larger than ") +
                                     std::to_string(kMaxRideFileBytes >> 20) +
                                     " MB, more than any activity holds"};
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (view.find("<!DOCTYPE") != std::string_view::npos || view.find("<!ENTITY") != std::string_view::npos)
        return {Status::Damaged, std::string("holds a document type declaration, which a ") +
                                     what + " file never has (not read: it may hide an entity bomb)"};
    // No network, no DTD loaded, entities not substituted, the parser's size limits kept.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;
    // With no encoding passed in, libxml2 works it out from the document itself.
    doc.reset(xmlReadMemory(view.data(), int(view.size()), nullptr, nullptr, options));
    if (!doc) {
        const xmlError* e = xmlGetLastError();
        std::string why = std::string("not well-formed XML");
        // The line is added only when libxml2 recorded one.
        if (e && e->line > 0)
            why += " (line " + std::to_string(e->line) + ")";
        return {Status::Damaged, why};
    }
    // The byte search above compares single-byte characters, so a declaration in a UTF-16 file
    // does not match it. The parsed tree shows such a declaration whatever the encoding.
    if (doc->intSubset || doc->extSubset)
        return {Status::Damaged, std::string("holds a document type declaration, which a ") +
                                     what + " file never has (not read: it may hide an entity bomb)"};
    return {};
}

// The match is exact and case-sensitive; a missing Sport attribute arrives as an empty string and
// becomes Other.
void setSport(ForeignRide& out, std::string_view sport) {
    out.sport = sport == "Biking" ? RideSport::Cycling
                : sport == "Running" ? RideSport::Running
                                     : RideSport::Other;
}

RideReadResult tooMany() {
    return {Status::Damaged, "more than " + std::to_string(kMaxRidePoints) + " points"};
}

} // namespace

// Walks laps, tracks and trackpoints of the first Activity and appends them to out in file order.
// out is reset first, so a failed read leaves nothing of an earlier ride. A file with an activity
// but no timed points still returns Ok with an empty point list, unlike readGpxRide.
RideReadResult readTcxRide(std::span<const std::uint8_t> bytes, ForeignRide& out) {
    out = ForeignRide{};
    out.format = RideFormat::Tcx;
    Doc doc;
    if (auto r = parse(bytes, "TCX", doc); r.status != Status::Ok)
        return r;
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!named(root, "TrainingCenterDatabase"))
        return {Status::NotMine, "not a TCX file (no TrainingCenterDatabase)"};
    const xmlNode* activity = child(child(root, "Activities"), "Activity");
    if (!activity)
        return {Status::Unsupported, "a TCX file without an activity (a course or workout)"};
    setSport(out, attribute(activity, "Sport"));
    const xmlNode* creator = child(activity, "Creator");
    out.creator = std::string(trimmed(text(child(creator, "Name"))));
    if (const auto product = number(child(creator, "ProductID")))
        out.product = int(*product);

    // The lambdas below cannot break out of the walk, so this flag makes them skip the remaining
    // points; the error is returned after the walk.
    bool tooLong = false;
    forChildren(activity, "Lap", [&](const xmlNode* lap) {
        // A lap whose StartTime cannot be read gets no entry in laps, but its tracks are still
        // read below. So laps may hold fewer entries than the file has Lap elements.
        if (const auto start = parseIsoUtc(attribute(lap, "StartTime")))
            out.laps.push_back({*start, std::string(trimmed(text(child(lap, "Notes"))))});
        // Declared per lap, so the first track of a following lap is not marked as coming after a
        // pause.
        bool firstTrack = true;
        forChildren(lap, "Track", [&](const xmlNode* track) {
            bool resumes = !firstTrack;
            firstTrack = false;
            forChildren(track, "Trackpoint", [&](const xmlNode* tp) {
                const auto t = parseIsoUtc(text(child(tp, "Time")));
                // A point without a readable time is dropped, even when it holds other values.
                if (!t || tooLong)
                    return;
                if (out.points.size() >= kMaxRidePoints) {
                    tooLong = true;
                    return;
                }
                RidePoint p;
                p.utcS = *t;
                // exchange hands the mark to one point and clears it. In a lap with tracks of 3
                // and 2 timed points, just the fourth point resumes. Because this runs after the
                // time check, a dropped point does not use up the mark.
                p.resumes = std::exchange(resumes, false);
                p.distM = number(child(tp, "DistanceMeters"));
                p.altiM = number(child(tp, "AltitudeMeters"));
                p.puls = number(child(child(tp, "HeartRateBpm"), "Value"));
                p.cad = number(child(tp, "Cadence"));
                if (const xmlNode* pos = child(tp, "Position")) {
                    p.latDeg = number(child(pos, "LatitudeDegrees"));
                    p.lonDeg = number(child(pos, "LongitudeDegrees"));
                }
                out.points.push_back(p);
            });
        });
    });
    if (tooLong)
        return tooMany();
    return {};
}

namespace {

// Heart rate, cadence and temperature from a point's extensions, whatever namespace and nesting
// the recording software chose.
void extensionValues(const xmlNode* n, RidePoint& p) {
    // Recurses into elements that are not recognised and stops at those that are. When a name
    // occurs more than once, the later one in document order replaces the earlier value, even with
    // nothing if it is not a number. The nesting limit libxml2 applies without XML_PARSE_HUGE also
    // bounds the depth here.
    for (const xmlNode* c = n ? n->children : nullptr; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        if (named(c, "hr") || named(c, "heartrate"))
            p.puls = number(c);
        else if (named(c, "cad") || named(c, "cadence"))
            p.cad = number(c);
        else if (named(c, "atemp") || named(c, "temp"))
            p.tempC = number(c);
        else if (c->children)
            extensionValues(c, p);
    }
}

} // namespace

// Reads all tracks of the file into one point list, in file order. Points without a readable time
// are skipped, so a planned route without times ends as Unsupported.
RideReadResult readGpxRide(std::span<const std::uint8_t> bytes, ForeignRide& out) {
    out = ForeignRide{};
    out.format = RideFormat::Gpx;
    Doc doc;
    if (auto r = parse(bytes, "GPX", doc); r.status != Status::Ok)
        return r;
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!named(root, "gpx"))
        return {Status::NotMine, "not a GPX file (no gpx element)"};
    out.creator = std::string(trimmed(attribute(root, "creator")));
    bool tooLong = false;
    // Declared outside the track loop, so the first segment of a second track also counts as
    // following a pause.
    bool firstSegment = true;
    forChildren(root, "trk", [&](const xmlNode* trk) {
        if (const xmlNode* type = child(trk, "type")) {
            const std::string t = text(type);
            // Looks for lower-case fragments, so "cycling" and "mountain_biking" both match, and
            // cycling is tested before running. With several tracks the last recognised type
            // decides; an unrecognised one leaves sport as it was.
            if (t.find("cycl") != std::string::npos || t.find("bik") != std::string::npos)
                out.sport = RideSport::Cycling;
            else if (t.find("run") != std::string::npos)
                out.sport = RideSport::Running;
        }
        forChildren(trk, "trkseg", [&](const xmlNode* seg) {
            // The test on points keeps the first point of the ride unmarked when the segments
            // before it held no timed points.
            bool resumes = !firstSegment && !out.points.empty();
            firstSegment = false;
            forChildren(seg, "trkpt", [&](const xmlNode* pt) {
                const auto t = parseIsoUtc(text(child(pt, "time")));
                if (!t || tooLong)
                    return;
                if (out.points.size() >= kMaxRidePoints) {
                    tooLong = true;
                    return;
                }
                RidePoint p;
                p.utcS = *t;
                p.resumes = std::exchange(resumes, false);
                p.latDeg = number(attribute(pt, "lat"));
                p.lonDeg = number(attribute(pt, "lon"));
                p.altiM = number(child(pt, "ele"));
                extensionValues(child(pt, "extensions"), p);
                out.points.push_back(p);
            });
        });
    });
    // Exceeding the limit is an error, not a silent cut, although out still holds the points read
    // up to then.
    if (tooLong)
        return tooMany();
    if (out.points.empty())
        return {Status::Unsupported, "a GPX file without a track of timed points"};
    return {};
}

} // namespace vd::tour
