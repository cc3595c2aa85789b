// German texts of the Qt-free core that the windows show, listed for lupdate: the windows pass
// them through coreText() (views/ui_text.h) when they show them. Nothing includes this file.
#pragma once

#include <QtGlobal>

inline constexpr const char* kCoreTexts[] = {
    // Channel names (tour/channels.cpp) and table headers (tour/grid_text.cpp,
    // tour/eval/mark_rows.cpp).
    QT_TRANSLATE_NOOP("Velodat", "Höhe"),
    QT_TRANSLATE_NOOP("Velodat", "Steigung"),
    QT_TRANSLATE_NOOP("Velodat", "Herzfrequenz"),
    QT_TRANSLATE_NOOP("Velodat", "Geschwindigkeit"),
    QT_TRANSLATE_NOOP("Velodat", "Skigeschwindigkeit"),
    QT_TRANSLATE_NOOP("Velodat", "Leistung"),
    QT_TRANSLATE_NOOP("Velodat", "Trittfrequenz"),
    QT_TRANSLATE_NOOP("Velodat", "Temperatur"),
    QT_TRANSLATE_NOOP("Velodat", "Steigen"),
    QT_TRANSLATE_NOOP("Velodat", "Sinken"),
    QT_TRANSLATE_NOOP("Velodat", "Gefälle"),
    QT_TRANSLATE_NOOP("Velodat", "lfd."),
    QT_TRANSLATE_NOOP("Velodat", "Zeit"),
    QT_TRANSLATE_NOOP("Velodat", "Weg"),
    QT_TRANSLATE_NOOP("Velodat", "Datum"),
    QT_TRANSLATE_NOOP("Velodat", "Uhrzeit"),
    QT_TRANSLATE_NOOP("Velodat", "Bezeichnung"),
    QT_TRANSLATE_NOOP("Velodat", "Herzfreq."),
    QT_TRANSLATE_NOOP("Velodat", "Geschwind."),
    QT_TRANSLATE_NOOP("Velodat", "Skigeschw."),
    QT_TRANSLATE_NOOP("Velodat", "Trittfreq."),
    // Evaluation lines (tour/eval/evaluation.cpp).
    QT_TRANSLATE_NOOP("Velodat", "Max:"),
    QT_TRANSLATE_NOOP("Velodat", "Min:"),
    QT_TRANSLATE_NOOP("Velodat", "Diff:"),
    QT_TRANSLATE_NOOP("Velodat", "Mittel:"),
    QT_TRANSLATE_NOOP("Velodat", "auf:"),
    QT_TRANSLATE_NOOP("Velodat", "ab:"),
    QT_TRANSLATE_NOOP("Velodat", "Anzahl:"),
    // Recording modes (tour/device_codes.cpp, vx/core/list_rows.cpp).
    QT_TRANSLATE_NOOP("Velodat", "Joggen"),
    // Date problems of a device memory (device/core/tour_scan.cpp).
    QT_TRANSLATE_NOOP("Velodat", "Datumsfehler"),
    QT_TRANSLATE_NOOP("Velodat", "Fehler"),
    QT_TRANSLATE_NOOP("Velodat", "Datum des TAV4 einstellen."),
    // Why a file could not be written (common/file_io.cpp).
    QT_TRANSLATE_NOOP("Velodat", "in Ordnung"),
    QT_TRANSLATE_NOOP("Velodat", "Datei oder Ordner nicht gefunden"),
    QT_TRANSLATE_NOOP("Velodat", "ist ein Ordner, keine Datei"),
    QT_TRANSLATE_NOOP("Velodat", "ist keine gewöhnliche Datei (Gerät, FIFO oder Socket)"),
    QT_TRANSLATE_NOOP("Velodat", "Datenträger ist schreibgeschützt"),
    QT_TRANSLATE_NOOP("Velodat", "keine Berechtigung"),
    QT_TRANSLATE_NOOP("Velodat", "kein Platz auf dem Datenträger"),
    QT_TRANSLATE_NOOP("Velodat", "zu groß für eine Datei dieser Art"),
};
