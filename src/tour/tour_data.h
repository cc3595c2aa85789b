// The data of one tour window: header, two tour slots, marks and table grids.
//
// Slot 0 holds the window's own tour; slot 1 a tour being compared with it (filled only while a
// comparison is active). The window owns one TTourData; formats, evaluation and views work on it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "tour/channels.h"
#include "tour/derived/derived_state.h"
#include "tour/sample.h"
#include "tour/tour_grid.h"
#include "tour/value_stat.h"

namespace vd::tour {

enum TourFlagBits : std::uint32_t {
    kFlagDeleted = 0x00000001,   // samples deleted in a range
    kFlagEdited = 0x00000002,    // values edited in a range
    kFlagAppended = 0x00000004,  // tours appended; absolute times no longer match
    kFlagStamps = 0x40000000,    // samples carry valid stamps; saves as file version 3
    kFlagCompare = 0x80000000,   // a comparison is active
};

struct TRider {
    std::string Name, FirstName;
    std::string Birthday; // "dd.mm.yyyy"
    std::string Club, Material;
};

// Texts of a tour, held by the window's edit controls and read from them on save and print.
struct TTourTexts {
    std::string Title;       // at most 60 characters
    std::string StartPlace;  // 50
    std::string Destination; // 50
    std::vector<std::string> Note; // lines; 2000 characters in all
    TRider Rider;
};

struct TTourSlot {
    int TotalTime = 0;    // s, sum of the time steps
    int RunTime = 0;      // s, sum of the time steps whose speed is above 0
    int TotalDist = 0;    // units of 10 m
    int Calories = 0;     // kcal; 0 when unknown
    int UpAlti = 0;       // m
    int DownAlti = 0;     // m
    int CountSteigen = 0; // climbs of more than 50 m
    int CountSinken = 0;  // descents of more than 50 m
    std::array<TValueStat, kChannelCount> Stats{};
    std::vector<TTourSample> Samples;
    TTourGrid Grid;
    TZoneTimes Zone; // heart-rate zone of this slot
};

// Result of FindSample.
struct FoundSample {
    bool found = false; // false only for an empty list
    bool isNew = false; // the sample was interpolated and is not in the list
    int pos = 0;        // insert position
    int index = -1;     // index of the existing sample when !isNew
    TTourSample sample; // a copy of the existing sample, or the interpolated one
};

class TTourData {
public:
    std::string FileName;
    bool Saved = true;
    int FileVersion = 0;
    int TourNumber = -1;
    std::uint8_t DeviceType = 0;
    int DeviceVariant = 0;
    int RecMode = 0;
    DateTime RecStart = 0;
    std::int32_t StartStamp = 0;
    int BodyWeight = 75; // kg
    int MatWeight = 8;   // kg
    int PulsUtg = 110;   // lower pulse limit, 1/min
    int PulsOtg = 150;   // upper pulse limit, 1/min
    int StartDist = 0;   // km (device odometer), or units of 10 m from a VX text file
    int StartRunTime = 0;  // s
    int StartUpAlti = 0;   // m
    int StartDownAlti = 0; // m
    int FirstAlti = 0;     // VX text files only
    int FirstTemp = 0;     // VX text files only
    std::uint32_t TourFlags = 0;
    std::vector<std::uint8_t> RawBlock; // undecoded sample block of a version-0 file
    TTourTexts Texts;

    std::array<TTourSlot, 2> Slots;
    std::vector<TTourSample> Marks; // slot 0 only, in Time order
    TDerivedState Derived;

    static bool validSlot(int slot) { return slot == 0 || slot == 1; }
    TTourSlot& slot(int s) { return Slots[s == 1 ? 1 : 0]; }
    const TTourSlot& slot(int s) const { return Slots[s == 1 ? 1 : 0]; }

    // Sample lists; an invalid slot makes each operation do or return nothing.
    void AddSample(int slot, TTourSample s);
    void InsertSample(int slot, int i, TTourSample s);
    TTourSample* GetSample(int slot, int i);
    const TTourSample* GetSample(int slot, int i) const;
    void DeleteSample(int slot, int i);
    void ClearSamples(int slot);
    int SampleCount(int slot) const;

    void AddMark(TTourSample m) { Marks.push_back(std::move(m)); }
    void InsertMark(int i, TTourSample m);
    TTourSample* GetMark(int i);
    void DeleteMark(int i);
    void ClearMarks() { Marks.clear(); }
    // Index of the first mark whose Time >= time, or -1; exact tells whether it is equal.
    int FindMark(int time, bool* exact = nullptr) const;

    // Finds the sample at a time or distance, interpolating a new one between two samples.
    FoundSample FindSample(int slot, bool byDistance, int key) const;
    // Like FindSample, but always a record of its own (copy or new); nothing for an empty list.
    std::optional<TTourSample> SampleAt(int slot, bool byDistance, int key) const;

    bool comparing() const { return TourFlags & kFlagCompare; }
};

} // namespace vd::tour
