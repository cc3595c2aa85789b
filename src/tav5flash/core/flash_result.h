// What a connection test or an update ended with, as data: which processors were flashed, how far
// each got, and what stopped the run. The window turns it into its log line and box, the command
// line into an exit status and one line on stderr.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace vd::tav5flash {

enum class FlashFailure {
    None,
    NoReaction, // the device stayed silent within the time limit
    LineLost,   // the line went away: cable pulled, device or port gone
    PortFailed, // the port could not be opened
    Refused,    // the device answered a command with a failure
    LowBattery, // the device refused for low battery
    Aborted,    // the user stopped the run
};

struct TargetOutcome {
    bool present = false;        // the file holds an image for this processor
    bool flashed = false;        // the device acknowledged the flash command
    std::size_t pagesWritten = 0; // pages the device acknowledged
    std::size_t pages = 0;
};

struct FlashResult {
    bool update = false; // an update, not a connection test
    FlashFailure failure = FlashFailure::None;
    int failedTarget = -1;             // the processor being worked on when it failed
    std::optional<std::uint8_t> answer; // the refusing answer (Refused, LowBattery)
    std::string detail;                 // why the port failed (PortFailed)
    std::array<TargetOutcome, 2> targets; // by target number

    bool ok() const { return failure == FlashFailure::None; }
    std::size_t pagesWritten() const {
        return targets[0].pagesWritten + targets[1].pagesWritten;
    }
};

// The processor's name as the log and the status bar show it ("Main Processor").
const char* targetName(int target);

// The log's last line for a failed update: what stopped it and which processors were flashed,
// e.g. "--- Update Process FAILED: line lost (cable pulled or device gone); Data Processor
// flashed, Main Processor NOT flashed ---".
std::string failureLine(const FlashResult& result);

} // namespace vd::tav5flash
