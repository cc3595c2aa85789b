#include "device/tav4pro/update_run.h"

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
    for (int attempt = 0; attempt < kRemoteAttempts && !ch.Terminated(); ++attempt) {
        ch.Pause(kRemoteAttemptDelay);
        std::string answer;
        if (host.GetVersion(answer, kRemoteBuffer) && answer.starts_with(kBootloaderName))
            return true;
    }
    return false;
}

} // namespace

UpdateOutcome transferFirmware(UpdaterChannel& ch, const FirmwareImage& image, UpdateLog& log) {
    MonitorHost host(ch);
    host.setSlowMode(true);
    const auto progress = [&log](std::size_t done, std::size_t total) {
        log.replaceLast(progressLine(done, total));
    };
    UpdateOutcome out;
    // Ends the run at step s, with the step's own failure line when it has one.
    const auto failAt = [&](UpdateStep s, const char* line = nullptr) {
        out.failedStep = s;
        if (line)
            log.add(line);
        return out;
    };
    std::string version;
    if (!host.GetVersion(version, kVersionBuffer))
        return failAt(UpdateStep::ReadVersion, "Version: Fehler !!!");
    log.add(versionLine(version));
    if (ch.Terminated())
        return failAt(UpdateStep::ReadVersion);

    if (!host.WriteWord(kConfigWord, kConfigValue) || !host.WriteWord(kFctl2, kFctl2Clock) ||
        !host.WriteWord(kFctl3, kFctl3Unlock))
        return failAt(UpdateStep::SetUpFlash, "Fehler beim Einrichten des Flash-Controllers!");

    log.add("Schreibe Daten in Segment 'CODEn'");
    if (!host.WriteData(kBootloaderStart, image[Segment::CodeN], progress))
        return failAt(UpdateStep::WriteBootloader, "Fehler beim Schreiben im Segment 'CODEn'!");
    log.add("Programm des Segmentes 'CODEn' ausführen");
    if (!host.SetRegisterValue(kProgramCounter, kBootloaderStart))
        return failAt(UpdateStep::StartBootloader,
                      "Fehler: Programm des Segmentes 'CODEn' wird nicht ausgeführt!");
    out.inBootloader = true;

    host.setSlowMode(false);
    if (!connectBootloader(ch, host))
        return failAt(UpdateStep::ConnectBootloader,
                      ch.Terminated() ? nullptr : "Fehler: Der Bootloader meldet sich nicht!");

    log.add("Schreibe Daten in Segment 'CODE1'");
    if (!host.WriteData(kProgramStart, image[Segment::Code1], progress))
        return failAt(UpdateStep::WriteProgram, "Fehler beim Schreiben im Segment 'CODE1'!");
    log.add("Schreibe Interrupt Vektor Tabelle");
    if (!host.WriteData(segmentInfo(Segment::CodeH).address, image[Segment::CodeH], progress))
        return failAt(UpdateStep::WriteVectors,
                      "Fehler beim Schreiben der Interrupt Vektor Tabelle!");

    if (!host.WriteWord(kFctl1, kFctl1Idle) || !host.WriteWord(kFctl3, kFctl3Lock))
        return failAt(UpdateStep::LockFlash, "Fehler beim Sperren des Flash-Controllers!");

    log.add("Programm des Segmentes 'CODE1' ausführen");
    if (!host.SetRegisterValue(kProgramCounter, kProgramStart))
        return failAt(UpdateStep::StartProgram,
                      "Fehler: Programm des Segmentes 'CODE1' wird nicht ausgeführt!");
    // The jump was sent: the main program runs, whatever comes now.
    out.inBootloader = false;
    if (ch.Terminated())
        return failAt(UpdateStep::StartProgram);
    out.ok = true;
    return out;
}

} // namespace vd::device::tav4pro
