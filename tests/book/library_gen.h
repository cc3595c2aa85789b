// A generated library of rides for the tour book's tests, benchmarks and pictures: two-hour
// rides spread over the years, written as VX text files, tour files, VX archives of recordings
// and TAV4 raw-data files, some rides saved twice. Every ride's figures are known from how it
// was made, so totals can be checked without the code under test.
#pragma once

#include <string>
#include <vector>

#include "common/datetime.h"

namespace vd::book::test {

struct MadeRide {
    DateTime start = 0;
    int dist10m = 0;
    int durationS = 0;
    int copies = 1; // files holding this ride
};

struct LibraryPlan {
    int rides = 500;
    int firstYear = 2006;
    int years = 20;
    int copyEvery = 50; // every n-th ride is also saved as a second file
};

// Writes the library into folder (made when missing) and returns the rides as made.
std::vector<MadeRide> makeLibrary(const std::string& folder, const LibraryPlan& plan);

// One VX recording of a ride: 20-second records at a steady speed (0.1 km/h) and heart rate.
std::vector<unsigned char> makeRecording(int year, int month, int day, int hour, int minute,
                                         int records, int speed01, int puls);

// A recording with speed (0.1 km/h) and heart rate per 20-second record; mode 0 Bike1, 1 Bike2.
std::vector<unsigned char> makeRecording(int year, int month, int day, int hour, int minute,
                                         const std::vector<int>& speed01,
                                         const std::vector<int>& puls, int mode);

// The VX text file of a recording, as converting it writes it.
std::string vxTextOf(const std::vector<unsigned char>& recording);

// A year of training for the diary as VX text files: rides on four or five days a week of one
// to four hours, heart rate in blocks below, within and above 110..150, mostly Bike1, some
// Bike2; a harder block every fourth week. Returns the rides as made.
std::vector<MadeRide> makeDiaryYear(const std::string& folder, int year);

// The benchmarks' library of the given number of rides (the default plan), made once below
// $VELODAT_BOOK_BENCH_DIR (else the temporary folder) and kept for later runs; returns its
// folder, which holds the rides in "lib".
std::string benchLibrary(int rides);

} // namespace vd::book::test
