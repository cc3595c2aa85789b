// Steps shared by the tour file readers.
#pragma once

#include <string>

#include "tour/files/my_file.h"
#include "tour/tour_data.h"
#include "tour/units.h"

namespace vd::tour {

inline constexpr const char* kReserve = "Reserve";

// Lines of a tour file. A line asked for after the end of the file reads as empty and marks the
// file as truncated.
class LineSource {
public:
    explicit LineSource(TMyFile& file) : file_(file) {}

    std::string raw();                  // the line's bytes
    std::string text();                 // the line as UTF-8 (the file holds Windows-1252)
    int integer();                      // the integer at the start of the line
    void skip(int lines);
    bool truncated() const { return truncated_; }

private:
    TMyFile& file_;
    bool truncated_ = false;
};

// Lines 3 to 10 and the note: device type and variant, title, start place, destination,
// recording date and start time, the note.
void readHeadLines(LineSource& in, TTourData& tour);
// Lines A21 to A33: the rider, weights, pulse limits and the device's start counters.
void readRiderLines(LineSource& in, TTourData& tour);

// A line A14 of "Reserve": the samples get stamps from the recording start unless the tour was
// cut, edited or appended to. A tour without a recording date gets no stamps.
void stampsFromRecStart(TTourData& tour);

// What a device records, and a chain of appended tours stays within: times from 0 to a year,
// distances from 0 to 1,000,000 km. Inside these bounds every sum and difference of two
// times or distances fits in 32 bits.
inline constexpr int kMaxSampleSeconds = 366 * 86400;
inline constexpr int kMaxSampleDist10m = 100'000'000;
// Why a loaded sample cannot have been recorded (its number counted from 1, its time or
// distance out of bounds); empty when it can.
std::string implausibleSample(const TTourSample& s, std::size_t index);

// Writes the values a loaded sample brings into its table row (the derived columns follow from
// CalculateValues).
void fillSampleRow(TTourGrid& grid, const TTourSample& s, const TUnits& units);

} // namespace vd::tour
