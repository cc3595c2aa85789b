/*
 * Runs a whole firmware transfer in one pass, from reading the version to the jump into the new
 * program. Every step goes through one MonitorHost, and the first failure returns through failAt,
 * which records the step and logs its line. The order matters: flash must be unlocked before any
 * write, and the bootloader must be running before the main program is replaced. inBootloader
 * follows the two jumps, so an outcome returned at any point tells which side of them the device
 * is on.
 */
#include "device/tav4pro/update_run.h"

#include <optional>

#include "device/tav4pro/monitor_host.h"
#include "device/tav4pro/monitor_protocol.h"
#include "device/tav4pro/update_texts.h"

namespace vd::device::tav4pro {
namespace {

constexpr std::size_t kVersionBuffer = 32;
constexpr std::size_t kRemoteBuffer = 256;
constexpr int kBootloaderStartDelay = 100; // ms
constexpr int kRemoteAttempts = 10;
constexpr int kRemoteAttemptDelay = 50; // ms

bool connectBootloader(UpdaterChannel& ch, MonitorHost& host) {
    ch.Pause(kBootloaderStartDelay);
    // Each silent attempt costs 50 ms here and up to 520 ms in GetVersion, so ten take nearly six
    // seconds.
    for (int attempt = 0; attempt < kRemoteAttempts && !ch.Terminated(); ++attempt) {
        ch.Pause(kRemoteAttemptDelay);
        std::string answer;
        // Any other text, such as the resident monitor's own version, counts as a failed attempt.
        if (host.GetVersion(answer, kRemoteBuffer) && answer.starts_with(kBootloaderName))
            return true;
    }
    return false;
}

} // namespace

UpdateOutcome transferFirmware(UpdaterChannel& ch, const FirmwareImage& image, UpdateLog& log,
                               Language lang) {
    MonitorHost host(ch);
    host.setSlowMode(true);
    const auto progress = [&log, lang](std::size_t done, std::size_t total) {
        log.replaceLast(progressLine(done, total, lang));
        log.written(done, total);
    };
    UpdateOutcome out;
    // Ends the run at step s, with the step's own failure line when it has one.
    const auto failAt = [&](UpdateStep s, std::optional<RunLine> line = std::nullopt) {
        // ok stays false and inBootloader keeps the value it has at the moment of failure.
        out.failedStep = s;
        if (line)
            log.add(runLine(*line, lang));
        return out;
    };
    std::string version;
    if (!host.GetVersion(version, kVersionBuffer))
        return failAt(UpdateStep::ReadVersion, RunLine::VersionError);
    log.add(versionLine(version));
    // A stop is not an error of the device, so no failure line is logged.
    if (ch.Terminated())
        return failAt(UpdateStep::ReadVersion);

    // The unlock comes last, once the clock is set; without it the controller refuses every flash
    // write.
    if (!host.WriteWord(kConfigWord, kConfigValue) || !host.WriteWord(kFctl2, kFctl2Clock) ||
        !host.WriteWord(kFctl3, kFctl3Unlock))
        return failAt(UpdateStep::SetUpFlash, RunLine::SetUpFlashError);

    log.add(runLine(RunLine::WritingCodeN, lang));
    if (!host.WriteData(kBootloaderStart, image[Segment::CodeN], progress))
        return failAt(UpdateStep::WriteBootloader, RunLine::CodeNWriteError);
    log.add(runLine(RunLine::RunningCodeN, lang));
    if (!host.SetRegisterValue(kProgramCounter, kBootloaderStart))
        return failAt(UpdateStep::StartBootloader,
                      RunLine::CodeNNotRunning);
    // The jump has no answer, so this is set as soon as it was sent; connectBootloader finds out
    // whether the bootloader really runs.
    out.inBootloader = true;

    // Not before the jump: the resident monitor needs the pause after each byte, the bootloader
    // does not.
    host.setSlowMode(false);
    if (!connectBootloader(ch, host))
        return failAt(UpdateStep::ConnectBootloader,
                      ch.Terminated() ? std::nullopt
                                       : std::optional(RunLine::BootloaderSilent));

    log.add(runLine(RunLine::WritingCode1, lang));
    if (!host.WriteData(kProgramStart, image[Segment::Code1], progress))
        return failAt(UpdateStep::WriteProgram, RunLine::Code1WriteError);
    log.add(runLine(RunLine::WritingVectors, lang));
    // This erases the whole segment that holds the vectors, from 0xFE00 on, so the running
    // bootloader must end below it.
    if (!host.WriteData(segmentInfo(Segment::CodeH).address, image[Segment::CodeH], progress))
        return failAt(UpdateStep::WriteVectors,
                      RunLine::VectorsWriteError);

    // Write mode is cleared first, then the controller is locked, both before the new program
    // takes over.
    if (!host.WriteWord(kFctl1, kFctl1Idle) || !host.WriteWord(kFctl3, kFctl3Lock))
        return failAt(UpdateStep::LockFlash, RunLine::LockFlashError);

    log.add(runLine(RunLine::RunningCode1, lang));
    if (!host.SetRegisterValue(kProgramCounter, kProgramStart))
        return failAt(UpdateStep::StartProgram,
                      RunLine::Code1NotRunning);
    // The jump was sent: the main program runs, whatever comes now.
    out.inBootloader = false;
    if (ch.Terminated())
        return failAt(UpdateStep::StartProgram);
    out.ok = true;
    return out;
}

} // namespace vd::device::tav4pro
