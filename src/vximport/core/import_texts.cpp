/*
 * Turns a text number and a language into the words a window or log shows. One constant table
 * holds each text in three languages; one lookup searches it by id, and a second form builds on
 * that lookup to put arguments in place of the markers %1 to %3. Language numbers pass through one
 * normalising step before they index the table, so a number out of range still yields German.
 * Nothing here keeps state that changes, so calls may come in any order. The choice of message for
 * a failed link start sits on top of the same two functions.
 */
#include "vximport/core/import_texts.h"

#include <string_view>

#include "antlink/core/link_types.h"

namespace vd::vximport {
namespace {

// One text in its three languages. The position in text is the Language value less 1, so kGerman
// (1) reads text[0] and kFrench (3) reads text[2]; reordering either the enum or the columns
// breaks that match.
struct Entry {
    int id;
    const char* text[3]; // German, English, French
};

// Entries are found by id, so their order here is free, and an id without an entry shows as an
// empty text. Give each entry all three texts: a shorter list still compiles but leaves a null
// pointer, which the string_view in importText must not be given. Markers are matched by their
// digit and not by their place in the sentence, so a translation may put %2 before %1, but each
// language should use the same set of markers.
constexpr Entry kTexts[] = {
    {txTourCount, {"Tourenanzahl:", "Number of tours:", "Nombre d'excursions:"}},
    {txDeleteRecorder,
     {"Tourenrecorder löschen", "Delete tour recorder", "Enregistreur d'excursion d'effacement"}},
    {txAbort, {"&Abbruch", "&Abort", "&Interrompre"}},
    {txColId, {"ID", "ID", "ID"}},
    {txColDate, {"Datum", "Date", "Date"}},
    {txColTime, {"Uhrzeit", "Time", "Heure"}},
    {txColRecTime, {"Rec-Zeit", "Rec-Time", "Temps d'entraînement"}},
    {txColBlocks, {"Blöcke", "Blocks", "Blocs"}},
    {txColBytes, {"Bytes", "Bytes", "Bytes"}},
    {txDeviceMemory, {"Gerätespeicher:", "Device memory:", "Mémoire de dispositif:"}},
    {txImportCaption, {"VX8.x einlesen", "Import VX8.x device", "Des données importer"}},
    {txMemoryFull,
     {"Achtung: Gerätespeicher ist (fast) aufgebraucht!",
      "Attention: device memory is (nearly) full!",
      "Attention : la mémoire de dispositif est (presque) complètement!"}},
    {txNoTours, {"Keine Tourendaten vorhanden!", "No tourdatas available!", "Aucuns tourdatas!"}},
    {txNoData, {"0 -> Keine Daten", "0 -> No Datas", "0 -> Aucuns datas"}},
    {txReallyDelete,
     {"Wollen Sie wirklich den Gerätespeicher (Tourenrecorder) Ihres VX-Gerätes löschen?",
      "Do you really want to delete all files on your VX device?",
      "Voulez-vous vraiment supprimer tous les dossiers sur votre dispositif de VX?"}},
    {txAntFailed,
     {"Der ANT-USB-Stick konnte nicht geöffnet werden (Ergebnis %1). Stecken Sie den Stick ein "
      "oder schließen Sie das Programm, das ihn belegt, und versuchen Sie es erneut.",
      "The ANT USB stick could not be opened (result %1). Plug in the stick or close the "
      "program that holds it, and try again.",
      "La clé USB ANT n'a pas pu être ouverte (résultat %1). Branchez la clé ou fermez le "
      "programme qui l'utilise, puis réessayez."}},
    {txAntMissing,
     {"Die ANT-Bibliothek des Programms fehlt oder ist unvollständig (Ergebnis %1). Installieren "
      "Sie Velodat erneut.",
      "The program's ANT library is missing or incomplete (result %1). Install Velodat again.",
      "La bibliothèque ANT du programme est absente ou incomplète (résultat %1). Réinstallez "
      "Velodat."}},
    {txStickGone,
     {"Der ANT-USB-Stick ist nicht mehr angeschlossen. Stecken Sie ihn ein und versuchen Sie es "
      "erneut.",
      "The ANT USB stick is no longer plugged in. Plug it in and try again.",
      "La clé USB ANT n'est plus branchée. Branchez-la et réessayez."}},
    {txStickSilent,
     {"Der ANT-USB-Stick antwortet nicht (Ergebnis %1). Ziehen Sie ihn ab, stecken Sie ihn "
      "wieder ein und versuchen Sie es erneut.",
      "The ANT USB stick does not answer (result %1). Unplug it, plug it in again and try "
      "again.",
      "La clé USB ANT ne répond pas (résultat %1). Débranchez-la, rebranchez-la et réessayez."}},
    {txNoDevice,
     {"In %1 Sekunden wurde kein VX8.x gefunden. Prüfen Sie, ob das Gerät eingeschaltet ist, "
      "ob es nahe (höchstens zwei Meter) beim ANT-USB-Stick liegt und ob seine Batterie noch "
      "genug Spannung hat; schließen Sie andere Programme, die mit dem Gerät verbunden sind. "
      "Versuchen Sie es dann erneut.",
      "No VX8.x was found in %1 seconds. Check that the device is switched on, that it lies "
      "close to the ANT USB stick (two metres at most) and that its battery is not flat; close "
      "other programs connected to the device. Then try again.",
      "Aucun VX8.x n'a été trouvé en %1 secondes. Vérifiez que le dispositif est allumé, qu'il "
      "se trouve près de la clé USB ANT (deux mètres au plus) et que sa pile n'est pas vide; "
      "fermez les autres programmes connectés au dispositif. Puis réessayez."}},
    {txStickGoneImport,
     {"Der ANT-USB-Stick wurde während des Einlesens abgezogen. Die bisherigen Rohdaten bleiben "
      "unverändert. Stecken Sie ihn wieder ein und lesen Sie erneut ein.",
      "The ANT USB stick was unplugged during the import. The previous raw data are left "
      "unchanged. Plug it in again and import again.",
      "La clé USB ANT a été débranchée pendant l'importation. Les données brutes précédentes "
      "restent inchangées. Rebranchez-la et importez à nouveau."}},
    {txImportCancelled,
     {"Das Einlesen wurde abgebrochen. Die bisherigen Rohdaten bleiben unverändert.",
      "The import was cancelled. The previous raw data are left unchanged.",
      "L'importation a été interrompue. Les données brutes précédentes restent inchangées."}},
    {txLinkLost,
     {"Die Verbindung zum VX-Gerät ist abgerissen. Die bisherigen Rohdaten bleiben "
      "unverändert. Bringen Sie das Gerät näher an den Stick und lesen Sie erneut ein.",
      "The link to the VX device was lost. The previous raw data are left unchanged. Bring "
      "the device closer to the stick and import again.",
      "La liaison avec le dispositif VX a été perdue. Les données brutes précédentes restent "
      "inchangées. Rapprochez le dispositif de la clé et importez à nouveau."}},
    {txNoneReceived,
     {"Keine der %1 Touren wurde vollständig empfangen. Die bisherigen Rohdaten bleiben "
      "unverändert. Bitte lesen Sie erneut ein.",
      "None of the %1 tours was received completely. The previous raw data are left unchanged. "
      "Please import again.",
      "Aucune des %1 excursions n'a été reçue entièrement. Les données brutes précédentes "
      "restent inchangées. Veuillez importer à nouveau."}},
    {txArchiveFailed,
     {"Die Rohdaten konnten nicht in der Datei %1 gespeichert werden. Prüfen Sie, ob der Ordner "
      "beschreibbar ist und genug Platz bietet.",
      "The raw data could not be saved in the file %1. Check that the folder is writable and "
      "has enough room.",
      "Les données brutes n'ont pas pu être enregistrées dans le fichier %1. Vérifiez que le "
      "dossier est accessible en écriture et dispose d'assez de place."}},
    {txFolderFailed,
     {"Der Ordner für die Übertragung konnte nicht angelegt werden: %1",
      "The folder for the transfer could not be created: %1",
      "Le dossier du transfert n'a pas pu être créé: %1"}},
    {txToursMissing,
     {"Nicht empfangen wurden die Touren Nr. %1 (von %2). Die übrigen Touren sind in der Datei "
      "%3 gespeichert. Lesen Sie erneut ein, um die fehlenden Touren zu holen.",
      "These tours were not received: no. %1 (of %2). The other tours are saved in the file %3. "
      "Import again to fetch the missing tours.",
      "Ces excursions n'ont pas été reçues : nº %1 (sur %2). Les autres excursions sont "
      "enregistrées dans le fichier %3. Importez à nouveau pour récupérer les excursions "
      "manquantes."}},
    {txLinkBroke,
     {"Die Verbindung zum VX-Gerät ist abgerissen.", "The link to the VX device was lost.",
      "La liaison avec le dispositif VX a été perdue."}},
    {txFilesDeleted, {"Dateien gelöscht", "Files deleted", "Fichiers supprimés"}},
    {txNote, {"Hinweis", "Note", "Remarque"}},
    {txPairing, {"Verbinde...", "Pairing...", "Appairage..."}},
    {txPaired, {"Verbunden (%1)", "Paired (%1)", "Appairé (%1)"}},
    {txUnpaired, {"Nicht verbunden", "Unpaired", "Non appairé"}},
    {txPairingError, {"Verbindungsfehler", "Pairing Error", "Erreur d'appairage"}},
    {txStickOpened, {"ANT-Stick geöffnet", "ANT stick opened", "Clé ANT ouverte"}},
    {txStickAnswers, {"Verbunden mit ANT", "Connected with ANT", "Connecté à ANT"}},
    {txStickMute, {"ANT-Stick stumm", "ANT stick mute", "Clé ANT muette"}},
    {txNoStick, {"Kein ANT-Stick", "No ANT stick", "Pas de clé ANT"}},
    {txPanelState, {"Verbindung", "Connectstate", "Connexion"}},
    {txPanelResult, {"Ergebnis", "Result", "Résultat"}},
    {txTimeout, {"Zeitlimit", "Timeout", "Délai"}},
    {txFileError, {"Dateifehler", "File error", "Err. fichier"}},
    {txNothingNew,
     {"Alle %1 Touren des Geräts sind bereits in der Datei %2. Es wurde nichts übertragen.",
      "All %1 tours of the device are in the file %2 already. Nothing was transferred.",
      "Les %1 excursions du dispositif sont déjà dans le fichier %2. Rien n'a été transféré."}},
    {txEarlierKept,
     {"Die bisherige Datei %1 ließ sich nicht vollständig als VX8.x-Archiv lesen. Sie ist "
      "unverändert unter %2 aufbewahrt.",
      "The previous file %1 could not be read whole as a VX8.x archive. It is kept unchanged "
      "as %2.",
      "Le fichier précédent %1 n'a pas pu être lu entièrement comme archive VX8.x. Il est "
      "conservé tel quel sous %2."}},
    {txAllTours,
     {"Auch Touren einlesen, die schon im Archiv sind", "Also import tours already in the archive",
      "Importer aussi les excursions déjà dans l'archive"}},
    {txColNew, {"Neu", "New", "Nouv."}},
    {txRowNew, {"neu", "new", "nouv."}},
};

} // namespace

// Maps whatever number comes in to 1, 2 or 3, which keeps the index in importText within the
// table: 2 and 3 pass through, while 0, 7 or -1 become 1.
int normalLanguage(int language) {
    return language == kEnglish || language == kFrench ? language : kGerman;
}

// Searches the table from the top, so of two entries with one id the first would win. The pointer
// leads to a string literal: it stays valid for the whole run and the caller must not free it.
const char* importText(int id, int language) {
    for (const Entry& e : kTexts)
        if (e.id == id)
            return e.text[normalLanguage(language) - 1];
    // Empty rather than null, because callers build a std::string or string_view straight from the
    // result.
    return "";
}

// Copies the template byte by byte and swaps each marker for its argument; importText(txPaired,
// kEnglish, "4711") gives "Paired (4711)". A marker whose argument was left out vanishes, since
// the default is an empty string, and an argument without a marker is ignored. Working on bytes
// does not harm the UTF-8 text, as no byte of a multi-byte character can equal '%' or a digit.
std::string importText(int id, int language, const std::string& arg1, const std::string& arg2,
                       const std::string& arg3) {
    // One pass, so that a "%2" inside an argument (a path) stays as it is.
    const std::string_view text = importText(id, language);
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The length check comes before the look at the next byte, so a '%' at the very end is
        // copied as it is. So is one followed by anything but 1, 2 or 3, such as "%4" or "% ".
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '3') {
            // Steps onto the digit, and the loop's own increment then steps past it. In "Paired
            // (%1)" i goes from 8 to 9 here and to 10, the closing bracket, for the next turn.
            const char n = text[++i];
            out += n == '1' ? arg1 : n == '2' ? arg2 : arg3;
            continue;
        }
        out += text[i];
    }
    return out;
}

// The result code goes into %1 as a decimal number in both messages. Only kVendorMissing selects
// the advice to install again; a code this function does not know falls to the advice about the
// stick.
std::string antOpenFailedText(int result, int language) {
    return importText(result == antlink::kVendorMissing ? txAntMissing : txAntFailed, language,
                      std::to_string(result));
}

} // namespace vd::vximport
