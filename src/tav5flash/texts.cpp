/*
 * Holds the window's wording in German and English and composes two messages from it: why a port
 * did not open and why an update failed. flashTexts() picks one of two tables that stay in place
 * once made, so the window can keep the reference. openFailureText() turns a port's recorded
 * failure into one sentence, which the window passes on to failureBoxText() as part of the larger
 * text. Both take the table as an argument and keep no state.
 */
#include "tav5flash/texts.h"

#include "tav5flash/core/bootloader.h"
#include "tav5flash/core/firmware_file.h"

namespace vd::tav5flash {

// The texts are made at run time, never as literals in the library's own data: the host unloads
// the library after each call, and a copy of a literal text kept by the host (a dialog's state,
// a clipboard) would then point into memory that is gone.
const FlashTexts& flashTexts(int language) {
    // The entries fill FlashTexts by position, so a new text needs the same place here, in
    // kEnglish and in the struct; two swapped texts would compile unnoticed. An ampersand makes
    // the next letter the button's shortcut, and the four buttons of one language use four
    // different letters. Both tables are built on the first call, whatever language it asks for.
    static const FlashTexts kGerman{
        QString::fromUtf8(">> &Starte Aktualisierung <<"),
        QString::fromUtf8("Verbindung &testen"),
        QString::fromUtf8("&Abbruch"),
        QString::fromUtf8("&Beenden"),
        QString::fromUtf8("Verlauf:"),
        QString::fromUtf8("In die Zwischenablage kopieren"),
        QString::fromUtf8("Speichern als Datei..."),
        QString::fromUtf8("Bitte schalten Sie Ihren TAV5 in den PC-Connect Modus!"),
        QString::fromUtf8("Starten Sie danach die Firmware-Aktualisierung!"),
        QString::fromUtf8("TAV5 Firmware Datei öffnen"),
        QString::fromUtf8("TAV5 Firmware Dateien|*.TiHex;*TiHez"),
        QString::fromUtf8("Textdateien (*.TXT)|*.TXT"),
        QString::fromUtf8("Batteriespannung zu niedrig!"),
        QString::fromUtf8("Achtung"),
        QString::fromUtf8("Die Schnittstelle kann nicht geöffnet werden. Ist das Kabel "
                       "angeschlossen und die Schnittstelle frei?"),
        QString::fromUtf8("Der Verlauf kann nicht gespeichert werden. Bitte einen anderen Ort "
                       "wählen: "),
        QString::fromUtf8("Die Firmware-Aktualisierung ist fehlgeschlagen."),
        QString::fromUtf8("Der TAV5 antwortet nicht."),
        QString::fromUtf8("Die Verbindung zum TAV5 ist abgerissen: das Kabel wurde gezogen oder "
                          "das Gerät ist nicht mehr da."),
        QString::fromUtf8("Die Schnittstelle kann nicht geöffnet werden."),
        QString::fromUtf8("Der TAV5 hat einen Befehl abgelehnt (%1)."),
        QString::fromUtf8("Die Aktualisierung wurde abgebrochen."),
        QString::fromUtf8("Datenprozessor"),
        QString::fromUtf8("Hauptprozessor"),
        QString::fromUtf8("aktualisiert"),
        QString::fromUtf8("NICHT aktualisiert"),
        QString::fromUtf8("Schließen Sie das Kabel an, schalten Sie den TAV5 in den PC-Connect "
                          "Modus und starten Sie die Aktualisierung erneut. Bis dahin ist die "
                          "Firmware des TAV5 unvollständig."),
        QString::fromUtf8("Laden Sie den Akku des TAV5 und starten Sie die Aktualisierung "
                          "erneut."),
        QString::fromUtf8("Ist das Kabel angeschlossen und die Schnittstelle frei? Dann starten "
                          "Sie die Aktualisierung erneut."),
        QString::fromUtf8("Die Firmware-Datei endet ohne ihre Schlusszeile \"q\": sie ist "
                          "vermutlich abgeschnitten, und der TAV5 bekäme eine unvollständige "
                          "Firmware.\n\nTrotzdem aktualisieren?"),
        QString::fromUtf8("Die Aktualisierung läuft noch. Wenn Sie jetzt abbrechen, bleibt der "
                          "TAV5 mit unvollständiger Firmware zurück und muss danach erneut "
                          "aktualisiert werden.\n\n\"Abbrechen\" beendet die Aktualisierung, "
                          "\"Weiter\" lässt sie laufen."),
        QString::fromUtf8("Abbrechen"),
        QString::fromUtf8("Weiter"),
        QString::fromUtf8("%1: Für diese Schnittstelle ist kein Gerät eingestellt."),
        QString::fromUtf8("%1 (%2) gibt es nicht."),
        QString::fromUtf8("%1 (%2) wird von einem anderen Programm benutzt."),
        QString::fromUtf8("%1 (%2) darf nicht geöffnet werden: keine Berechtigung (Gruppe "
                          "dialout)."),
        QString::fromUtf8("%1 (%2) kann nicht mit %3 Baud betrieben werden."),
        QString::fromUtf8("%1 (%2) kann nicht geöffnet werden (Systemfehler %3)."),
        QString::fromUtf8("USB: Es ist kein Kabel mit bekannter Bezeichnung angeschlossen."),
        QString::fromUtf8("USB \"%1\": Das Gerät kann nicht geöffnet werden."),
        QString::fromUtf8("USB \"%1\": Das Gerät nimmt seine Einstellungen nicht an."),
    };
    // Placeholders keep their numbers in both languages: in the port and cable texts %1 is the
    // name, %2 the path and %3 the baud rate or the system error. In the refusal text %1 is the
    // name of the device's answer. The text about saving ends in a space because the window
    // appends the file name to it.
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
        QString::fromUtf8("The firmware update failed."),
        QString::fromUtf8("The TAV5 does not answer."),
        QString::fromUtf8("The line to the TAV5 was lost: the cable was pulled or the device is "
                          "gone."),
        QString::fromUtf8("The port cannot be opened."),
        QString::fromUtf8("The TAV5 refused a command (%1)."),
        QString::fromUtf8("The update was aborted."),
        QString::fromUtf8("Data processor"),
        QString::fromUtf8("Main processor"),
        QString::fromUtf8("updated"),
        QString::fromUtf8("NOT updated"),
        QString::fromUtf8("Plug in the cable, set the TAV5 in the PC-Connect mode and start the "
                          "update again. Until then the TAV5's firmware is incomplete."),
        QString::fromUtf8("Charge the TAV5's battery and start the update again."),
        QString::fromUtf8("Is the cable plugged in and the port free? Then start the update "
                          "again."),
        QString::fromUtf8("The firmware file ends without its closing line \"q\": it is "
                          "probably cut, and the TAV5 would get incomplete firmware.\n\n"
                          "Update anyway?"),
        QString::fromUtf8("The update is still running. If you abort now, the TAV5 is left with "
                          "incomplete firmware and must be updated again.\n\n\"Abort\" ends "
                          "the update, \"Continue\" lets it run."),
        QString::fromUtf8("Abort"),
        QString::fromUtf8("Continue"),
        QString::fromUtf8("%1: no device is set for this port."),
        QString::fromUtf8("%1 (%2) does not exist."),
        QString::fromUtf8("%1 (%2) is in use by another program."),
        QString::fromUtf8("%1 (%2) may not be opened: no permission (group dialout)."),
        QString::fromUtf8("%1 (%2) cannot run at %3 baud."),
        QString::fromUtf8("%1 (%2) cannot be opened (system error %3)."),
        QString::fromUtf8("USB: no cable with a known description is plugged in."),
        QString::fromUtf8("USB \"%1\": the device cannot be opened."),
        QString::fromUtf8("USB \"%1\": the device does not take its settings."),
    };
    // Only 1 selects English; 0, the default in the window's setup, and unknown numbers give
    // German.
    return language == 1 ? kEnglish : kGerman;
}

// Works in two stages: the kind settles the cases that need no system status, and only Kind::Port
// goes on to the second switch. baud is merely printed, so the caller has to pass the rate the
// port was really asked for.
QString openFailureText(const FlashTexts& t, const PortOpenFailure& f, int baud) {
    using Kind = PortOpenFailure::Kind;
    const QString name = QString::fromStdString(f.name);
    const QString path = QString::fromStdString(f.path);
    switch (f.kind) {
    case Kind::None:
        return {};
    case Kind::NoPath:
        return t.portNoPath.arg(name);
    case Kind::NoCable:
        return t.cableMissing;
    case Kind::CableClosed:
        return t.cableClosed.arg(name);
    case Kind::CableSettings:
        return t.cableSettings.arg(name);
    case Kind::Port:
        break;
    }
    switch (f.status) {
    case platform::PortStatus::NotFound:
        // arg() with several strings fills the placeholders in one pass, so a percent sign inside
        // a name or path is not taken for a placeholder, as it could be with chained calls. COM3
        // at /dev/ttyUSB0 gives "COM3 (/dev/ttyUSB0) does not exist."
        return t.portMissing.arg(name, path);
    case platform::PortStatus::InUse:
        // The InUse status covers two situations that need different action from the user, so the
        // system error decides: a permission error gives the text about the group, any other the
        // one about another program.
        return (platform::isPermissionError(f.err) ? t.portDenied : t.portBusy).arg(name, path);
    case platform::PortStatus::BadSettings:
        return t.portBaud.arg(name, path, QString::number(baud));
    // Naming these two instead of writing a default lets the compiler warn when a new status is
    // added. Both end in the general text below, which names the system error.
    case platform::PortStatus::Ok:
    case platform::PortStatus::Failed:
        break;
    }
    return t.portOther.arg(name, path, QString::fromStdString(platform::errnoName(f.err)));
}

// Puts together headline, cause, one line per target and advice. If the line is lost after the
// first target, the English box lists "Data processor: updated" and "Main processor: NOT updated",
// followed by the retry advice.
QString failureBoxText(const FlashTexts& t, const FlashResult& r, const QString& portReason) {
    // The retry advice stands unless a case replaces it, as PortFailed and LowBattery do.
    QString cause, advice = t.retryAdvice;
    switch (r.failure) {
    case FlashFailure::None:
        return {};
    case FlashFailure::NoReaction:
        cause = t.noReaction;
        break;
    case FlashFailure::LineLost:
        cause = t.lineLost;
        break;
    case FlashFailure::PortFailed:
        // portReason is used in this case alone, though finished() passes it with each failed
        // update.
        cause = t.portFailed + "\n" + portReason;
        advice = t.portAdvice;
        break;
    case FlashFailure::Refused:
        // value_or(0) covers a refusal without a recorded answer, where value() would throw.
        cause = t.refused.arg(QString::fromUtf8(ackName(r.answer.value_or(0))));
        break;
    case FlashFailure::LowBattery:
        cause = t.lowBattery;
        advice = t.batteryAdvice;
        break;
    case FlashFailure::Aborted:
        cause = t.aborted;
        break;
    }
    // This ends with a line break and each target line begins with one, which leaves a blank line
    // between the cause and the list.
    QString text = t.failed + "\n" + cause + "\n";
    // The constants double as indexes into r.targets, and their order here is the order of the
    // lines. A target not marked present gets no line, so the box does not call a processor "NOT
    // updated" when it had no part in the run.
    for (int target : {kDataProcessor, kMainProcessor}) {
        const TargetOutcome& o = r.targets[std::size_t(target)];
        if (o.present)
            text += "\n" + (target == kMainProcessor ? t.mainProcessor : t.dataProcessor) + ": " +
                    (o.flashed ? t.flashed : t.notFlashed);
    }
    return text + "\n\n" + advice;
}

} // namespace vd::tav5flash
