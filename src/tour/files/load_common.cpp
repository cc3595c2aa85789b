/*
 * Turns the leading text lines of a tour file into tour fields and holds the sample steps the
 * readers share. The lines carry no field names, so a value is known only by its position: each
 * read takes the next line, and calls must run in file order. Reading past the end sets a flag
 * that stays set, so a reader can test it once after a group of lines.
 */
#include "tour/files/load_common.h"

#include "common/stamp.h"
#include "common/text_codec.h"
#include "tour/derived/saturate.h"
#include "tour/files/text_fields.h"

namespace vd::tour {

std::string LineSource::raw() {
    std::string line;
    // A last line without a line feed still counts as read; only asking for another one sets the
    // flag.
    if (file_.atEnd()) {
        truncated_ = true;
        return line;
    }
    file_.ReadLine(line);
    return line;
}

std::string LineSource::text() { return cp1252ToUtf8(raw()); }

int LineSource::integer() { return leadingInt(raw()); }

void LineSource::skip(int lines) {
    for (int i = 0; i < lines; ++i) raw();
}

void readHeadLines(LineSource& in, TTourData& tour) {
    tour.DeviceType = static_cast<std::uint8_t>(in.integer());
    tour.DeviceVariant = in.integer();
    tour.Texts.Title = in.text();
    tour.Texts.StartPlace = in.text();
    tour.Texts.Destination = in.text();
    // Both lines are taken before either is tested, so a malformed date does not shift the lines
    // after it.
    auto date = parseDate(in.raw());
    auto time = parseTime(in.raw());
    tour.RecStart = date && time ? *date + *time : 0;

    int noteLines = in.integer();
    tour.Texts.Note.clear();
    // The count comes from the file, so the loop also ends with the data, whatever number it
    // holds.
    for (int i = 0; i < noteLines && !in.truncated(); ++i) {
        std::string line = in.text();
        if (!in.truncated()) tour.Texts.Note.push_back(std::move(line));
    }
}

void readRiderLines(LineSource& in, TTourData& tour) {
    TRider& r = tour.Texts.Rider;
    r.Name = in.text();
    r.FirstName = in.text();
    r.Birthday = in.text();
    // Shown with the program's date separator whatever the file used.
    if (r.Birthday.size() > 2) r.Birthday[2] = '.';
    if (r.Birthday.size() > 5) r.Birthday[5] = '.';
    r.Club = in.text();
    tour.BodyWeight = in.integer();
    tour.PulsOtg = saturatingTrunc(leadingNumber(in.raw()));
    tour.PulsUtg = saturatingTrunc(leadingNumber(in.raw()));
    r.Material = in.text();
    tour.MatWeight = in.integer();
    tour.StartDist = in.integer();
    tour.StartRunTime = in.integer();
    tour.StartUpAlti = in.integer();
    tour.StartDownAlti = in.integer();
}

void stampsFromRecStart(TTourData& tour) {
    if (tour.TourFlags & (kFlagDeleted | kFlagEdited | kFlagAppended) || tour.RecStart == 0) {
        tour.StartStamp = 0;
        return;
    }
    // The version 1 reader tests this flag to give each sample StartStamp plus its Time: 90 s into
    // the tour, StartStamp + 90.
    tour.TourFlags |= kFlagStamps;
    DateParts p = decodeDateTime(tour.RecStart);
    tour.StartStamp = encodeStamp(p.day, p.month, p.year, p.hour, p.minute, 0);
}

std::string implausibleSample(const TTourSample& s, std::size_t index) {
    const std::string at = "sample " + std::to_string(index + 1) + ": ";
    if (s.Time < 0 || s.Time > kMaxSampleSeconds)
        return at + "time " + std::to_string(s.Time) + " s is outside what a device records (0 to " +
               std::to_string(kMaxSampleSeconds) + " s)";
    if (s.Dist < 0 || s.Dist > kMaxSampleDist10m)
        return at + "distance " + std::to_string(s.Dist) +
               " x 10 m is outside what a device records (0 to 1000000 km)";
    return {};
}

void fillSampleRow(TTourGrid& grid, const TTourSample& s, const TUnits& units) {
    const int row = s.Row;
    // The no-value mark goes into the cell unconverted, since a change of units could turn it into
    // an ordinary-looking number.
    auto display = [](float v, double converted) { return hasValue(v) ? float(converted) : kNoValue; };
    grid.at(row, colNr).setInt(s.Stamp);
    grid.at(row, colTime).setInt(s.Time);
    grid.at(row, colDist).setInt(saturatingTrunc(units.DistValue(s.Dist)));
    grid.at(row, colAlti).setFloat(display(s.Alti, units.AltiValue(s.Alti)));
    grid.at(row, colPuls).setFloat(s.Puls);
    grid.at(row, colCad).setFloat(s.Cad);
    grid.at(row, colTemp).setFloat(display(s.Temp, units.TempValue(s.Temp)));
}

} // namespace vd::tour
