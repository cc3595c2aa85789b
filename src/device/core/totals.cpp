/*
 * Reads the lifetime counters of an image and formats them as the texts of the totals panel. The
 * device kind selects either a single total column or a reader that is run once for each of two
 * bikes. The readers bring their differing counter layouts into one common form, so that adding
 * and formatting are the same for all of them. The total of the two bikes is added from the
 * numbers before any text is made, which keeps rounding in the displayed units out of the sum.
 */
#include "device/core/totals.h"

#include <algorithm>
#include <cstdio>

#include "common/bcd.h"
#include "common/bytes.h"
#include "tour/device_codes.h"

namespace vd::device {

namespace {

constexpr std::size_t kCounters = 256;     // byte offset of the TAV4Pro and VX414M counters
constexpr std::size_t kTav5Counters = 896; // byte offset of the TAV5 counter blocks
constexpr std::size_t kTav5Block = 20;

// Common form of all readers: distance in units of 10 m, heights in metres. A reader without a
// descent counter leaves it 0.
struct Bike {
    long long dist10m = 0;
    PanelTime time;
    long long climbM = 0, descentM = 0;
};

unsigned bcd(std::uint8_t b) {
    // A byte that is not BCD counts as 0, so it spoils only its own part of a time.
    return fromBcd(b, 2).value_or(0);
}
std::uint16_t wordAt(ImageView image, std::size_t byte) {
    // Takes a byte offset but reads whole words, so the offset has to be even.
    return imageWord(image, byte / 2);
}

Bike proBike(ImageView image, int bike) {
    // The two bikes' counters are interleaved, two bytes apart, so one shift by w reaches every
    // field of the second bike.
    const std::size_t o = kCounters, w = 2 * std::size_t(bike);
    Bike b;
    // With high word 1, low word 2345 and byte 67 this is 12345 * 100 + 67 = 1234567, or 12345.67
    // km. The cast matters: a large high word would overflow int here.
    b.dist10m = ((long long)wordAt(image, o + 26 + w) * 10000 + wordAt(image, o + 30 + w)) * 100 +
                imageByte(image, o + 6 + w);
    b.climbM = wordAt(image, o + 10 + w) + 10000LL * wordAt(image, o + 18 + w);
    b.descentM = wordAt(image, o + 48 + w) + 10000LL * wordAt(image, o + 56 + w);
    // The hours are four BCD digits over two bytes: 0x12 in the upper and 0x34 in the lower give
    // 1234.
    b.time.hours = bcd(imageByte(image, o + 39 + w)) * 100 + bcd(imageByte(image, o + 38 + w));
    b.time.minutes = int(bcd(imageByte(image, o + 35 + w)));
    b.time.seconds = int(bcd(imageByte(image, o + 34 + w)));
    return b;
}

Bike vxBike(ImageView image, int bike) {
    BikeCounters c = vx414Bike(image, bike);
    return {c.distKm * 100, {c.hours, c.minutes, c.seconds}, c.climbM, 0};
}

Bike tav5Bike(ImageView image, int bike) {
    ByteReader r(image);
    // The four values are read in sequence from here, so the order of the reads below is the
    // layout of the block.
    r.seek(kTav5Counters + kTav5Block * std::size_t(bike) + 4);
    long long seconds = std::max(0, r.s32le());
    long long metres = std::max(0, r.s32le());
    long long climb = std::max(0, r.s32le());
    long long descent = std::max(0, r.s32le());
    // One test after all reads covers the whole block: if the image ends within it, every value of
    // the bike is 0.
    if (!r.ok())
        return {};
    // Metres are cut to whole tens, 12345 m to 1234. 3725 s become 1:02:05.
    return {
        metres / 10, {seconds / 3600, int(seconds / 60 % 60), int(seconds % 60)}, climb, descent};
}

DeviceTotals::Column column(const Bike& b, bool descent, const tour::TUnits& units) {
    return {units.DistText(double(b.dist10m)).text, panelTimeText(b.time),
            units.AltiText(double(b.climbM)).text,
            descent ? units.AltiText(double(b.descentM)).text : std::string()};
}

} // namespace

PanelTime addPanelTimes(const PanelTime& a, const PanelTime& b) {
    PanelTime t{a.hours + b.hours, a.minutes + b.minutes, a.seconds + b.seconds};
    // Seconds carry first because that can lift the minutes to 60: 1:59:40 plus 0:00:30 goes
    // through 1:60:10 to 2:00:10. One carry per field is enough as long as both operands stay
    // within 59.
    if (t.seconds > 59)
        t.seconds -= 60, ++t.minutes;
    if (t.minutes > 59)
        t.minutes -= 60, ++t.hours;
    return t;
}

std::string panelTimeText(const PanelTime& t) {
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02d:%02d", t.hours, t.minutes, t.seconds);
    return text;
}

DeviceTotals deviceTotals(ImageView image, DeviceKind k, const tour::TUnits& units) {
    DeviceTotals t;
    if (k.kind == tour::kFamilyTav4 && (k.variant == 0 || k.variant == 2)) {
        t.gesamtLabel = false;
        // Without readable counters the distances and heights are shown as 0, not left empty.
        auto life = lifetimeCounters(image, k).value_or(LifetimeCounters{});
        char time[32];
        // Hours as their four BCD digits, minutes as two; no seconds.
        std::snprintf(time, sizeof time, "%x:%02x",
                      unsigned(imageByte(image, 294) << 8 | imageByte(image, 295)),
                      unsigned(imageByte(image, 296)));
        t.gesamt = {units.DistText(double(life.distKm * 100)).text, time,
                    units.AltiText(double(life.climbM)).text,
                    units.AltiText(double(life.descentM)).text};
        return t;
    }
    if (k.kind == tour::kFamilyTav4 && k.variant == 1)
        return t;

    // The TAV4 variants 0, 1 and 2 have returned above, so the TAV4 case here covers only the
    // others. A kind without a reader gets the empty panel.
    Bike (*read)(ImageView, int) = k.kind == tour::kFamilyVx414  ? vxBike
                                   : k.kind == tour::kFamilyTav5 ? tav5Bike
                                   : k.kind == tour::kFamilyTav4 ? proBike
                                                                 : nullptr;
    if (!read)
        return t;
    t.bikePanel = true;
    t.descentShown = k.kind != tour::kFamilyVx414;
    const Bike b1 = read(image, 0), b2 = read(image, 1);
    const Bike sum{b1.dist10m + b2.dist10m, addPanelTimes(b1.time, b2.time), b1.climbM + b2.climbM,
                   b1.descentM + b2.descentM};
    t.bike1 = column(b1, t.descentShown, units);
    t.bike2 = column(b2, t.descentShown, units);
    t.gesamt = column(sum, t.descentShown, units);
    return t;
}

} // namespace vd::device
