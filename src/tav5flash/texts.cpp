#include "tav5flash/texts.h"

namespace vd::tav5flash {

// The texts are made at run time, never as literals in the library's own data: the host unloads
// the library after each call, and a copy of a literal text kept by the host (a dialog's state,
// a clipboard) would then point into memory that is gone.
const FlashTexts& flashTexts(int language) {
    static const FlashTexts kGerman{
        QString::fromUtf8(">> &Starte Aktualisierung <<"),
        QString::fromUtf8("Verbindung &testen"),
        QString::fromUtf8("&Abbruch"),
        QString::fromUtf8("&Beenden"),
        QString::fromUtf8("Verlauf:"),
        QString::fromUtf8("In die Zwischenablage kopieren"),
        QString::fromUtf8("Speichern als Datei..."),
        QString::fromUtf8("Bitte schalten Sie Ihren TAV5 in den PC-Connect Modus!"),
        QString::fromUtf8("Starten sie danach die Firmware Aktualisierung!"),
        QString::fromUtf8("TAV5 Firmware Datei öffnen"),
        QString::fromUtf8("TAV5 Firmware Dateien|*.TiHex;*TiHez"),
        QString::fromUtf8("Textdateien (*.TXT)|*.TXT"),
        QString::fromUtf8("Batteriespannung zu niedrig!"),
        QString::fromUtf8("Achtung"),
        QString::fromUtf8("Die Schnittstelle kann nicht geöffnet werden. Ist das Kabel "
                       "angeschlossen und die Schnittstelle frei?"),
        QString::fromUtf8("Der Verlauf kann nicht gespeichert werden. Bitte einen anderen Ort "
                       "wählen: "),
    };
    static const FlashTexts kEnglish{
        QString::fromUtf8(">> &Start Update Process <<"),
        QString::fromUtf8("&Test Connection"),
        QString::fromUtf8("&Abort"),
        QString::fromUtf8("&Exit"),
        QString::fromUtf8("History:"),
        QString::fromUtf8("Copy to clipboard"),
        QString::fromUtf8("Save to file..."),
        QString::fromUtf8("Please set your TAV5 in the PC-Connect mode!"),
        QString::fromUtf8("Now start the Upload by choosing the button 'Start Update Process'."),
        QString::fromUtf8("Open TAV5 firmware file"),
        QString::fromUtf8("TAV5 firmware files|*.TiHex;*TiHez"),
        QString::fromUtf8("Textfiles (*.TXT)|*.TXT"),
        QString::fromUtf8("Battery voltage is low!"),
        QString::fromUtf8("Warning"),
        QString::fromUtf8("The port cannot be opened. Is the cable plugged in and the port free?"),
        QString::fromUtf8("The history cannot be saved. Please choose another place: "),
    };
    return language == 1 ? kEnglish : kGerman;
}

} // namespace vd::tav5flash
