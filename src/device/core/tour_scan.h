// The tour list of a memory image: one entry per complete tour of at least 120 s, with its key
// figures, sorted by start and numbered, and the device's lifetime counters at each tour's start.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "device/core/memory_image.h"

namespace vd::device {

struct TourEntry {
    int number = 0;            // 1, 2, 3 in list order
    std::size_t firstWord = 0; // word of the start record
    DateTime date = 0;         // whole days; 0 when the date could not be formed
    int startSeconds = 0;      // time of day of the start, s
    int recTimeS = 0;          // recording time
    int dist10m = 0;           // distance count, units of 10 m
    int runTimeS = 0;          // riding time
    std::string mode;          // mode text; empty when the mode byte has no meaning
    int climbM = 0, descentM = 0;
    // Lifetime counters at the tour's start, as the counter pass leaves them.
    long long startRunTimeS = 0, startDistKm = 0, startClimbM = 0, startDescentM = 0;
};

// A date or time of a start record that does not form a valid value. The scan goes on; the
// window shows each as a message box.
struct DateIssue {
    enum Kind {
        SetDeviceDate,  // 29 or 30 February moved to March: the device's date is wrong
        DateConversion, // month and day form no date; the entry's date is 0
        TimeConversion, // hour and minute form no time (kind 3); the entry's time is 0
    };
    Kind kind = DateConversion;
    int year = 0, month = 0, day = 0;
    std::string timeText; // TimeConversion: the time as read, "hh:mm:00"
};
std::string dateIssueTitle(const DateIssue& issue);
std::string dateIssueText(const DateIssue& issue);
using DateIssueFn = std::function<void(const DateIssue&)>;

// Climb and descent summed in steps of at least a kind's threshold.
class ScanHysteresis {
public:
    explicit ScanHysteresis(DeviceKind k);
    void add(int changeM);
    int climbM() const { return climb_; }
    int descentM() const { return descent_; }

private:
    int threshold_;
    int acc_ = 0, climb_ = 0, descent_ = 0;
};

std::vector<TourEntry> scanTours(ImageView image, DeviceKind k, const DeviceDate& header,
                                 const DateIssueFn& report = {});

} // namespace vd::device
