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

bool transferFirmware(UpdaterChannel& ch, const FirmwareImage& image, UpdateLog& log) {
    MonitorHost host(ch);
    host.setSlowMode(true);
    const auto progress = [&log](std::size_t done, std::size_t total) {
        log.replaceLast(progressLine(done, total));
    };
    std::string version;
    if (!host.GetVersion(version, kVersionBuffer)) {
        log.add("Version: Fehler !!!");
        return false;
    }
    log.add("Version: '" + version + "'");
    if (ch.Terminated())
        return false;

    if (!host.WriteWord(kConfigWord, kConfigValue) || !host.WriteWord(kFctl2, kFctl2Clock) ||
        !host.WriteWord(kFctl3, kFctl3Unlock))
        return false;

    log.add("Schreibe Daten in Segment 'CODEn'");
    if (!host.WriteData(kBootloaderStart, image[Segment::CodeN], progress)) {
        log.add("Fehler beim Schreiben im Segment 'CODEn'!");
        return false;
    }
    log.add("Programm des Segmentes 'CODEn' ausführen");
    if (!host.SetRegisterValue(kProgramCounter, kBootloaderStart)) {
        log.add("Fehler: Programm des Segmentes 'CODEn' wird nicht ausgeführt!");
        return false;
    }

    host.setSlowMode(false);
    if (!connectBootloader(ch, host))
        return false;

    log.add("Schreibe Daten in Segment 'CODE1'");
    if (!host.WriteData(kProgramStart, image[Segment::Code1], progress)) {
        log.add("Fehler beim Schreiben im Segment 'CODE1'!");
        return false;
    }
    log.add("Schreibe Interrupt Vektor Tabelle");
    if (!host.WriteData(segmentInfo(Segment::CodeH).address, image[Segment::CodeH], progress)) {
        log.add("Fehler beim Schreiben der Interrupt Vektor Tabelle!");
        return false;
    }

    if (!host.WriteWord(kFctl1, kFctl1Idle) || !host.WriteWord(kFctl3, kFctl3Lock))
        return false;

    log.add("Programm des Segmentes 'CODE1' ausführen");
    if (!host.SetRegisterValue(kProgramCounter, kProgramStart)) {
        log.add("Fehler: Programm des Segmentes 'CODE1' wird nicht ausgeführt!");
        return false;
    }
    return !ch.Terminated();
}

} // namespace vd::device::tav4pro
