/*
 * Turns the cause of a failed read into a German message, translated where a translation exists,
 * that names the place and a remedy. downloadFailureText puts the general sentence in front and
 * filters out a cancelled download; failureCauseText picks the sentence by cause and gets the name
 * of the port from portText.
 */
#include "device/ui/download_failure.h"

#include "platform/serial/port_table.h"
#include "zirkoimport/zirko_import.h"
#include "views/ui_text.h"

namespace vd::device {

namespace {

// QT_TRANSLATE_NOOP only marks the text for translation and leaves it as it is; the translation
// happens where it is used, through VdText::tr.
const char* const kChoosePort =
    QT_TRANSLATE_NOOP("Velodat", "Bitte wählen Sie unter „Einstellungen > Schnittstelle...“ die Schnittstelle, an der das "
    "Kabel steckt.");

// "COM3: (/dev/ttyS2)" or "das USB-Kabel (/dev/ttyUSB0)"; without a path just the name.
QString portText(int port, const std::string& devicePath) {
    const QString name = port == platform::kUsbCablePort
                             ? VdText::tr("das USB-Kabel")
                             : QString::fromStdString(platform::PortTable::displayName(port));
    // Both values go into one arg() call, so a percent sign and digit inside the name or path are
    // not taken for a placeholder.
    return devicePath.empty() ? name
                              : QStringLiteral("%1 (%2)").arg(name,
                                                              QString::fromStdString(devicePath));
}

} // namespace

QString failureCauseText(const ReaderFailure& f, int port, const QString& dataDir) {
    const QString where = portText(port, f.devicePath);
    switch (f.cause) {
    case kReadNoSuchPort:
        // Without a path there is no cable to name, so it gets a sentence of its own. With port -1
        // and the path /dev/ttyUSB0 the general sentence below is used, with "das USB-Kabel
        // (/dev/ttyUSB0)" in it.
        if (port == platform::kUsbCablePort && f.devicePath.empty())
            return VdText::tr("Es ist kein USB-Kabel angeschlossen. Bitte stecken Sie das "
                                  "Kabel ein oder wählen Sie unter „Einstellungen > "
                                  "Schnittstelle...“ eine andere Schnittstelle.");
        return VdText::tr("Die Schnittstelle %1 gibt es auf diesem Rechner nicht. ")
                   .arg(where) +
               VdText::tr(kChoosePort);
    // A new group membership takes effect at the next login, hence the request to log in again.
    case kReadNoPermission:
        return VdText::tr("Sie haben keine Berechtigung für %1. Bitte nehmen Sie Ihr "
                              "Benutzerkonto in die Gruppe „dialout“ auf (sudo usermod -aG "
                              "dialout $USER) und melden Sie sich neu an.")
            .arg(where);
    case kReadPortInUse:
        return VdText::tr("%1 wird von einem anderen Programm benutzt. Bitte beenden Sie "
                              "dieses Programm und versuchen Sie es erneut.")
            .arg(where);
    case kReadNoAnswer:
        return VdText::tr("Das Gerät an %1 antwortet nicht. Bitte prüfen Sie, ob das Gerät "
                              "eingeschaltet und das Kabel an Gerät und Rechner fest eingesteckt "
                              "ist.")
            .arg(where);
    case kReadLineDropped:
        return VdText::tr("Die Verbindung über %1 ist während der Übertragung abgebrochen. "
                              "Bitte prüfen Sie das Kabel und starten Sie die Übertragung "
                              "erneut.")
            .arg(where);
    case kReadBadAnswers:
        return VdText::tr("Die Antworten des Geräts an %1 kamen fehlerhaft an. Bitte prüfen "
                              "Sie das Kabel und versuchen Sie es erneut.")
            .arg(where);
    case kReadWrongDevice:
        return VdText::tr("Das Gerät an %1 gehört nicht zur gewählten Geräteart. Bitte "
                              "wählen Sie unter „Einstellungen > Optionen...“ den passenden "
                              "Modus.")
            .arg(where);
    // The port played no part in this failure, so the data folder is named instead.
    case kReadFolderNotWritable:
        return VdText::tr("Die Datei „connect.dat“ konnte im Datenordner %1 nicht "
                              "geschrieben werden. Bitte prüfen Sie, ob der Ordner beschreibbar "
                              "ist und genug Platz bietet.")
            .arg(dataDir);
    // Also takes kReadOther, and kReadCancelled if a caller passes it here directly.
    default:
        return VdText::tr("Bitte prüfen Sie Gerät, Kabel und Schnittstelle (%1).").arg(where);
    }
}

// Callers must treat an empty result as "show nothing".
QString downloadFailureText(const ReaderFailure& failure, int port, const QString& dataDir) {
    if (failure.cause == kReadCancelled)
        return {};
    return VdText::tr(kNoDataText) + "\n" + failureCauseText(failure, port, dataDir);
}

} // namespace vd::device
