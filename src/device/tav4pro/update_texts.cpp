/*
 * Builds the log lines of loading and updating in German or English. Each line is a pair of
 * patterns, and say picks one and puts the values in; the public functions mostly choose the
 * pattern and turn numbers into text. Steps and run lines are looked up by enum value, so those
 * tables must keep the order of their enums. Lines about a failed load or run are put together
 * from the result structures, so they depend on the fields the loader and transferFirmware fill
 * in.
 */
#include "device/tav4pro/update_texts.h"

#include <cstdio>
#include <initializer_list>

namespace vd::device::tav4pro {
namespace {

// A line of the log in both languages; values stand as %1, %2.
struct Text {
    // Both patterns of a pair must use the same placeholders, since the values are passed without
    // regard to the language.
    const char* german;
    const char* english;
};

constexpr Text kFile{"Datei: '%1'", "File: '%1'"};
constexpr Text kCannotOpen{
    "Fehler: Datei '%1' kann nicht geöffnet werden (Übertragung abgebrochen)!",
    "Error: file '%1' cannot be opened (transfer aborted)!"};
constexpr Text kLoadingFile{"Lade Daten aus Datei '%1'", "Loading data from file '%1'"};
constexpr Text kLoadingSegment{"Lade Daten des Segmentes %1", "Loading data of segment %1"};
constexpr Text kSegmentLoaded{"Daten des Segmentes %1 geladen (%2 Byte)",
                              "Data of segment %1 loaded (%2 bytes)"};
// %1 is the address line looked for, %2 the segment's name.
constexpr Text kMissingAddress{
    "Fehler: Adresse %1 des Segmentes %2 fehlt  (Übertragung abgebrochen)!",
    "Error: address %1 of segment %2 is missing  (transfer aborted)!"};
constexpr Text kFormatError{"Fehler: Formatfehler in Zeile '%1'  (Übertragung abgebrochen)!",
                            "Error: format error in line '%1'  (transfer aborted)!"};
constexpr Text kOverflow{"Fehler: Speicherüberlauf %1  (Übertragung abgebrochen)!",
                         "Error: memory overflow %1  (transfer aborted)!"};
constexpr Text kEmpty{"Fehler: Segment %1 enthält keine Daten  (Übertragung abgebrochen)!",
                      "Error: segment %1 contains no data  (transfer aborted)!"};
// The limit follows from the start of the bootloader: 0xFC00 plus 512 bytes is 0xFE00, where the
// vectors' segment begins.
constexpr Text kReachesVectors{
    "Fehler: Segment %1 ist %2 Byte lang und reicht über FE00 in das Segment der "
    "Interrupt-Vektoren, das die Aktualisierung danach löscht; erlaubt sind 512 Byte  "
    "(Übertragung abgebrochen)!",
    "Error: segment %1 is %2 bytes long and reaches past FE00 into the interrupt vector segment, "
    "which the update erases afterwards; 512 bytes are allowed  (transfer aborted)!"};
// Added in this order after a load without error; loadLines walks the whole array, so lines can be
// added or removed here alone.
constexpr Text kLoaded[] = {
    {"Laden der Daten erfolgreich abgeschlossen.", "Data loaded successfully."},
    {"------------", "------------"},
    {"Bitte schalten Sie Ihren TAV4Pro/TAV4000 in den Kommunikationsmodus!",
     "Please switch your TAV4Pro/TAV4000 to communication mode!"},
    {"Starten Sie danach die Aktualisierung!", "Then start the update!"},
    {"------------", "------------"},
};
// %1 is the number of the run.
constexpr Text kRunStarted{"Aktualisierung gestartet (%1)", "Update started (%1)"};
// %2 is the baud rate; the rest of the format is fixed text.
constexpr Text kPortOpened{"Schnittstelle '%1' mit %2:8N1 geöffnet", "Port '%1' opened at %2:8N1"};
constexpr Text kPortOpenFailed{"Fehler beim Öffnen der Schnittstelle '%1'",
                               "Error opening port '%1'"};
constexpr Text kProgress{"%1 von %2 Bytes geschrieben", "%1 of %2 bytes written"};
constexpr Text kRunDone{"Aktualisierung der Firmware nach %1 Sekunden erfolgreich abgeschlossen!",
                        "Firmware update completed successfully after %1 seconds!"};
constexpr Text kRunAborted{"Aktualisierung der Firmware nach %1 Sekunden abgebrochen!",
                           "Firmware update aborted after %1 seconds!"};
constexpr Text kStoppedAt{"Abgebrochen beim Schritt: %1", "Cancelled at step: %1"};
constexpr Text kFailedAt{"Fehlgeschlagen beim Schritt: %1", "Failed at step: %1"};

// The device's state after a failed run, then what to do: two short lines, as the log does not
// wrap.
constexpr Text kInBootloader[] = {
    {"Das Gerät steht jetzt in seinem Bootloader.", "The device is now in its bootloader."},
    {"Lassen Sie es angeschlossen und eingeschaltet und starten Sie die Aktualisierung erneut!",
     "Leave it connected and switched on, and start the update again!"}};
// Holds for failures up to the set-up of the flash controller, as no flash has been erased by
// then.
constexpr Text kUnchanged[] = {
    {"Die Firmware des Geräts ist unverändert.", "The device's firmware is unchanged."},
    {"Prüfen Sie Kabel und Schnittstelle, schalten Sie das Gerät in den Kommunikationsmodus und "
     "starten Sie die Aktualisierung erneut!",
     "Check the cable and the port, switch the device to communication mode and start the "
     "update again!"}};
// Used for later failures while inBootloader is false. Like the other two advice arrays it must
// have exactly two entries, because failureLines reads both by index.
constexpr Text kPartlyWritten[] = {
    {"Der Bootloader wurde nur zum Teil geschrieben.", "The bootloader was only partly written."},
    {"Schalten Sie das Gerät in den Kommunikationsmodus und starten Sie die Aktualisierung "
     "erneut!",
     "Switch the device to communication mode and start the update again!"}};

// The steps, in the order of UpdateStep.
constexpr Text kSteps[] = {
    {"Öffnen der Schnittstelle", "Opening the port"},
    {"Lesen der Version", "Reading the version"},
    {"Einrichten und Entsperren des Flash-Controllers",
     "Setting up and unlocking the flash controller"},
    {"Schreiben des Bootloaders (Segment CODEn)", "Writing the bootloader (segment CODEn)"},
    {"Starten des Bootloaders", "Starting the bootloader"},
    {"Verbindung zum Bootloader (keine Antwort 'REMOTE')",
     "Connecting to the bootloader (no answer 'REMOTE')"},
    {"Schreiben des Programms (Segment CODE1)", "Writing the program (segment CODE1)"},
    {"Schreiben der Interrupt Vektor Tabelle", "Writing the interrupt vector table"},
    {"Sperren des Flash-Controllers", "Locking the flash controller"},
    {"Starten des Programms", "Starting the program"},
};
// Catches a step added to the enum without a text, but not two entries in the wrong order.
static_assert(std::size(kSteps) == std::size_t(UpdateStep::StartProgram) + 1);

// The text in the language with its values put in, in one pass, so that a value holding "%2"
// stays as it is.
std::string say(const Text& text, Language lang, std::initializer_list<std::string> values = {}) {
    const std::string pattern = lang == Language::German ? text.german : text.english;
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A '%' at the very end gets NUL as its next character and is copied as it stands.
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        // Placeholders have a single digit, counted from 1. With two values "%2" is replaced,
        // while "%3" and "%0" stay in the text.
        if (pattern[i] == '%' && next >= '1' && std::size_t(next - '0') <= values.size()) {
            // The value goes straight to the output and is not scanned again. With "COM3:" and
            // "9600", kPortOpened gives "Port 'COM3:' opened at 9600:8N1".
            out += values.begin()[next - '1'];
            // Skips the digit as well; the loop itself steps over the '%'.
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// Turns a load error into its line. The cases use different fields of the result: the segment for
// its name and address line, the line text for a format error, and the image for the size of a
// segment that is too long. No error gives an empty string.
std::string errorLine(const LoadResult& r, Language lang) {
    const std::string name = segmentInfo(r.segment).name;
    switch (r.error) {
    case LoadError::MissingAddress:
        return say(kMissingAddress, lang, {segmentInfo(r.segment).addrLine, name});
    case LoadError::Format:
        return say(kFormatError, lang, {r.line});
    case LoadError::Overflow:
        return say(kOverflow, lang, {name});
    case LoadError::Empty:
        return say(kEmpty, lang, {name});
    case LoadError::ReachesVectors:
        // The size is taken from the image, so the loader has to leave the oversized segment's
        // bytes in it.
        return say(kReachesVectors, lang, {name, std::to_string(r.image[r.segment].size())});
    case LoadError::None:
        break;
    }
    return {};
}

} // namespace

std::string fileLine(const std::string& path, Language lang) {
    return say(kFile, lang, {path});
}

std::string cannotOpenLine(const std::string& path, Language lang) {
    return say(kCannotOpen, lang, {path});
}

// Rebuilds the course of a load from its result: a begin line for each segment started, a size
// line for each one finished, then either the error or the closing instructions.
std::vector<std::string> loadLines(const std::string& path, const LoadResult& r, Language lang) {
    std::vector<std::string> lines{say(kLoadingFile, lang, {path})};
    // The segment an error struck in was begun, unless its address line was missing.
    int begun = r.segmentsLoaded;
    // Only these two errors strike while a segment's data is being read. With one segment loaded
    // and a format error in the second, begun is 2: the second gets its begin line but no size
    // line, and the error follows.
    if (r.error == LoadError::Format || r.error == LoadError::Overflow)
        begun = int(r.segment) + 1;
    for (int i = 0; i < begun; ++i) {
        const std::string name = kSegments[std::size_t(i)].name;
        lines.push_back(say(kLoadingSegment, lang, {name}));
        // Segments are loaded in the order of kSegments, so the first segmentsLoaded of them are
        // complete.
        if (i < r.segmentsLoaded)
            lines.push_back(say(kSegmentLoaded, lang,
                                {name, std::to_string(r.image.segments[std::size_t(i)].size())}));
    }
    if (r.error != LoadError::None) {
        lines.push_back(errorLine(r, lang));
        // Returning here keeps the call to start the update out of the log of a failed load.
        return lines;
    }
    for (const Text& t : kLoaded)
        lines.push_back(say(t, lang));
    return lines;
}

std::string runStartedLine(int run, Language lang) {
    return say(kRunStarted, lang, {std::to_string(run)});
}

std::string portOpenedLine(const std::string& port, int baud, Language lang) {
    return say(kPortOpened, lang, {port, std::to_string(baud)});
}

std::string portOpenFailedLine(const std::string& port, Language lang) {
    return say(kPortOpenFailed, lang, {port});
}

// Pads both numbers to six digits, so 512 of 2048 reads "000512 of 002048" and the line keeps its
// width while it is replaced again and again. Larger numbers only widen it.
std::string progressLine(std::size_t done, std::size_t total, Language lang) {
    // Room for the 20 digits of the largest 64-bit size and the closing NUL.
    char doneText[24], totalText[24];
    std::snprintf(doneText, sizeof doneText, "%06zu", done);
    std::snprintf(totalText, sizeof totalText, "%06zu", total);
    return say(kProgress, lang, {doneText, totalText});
}

// A stopped run and a failed one get the same line here; failureLines tells them apart.
std::string runEndLine(bool success, long long seconds, Language lang) {
    return say(success ? kRunDone : kRunAborted, lang, {std::to_string(seconds)});
}

// Shows the device's text with every byte outside printable ASCII written as a hex escape, so that
// a confused device cannot put control characters or broken UTF-8 into the log. An ESC followed by
// "[2J" appears as \x1B[2J. The line reads the same in both languages and so takes none.
std::string versionLine(std::string_view deviceText) {
    std::string shown;
    // Unsigned, so that bytes from 0x80 on compare as large values and print as two hex digits.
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

std::string stepLine(UpdateStep step, Language lang) {
    return say(kSteps[std::size_t(step)], lang);
}

// Says where the run ended, then gives the device's state and what to do about it.
std::vector<std::string> failureLines(const UpdateOutcome& outcome, bool stopped, Language lang) {
    std::vector<std::string> lines{
        say(stopped ? kStoppedAt : kFailedAt, lang, {stepLine(outcome.failedStep, lang)})};
    // The bootloader flag is asked first, because the step alone does not tell whether the device
    // waits in its bootloader. The comparison relies on UpdateStep listing the steps in the order
    // they run: a failure at ReadVersion gives kUnchanged, one at WriteBootloader gives
    // kPartlyWritten.
    const Text* advice = outcome.inBootloader                          ? kInBootloader
                         : outcome.failedStep <= UpdateStep::SetUpFlash ? kUnchanged
                                                                        : kPartlyWritten;
    lines.push_back(say(advice[0], lang));
    lines.push_back(say(advice[1], lang));
    return lines;
}

std::string runLine(RunLine line, Language lang) {
    // The lines of the run's steps, in the order of RunLine.
    static constexpr Text kRun[] = {
        {"Version: Fehler !!!", "Version: error !!!"},
        {"Fehler beim Einrichten des Flash-Controllers!", "Error setting up the flash controller!"},
        {"Schreibe Daten in Segment 'CODEn'", "Writing data to segment 'CODEn'"},
        {"Fehler beim Schreiben im Segment 'CODEn'!", "Error writing to segment 'CODEn'!"},
        {"Programm des Segmentes 'CODEn' ausführen", "Running the program of segment 'CODEn'"},
        {"Fehler: Programm des Segmentes 'CODEn' wird nicht ausgeführt!",
         "Error: the program of segment 'CODEn' does not run!"},
        {"Fehler: Der Bootloader meldet sich nicht!", "Error: the bootloader does not answer!"},
        {"Schreibe Daten in Segment 'CODE1'", "Writing data to segment 'CODE1'"},
        {"Fehler beim Schreiben im Segment 'CODE1'!", "Error writing to segment 'CODE1'!"},
        {"Schreibe Interrupt Vektor Tabelle", "Writing the interrupt vector table"},
        {"Fehler beim Schreiben der Interrupt Vektor Tabelle!",
         "Error writing the interrupt vector table!"},
        {"Fehler beim Sperren des Flash-Controllers!", "Error locking the flash controller!"},
        {"Programm des Segmentes 'CODE1' ausführen", "Running the program of segment 'CODE1'"},
        {"Fehler: Programm des Segmentes 'CODE1' wird nicht ausgeführt!",
         "Error: the program of segment 'CODE1' does not run!"},
    };
    // Compares the count only; a new RunLine value must also get its text at the same position in
    // kRun.
    static_assert(std::size(kRun) == std::size_t(RunLine::Code1NotRunning) + 1);
    return say(kRun[std::size_t(line)], lang);
}

// The colon belongs to the name: port 3 gives "COM3:".
std::string portName(int port) {
    return "COM" + std::to_string(port) + ":";
}

} // namespace vd::device::tav4pro
