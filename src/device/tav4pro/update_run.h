// One firmware update through the TAV4Pro monitor, once the port is open:
//   1. read the version; set up the flash clock and unlock the flash controller
//   2. write the bootloader (CODEn) at 0xFC00 in slow mode and jump to it
//   3. leave slow mode, wait for the bootloader to answer "REMOTE" (up to ten attempts)
//   4. write the main program (CODE1) at 0x8000 and the vector table (CODEh) at 0xFFE0
//   5. lock the flash controller and jump to 0x8000
// Each step runs only when every earlier one succeeded and no stop was asked for.
#pragma once

#include <string>

#include "device/tav4pro/firmware_text.h"
#include "device/tav4pro/updater_channel.h"

namespace vd::device::tav4pro {

class UpdateLog {
public:
    virtual ~UpdateLog() = default;
    // Adds a line.
    virtual void add(const std::string& line) = 0;
    // Replaces the last line (adds one when there is none).
    virtual void replaceLast(const std::string& line) = 0;
    // The bytes of the segment being written so far, told besides the progress line that
    // replaces the last one, for a face that draws its own bar.
    virtual void written(std::size_t /*done*/, std::size_t /*total*/) {}
};

// The steps of a run, in their order.
enum class UpdateStep {
    OpenPort,
    ReadVersion,
    SetUpFlash,        // clock and unlock of the flash controller
    WriteBootloader,   // CODEn
    StartBootloader,
    ConnectBootloader, // "REMOTE"
    WriteProgram,      // CODE1
    WriteVectors,      // CODEh
    LockFlash,
    StartProgram,
};

struct UpdateOutcome {
    bool ok = false;
    UpdateStep failedStep = UpdateStep::OpenPort; // the step that failed or was stopped
    // The bootloader was started and the main program not: the device now sits in its
    // bootloader and needs another run.
    bool inBootloader = false;
};

// The language of the log's lines: German for the window, which translates them, English for
// the command line.
enum class Language { German, English };

// The steps after the port was opened; what they achieved.
UpdateOutcome transferFirmware(UpdaterChannel& channel, const FirmwareImage& image,
                               UpdateLog& log, Language lang = Language::German);

} // namespace vd::device::tav4pro
