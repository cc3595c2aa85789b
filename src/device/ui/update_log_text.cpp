/*
 * Turns a German log line into the session's language in two tries. updateLogText first hands the
 * whole line to coreText; if that changes nothing, it looks for the first pattern in kPatterns
 * that fits the line and puts the captured values into the pattern's translation. matchers holds
 * the expressions built from kPatterns, under the same indices.
 */
#include "device/ui/update_log_text.h"

#include <QRegularExpression>

#include <array>
#include <vector>

#include "views/ui_text.h"

namespace vd::device {
namespace {

// The German text serves twice: as the source of the expression and as the key of its translation.
// It has to match the line the core writes character by character, double spaces included.
struct LinePattern {
    const char* german;   // the values as %1, %2
    bool valueIsText;     // the value is a German text of its own (a step's name)
};

// The lines of device/tav4pro/update_texts.cpp that carry values; their fixed lines are listed
// in translations/core_texts.h.
constexpr std::array<LinePattern, 18> kPatterns = {{
    {QT_TRANSLATE_NOOP("Velodat", "Datei: '%1'"), false},
    {QT_TRANSLATE_NOOP("Velodat", "Fehler: Datei '%1' kann nicht geöffnet werden (Übertragung "
                                  "abgebrochen)!"),
     false},
    {QT_TRANSLATE_NOOP("Velodat", "Lade Daten aus Datei '%1'"), false},
    {QT_TRANSLATE_NOOP("Velodat", "Lade Daten des Segmentes %1"), false},
    {QT_TRANSLATE_NOOP("Velodat", "Daten des Segmentes %1 geladen (%2 Byte)"), false},
    {QT_TRANSLATE_NOOP("Velodat", "Fehler: Adresse %1 des Segmentes %2 fehlt  (Übertragung "
                                  "abgebrochen)!"),
     false},
    {QT_TRANSLATE_NOOP("Velodat", "Fehler: Formatfehler in Zeile '%1'  (Übertragung "
                                  "abgebrochen)!"),
     false},
    {QT_TRANSLATE_NOOP("Velodat", "Fehler: Speicherüberlauf %1  (Übertragung abgebrochen)!"),
     false},
    {QT_TRANSLATE_NOOP("Velodat", "Fehler: Segment %1 enthält keine Daten  (Übertragung "
                                  "abgebrochen)!"),
     false},
    {QT_TRANSLATE_NOOP("Velodat", "Fehler: Segment %1 ist %2 Byte lang und reicht über FE00 in das "
                                  "Segment der Interrupt-Vektoren, das die Aktualisierung danach "
                                  "löscht; erlaubt sind 512 Byte  (Übertragung abgebrochen)!"),
     false},
    {QT_TRANSLATE_NOOP("Velodat", "Aktualisierung gestartet (%1)"), false},
    {QT_TRANSLATE_NOOP("Velodat", "Schnittstelle '%1' mit %2:8N1 geöffnet"), false},
    {QT_TRANSLATE_NOOP("Velodat", "Fehler beim Öffnen der Schnittstelle '%1'"), false},
    {QT_TRANSLATE_NOOP("Velodat", "%1 von %2 Bytes geschrieben"), false},
    {QT_TRANSLATE_NOOP("Velodat", "Aktualisierung der Firmware nach %1 Sekunden erfolgreich "
                                  "abgeschlossen!"),
     false},
    {QT_TRANSLATE_NOOP("Velodat", "Aktualisierung der Firmware nach %1 Sekunden abgebrochen!"),
     false},
    {QT_TRANSLATE_NOOP("Velodat", "Abgebrochen beim Schritt: %1"), true},
    {QT_TRANSLATE_NOOP("Velodat", "Fehlgeschlagen beim Schritt: %1"), true},
}};

// Each pattern as an expression over the whole line, a group for each value.
const std::vector<QRegularExpression>& matchers() {
    // Built once, on the first call, since compiling the expressions for every log line would be
    // wasteful.
    static const std::vector<QRegularExpression> all = [] {
        std::vector<QRegularExpression> out;
        for (const LinePattern& p : kPatterns) {
            QString re = QRegularExpression::escape(QString::fromUtf8(p.german));
            // escape has put a backslash before the percent sign, so the search is for backslash,
            // percent and digit. Groups count by position, so %1 must stand before %2 in the
            // German text.
            re.replace(QRegularExpression(R"(\\%\d)"), "(.*)");
            out.emplace_back(QRegularExpression::anchoredPattern(re));
        }
        return out;
    }();
    return all;
}

} // namespace

QString updateLogText(const std::string& line) {
    const QString whole = coreText(line);
    const QString german = QString::fromStdString(line);
    // An unchanged line is either unknown to coreText as a whole or reads the same in the
    // session's language; both go on to the patterns.
    if (whole != german)
        return whole;
    for (std::size_t i = 0; i < kPatterns.size(); ++i) {
        const QRegularExpressionMatch m = matchers()[i].match(german);
        if (!m.hasMatch())
            continue;
        // Only the first value can be a text to translate; a second one is passed on as captured.
        const QString first = kPatterns[i].valueIsText ? coreText(m.captured(1).toStdString())
                                                       : m.captured(1);
        // One pass over the pattern, so that a value holding "%2" stays as it is.
        const QString out = VdText::tr(kPatterns[i].german);
        // "12 von 300 Bytes geschrieben" captures 12 and 300, so the last index is 2 and both
        // values are filled in. A pattern with one value has the last index 1.
        return m.lastCapturedIndex() == 1 ? out.arg(first) : out.arg(first, m.captured(2));
    }
    return german;
}

} // namespace vd::device
