#include "device/tav4pro/update_texts.h"

#include <cstdio>

namespace vd::device::tav4pro {
namespace {

std::string format(const char* pattern, const std::string& value) {
    std::string out = pattern;
    const auto at = out.find("%s");
    return out.replace(at, 2, value);
}

std::string errorLine(const LoadResult& r) {
    const std::string name = segmentInfo(r.segment).name;
    switch (r.error) {
    case LoadError::MissingAddress:
        return "Fehler: Adresse " + std::string(segmentInfo(r.segment).addrLine) +
               " des Segmentes " + name + " fehlt  (Übertragung abgebrochen)!";
    case LoadError::Format:
        return format("Fehler: Formatfehler in Zeile '%s'  (Übertragung abgebrochen)!", r.line);
    case LoadError::Overflow:
        return "Fehler: Speicherüberlauf " + name + "  (Übertragung abgebrochen)!";
    case LoadError::Empty:
        return "Fehler: Segment " + name + " enthält keine Daten  (Übertragung abgebrochen)!";
    case LoadError::ReachesVectors:
        return "Fehler: Segment " + name + " ist " + std::to_string(r.image[r.segment].size()) +
               " Byte lang und reicht über FE00 in das Segment der Interrupt-Vektoren, das die "
               "Aktualisierung danach löscht; erlaubt sind 512 Byte  (Übertragung abgebrochen)!";
    case LoadError::None:
        break;
    }
    return {};
}

} // namespace

std::string fileLine(const std::string& path) {
    return format("Datei: '%s'", path);
}

std::string cannotOpenLine(const std::string& path) {
    return format("Fehler: Datei '%s' kann nicht geöffnet werden (Übertragung abgebrochen)!", path);
}

std::vector<std::string> loadLines(const std::string& path, const LoadResult& r) {
    std::vector<std::string> lines{format("Lade Daten aus Datei '%s'", path)};
    // The segment an error struck in was begun, unless its address line was missing.
    int begun = r.segmentsLoaded;
    if (r.error == LoadError::Format || r.error == LoadError::Overflow)
        begun = int(r.segment) + 1;
    for (int i = 0; i < begun; ++i) {
        const std::string name = kSegments[std::size_t(i)].name;
        lines.push_back("Lade Daten des Segmentes " + name);
        if (i < r.segmentsLoaded)
            lines.push_back("Daten des Segmentes " + name + " geladen (" +
                            std::to_string(r.image.segments[std::size_t(i)].size()) + " Byte)");
    }
    if (r.error != LoadError::None) {
        lines.push_back(errorLine(r));
        return lines;
    }
    lines.insert(lines.end(), {"Laden der Daten erfolgreich abgeschlossen.", "------------",
                               "Bitte schalten Sie Ihren TAV4Pro/TAV4000 in den Kommunikationsmodus!",
                               "Starten Sie danach die Aktualisierung!", "------------"});
    return lines;
}

std::string runStartedLine(int run) {
    return "Aktualisierung gestartet (" + std::to_string(run) + ")";
}

std::string portOpenedLine(const std::string& port, int baud) {
    return "Schnittstelle '" + port + "' mit " + std::to_string(baud) + ":8N1 geöffnet";
}

std::string portOpenFailedLine(const std::string& port) {
    return format("Fehler beim Öffnen der Schnittstelle '%s'", port);
}

std::string progressLine(std::size_t done, std::size_t total) {
    char text[64];
    std::snprintf(text, sizeof text, "%06zu von %06zu Bytes geschrieben", done, total);
    return text;
}

std::string runEndLine(bool success, long long seconds) {
    return "Aktualisierung der Firmware nach " + std::to_string(seconds) + " Sekunden " +
           (success ? "erfolgreich abgeschlossen!" : "abgebrochen!");
}

std::string versionLine(std::string_view deviceText) {
    std::string shown;
    for (unsigned char c : deviceText) {
        if (c >= 0x20 && c < 0x7F) {
            shown += char(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            shown += buf;
        }
    }
    return "Version: '" + shown + "'";
}

namespace {

const char* stepName(UpdateStep step) {
    switch (step) {
    case UpdateStep::OpenPort:
        return "Öffnen der Schnittstelle";
    case UpdateStep::ReadVersion:
        return "Lesen der Version";
    case UpdateStep::SetUpFlash:
        return "Einrichten und Entsperren des Flash-Controllers";
    case UpdateStep::WriteBootloader:
        return "Schreiben des Bootloaders (Segment CODEn)";
    case UpdateStep::StartBootloader:
        return "Starten des Bootloaders";
    case UpdateStep::ConnectBootloader:
        return "Verbindung zum Bootloader (keine Antwort 'REMOTE')";
    case UpdateStep::WriteProgram:
        return "Schreiben des Programms (Segment CODE1)";
    case UpdateStep::WriteVectors:
        return "Schreiben der Interrupt Vektor Tabelle";
    case UpdateStep::LockFlash:
        return "Sperren des Flash-Controllers";
    case UpdateStep::StartProgram:
        return "Starten des Programms";
    }
    return "";
}

} // namespace

std::vector<std::string> failureLines(const UpdateOutcome& outcome, bool stopped) {
    std::vector<std::string> lines{std::string(stopped ? "Abgebrochen beim Schritt: "
                                                       : "Fehlgeschlagen beim Schritt: ") +
                                   stepName(outcome.failedStep)};
    // The device's state, then what to do: two short lines, as the log does not wrap.
    if (outcome.inBootloader)
        lines.insert(lines.end(), {"Das Gerät steht jetzt in seinem Bootloader.",
                                   "Lassen Sie es angeschlossen und eingeschaltet und starten Sie "
                                   "die Aktualisierung erneut!"});
    else if (outcome.failedStep <= UpdateStep::SetUpFlash)
        lines.insert(lines.end(), {"Die Firmware des Geräts ist unverändert.",
                                   "Prüfen Sie Kabel und Schnittstelle, schalten Sie das Gerät in "
                                   "den Kommunikationsmodus und starten Sie die Aktualisierung "
                                   "erneut!"});
    else
        lines.insert(lines.end(), {"Der Bootloader wurde nur zum Teil geschrieben.",
                                   "Schalten Sie das Gerät in den Kommunikationsmodus und starten "
                                   "Sie die Aktualisierung erneut!"});
    return lines;
}

std::string portName(int port) {
    return "COM" + std::to_string(port) + ":";
}

} // namespace vd::device::tav4pro
