// Writing tour files of versions 1 and 3 (layout in load_v01v02.cpp).
//
// Text is written in Windows-1252 and every line ends in one line feed. Floats use the general
// format with 6 significant digits. A text line is never longer than the readers take in one
// piece, and a text never carries a line break of its own, so every file reads back line for
// line.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "common/bytes.h"
#include "common/file_io.h"
#include "common/number_format.h"
#include "common/stamp.h"
#include "common/text_codec.h"
#include "tour/files/load_common.h"
#include "tour/files/tour_file.h"

namespace vd::tour {

namespace {

// A reader stops a line after kLineSize - 1 bytes before it sees the line feed, so a line of
// that length would read back as two lines.
constexpr std::size_t kMaxLineBytes = TMyFile::kLineSize - 2;

// A text as one file line: line breaks become blanks, and the encoded line is cut to what a
// reader takes as one line.
std::string oneLine(std::string_view utf8) {
    std::string bytes = utf8ToCp1252(utf8);
    std::replace(bytes.begin(), bytes.end(), '\n', ' ');
    if (bytes.size() > kMaxLineBytes) bytes.resize(kMaxLineBytes);
    return bytes;
}

// Note lines longer than a reader's line are split into several lines.
std::vector<std::string> noteLines(const std::vector<std::string>& note) {
    std::vector<std::string> out;
    for (const std::string& utf8 : note) {
        std::string bytes = utf8ToCp1252(utf8);
        std::replace(bytes.begin(), bytes.end(), '\n', ' ');
        std::size_t at = 0;
        do {
            out.push_back(bytes.substr(at, kMaxLineBytes));
            at += kMaxLineBytes;
        } while (at < bytes.size());
    }
    return out;
}

// Whole part of a value for a record field; the no-value mark writes the field's own mark.
template <class T>
T fieldValue(float v, T noValue) {
    if (!hasValue(v)) return noValue;
    if (std::isnan(v)) return 0;
    double t = std::trunc(double(v));
    constexpr double lo = std::numeric_limits<T>::min(), hi = std::numeric_limits<T>::max();
    return static_cast<T>(std::clamp(t, lo, hi));
}

float mean(const TValueStat& s) { return s.n == 0 ? 0.0f : s.sum / float(s.n); }

class Out {
public:
    void line(std::string_view bytes) {
        buf_ += bytes;
        buf_ += '\n';
    }
    void line(int v) { line(std::to_string(v)); }
    void line(float v) { line(formatGeneral6(v)); }
    void text(std::string_view utf8) { line(oneLine(utf8)); }
    // Title and places: a single blank when empty.
    void title(std::string_view utf8) { line(utf8.empty() ? std::string(" ") : oneLine(utf8)); }
    void reserve(int lines) {
        for (int i = 0; i < lines; ++i) line(kReserve);
    }
    std::string& buf() { return buf_; }

private:
    std::string buf_;
};

std::string markLine(const TTourSample& m) {
    DateParts p = decodeStamp(m.Stamp);
    char when[48];
    std::snprintf(when, sizeof when, ";%02d.%02d.%04d;%02d:%02d:%02d", p.day, p.month, p.year,
                  p.hour, p.minute, p.second);
    std::string name = oneLine(m.Name);
    name.resize(std::min(name.size(), kMaxLineBytes - std::char_traits<char>::length(when)));
    return name + when;
}

} // namespace

std::string TourFileBytes(const TTourData& tour, int pulsMarkIndex) {
    const bool stamps = tour.TourFlags & kFlagStamps;
    const TTourSlot& sl = tour.slot(0);
    const auto& st = sl.Stats;
    const TUnits european;
    Out out;

    out.line("Velodat - Tour");
    out.line(stamps ? 3 : 1);
    out.line(int(tour.DeviceType));
    out.line(tour.DeviceVariant);
    out.title(tour.Texts.Title);
    out.title(tour.Texts.StartPlace);
    out.title(tour.Texts.Destination);
    out.line(european.DateText(tour.RecStart, 0));
    out.line(european.TimeText(tour.RecStart, 0));
    const auto note = noteLines(tour.Texts.Note);
    out.line(int(note.size()));
    for (const auto& l : note) out.line(l);

    out.line(sl.TotalDist);                                 // A1
    out.line(sl.TotalTime);                                 // A2
    out.line(sl.RunTime);                                   // A3
    out.line(st[chAlti].max);                               // A4
    out.line(st[chAlti].max - st[chAlti].min);              // A5
    out.line(mean(st[chSteigen]));                          // A6
    out.line(mean(st[chSteigung]));                         // A7
    out.line(mean(st[chSpeed]));                            // A8
    out.line(mean(st[chTemp]));                             // A9
    out.line(mean(st[chPuls]));                             // A10
    out.line(pulsMarkIndex);                                // A11
    out.line(tour.RecMode);                                 // A12
    // A comparison lasts only as long as its window; the file never carries it.
    out.line(static_cast<std::int32_t>(tour.TourFlags & ~std::uint32_t(kFlagCompare))); // A13
    if (stamps)
        out.line(tour.StartStamp);                          // A14
    else
        out.reserve(1);
    if (sl.Calories < 1)
        out.reserve(1);                                     // A15
    else
        out.line(sl.Calories);
    out.reserve(5);                                         // A16-A20
    const TRider& r = tour.Texts.Rider;
    out.text(r.Name);                                       // A21
    out.text(r.FirstName);
    out.text(r.Birthday);
    out.text(r.Club);
    out.line(tour.BodyWeight);                              // A25
    out.line(tour.PulsOtg);
    out.line(tour.PulsUtg);
    out.text(r.Material);
    out.line(tour.MatWeight);                               // A29
    out.line(tour.StartDist);
    out.line(tour.StartRunTime);
    out.line(tour.StartUpAlti);
    out.line(tour.StartDownAlti);                           // A33
    out.reserve(10);                                        // A34-A43

    // All samples while table rows remain.
    const int count = std::min(int(sl.Samples.size()), sl.Grid.rowCount() - kFirstDataRow);
    out.line(std::max(count, 0));                           // A44
    std::string& buf = out.buf();
    for (int i = 0; i < count; ++i) {
        const TTourSample& s = sl.Samples[i];
        const int row = kFirstDataRow + i;
        if (stamps) appendU32le(buf, static_cast<std::uint32_t>(s.Stamp));
        appendU32le(buf, static_cast<std::uint32_t>(s.Time));
        appendU32le(buf, static_cast<std::uint32_t>(s.Dist));
        appendU16le(buf, static_cast<std::uint16_t>(fieldValue<std::int16_t>(s.Alti, 32767)));
        buf += char(fieldValue<std::uint8_t>(sl.Grid.cell(row, colPuls).asFloat(), 255));
        buf += char(fieldValue<std::uint8_t>(sl.Grid.cell(row, colCad).asFloat(), 255));
        buf += char(fieldValue<std::int8_t>(s.Temp, 127));
        buf.append(3, '\0');
    }
    buf += '\n';
    out.line(int(tour.Marks.size()));
    for (const TTourSample& m : tour.Marks) {
        out.line(m.Time);
        out.line(markLine(m));
    }
    return std::move(out.buf());
}

Status SaveTour(const std::string& path, TTourData& tour, int pulsMarkIndex, FileStatus* io) {
    FileStatus written = writeFile(path, TourFileBytes(tour, pulsMarkIndex));
    if (io) *io = written;
    if (!written.ok()) return Status::IoError;
    tour.FileName = path;
    tour.FileVersion = tour.TourFlags & kFlagStamps ? 3 : 1;
    tour.Saved = true;
    return Status::Ok;
}

} // namespace vd::tour
