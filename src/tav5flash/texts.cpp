#include "tav5flash/texts.h"

namespace vd::tav5flash {

const FlashTexts& flashTexts(int language) {
    static const FlashTexts kGerman{
        QStringLiteral(">> &Starte Aktualisierung <<"),
        QStringLiteral("Verbindung &testen"),
        QStringLiteral("&Abbruch"),
        QStringLiteral("&Beenden"),
        QStringLiteral("Verlauf:"),
        QStringLiteral("In die Zwischenablage kopieren"),
        QStringLiteral("Speichern als Datei..."),
        QStringLiteral("Bitte schalten Sie Ihren TAV5 in den PC-Connect Modus!"),
        QStringLiteral("Starten sie danach die Firmware Aktualisierung!"),
        QStringLiteral("TAV5 Firmware Datei öffnen"),
        QStringLiteral("TAV5 Firmware Dateien|*.TiHex;*TiHez"),
        QStringLiteral("Textdateien (*.TXT)|*.TXT"),
        QStringLiteral("Batteriespannung zu niedrig!"),
        QStringLiteral("Achtung"),
        QStringLiteral("Die Schnittstelle kann nicht geöffnet werden. Ist das Kabel "
                       "angeschlossen und die Schnittstelle frei?"),
        QStringLiteral("Der Verlauf kann nicht gespeichert werden. Bitte einen anderen Ort "
                       "wählen: "),
    };
    static const FlashTexts kEnglish{
        QStringLiteral(">> &Start Update Process <<"),
        QStringLiteral("&Test Connection"),
        QStringLiteral("&Abort"),
        QStringLiteral("&Exit"),
        QStringLiteral("History:"),
        QStringLiteral("Copy to clipboard"),
        QStringLiteral("Save to file..."),
        QStringLiteral("Please set your TAV5 in the PC-Connect mode!"),
        QStringLiteral("Now start the Upload by choosing the button 'Start Update Process'."),
        QStringLiteral("Open TAV5 firmware file"),
        QStringLiteral("TAV5 firmware files|*.TiHex;*TiHez"),
        QStringLiteral("Textfiles (*.TXT)|*.TXT"),
        QStringLiteral("Battery voltage is low!"),
        QStringLiteral("Warning"),
        QStringLiteral("The port cannot be opened. Is the cable plugged in and the port free?"),
        QStringLiteral("The history cannot be saved. Please choose another place: "),
    };
    return language == 1 ? kEnglish : kGerman;
}

} // namespace vd::tav5flash
