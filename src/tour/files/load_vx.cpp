// VX text files (version 4), written by the VX import library.
//
// Lines end in CR LF, fields are separated by tabs:
//   1 "VXFile"   2 "4"
//   3 header: "4", start altitude (m), start date "DD.MM.YYYY", start time "HH:MM:SS", mode,
//     end date, end time, odometer x 100, duration "HH:MM:SS", block count
//   4 total distance (10 m)   5 count C of data lines minus one
//   then C + 1 data lines: elapsed s, time of day s, distance (10 m), speed x 100, heart rate,
//     altitude (m), mark flag 0/1, cadence, temperature
// The rider, weights and pulse limits come from the user's settings, not from the file.
#include <cstdint>

#include "common/stamp.h"
#include "tour/derived/saturate.h"
#include "tour/derived/zones.h"
#include "tour/device_codes.h"
#include "tour/edit/marks.h"
#include "tour/files/load_common.h"
#include "tour/files/text_fields.h"
#include "tour/files/tour_file.h"
#include "tour/user_settings.h"

namespace vd::tour {

namespace {

int seconds(std::string_view hms) {
    auto p = splitNumbers(hms, ':', 3);
    return p ? saturatingInt((*p)[0] * 3600LL + (*p)[1] * 60LL + (*p)[2]) : 0;
}

} // namespace

Status LoadFileVX(int slot, TMyFile& file, TTourData& tour, const LoadContext& ctx) {
    if (!TTourData::validSlot(slot)) return Status::NotMine;
    tour.TourFlags = 0;
    ApplyUserSettings(ctx.user ? *ctx.user : UserSettings{}, tour, true);
    tour.DeviceType = kFamilyVxText;
    tour.DeviceVariant = 0;

    LineSource in(file);
    const std::string header(withoutCr(in.raw()));
    tour.FirstAlti = leadingInt(tabField(header, 2));
    auto date = parseDate(tabField(header, 3));
    auto time = parseTime(tabField(header, 4));
    tour.RecStart = date && time ? *date + *time : 0;
    tour.RecMode = leadingInt(tabField(header, 5));
    tour.StartDist = leadingInt(tabField(header, 8));
    tour.StartRunTime = seconds(tabField(header, 9));

    in.raw(); // total distance
    const int lastLine = leadingInt(withoutCr(in.raw()));
    if (in.truncated()) return Status::Damaged;

    TTourSlot& sl = tour.slot(slot);
    sl.Samples.clear();
    sl.Grid.clear();
    std::vector<int> markTimes;
    bool damaged = false;
    for (long long i = 0; i <= lastLine; ++i) {
        const std::string line(withoutCr(in.raw()));
        if (in.truncated()) {
            damaged = true;
            break;
        }
        TTourSample s = NewSample(kFirstDataRow + int(i));
        s.Time = leadingInt(tabField(line, 1));
        // Without a recording date the clock time of a sample is unknown.
        const long long secondOfDay = leadingInt(tabField(line, 2));
        s.Stamp = tour.RecStart != 0 ? saturatingInt(stampOfDay(tour.RecStart, 0) + secondOfDay) : 0;
        s.Dist = leadingInt(tabField(line, 3));
        if (std::string why = implausibleSample(s, std::size_t(i)); !why.empty()) {
            damaged = true;
            if (ctx.damage) *ctx.damage = std::move(why);
            break;
        }
        s.Puls = static_cast<std::uint8_t>(leadingInt(tabField(line, 5)));
        s.Alti = static_cast<std::int16_t>(leadingInt(tabField(line, 6)));
        if (tabField(line, 7) == "1") markTimes.push_back(s.Time);
        s.Cad = static_cast<std::uint8_t>(leadingInt(tabField(line, 8)));
        s.Temp = static_cast<std::int8_t>(leadingInt(tabField(line, 9)));
        if (i == 0) tour.FirstTemp = int(s.Temp);
        fillSampleRow(sl.Grid, s, ctx.units);
        sl.Samples.push_back(std::move(s));
    }
    CompleteSlot(tour, slot, ctx.units);

    if (slot == 0) {
        tour.ClearMarks();
        int k = 0;
        for (int t : markTimes) {
            auto mark = tour.SampleAt(0, false, t);
            if (!mark) break;
            mark->Name = "Marker" + std::to_string(++k);
            mark->RecPuls = edit::RecoveryPuls(tour, t);
            tour.AddMark(std::move(*mark));
        }
    }
    return damaged ? Status::Damaged : Status::Ok;
}

} // namespace vd::tour
