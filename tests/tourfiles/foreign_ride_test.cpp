// Rides of other devices: our own FIT and TCX exports read back as the tour they came from,
// files of other software's layout (FIT SDK encoder, a device's TCX and GPX), FIT details the
// SDK file does not show (big-endian definitions, compressed timestamps), and hostile files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "common/stamp.h"
#include "common/time_zone.h"
#include "device/core/tour_decode.h"
#include "shell/core/file_kind.h"
#include "shell/core/tour_source.h"
#include "tour/device_codes.h"
#include "tour/files/export.h"
#include "tour/files/export_common.h"
#include "tour/files/fit_writer.h"
#include "tour/files/foreign_ride.h"
#include "tour/files/tour_file.h"

using namespace vd;
using namespace vd::tour;

namespace {

const TUnits kUnits;
const std::string kData = VELODAT_TEST_DATA;

std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::span<const std::uint8_t> span(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TimeZone zone(const char* name) {
    auto z = TimeZone::named(name);
    EXPECT_TRUE(z) << "the time-zone database is missing (package tzdata)";
    return z.value_or(TimeZone::utc());
}

TTourData loadTour(const std::string& path) {
    TTourData t;
    EXPECT_EQ(loadTourFile(path, t, LoadContext{kUnits, nullptr, device::decodeRawBlock}),
              Status::Ok)
        << path;
    return t;
}

TTourData readRide(RideFormat f, std::span<const std::uint8_t> bytes, const TimeZone& z,
                   std::string* device = nullptr) {
    TTourData t;
    const RideReadResult r = loadRide(f, bytes, t, z, kUnits, nullptr, device);
    EXPECT_EQ(r.status, Status::Ok) << r.why;
    return t;
}

std::string clock(Stamp s) {
    const DateParts p = decodeStamp(s);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour,
                  p.minute, p.second);
    return buf;
}

void expectSameValue(float want, float got, float resolution, const std::string& what) {
    if (!hasValue(want)) {
        EXPECT_FALSE(hasValue(got)) << what;
        return;
    }
    ASSERT_TRUE(hasValue(got)) << what;
    EXPECT_NEAR(want, got, resolution) << what;
}

} // namespace

// Each export read back gives the tour's samples (to the format's resolution: altitude 0.2 m in
// FIT, 0.1 m in TCX; TCX has no temperature) and the same start clock time, in summer and
// winter and in a zone far from UTC.
TEST(ForeignRide, OurExportsReadBackAsTheTourTheyCameFrom) {
    const std::string tours[] = {kData + "/../../data/demo.tur", kData + "/../reference/tour_v1.tur",
                                 kData + "/../reference/vx_text.txt"};
    for (const std::string& path : tours) {
        for (const char* zoneName : {"Europe/Berlin", "America/Los_Angeles"}) {
            const TTourData tour = loadTour(path);
            const TimeZone z = zone(zoneName);
            for (RideFormat f : {RideFormat::Fit, RideFormat::Tcx}) {
                const bool fit = f == RideFormat::Fit;
                const std::string bytes = fit ? TourFit(tour, z) : TourTcx(tour, z);
                const TTourData back = readRide(f, span(bytes), z);
                const std::string at = path + (fit ? " FIT " : " TCX ") + zoneName;
                const auto& a = tour.slot(0).Samples;
                const auto& b = back.slot(0).Samples;
                ASSERT_EQ(a.size(), b.size()) << at;
                EXPECT_EQ(back.DeviceType, tour.DeviceType) << at;
                const ExportClock exported(tour, z);
                EXPECT_EQ(clock(b.front().Stamp), clock(exported.at(a.front()))) << at;
                for (std::size_t i = 0; i < a.size(); ++i) {
                    const std::string s = at + " sample " + std::to_string(i);
                    ASSERT_EQ(b[i].Time - b[0].Time, a[i].Time - a[0].Time) << s;
                    ASSERT_EQ(b[i].Dist - b[0].Dist, a[i].Dist - a[0].Dist) << s;
                    if (a[i].Stamp != 0)
                        ASSERT_EQ(b[i].Stamp, a[i].Stamp) << s;
                    expectSameValue(a[i].Alti, b[i].Alti, fit ? 0.1f : 0.05f, s + " altitude");
                    expectSameValue(a[i].Puls == 255 || a[i].Puls == 0 ? kNoValue : std::round(a[i].Puls),
                                    b[i].Puls, 0, s + " heart rate");
                    expectSameValue(a[i].Cad == 255 ? kNoValue : std::round(a[i].Cad), b[i].Cad, 0,
                                    s + " cadence");
                    if (fit)
                        expectSameValue(std::round(a[i].Temp), b[i].Temp, 0, s + " temperature");
                    else
                        EXPECT_FALSE(hasValue(b[i].Temp)) << s;
                }
                EXPECT_EQ(back.slot(0).TotalDist, tour.slot(0).TotalDist) << at;
                EXPECT_EQ(back.slot(0).RunTime, tour.slot(0).RunTime) << at;
            }
        }
    }
}

// A FIT file the FIT SDK's encoder wrote (tests/data/rides/README.md): a maker's file id, a
// developer field on every record, a pause between timer stop and start, irregular steps, ten
// records without heart rate, two laps, and the rider's clock offset in the activity.
TEST(ForeignRide, FitOfTheSdkEncoder) {
    std::string device;
    const TTourData t = readRide(RideFormat::Fit, fileBytes(kData + "/rides/sdk_ride.fit"),
                                 TimeZone::utc(), &device);
    EXPECT_EQ(device, "FIT 1/3121");
    EXPECT_EQ(t.DeviceType, kFamilyOther);
    EXPECT_EQ(ModeText(t.DeviceType, 0, t.RecMode), "Bike");
    // 08:00 on the rider's clock although the zone given is UTC: the file's offset wins.
    const auto& s = t.slot(0).Samples;
    ASSERT_EQ(s.size(), 91u); // 90 records and the gap of the pause
    EXPECT_EQ(clock(s.front().Stamp), "2024-05-12 08:00:00");
    EXPECT_TRUE(t.TourFlags & kFlagStamps);
    // The pause: records at 59 and 100 s, a sample without values a second after the stop.
    EXPECT_EQ(s[59].Time, 59);
    EXPECT_EQ(s[60].Time, 60);
    EXPECT_EQ(s[60].Dist, s[59].Dist);
    for (float v : {s[60].Alti, s[60].Puls, s[60].Cad, s[60].Temp})
        EXPECT_FALSE(hasValue(v));
    EXPECT_EQ(s[61].Time, 100);
    // Irregular steps after the pause keep the file's times.
    EXPECT_EQ(s[62].Time, 101);
    EXPECT_EQ(s[63].Time, 104);
    // The developer field is skipped: the values after it are those the encoder was given.
    EXPECT_FLOAT_EQ(s[1].Cad, 81);
    EXPECT_FLOAT_EQ(s[1].Alti, 40.4f);
    EXPECT_FLOAT_EQ(s[1].Temp, 18);
    EXPECT_EQ(s[1].Dist, 1); // 6.25 m
    for (int i = 0; i < 91; ++i) {
        const int record = i < 60 ? i : i - 1;
        EXPECT_EQ(hasValue(s[i].Puls), i != 60 && (record < 20 || record >= 30)) << i;
    }
    ASSERT_EQ(t.Marks.size(), 1u);
    EXPECT_EQ(t.Marks[0].Time, 100);
}

// A TCX file in a device's layout: laps with notes, a pause (second track in a lap), 1-s and
// irregular points, five points without heart rate, positions, no temperature.
TEST(ForeignRide, TcxOfADevice) {
    std::string device;
    const TTourData t = readRide(RideFormat::Tcx, fileBytes(kData + "/rides/device_ride.tcx"),
                                 zone("Europe/Zurich"), &device);
    EXPECT_EQ(device, "TCX Bike Computer 500");
    const auto& s = t.slot(0).Samples;
    ASSERT_EQ(s.size(), 49u); // 48 points and the gap
    EXPECT_EQ(clock(s.front().Stamp), "2024-07-03 07:00:00"); // UTC+2 in summer
    EXPECT_EQ(s[30].Time, 30);
    EXPECT_EQ(s[31].Time, 31);
    EXPECT_EQ(s[32].Time, 33);
    EXPECT_EQ(s[33].Dist, 26); // 255 m
    int withoutPuls = 0;
    for (const auto& x : s) {
        withoutPuls += !hasValue(x.Puls);
        EXPECT_FALSE(hasValue(x.Temp));
    }
    EXPECT_EQ(withoutPuls, 5 + 1);
    // The gap a second after the last point before the pause.
    EXPECT_EQ(s[38].Time, s[37].Time + 1);
    EXPECT_FALSE(hasValue(s[38].Alti));
    EXPECT_EQ(s[39].Time - s[37].Time, 2 + 45);
    ASSERT_EQ(t.Marks.size(), 1u);
    EXPECT_EQ(t.Marks[0].Name, "Anstieg");
    EXPECT_EQ(t.Marks[0].Time, 30);
}

// A GPX file: distance from the positions (6 m a second), a pause between two segments, four
// points without heart rate, temperature and cadence from the common extension.
TEST(ForeignRide, GpxOfADevice) {
    std::string device;
    const TTourData t = readRide(RideFormat::Gpx, fileBytes(kData + "/rides/device_ride.gpx"),
                                 zone("Europe/Berlin"), &device);
    EXPECT_EQ(device, "GPX Sport Watch 2");
    EXPECT_EQ(ModeText(t.DeviceType, 0, t.RecMode), "Bike");
    const auto& s = t.slot(0).Samples;
    ASSERT_EQ(s.size(), 44u); // 43 points and the gap
    EXPECT_EQ(clock(s.front().Stamp), "2024-09-21 16:10:00");
    EXPECT_EQ(s[20].Time, 20);
    EXPECT_EQ(s[20].Dist, 12); // 120 m
    EXPECT_FLOAT_EQ(s[5].Temp, 21);
    EXPECT_FLOAT_EQ(s[5].Cad, 85);
    int withoutPuls = 0;
    for (const auto& x : s) withoutPuls += !hasValue(x.Puls);
    EXPECT_EQ(withoutPuls, 4 + 1);
    EXPECT_FALSE(hasValue(s[28].Alti)); // the gap
    EXPECT_EQ(s[29].Time - s[27].Time, 1 + 60);
    EXPECT_TRUE(t.Marks.empty());
}

namespace {

// A FIT file built field by field: definitions in either byte order, compressed timestamps.
class FitBuilder {
public:
    void definition(std::uint8_t local, std::uint16_t global, bool bigEndian,
                    std::vector<std::array<std::uint8_t, 3>> fields, std::uint8_t devBytes = 0) {
        recs_ += char(0x40 | (devBytes ? 0x20 : 0) | local);
        recs_ += '\0';
        recs_ += char(bigEndian ? 1 : 0);
        recs_ += char(bigEndian ? global >> 8 : global & 0xFF);
        recs_ += char(bigEndian ? global & 0xFF : global >> 8);
        recs_ += char(fields.size());
        for (auto f : fields)
            recs_.append({char(f[0]), char(f[1]), char(f[2])});
        if (devBytes)
            recs_.append({char(1), char(0), char(devBytes), char(0)});
    }
    void raw(std::string bytes) { recs_ += bytes; }
    std::string file(bool fixCrc = true) const {
        std::string out;
        out += char(14);
        out += char(0x20);
        appendU16le(out, 2132);
        appendU32le(out, std::uint32_t(recs_.size()));
        out += ".FIT";
        appendU16le(out, fit::crc16(span(out)));
        out += recs_;
        appendU16le(out, fixCrc ? fit::crc16(span(out)) : 0x1234);
        return out;
    }

private:
    std::string recs_;
};

std::string be32(std::uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

constexpr std::uint32_t kFit2024 = 1083000000; // 2024-04-25T17:20:00Z in FIT seconds

} // namespace

// A big-endian record definition with timestamp, distance and heart rate, then records with
// compressed timestamp headers (5-bit offsets rolling over at 32 s).
TEST(ForeignRide, FitBigEndianAndCompressedTimestamps) {
    FitBuilder b;
    b.definition(0, 20, true, {{253, 4, 0x86}, {5, 4, 0x86}, {3, 1, 0x02}});
    b.raw(std::string(1, '\0') + be32(kFit2024) + be32(0) + char(100));
    // Local type 1 without a timestamp field, its time in the header.
    b.definition(1, 20, true, {{5, 4, 0x86}, {3, 1, 0x02}});
    for (std::uint32_t step : {1u, 2u, 31u, 40u}) {
        const std::uint32_t t = kFit2024 + step;
        b.raw(std::string(1, char(0x80 | 1 << 5 | (t & 0x1F))) + be32(step * 100) + char(0xFF));
    }
    const std::string bytes = b.file();
    const TTourData t = readRide(RideFormat::Fit, span(bytes), TimeZone::utc());
    const auto& s = t.slot(0).Samples;
    ASSERT_EQ(s.size(), 5u);
    const int times[] = {0, 1, 2, 31, 40};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s[i].Time, times[i]) << i;
    EXPECT_EQ(s[4].Dist, 4); // 40 m
    EXPECT_FLOAT_EQ(s[0].Puls, 100);
    EXPECT_FALSE(hasValue(s[1].Puls)); // 0xFF: no reading
    EXPECT_EQ(clock(s[0].Stamp), "2024-04-25 17:20:00");
}

// Hostile and broken files: each is refused with a message that says what is wrong, and a
// damaged file never reads as a ride.
TEST(ForeignRide, HostileFilesAreRefusedWithAReason) {
    const std::vector<std::uint8_t> sdk = fileBytes(kData + "/rides/sdk_ride.fit");
    auto cut = sdk;
    cut.resize(sdk.size() / 2);
    auto flipped = sdk;
    flipped[sdk.size() / 2] ^= 0x40;

    FitBuilder longDef;
    longDef.definition(0, 20, false, {{253, 4, 0x86}, {5, 200, 0x0D}, {6, 200, 0x0D}});
    longDef.raw(std::string(10, '\0'));
    FitBuilder noDef;
    noDef.raw(std::string(5, '\x03'));
    FitBuilder devPastEnd;
    devPastEnd.definition(0, 20, false, {{253, 4, 0x86}}, 60);
    devPastEnd.raw(std::string(5, '\0'));
    FitBuilder course;
    course.definition(0, 0, false, {{0, 1, 0x00}});
    course.raw(std::string(1, '\0') + char(6));

    const std::string laughs =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 "
        "\"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">]>\n<gpx><trk><name>&lol2;</name></trk></gpx>";
    const std::string external =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE x [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>"
        "<TrainingCenterDatabase><Activities><Activity><Notes>&xxe;</Notes></Activity></Activities>"
        "</TrainingCenterDatabase>";
    const std::string broken = "<gpx><trk><trkseg><trkpt lat=\"1\" lon=\"2\"><time>";
    const std::string utf16Doctype = [] {
        std::string s = "\xFF\xFE";
        for (char c : std::string("<?xml version=\"1.0\" encoding=\"UTF-16\"?><!DOCTYPE g [<!ENTITY a \"b\">]><gpx/>"))
            s += c, s += '\0';
        return s;
    }();

    struct Case {
        const char* name;
        RideFormat format;
        std::vector<std::uint8_t> bytes;
        Status status;
        const char* why;
    };
    auto v = [](const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
    const std::vector<Case> cases = {
        {"cut FIT", RideFormat::Fit, cut, Status::Damaged, "cut short"},
        {"FIT with a wrong CRC", RideFormat::Fit, flipped, Status::Damaged, "CRC does not match"},
        {"FIT CRC missing", RideFormat::Fit, v(FitBuilder().file(false)), Status::Damaged, "CRC"},
        {"definition longer than its message", RideFormat::Fit, v(longDef.file()), Status::Damaged,
         "longer than the records left"},
        {"developer fields past the end", RideFormat::Fit, v(devPastEnd.file()), Status::Damaged,
         "longer than the records left"},
        {"data without definition", RideFormat::Fit, v(noDef.file()), Status::Damaged,
         "without a definition"},
        {"FIT course file", RideFormat::Fit, v(course.file()), Status::Unsupported, "not an activity"},
        {"not FIT", RideFormat::Fit, v("Velodat - Tour\n3\n"), Status::NotMine, "not a FIT file"},
        {"billion laughs", RideFormat::Gpx, v(laughs), Status::Damaged, "document type declaration"},
        {"external entity", RideFormat::Tcx, v(external), Status::Damaged, "document type declaration"},
        {"UTF-16 with a DTD", RideFormat::Gpx, v(utf16Doctype), Status::Damaged,
         "document type declaration"},
        {"not well-formed", RideFormat::Gpx, v(broken), Status::Damaged, "not well-formed XML"},
        {"GPX without track", RideFormat::Gpx, v("<gpx version=\"1.1\"/>"), Status::Unsupported,
         "without a track"},
        {"TCX course", RideFormat::Tcx, v("<TrainingCenterDatabase><Courses/></TrainingCenterDatabase>"),
         Status::Unsupported, "without an activity"},
        {"huge", RideFormat::Tcx, std::vector<std::uint8_t>(kMaxRideFileBytes + 1, ' '),
         Status::Damaged, "larger than 64 MB"},
    };
    for (const Case& c : cases) {
        TTourData t;
        t.slot(0).Samples.resize(3);
        const RideReadResult r = loadRide(c.format, c.bytes, t, TimeZone::utc(), kUnits, nullptr);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.why;
        EXPECT_NE(r.why.find(c.why), std::string::npos) << c.name << ": " << r.why;
        EXPECT_EQ(t.SampleCount(0), 0) << c.name;
    }
}

// A 2 GB file is refused before it is read: the loader says it is too large.
TEST(ForeignRide, TwoGigabyteFileIsRefusedUnread) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("vd_huge_" + std::to_string(getpid()) + ".fit")).string();
    std::string head(14, '\0');
    head[0] = 14;
    head.replace(8, 4, ".FIT");
    {
        std::ofstream out(path, std::ios::binary);
        out << head;
    }
    ASSERT_EQ(truncate(path.c_str(), 2LL << 30), 0);
    EXPECT_EQ(shell::fileKind(path), shell::FileKind::Fit);
    const UserSettings user;
    shell::TourSource source{kUnits, user};
    FileStatus io;
    source.io = &io;
    TTourData t;
    EXPECT_EQ(shell::loadTourFromFile(path, source, t), Status::IoError);
    EXPECT_EQ(io.fault, FileFault::TooLarge);
    EXPECT_EQ(t.SampleCount(0), 0);
    std::filesystem::remove(path);
}

TEST(ForeignRide, KindsByContent) {
    struct Case {
        std::string head;
        shell::FileKind kind;
    };
    std::string fit(14, '\0');
    fit[0] = 14;
    fit.replace(8, 4, ".FIT");
    std::string fit12 = fit.substr(0, 12);
    fit12[0] = 12;
    std::string shortHeader = fit;
    shortHeader[0] = 11;
    const Case cases[] = {
        {fit, shell::FileKind::Fit},
        {fit12, shell::FileKind::Fit},
        {shortHeader, shell::FileKind::None},
        {"<?xml version=\"1.0\"?>\n<!-- exported -->\n<TrainingCenterDatabase xmlns=\"x\">", shell::FileKind::Tcx},
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?><gpx version=\"1.1\">", shell::FileKind::Gpx},
        {"<gpx:gpx xmlns:gpx=\"http://www.topografix.com/GPX/1/1\">", shell::FileKind::Gpx},
        {"<?xml version=\"1.0\"?><kml>", shell::FileKind::None},
        {"text <gpx>", shell::FileKind::None},
        {"<?xml version=\"1.0\"?><!DOCTYPE g [<!ENTITY a \"<b>\">]>\n<gpx>", shell::FileKind::Gpx},
        {"<!DOCTYPE TrainingCenterDatabase SYSTEM \"x.dtd\"><TrainingCenterDatabase>", shell::FileKind::Tcx},
        {"<!DOCTYPE g [<!ENTITY a \"b\">", shell::FileKind::None},
        {"Velodat - Tour\n3\n", shell::FileKind::Tour},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shell::fileKindOf(span(c.head)), c.kind) << c.head;
}

TEST(ForeignRide, IsoTimes) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> utc;
    };
    const Case cases[] = {
        {"2008-06-14T07:30:00Z", 1213428600},
        {"2008-06-14T07:30:00.750Z", 1213428600},
        {"2008-06-14T09:30:00+02:00", 1213428600},
        {"2008-06-14T00:30:00-0700", 1213428600},
        {" 2008-06-14T07:30:00 ", 1213428600},
        {"2008-02-30T07:30:00Z", std::nullopt},
        {"2008-06-14T24:00:00Z", std::nullopt},
        {"2008-06-14", std::nullopt},
        {"2008-06-14T07:30:00Zjunk", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseIsoUtc(c.text), c.utc) << c.text;
}

// A 1-s ride whose altitude changes by 0.2 m a second climbs: the steps add up to the climb
// instead of each being cut to a whole 0 m.
TEST(ForeignRide, FineAltitudeStepsAddUpToTheClimb) {
    ForeignRide ride;
    for (int i = 0; i <= 1000; ++i) {
        RidePoint p;
        p.utcS = 1700000000 + i;
        p.distM = i * 5.0;
        p.altiM = 100 + i * 0.2;
        ride.points.push_back(p);
    }
    TTourData t;
    ASSERT_EQ(rideToTour(ride, t, TimeZone::utc(), kUnits, nullptr), Status::Ok);
    EXPECT_NEAR(t.slot(0).UpAlti, 200, 10);
    EXPECT_EQ(t.slot(0).DownAlti, 0);
}

// Positions of a ride of another device stay in the exports that hold them: FIT to the
// semicircle, TCX to 7 decimals; every other value as the ride had it.
TEST(ForeignRide, PositionsSurviveOurExports) {
    const TimeZone z = zone("Europe/Berlin");
    const TTourData ride = readRide(RideFormat::Fit, fileBytes(kData + "/rides/sdk_ride.fit"), z);
    const auto& a = ride.slot(0).Samples;
    ASSERT_TRUE(hasPosition(a[0]));
    EXPECT_NEAR(a[0].LatDeg, 52.5, 1e-6);
    EXPECT_NEAR(a[0].LonDeg, 13.4, 1e-6);
    for (RideFormat f : {RideFormat::Fit, RideFormat::Tcx}) {
        const std::string bytes = f == RideFormat::Fit ? TourFit(ride, z) : TourTcx(ride, z);
        const TTourData back = readRide(f, span(bytes), z);
        const auto& b = back.slot(0).Samples;
        ASSERT_EQ(b.size(), a.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            ASSERT_EQ(hasPosition(b[i]), hasPosition(a[i])) << i;
            if (!hasPosition(a[i]))
                continue;
            EXPECT_NEAR(b[i].LatDeg, a[i].LatDeg, 1e-7) << i;
            EXPECT_NEAR(b[i].LonDeg, a[i].LonDeg, 1e-7) << i;
            EXPECT_EQ(b[i].Stamp, a[i].Stamp) << i;
        }
    }
}
