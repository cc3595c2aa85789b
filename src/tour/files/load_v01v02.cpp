// Tour files of versions 1 to 3.
//
// Lines 1-10: "Velodat - Tour", version, DeviceType, DeviceVariant, title, start place,
// destination (a single blank when empty), date "dd.mm.yyyy", start time "hh:nn", note line
// count L; then L note lines. Lines A1-A44 after the note:
//   A1-A10   totals and means of slot 0 (written for other readers, skipped here)
//   A11      mark choice of the pulse page     A12 RecMode     A13 TourFlags
//   A14      StartStamp (version 3) or "Reserve"                A15 Calories or "Reserve"
//   A16-A20  "Reserve"
//   A21-A33  name, first name, birthday, club, BodyWeight, PulsOtg, PulsUtg, equipment,
//            MatWeight, StartDist, StartRunTime, StartUpAlti, StartDownAlti
//   A34-A43  "Reserve"                                          A44 record count N
// Then N records directly after the line feed of A44, one line feed, the mark count M and two
// lines per mark: its Time, and "name;dd.mm.yyyy;hh:mm:ss" from its Stamp.
//
// Record, little-endian; versions 2 and 3 start with the 4-byte Stamp, version 1 has none:
//   +0 Time s32 | +4 Dist s32 (10 m) | +8 Alti s16 (m) | +10 Puls u8 | +11 Cad u8 | +12 Temp s8
//   | +13 3 bytes unused. Cadence 255 marks a sample without cadence and temperature.
#include <algorithm>
#include <cstring>

#include "common/bytes.h"
#include "common/stamp.h"
#include "tour/derived/saturate.h"
#include "tour/derived/zones.h"
#include "tour/device_codes.h"
#include "tour/edit/marks.h"
#include "tour/files/load_common.h"
#include "tour/files/text_fields.h"
#include "tour/files/tour_file.h"

namespace vd::tour {

namespace {

constexpr std::size_t kRecordV1 = 16;
constexpr std::size_t kRecordV3 = 20;

// Samples without cadence between two with one get cadence and temperature on a straight line
// over time, each channel between its own two values. Sample 0 always opens the first gap.
void fillCadenceGaps(std::vector<TTourSample>& samples) {
    int j = 0;
    for (int i = 1; i < int(samples.size()); ++i) {
        if (samples[i].Cad == kCadMissing) continue;
        const TTourSample& p = samples[j];
        const TTourSample& q = samples[i];
        const float span = float(q.Time) - float(p.Time);
        for (int k = j + 1; k < i; ++k) {
            TTourSample& s = samples[k];
            const float f = span != 0 ? (float(s.Time) - float(p.Time)) / span : 0;
            s.Cad = p.Cad + (q.Cad - p.Cad) * f;
            s.Temp = p.Temp + (q.Temp - p.Temp) * f;
        }
        j = i;
    }
}

// "name;dd.mm.yyyy;hh:mm:ss". The name is what stands before the last two ";", so a name that
// holds a ";" itself reads back whole.
void readMarkLine(std::string_view line, TTourSample& mark) {
    std::size_t t = line.rfind(';');
    std::size_t d = t == std::string_view::npos || t == 0 ? std::string_view::npos
                                                          : line.rfind(';', t - 1);
    if (d == std::string_view::npos) {
        mark.Name = std::string(line);
        mark.Stamp = 0;
        return;
    }
    mark.Name = std::string(line.substr(0, d));
    auto date = splitNumbers(line.substr(d + 1, t - d - 1), '.', 3);
    auto time = splitNumbers(line.substr(t + 1), ':', 2);
    mark.Stamp = date && time ? encodeStamp((*date)[0], (*date)[1], (*date)[2], (*time)[0],
                                            (*time)[1], (*time)[2])
                              : 0;
}

} // namespace

Status LoadFileV01V02(int slot, int version, TMyFile& file, TTourData& tour,
                      const LoadContext& ctx) {
    if (!TTourData::validSlot(slot)) return Status::NotMine;
    LineSource in(file);
    readHeadLines(in, tour);

    in.skip(10); // A1-A10
    in.raw();    // A11, the pulse page's mark choice
    tour.RecMode = in.integer();
    // The comparison state belongs to a window with a compared tour, never to a file.
    tour.TourFlags = static_cast<std::uint32_t>(in.integer()) & ~std::uint32_t(kFlagCompare);
    std::string stampLine = in.raw();
    if (stampLine == kReserve)
        stampsFromRecStart(tour);
    else
        tour.StartStamp = leadingInt(stampLine);
    tour.slot(slot).Calories = in.integer();
    in.skip(5); // A16-A20
    readRiderLines(in, tour);
    in.skip(10); // A34-A43
    const int count = in.integer();
    if (in.truncated()) return Status::Damaged;

    const std::size_t recordSize = version == 1 ? kRecordV1 : kRecordV3;
    bool damaged = false;
    // A sample a device cannot have recorded ends the samples; the records after it are still
    // read past, so the marks behind them load.
    bool implausible = false;
    TTourSlot& sl = tour.slot(slot);
    sl.Samples.clear();
    sl.Grid.clear();
    // Room taken once, for no more records than the file's bytes can hold whatever it counts.
    const std::size_t room = std::min<std::size_t>(std::size_t(std::max(count, 0)), file.remaining() / recordSize);
    sl.Samples.reserve(room);
    sl.Grid.setRowCount(kFirstDataRow + int(room));
    for (int i = 0; i < count; ++i) {
        auto record = file.Read(recordSize);
        if (record.size() < recordSize) {
            damaged = true;
            break;
        }
        ByteReader r(record);
        TTourSample s = NewSample(kFirstDataRow + i);
        if (version != 1) s.Stamp = r.s32le();
        s.Time = r.s32le();
        s.Dist = r.s32le();
        s.Alti = r.s16le();
        s.Puls = r.u8();
        s.Cad = r.u8();
        s.Temp = r.s8();
        if (version == 1)
            s.Stamp = tour.TourFlags & kFlagStamps
                          ? saturatingInt(static_cast<long long>(tour.StartStamp) + s.Time)
                          : 0;
        else if (tour.DeviceType == kFamilyTav4 && i == 1 && s.Time < 20)
            tour.DeviceType = kFamilyTav5; // only TAV5 devices record faster than every 20 s
        if (implausible) continue;
        if (std::string why = implausibleSample(s, std::size_t(i)); !why.empty()) {
            implausible = damaged = true;
            if (ctx.damage) *ctx.damage = std::move(why);
            continue;
        }
        sl.Samples.push_back(std::move(s));
    }
    fillCadenceGaps(sl.Samples);
    for (const TTourSample& s : sl.Samples) fillSampleRow(sl.Grid, s, ctx.units);
    CompleteSlot(tour, slot, ctx.units);

    in.raw(); // the line feed after the records
    const int markCount = in.integer();
    if (in.truncated()) damaged = true;
    if (slot == 0) {
        tour.ClearMarks();
        for (int i = 0; i < markCount && !in.truncated(); ++i) {
            const int t = in.integer();
            std::string nameLine = in.text();
            if (in.truncated()) {
                damaged = true;
                break;
            }
            auto mark = tour.SampleAt(0, false, t);
            if (!mark) break;
            readMarkLine(nameLine, *mark);
            mark->RecPuls = edit::RecoveryPuls(tour, t);
            tour.AddMark(std::move(*mark));
        }
    }
    return damaged ? Status::Damaged : Status::Ok;
}

} // namespace vd::tour
