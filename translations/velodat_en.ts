<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de_DE">
<context>
    <name>Velodat</name>
    <message>
        <source>Tour - </source>
        <translation>Ride - </translation>
    </message>
    <message>
        <source>Tour%1 - %2</source>
        <translation>Ride%1 - %2</translation>
    </message>
    <message>
        <source>Achtung</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Fehlerhaftes Format in der Ini-Datei</source>
        <translation>Invalid format in the settings file</translation>
    </message>
    <message>
        <source>Grafik</source>
        <translation>Graph</translation>
    </message>
    <message>
        <source>Anhängen</source>
        <translation>Append</translation>
    </message>
    <message>
        <source>Vergleichen</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>Die Tour konnte nicht in der Datei %1 gespeichert werden: %2.</source>
        <translation>The ride could not be saved to the file %1: %2.</translation>
    </message>
    <message>
        <source>Möchten Sie die Änderungen der Tour %1 speichern?</source>
        <translation>Do you want to save the changes to the ride %1?</translation>
    </message>
    <message>
        <source>Vergleich</source>
        <translation>Comparison</translation>
    </message>
    <message>
        <source>Haupttour:</source>
        <translation>Main ride:</translation>
    </message>
    <message>
        <source>Untertour:</source>
        <translation>Second ride:</translation>
    </message>
    <message>
        <source>Datum</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Uhrzeit</source>
        <translation>Time of day</translation>
    </message>
    <message>
        <source>Fahrzeit</source>
        <translation>Riding time</translation>
    </message>
    <message>
        <source>Sportler</source>
        <translation>Rider</translation>
    </message>
    <message>
        <source>Ungültige Eingabe!
Im Eingabefeld wird ein ganzzahliger Parameter erwartet.</source>
        <translation>Invalid input!
The field expects a whole number.</translation>
    </message>
    <message>
        <source>Tour editieren</source>
        <translation>Edit ride</translation>
    </message>
    <message>
        <source>Datensatz:</source>
        <translation>Record:</translation>
    </message>
    <message>
        <source>Zeitstempel:</source>
        <translation>Time stamp:</translation>
    </message>
    <message>
        <source>Kilometerstand:</source>
        <translation>Odometer:</translation>
    </message>
    <message>
        <source>Höhe %1:</source>
        <translation>Altitude %1:</translation>
    </message>
    <message>
        <source>Herzfrequenz</source>
        <translation>Heart rate</translation>
    </message>
    <message>
        <source>Trittfrequenz</source>
        <translation>Cadence</translation>
    </message>
    <message>
        <source>Temperatur %1:</source>
        <translation>Temperature %1:</translation>
    </message>
    <message>
        <source>in markierten Bereich übernehmen</source>
        <translation>apply to the selected stretch</translation>
    </message>
    <message>
        <source>Editiermodus für %1</source>
        <translation>Editing mode for %1</translation>
    </message>
    <message>
        <source>Höhe</source>
        <translation>Altitude</translation>
    </message>
    <message>
        <source>nachfolgende Werte &amp;nicht verändern</source>
        <translation>do &amp;not change the following values</translation>
    </message>
    <message>
        <source>alle nach&amp;folgenden Werte anpassen</source>
        <translation>adjust all &amp;following values</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Marke setzen</source>
        <translation>Set mark</translation>
    </message>
    <message>
        <source>Datum:</source>
        <translation>Date:</translation>
    </message>
    <message>
        <source>Uhrzeit:</source>
        <translation>Time of day:</translation>
    </message>
    <message>
        <source>Zeit:</source>
        <translation>Time:</translation>
    </message>
    <message>
        <source>Weg %1:</source>
        <translation>Distance %1:</translation>
    </message>
    <message>
        <source>Herzfrequenz [bpm]:</source>
        <translation>Heart rate [bpm]:</translation>
    </message>
    <message>
        <source>Bezeichnung:</source>
        <translation>Label:</translation>
    </message>
    <message>
        <source>Höhe ein/aus</source>
        <translation>Altitude on/off</translation>
    </message>
    <message>
        <source>Steigung</source>
        <translation>Gradient</translation>
    </message>
    <message>
        <source>Steigung ein/aus</source>
        <translation>Gradient on/off</translation>
    </message>
    <message>
        <source>Herzfreq.</source>
        <translation>Heart rate</translation>
    </message>
    <message>
        <source>Herzfrequenz ein/aus</source>
        <translation>Heart rate on/off</translation>
    </message>
    <message>
        <source>Geschwind.</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>Geschwindikeit ein/aus</source>
        <translation>Speed on/off</translation>
    </message>
    <message>
        <source>Skigeschw.</source>
        <translation>Ski speed</translation>
    </message>
    <message>
        <source>Skigeschwindigkeit ein/aus</source>
        <translation>Ski speed on/off</translation>
    </message>
    <message>
        <source>Leistung</source>
        <translation>Power</translation>
    </message>
    <message>
        <source>Leistung ein/aus</source>
        <translation>Power on/off</translation>
    </message>
    <message>
        <source>Trittfreq.</source>
        <translation>Cadence</translation>
    </message>
    <message>
        <source>Trittfrequenz ein/aus</source>
        <translation>Cadence on/off</translation>
    </message>
    <message>
        <source>Temperatur</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>Temperatur ein/aus</source>
        <translation>Temperature on/off</translation>
    </message>
    <message>
        <source>Links:</source>
        <translation>Left:</translation>
    </message>
    <message>
        <source>Rechts:</source>
        <translation>Right:</translation>
    </message>
    <message>
        <source>Diff:</source>
        <translation>Diff:</translation>
    </message>
    <message>
        <source>Mittel:</source>
        <translation>Avg:</translation>
    </message>
    <message>
        <source>Max:</source>
        <translation>Max:</translation>
    </message>
    <message>
        <source>Min:</source>
        <translation>Min:</translation>
    </message>
    <message>
        <source>H.Links:</source>
        <translation>M.Left:</translation>
    </message>
    <message>
        <source>U.Links:</source>
        <translation>S.Left:</translation>
    </message>
    <message>
        <source>L.Diff:</source>
        <translation>L.Diff:</translation>
    </message>
    <message>
        <source>H.Rechts:</source>
        <translation>M.Right:</translation>
    </message>
    <message>
        <source>U.Rechts:</source>
        <translation>S.Right:</translation>
    </message>
    <message>
        <source>R.Diff:</source>
        <translation>R.Diff:</translation>
    </message>
    <message>
        <source>Weg-Achse</source>
        <translation>Distance axis</translation>
    </message>
    <message>
        <source>Zeit-Achse</source>
        <translation>Time axis</translation>
    </message>
    <message>
        <source>Uhrzeit-Achse</source>
        <translation>Time-of-day axis</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>Marken ein/aus</source>
        <translation>Marks on/off</translation>
    </message>
    <message>
        <source>Start bis linker Cursor...</source>
        <translation>Start to left cursor...</translation>
    </message>
    <message>
        <source>linker bis rechter Cursor...</source>
        <translation>Left to right cursor...</translation>
    </message>
    <message>
        <source>rechter Cursor bis Ende...</source>
        <translation>Right cursor to end...</translation>
    </message>
    <message>
        <source>Daten editieren</source>
        <translation>Edit data</translation>
    </message>
    <message>
        <source>Daten löschen</source>
        <translation>Delete data</translation>
    </message>
    <message>
        <source>am linken Cursor...</source>
        <translation>at the left cursor...</translation>
    </message>
    <message>
        <source>am rechten Cursor...</source>
        <translation>at the right cursor...</translation>
    </message>
    <message>
        <source>Vergleich beenden</source>
        <translation>End comparison</translation>
    </message>
    <message>
        <source>Ausgangspuls=%1 %2; Erholungspuls=%3 %4</source>
        <translation>Start heart rate=%1 %2; recovery heart rate=%3 %4</translation>
    </message>
    <message>
        <source>Auswertung</source>
        <translation>Analysis</translation>
    </message>
    <message>
        <source>Haupttour</source>
        <translation>Main ride</translation>
    </message>
    <message>
        <source>Untertour</source>
        <translation>Second ride</translation>
    </message>
    <message>
        <source>Vergleich Haupttour - Untertour</source>
        <translation>Comparison main ride - second ride</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Nummer</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Modus</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>Kalorien [kcal]</source>
        <translation>Calories [kcal]</translation>
    </message>
    <message>
        <source>&amp;Titel</source>
        <translation>&amp;Title</translation>
    </message>
    <message>
        <source>&amp;Startort</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>&amp;Zielort</source>
        <translation>&amp;Finish</translation>
    </message>
    <message>
        <source>&amp;Notiz</source>
        <translation>&amp;Note</translation>
    </message>
    <message>
        <source>Start:</source>
        <translation>Start:</translation>
    </message>
    <message>
        <source>Ende:</source>
        <translation>End:</translation>
    </message>
    <message>
        <source>Marken</source>
        <translation>Marks</translation>
    </message>
    <message>
        <source>Marke löschen...</source>
        <translation>Delete mark...</translation>
    </message>
    <message>
        <source>Möchten Sie die Marke %1, %2 Uhr löschen</source>
        <translation>Do you want to delete the mark %1, %2</translation>
    </message>
    <message>
        <source>Puls</source>
        <translation>Heart rate</translation>
    </message>
    <message>
        <source>Obergrenze:</source>
        <translation>Upper limit:</translation>
    </message>
    <message>
        <source>Untergrenze:</source>
        <translation>Lower limit:</translation>
    </message>
    <message>
        <source>Zeit</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Anteil</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>innerhalb:</source>
        <translation>inside:</translation>
    </message>
    <message>
        <source>oberhalb:</source>
        <translation>above:</translation>
    </message>
    <message>
        <source>unterhalb:</source>
        <translation>below:</translation>
    </message>
    <message>
        <source>Erholungspuls ab &amp;Marke</source>
        <translation>Recovery heart rate from &amp;mark</translation>
    </message>
    <message>
        <source>Ausgangspuls [%1]:</source>
        <translation>Start heart rate [%1]:</translation>
    </message>
    <message>
        <source>Erholungspuls [%1]:</source>
        <translation>Recovery heart rate [%1]:</translation>
    </message>
    <message>
        <source>Die Eingabe im Feld Obergrenze ist fehlerhaft!</source>
        <translation>The entry in the field Upper limit is invalid!</translation>
    </message>
    <message>
        <source>Die Eingabe im Feld Untergrenze ist fehlerhaft!</source>
        <translation>The entry in the field Lower limit is invalid!</translation>
    </message>
    <message>
        <source>Der Wert im Feld Obergrenze muß größer sein als der
Wert im Feld Untergrenze!</source>
        <translation>The value in the field Upper limit must be greater than the
value in the field Lower limit!</translation>
    </message>
    <message>
        <source>Der Wert im Feld Untergrenze muß kleiner sein als der
Wert im Feld Obergrenze!</source>
        <translation>The value in the field Lower limit must be less than the
value in the field Upper limit!</translation>
    </message>
    <message>
        <source>Tabelle</source>
        <translation>Table</translation>
    </message>
    <message>
        <source>Daten editieren...</source>
        <translation>Edit data...</translation>
    </message>
    <message>
        <source>Daten löschen...</source>
        <translation>Delete data...</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Surname:</translation>
    </message>
    <message>
        <source>Vorname:</source>
        <translation>First name:</translation>
    </message>
    <message>
        <source>Geburtstag:</source>
        <translation>Date of birth:</translation>
    </message>
    <message>
        <source>Körpergewicht [kg]:</source>
        <translation>Body weight [kg]:</translation>
    </message>
    <message>
        <source>Verein:</source>
        <translation>Club:</translation>
    </message>
    <message>
        <source>Material:</source>
        <translation>Bike:</translation>
    </message>
    <message>
        <source>Materialgewicht [kg]:</source>
        <translation>Bike weight [kg]:</translation>
    </message>
    <message>
        <source>Rohdaten</source>
        <translation>Raw data</translation>
    </message>
    <message>
        <source>Datei:</source>
        <translation>File:</translation>
    </message>
    <message>
        <source>Velodat</source>
        <translation>Velodat</translation>
    </message>
    <message>
        <source>Seite:</source>
        <translation>Page:</translation>
    </message>
    <message>
        <source>0000 von 0000</source>
        <translation>0000 of 0000</translation>
    </message>
    <message>
        <source>%1 von %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>Aufzeichnung:</source>
        <translation>Recording:</translation>
    </message>
    <message>
        <source>Titel:</source>
        <translation>Title:</translation>
    </message>
    <message>
        <source>Startort:</source>
        <translation>Start:</translation>
    </message>
    <message>
        <source>Zielort:</source>
        <translation>Finish:</translation>
    </message>
    <message>
        <source>Gesamtgewicht [kg]:</source>
        <translation>Total weight [kg]:</translation>
    </message>
    <message>
        <source>Fahrzeit:</source>
        <translation>Riding time:</translation>
    </message>
    <message>
        <source>Anzahl Steigen:</source>
        <translation>Number of climbs:</translation>
    </message>
    <message>
        <source>Anzahl Sinken:</source>
        <translation>Number of descents:</translation>
    </message>
    <message>
        <source>obere Pulsgrenze [%1]:</source>
        <translation>upper heart rate limit [%1]:</translation>
    </message>
    <message>
        <source>untere Pulsgrenze [%1]:</source>
        <translation>lower heart rate limit [%1]:</translation>
    </message>
    <message>
        <source>Training innerhalb:</source>
        <translation>Training inside:</translation>
    </message>
    <message>
        <source>Training oberhalb:</source>
        <translation>Training above:</translation>
    </message>
    <message>
        <source>Training unterhalb:</source>
        <translation>Training below:</translation>
    </message>
    <message>
        <source>Kalorien:</source>
        <translation>Calories:</translation>
    </message>
    <message>
        <source>Erholung bei:</source>
        <translation>Recovery at:</translation>
    </message>
    <message>
        <source>Startpuls [bpm]:</source>
        <translation>Start heart rate [bpm]:</translation>
    </message>
    <message>
        <source>Erholungspuls [bpm]:</source>
        <translation>Recovery heart rate [bpm]:</translation>
    </message>
    <message>
        <source>Differenz (Haupttour-Untertour)</source>
        <translation>Difference (main ride - second ride)</translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>Mittelwert</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>Minimum</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>Differenz</source>
        <translation>Difference</translation>
    </message>
    <message>
        <source>Velodat - Grafikausdruck</source>
        <translation>Velodat - Graph printout</translation>
    </message>
    <message>
        <source>Velodat - Tabellenausdruck</source>
        <translation>Velodat - Table printout</translation>
    </message>
    <message>
        <source>Velodat - Informationen</source>
        <translation>Velodat - Information</translation>
    </message>
    <message>
        <source>Drucken</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Übertragungsmodus</source>
        <translation>Transfer mode</translation>
    </message>
    <message>
        <source>Gerät</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>Velodat – Hilfe</source>
        <translation>Velodat – Help</translation>
    </message>
    <message>
        <source>Suchbegriff</source>
        <translation>Search term</translation>
    </message>
    <message>
        <source>&amp;Inhalt</source>
        <translation>&amp;Contents</translation>
    </message>
    <message>
        <source>&amp;Zurück</source>
        <translation>&amp;Back</translation>
    </message>
    <message>
        <source>&amp;Vor</source>
        <translation>&amp;Forward</translation>
    </message>
    <message>
        <source>&amp;Suchen:</source>
        <translation>&amp;Search:</translation>
    </message>
    <message>
        <source>Version %1.%2.%3 (Build %4)</source>
        <translation>Version %1.%2.%3 (build %4)</translation>
    </message>
    <message>
        <source>, Prerelease</source>
        <translation>, pre-release</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Copyright:</source>
        <translation>Copyright:</translation>
    </message>
    <message>
        <source>Unterstützung: support@zirko-sport.example</source>
        <translation>Support: support@zirko-sport.example</translation>
    </message>
    <message>
        <source>Telefon: +49 000 000000 (Mo–Fr 9–16 Uhr)</source>
        <translation>Phone: +49 000 000000 (Mon–Fri 9 am–4 pm CET)</translation>
    </message>
    <message>
        <source>Verzeichnis für Ini-Datei:</source>
        <translation>Folder of the settings file:</translation>
    </message>
    <message>
        <source>Verzeichnis für Daten-Dateien:</source>
        <translation>Folder of the data files:</translation>
    </message>
    <message>
        <source>&amp;Datei</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Verbinden...</source>
        <translation>&amp;Connect...</translation>
    </message>
    <message>
        <source>Verbinden</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Ö&amp;ffnen...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>&amp;Speichern</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Speichern &amp;unter...</source>
        <translation>Save &amp;as...</translation>
    </message>
    <message>
        <source>E&amp;xportieren...</source>
        <translation>E&amp;xport...</translation>
    </message>
    <message>
        <source>Tour für andere Trainingsprogramme exportieren</source>
        <translation>Export the ride for other training programs</translation>
    </message>
    <message>
        <source>Firmware aktualisieren</source>
        <translation>Update firmware</translation>
    </message>
    <message>
        <source>TAV4Pro/TAV4000 Firmware aktualisieren...</source>
        <translation>Update TAV4Pro/TAV4000 firmware...</translation>
    </message>
    <message>
        <source>TAV5 Firmware aktualisieren...</source>
        <translation>Update TAV5 firmware...</translation>
    </message>
    <message>
        <source>VX8.x Service...</source>
        <translation>VX8.x service...</translation>
    </message>
    <message>
        <source>TAV5 Service...</source>
        <translation>TAV5 service...</translation>
    </message>
    <message>
        <source>&amp;Drucken...</source>
        <translation>&amp;Print...</translation>
    </message>
    <message>
        <source>Drucker&amp;einrichtung...</source>
        <translation>Print &amp;setup...</translation>
    </message>
    <message>
        <source>&amp;Zuletzt geöffnet</source>
        <translation>&amp;Recent files</translation>
    </message>
    <message>
        <source>&amp;Beenden</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Ansicht</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>Mauspallette</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>&amp;Tour</source>
        <translation>&amp;Ride</translation>
    </message>
    <message>
        <source>Daten &amp;editieren...</source>
        <translation>&amp;Edit data...</translation>
    </message>
    <message>
        <source>Daten &amp;löschen...</source>
        <translation>&amp;Delete data...</translation>
    </message>
    <message>
        <source>Vergleich &amp;beenden</source>
        <translation>&amp;End comparison</translation>
    </message>
    <message>
        <source>&amp;Einstellungen</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <source>&amp;Schnittstelle...</source>
        <translation>&amp;Interface...</translation>
    </message>
    <message>
        <source>&amp;Optionen...</source>
        <translation>&amp;Options...</translation>
    </message>
    <message>
        <source>&amp;Fenster</source>
        <translation>&amp;Window</translation>
    </message>
    <message>
        <source>&amp;Nebeneinander</source>
        <translation>&amp;Tile</translation>
    </message>
    <message>
        <source>Ü&amp;bereinander</source>
        <translation>&amp;Cascade</translation>
    </message>
    <message>
        <source>&amp;Symbole anordnen</source>
        <translation>&amp;Arrange icons</translation>
    </message>
    <message>
        <source>S&amp;chließen</source>
        <translation>C&amp;lose</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Suchen...</source>
        <translation>&amp;Search...</translation>
    </message>
    <message>
        <source>Inf&amp;o...</source>
        <translation>&amp;About...</translation>
    </message>
    <message>
        <source> ist in dieser Version noch nicht verfügbar.</source>
        <translation> is not available in this version yet.</translation>
    </message>
    <message>
        <source>Der Druck konnte nicht gestartet werden.</source>
        <translation>Printing could not be started.</translation>
    </message>
    <message>
        <source>Es sind bereits Daten geladen. Diese Daten werden nach dem
Vorgang gelöscht.
Möchten Sie den Vorgang fortsetzen?</source>
        <translation>Data are already loaded. They will be discarded after
this operation.
Do you want to continue?</translation>
    </message>
    <message>
        <source>Rohdaten speichern unter</source>
        <translation>Save raw data as</translation>
    </message>
    <message>
        <source>CSV-Tabelle (*.csv)</source>
        <translation>CSV table (*.csv)</translation>
    </message>
    <message>
        <source>Training Center XML (*.tcx)</source>
        <translation>Training Center XML (*.tcx)</translation>
    </message>
    <message>
        <source>FIT-Aktivität (*.fit)</source>
        <translation>FIT activity (*.fit)</translation>
    </message>
    <message>
        <source>Tour exportieren</source>
        <translation>Export ride</translation>
    </message>
    <message>
        <source>Die Tour konnte nicht in die Datei %1 exportiert werden: %2.</source>
        <translation>The ride could not be exported to the file %1: %2.</translation>
    </message>
    <message>
        <source>Rohdaten (*.dat)|*.dat|VX8.x Rohdaten (*.daz)|*.daz|Tour (*.tur)|*.tur|alle Dateien (*.*)|*.*|Fahrten anderer Geräte (*.fit *.tcx *.gpx)|*.fit;*.tcx;*.gpx</source>
        <translation>Raw data (*.dat)|*.dat|VX8.x raw data (*.daz)|*.daz|Ride (*.tur)|*.tur|All files (*.*)|*.*|Rides of other devices (*.fit *.tcx *.gpx)|*.fit;*.tcx;*.gpx</translation>
    </message>
    <message>
        <source>Textdateien (*.txt)|*.txt|alle Dateien (*.*)|*.*</source>
        <translation>Text files (*.txt)|*.txt|All files (*.*)|*.*</translation>
    </message>
    <message>
        <source>Tour (*.tur)|*.tur|alle Dateien (*.*)|*.*</source>
        <translation>Ride (*.tur)|*.tur|All files (*.*)|*.*</translation>
    </message>
    <message>
        <source>Die Datei %1 ist keine Datei, die Velodat kennt.</source>
        <translation>The file %1 is not a file Velodat knows.</translation>
    </message>
    <message>
        <source>Die Datei %1 kann nicht gelesen werden.</source>
        <translation>The file %1 cannot be read.</translation>
    </message>
    <message>
        <source>

Velodat öffnet Touren (*.tur), Rohdaten der Geräte (*.dat), VX8.x Rohdaten (*.daz), VX8.x Textdateien (*.txt) und Fahrten anderer Geräte (*.fit, *.tcx, *.gpx); erkannt werden sie an ihrem Inhalt.</source>
        <translation>

Velodat opens rides (*.tur), raw data of the devices (*.dat), VX8.x raw data (*.daz), VX8.x text files (*.txt) and rides of other devices (*.fit, *.tcx, *.gpx); it recognises them by their content.</translation>
    </message>
    <message>
        <source>Tour speichern unter</source>
        <translation>Save ride as</translation>
    </message>
    <message>
        <source>Firmwaredaten aus Datei laden</source>
        <translation>Load firmware from file</translation>
    </message>
    <message>
        <source>Invalid function call in %1</source>
        <translation>Invalid function call in %1</translation>
    </message>
    <message>
        <source>DLL Load Error</source>
        <translation>Library load error</translation>
    </message>
    <message>
        <source>Die Rohdaten konnten nicht in der Datei %1 gespeichert werden.</source>
        <translation>The raw data could not be saved to the file %1.</translation>
    </message>
    <message>
        <source>Optionen</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Backup</translation>
    </message>
    <message>
        <source>Allgemein</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Einheiten</source>
        <translation>Units</translation>
    </message>
    <message>
        <source>Sicherungs&amp;kopie nach dem Daten lesen</source>
        <translation>Back&amp;up copy after reading data</translation>
    </message>
    <message>
        <source>&amp;Dateiname der Sicherungskopie</source>
        <translation>&amp;File name of the backup copy</translation>
    </message>
    <message>
        <source>Grafik im &amp;Querformat drucken</source>
        <translation>Print graph in &amp;landscape</translation>
    </message>
    <message>
        <source>&amp;Schwarzweißdruck</source>
        <translation>&amp;Black-and-white printing</translation>
    </message>
    <message>
        <source>&amp;Logo als Bitmap im Schriftkopf einfügen</source>
        <translation>Insert &amp;logo bitmap in the page header</translation>
    </message>
    <message>
        <source>&amp;Dateiname des Logos</source>
        <translation>&amp;File name of the logo</translation>
    </message>
    <message>
        <source>kein Bezeichner &amp;innerhalb des Diagramms</source>
        <translation>no label &amp;inside the diagram</translation>
    </message>
    <message>
        <source>Automatisch</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>Die Sprache wechselt beim nächsten Start.</source>
        <translation>The language changes at the next start.</translation>
    </message>
    <message>
        <source>m; m/min</source>
        <translation>m; m/min</translation>
    </message>
    <message>
        <source>feet; feet/min</source>
        <translation>feet; feet/min</translation>
    </message>
    <message>
        <source>km; km/h</source>
        <translation>km; km/h</translation>
    </message>
    <message>
        <source>miles; mph</source>
        <translation>miles; mph</translation>
    </message>
    <message>
        <source>24h; tt.mm,jjjj </source>
        <translation>24h; dd.mm.yyyy </translation>
    </message>
    <message>
        <source>12h; mm/dd/yyyy</source>
        <translation>12h; mm/dd/yyyy</translation>
    </message>
    <message>
        <source>Einheit Höhe</source>
        <translation>Altitude unit</translation>
    </message>
    <message>
        <source>Einheit Weg</source>
        <translation>Distance unit</translation>
    </message>
    <message>
        <source>Einheit Temperatur</source>
        <translation>Temperature unit</translation>
    </message>
    <message>
        <source>Format Datum/Uhrzeit</source>
        <translation>Date/time format</translation>
    </message>
    <message>
        <source>Bestätigen</source>
        <translation>Ask</translation>
    </message>
    <message>
        <source>Baud (TAV5)</source>
        <translation>Baud (TAV5)</translation>
    </message>
    <message>
        <source>Schnittstelle</source>
        <translation>Interface</translation>
    </message>
    <message>
        <source>Bitte wählen Sie unter „Einstellungen &gt; Schnittstelle...“ die Schnittstelle, an der das Kabel steckt.</source>
        <translation>Please choose the port the cable is plugged into under “Settings &gt; Interface...”.</translation>
    </message>
    <message>
        <source>das USB-Kabel</source>
        <translation>the USB cable</translation>
    </message>
    <message>
        <source>Es ist kein USB-Kabel angeschlossen. Bitte stecken Sie das Kabel ein oder wählen Sie unter „Einstellungen &gt; Schnittstelle...“ eine andere Schnittstelle.</source>
        <translation>No USB cable is connected. Please plug in the cable or choose another port under “Settings &gt; Interface...”.</translation>
    </message>
    <message>
        <source>Die Schnittstelle %1 gibt es auf diesem Rechner nicht. </source>
        <translation>The port %1 does not exist on this computer. </translation>
    </message>
    <message>
        <source>Sie haben keine Berechtigung für %1. Bitte nehmen Sie Ihr Benutzerkonto in die Gruppe „dialout“ auf (sudo usermod -aG dialout $USER) und melden Sie sich neu an.</source>
        <translation>You have no permission for %1. Please add your user account to the group “dialout” (sudo usermod -aG dialout $USER) and log in again.</translation>
    </message>
    <message>
        <source>%1 wird von einem anderen Programm benutzt. Bitte beenden Sie dieses Programm und versuchen Sie es erneut.</source>
        <translation>%1 is in use by another program. Please close that program and try again.</translation>
    </message>
    <message>
        <source>Das Gerät an %1 antwortet nicht. Bitte prüfen Sie, ob das Gerät eingeschaltet und das Kabel an Gerät und Rechner fest eingesteckt ist.</source>
        <translation>The device on %1 does not answer. Please check that the device is switched on and the cable is firmly plugged into the device and the computer.</translation>
    </message>
    <message>
        <source>Die Verbindung über %1 ist während der Übertragung abgebrochen. Bitte prüfen Sie das Kabel und starten Sie die Übertragung erneut.</source>
        <translation>The connection over %1 broke off during the transfer. Please check the cable and start the transfer again.</translation>
    </message>
    <message>
        <source>Die Antworten des Geräts an %1 kamen fehlerhaft an. Bitte prüfen Sie das Kabel und versuchen Sie es erneut.</source>
        <translation>The answers of the device on %1 arrived garbled. Please check the cable and try again.</translation>
    </message>
    <message>
        <source>Das Gerät an %1 gehört nicht zur gewählten Geräteart. Bitte wählen Sie unter „Einstellungen &gt; Optionen...“ den passenden Modus.</source>
        <translation>The device on %1 is not of the chosen kind. Please choose the matching mode under “Settings &gt; Options...”.</translation>
    </message>
    <message>
        <source>Die Datei „connect.dat“ konnte im Datenordner %1 nicht geschrieben werden. Bitte prüfen Sie, ob der Ordner beschreibbar ist und genug Platz bietet.</source>
        <translation>The file “connect.dat” could not be written in the data folder %1. Please check that the folder is writable and has enough room.</translation>
    </message>
    <message>
        <source>Bitte prüfen Sie Gerät, Kabel und Schnittstelle (%1).</source>
        <translation>Please check the device, the cable and the port (%1).</translation>
    </message>
    <message>
        <source>TAV4Pro/TAV4000 Firmware aktualisieren</source>
        <translation>Update TAV4Pro/TAV4000 firmware</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>: keine Berechtigung (Gruppe dialout)</source>
        <translation>: no permission (group dialout)</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Bemerkung</source>
        <translation>Remark</translation>
    </message>
    <message>
        <source>Gesamt</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Rohdaten - </source>
        <translation>Raw data - </translation>
    </message>
    <message>
        <source>Kilometerstand %1:</source>
        <translation>Odometer %1:</translation>
    </message>
    <message>
        <source>Höhenmeter bergauf %1:</source>
        <translation>Ascent %1:</translation>
    </message>
    <message>
        <source>Höhenmeter bergab %1:</source>
        <translation>Descent %1:</translation>
    </message>
    <message>
        <source>lfd.</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Rec-Zeit</source>
        <translation>Rec. time</translation>
    </message>
    <message>
        <source>Strecke %1</source>
        <translation>Distance %1</translation>
    </message>
    <message>
        <source>Die Rohdaten konnten nicht in der Datei %1 gespeichert werden: %2.</source>
        <translation>The raw data could not be saved to the file %1: %2.</translation>
    </message>
    <message>
        <source>Möchten Sie die Rohdaten speichern?</source>
        <translation>Do you want to save the raw data?</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Strecke</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>Starthöhe</source>
        <translation>Start altitude</translation>
    </message>
    <message>
        <source>Weg %1</source>
        <translation>Distance %1</translation>
    </message>
    <message>
        <source>Kilometerstand %1</source>
        <translation>Odometer %1</translation>
    </message>
    <message>
        <source>Geschwind.-Mittel %1</source>
        <translation>Avg. speed %1</translation>
    </message>
    <message>
        <source>von %1 nach %2</source>
        <translation>from %1 to %2</translation>
    </message>
    <message>
        <source>Geschwindigkeit</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>Skigeschwindigkeit</source>
        <translation>Ski speed</translation>
    </message>
    <message>
        <source>Steigen</source>
        <translation>Climb rate</translation>
    </message>
    <message>
        <source>Sinken</source>
        <translation>Descent rate</translation>
    </message>
    <message>
        <source>Gefälle</source>
        <translation>Downhill gradient</translation>
    </message>
    <message>
        <source>Weg</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>Bezeichnung</source>
        <translation>Label</translation>
    </message>
    <message>
        <source>auf:</source>
        <translation>up:</translation>
    </message>
    <message>
        <source>ab:</source>
        <translation>down:</translation>
    </message>
    <message>
        <source>Anzahl:</source>
        <translation>Count:</translation>
    </message>
    <message>
        <source>Joggen</source>
        <translation>Running</translation>
    </message>
    <message>
        <source>Datumsfehler</source>
        <translation>Date error</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Datum des TAV4 einstellen.</source>
        <translation>Set the date of the TAV4.</translation>
    </message>
    <message>
        <source>in Ordnung</source>
        <translation>all right</translation>
    </message>
    <message>
        <source>Datei oder Ordner nicht gefunden</source>
        <translation>file or folder not found</translation>
    </message>
    <message>
        <source>ist ein Ordner, keine Datei</source>
        <translation>is a folder, not a file</translation>
    </message>
    <message>
        <source>ist keine gewöhnliche Datei (Gerät, FIFO oder Socket)</source>
        <translation>is not a regular file (a device, FIFO or socket)</translation>
    </message>
    <message>
        <source>Datenträger ist schreibgeschützt</source>
        <translation>the disk is read-only</translation>
    </message>
    <message>
        <source>keine Berechtigung</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>kein Platz auf dem Datenträger</source>
        <translation>no space left on the disk</translation>
    </message>
    <message>
        <source>zu groß für eine Datei dieser Art</source>
        <translation>too large for a file of this kind</translation>
    </message>
    <message>
        <source>&amp;Inhalt	F1</source>
        <translation>&amp;Contents	F1</translation>
    </message>
    <message>
        <source>Name:</source>
        <comment>first name and surname</comment>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Strecke %1:</source>
        <translation>Distance %1:</translation>
    </message>
    <message>
        <source>Höhenmeter auf %1:</source>
        <translation>Ascent %1:</translation>
    </message>
    <message>
        <source>Höhenmeter ab %1:</source>
        <translation>Descent %1:</translation>
    </message>
    <message>
        <source>Höhenmeter auf %1</source>
        <translation>Ascent %1</translation>
    </message>
    <message>
        <source>Höhenmeter ab %1</source>
        <translation>Descent %1</translation>
    </message>
    <message>
        <source>Start:</source>
        <comment>start place</comment>
        <translation>Start:</translation>
    </message>
    <message>
        <source>Ende:</source>
        <comment>finish place</comment>
        <translation>Finish:</translation>
    </message>
    <message>
        <source>Zeit:</source>
        <comment>date and time of the ride</comment>
        <translation>Date:</translation>
    </message>
    <message>
        <source>Ziel:</source>
        <translation>Finish:</translation>
    </message>
    <message>
        <source>&amp;Tourenbuch...</source>
        <translation>Ride &amp;log...</translation>
    </message>
    <message>
        <source>Tourenbuch: alle Fahrten mit Summen je Woche, Monat und Jahr</source>
        <translation>Ride log: all rides with totals per week, month and year</translation>
    </message>
    <message>
        <source>Die Tour %1 in %2 kann nicht geöffnet werden: die Datei wurde geändert oder ist nicht mehr lesbar. Das Tourenbuch liest sie neu ein.</source>
        <translation>The ride %1 in %2 cannot be opened: the file has changed or can no longer be read. The ride log reads it again.</translation>
    </message>
    <message>
        <source>Die Zeitzone &quot;%1&quot; (Eintrag TIMEZONE im Abschnitt REGION der Datei %2) ist unbekannt, daher wird nicht exportiert. Tragen Sie einen Namen wie Europe/Berlin ein oder löschen Sie den Eintrag, um die Zeitzone des Computers zu verwenden.</source>
        <translation>The time zone &quot;%1&quot; (entry TIMEZONE in the section REGION of the file %2) is unknown, so nothing is exported. Enter a name such as Europe/London, or delete the entry to use the computer&apos;s time zone.</translation>
    </message>
    <message>
        <source>Die Aktualisierung läuft noch. Wenn Sie jetzt abbrechen, bleibt das Gerät mit halb geschriebener Firmware zurück; ist der Bootloader schon gestartet, steht es in seinem Bootloader. Es braucht dann einen weiteren Lauf der Aktualisierung.

&quot;Abbrechen&quot; beendet die Aktualisierung, &quot;Weiter&quot; lässt sie laufen.</source>
        <translation>The update is still running. If you cancel now, the device is left with half-written firmware; if the bootloader has already been started, the device sits in its bootloader. It then needs another run of the update.

&quot;Cancel&quot; ends the update, &quot;Continue&quot; lets it run.</translation>
    </message>
    <message>
        <source>Weiter</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>Datei: &apos;%1&apos;</source>
        <translation>File: &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Fehler: Datei &apos;%1&apos; kann nicht geöffnet werden (Übertragung abgebrochen)!</source>
        <translation>Error: file &apos;%1&apos; cannot be opened (transfer aborted)!</translation>
    </message>
    <message>
        <source>Lade Daten aus Datei &apos;%1&apos;</source>
        <translation>Loading data from file &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Lade Daten des Segmentes %1</source>
        <translation>Loading data of segment %1</translation>
    </message>
    <message>
        <source>Daten des Segmentes %1 geladen (%2 Byte)</source>
        <translation>Data of segment %1 loaded (%2 bytes)</translation>
    </message>
    <message>
        <source>Fehler: Adresse %1 des Segmentes %2 fehlt  (Übertragung abgebrochen)!</source>
        <translation>Error: address %1 of segment %2 is missing  (transfer aborted)!</translation>
    </message>
    <message>
        <source>Fehler: Formatfehler in Zeile &apos;%1&apos;  (Übertragung abgebrochen)!</source>
        <translation>Error: format error in line &apos;%1&apos;  (transfer aborted)!</translation>
    </message>
    <message>
        <source>Fehler: Speicherüberlauf %1  (Übertragung abgebrochen)!</source>
        <translation>Error: memory overflow %1  (transfer aborted)!</translation>
    </message>
    <message>
        <source>Fehler: Segment %1 enthält keine Daten  (Übertragung abgebrochen)!</source>
        <translation>Error: segment %1 contains no data  (transfer aborted)!</translation>
    </message>
    <message>
        <source>Fehler: Segment %1 ist %2 Byte lang und reicht über FE00 in das Segment der Interrupt-Vektoren, das die Aktualisierung danach löscht; erlaubt sind 512 Byte  (Übertragung abgebrochen)!</source>
        <translation>Error: segment %1 is %2 bytes long and reaches past FE00 into the interrupt vector segment, which the update erases afterwards; 512 bytes are allowed  (transfer aborted)!</translation>
    </message>
    <message>
        <source>Aktualisierung gestartet (%1)</source>
        <translation>Update started (%1)</translation>
    </message>
    <message>
        <source>Schnittstelle &apos;%1&apos; mit %2:8N1 geöffnet</source>
        <translation>Port &apos;%1&apos; opened at %2:8N1</translation>
    </message>
    <message>
        <source>Fehler beim Öffnen der Schnittstelle &apos;%1&apos;</source>
        <translation>Error opening port &apos;%1&apos;</translation>
    </message>
    <message>
        <source>%1 von %2 Bytes geschrieben</source>
        <translation>%1 of %2 bytes written</translation>
    </message>
    <message>
        <source>Aktualisierung der Firmware nach %1 Sekunden erfolgreich abgeschlossen!</source>
        <translation>Firmware update completed successfully after %1 seconds!</translation>
    </message>
    <message>
        <source>Aktualisierung der Firmware nach %1 Sekunden abgebrochen!</source>
        <translation>Firmware update aborted after %1 seconds!</translation>
    </message>
    <message>
        <source>Abgebrochen beim Schritt: %1</source>
        <translation>Cancelled at step: %1</translation>
    </message>
    <message>
        <source>Fehlgeschlagen beim Schritt: %1</source>
        <translation>Failed at step: %1</translation>
    </message>
    <message>
        <source>Die Aufzeichnung %1 in %2 ist beschädigt oder unvollständig übertragen und kann nicht geöffnet werden. Lesen Sie die Touren erneut vom Gerät ein.</source>
        <translation>The recording %1 in %2 is damaged or was transferred incompletely and cannot be opened. Read the rides from the device again.</translation>
    </message>
    <message>
        <source>Die Aufzeichnung %1 konnte nicht aus %2 gelesen werden. Prüfen Sie, ob die Datei noch vorhanden und lesbar ist.</source>
        <translation>The recording %1 could not be read from %2. Check that the file still exists and can be read.</translation>
    </message>
    <message>
        <source>beschädigt oder unvollständig</source>
        <translation>damaged or incomplete</translation>
    </message>
    <message>
        <source>Version wird nicht unterstützt</source>
        <translation>version not supported</translation>
    </message>
    <message>
        <source>Tourenbuch</source>
        <translation>Ride log</translation>
    </message>
    <message>
        <source>Titel, Ort, Notiz oder Datei</source>
        <translation>Title, place, note or file</translation>
    </message>
    <message>
        <source>alle Geräte</source>
        <translation>All devices</translation>
    </message>
    <message>
        <source>Woche</source>
        <translation>Week</translation>
    </message>
    <message>
        <source>Monat</source>
        <translation>Month</translation>
    </message>
    <message>
        <source>Jahr</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>Höhenmeter</source>
        <translation>Ascent</translation>
    </message>
    <message>
        <source>Von</source>
        <translation>From</translation>
    </message>
    <message>
        <source>bis</source>
        <translation>to</translation>
    </message>
    <message>
        <source>Suche</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Ordner hinzufügen...</source>
        <translation>Add folder...</translation>
    </message>
    <message>
        <source>Summe je</source>
        <translation>Total per</translation>
    </message>
    <message>
        <source>Ordner werden gelesen...</source>
        <translation>Reading folders...</translation>
    </message>
    <message>
        <source>Der Index des Tourenbuchs kann nicht geöffnet werden: %1</source>
        <translation>The ride log&apos;s index cannot be opened: %1</translation>
    </message>
    <message>
        <source>%1: Ordner nicht gefunden; seine Fahrten erscheinen wieder, sobald er zurück ist</source>
        <translation>%1: folder not found; its rides come back as soon as the folder does</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1 Fahrten, %2 nicht lesbar</source>
        <translation>%1 rides, %2 unreadable</translation>
    </message>
    <message>
        <source>Alle angezeigten: </source>
        <translation>All shown: </translation>
    </message>
    <message>
        <source>Auswahl: </source>
        <translation>Selection: </translation>
    </message>
    <message>
        <source>%1 Fahrten, %2 km, Dauer %3, Fahrzeit %4, %5 Höhenmeter</source>
        <translation>%1 rides, %2 km, duration %3, riding time %4, %5 m ascent</translation>
    </message>
    <message>
        <source>Ordner hinzufügen</source>
        <translation>Add folder</translation>
    </message>
    <message>
        <source>%1 km</source>
        <translation>%1 km</translation>
    </message>
    <message>
        <source>%1 h</source>
        <translation>%1 h</translation>
    </message>
    <message>
        <source>%1 m</source>
        <translation>%1 m</translation>
    </message>
    <message>
        <source>Keine Fahrten mit Datum</source>
        <translation>No dated rides</translation>
    </message>
    <message>
        <source>ohne Datum</source>
        <translation>no date</translation>
    </message>
    <message>
        <source>%1 (+%2)</source>
        <translation>%1 (+%2)</translation>
    </message>
    <message>
        <source>Dauer</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Strecke km</source>
        <translation>Distance km</translation>
    </message>
    <message>
        <source>Ø km/h</source>
        <translation>Avg km/h</translation>
    </message>
    <message>
        <source>max km/h</source>
        <translation>Max km/h</translation>
    </message>
    <message>
        <source>Ø Puls</source>
        <translation>Avg HR</translation>
    </message>
    <message>
        <source>max Puls</source>
        <translation>Max HR</translation>
    </message>
    <message>
        <source>kcal</source>
        <translation>kcal</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Dateien</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>ist eine symbolische Verknüpfung, der hier nicht gefolgt wird</source>
        <translation>is a symbolic link, which is not followed here</translation>
    </message>
    <message>
        <source>Laden der Daten erfolgreich abgeschlossen.</source>
        <translation>Data loaded successfully.</translation>
    </message>
    <message>
        <source>Bitte schalten Sie Ihren TAV4Pro/TAV4000 in den Kommunikationsmodus!</source>
        <translation>Please switch your TAV4Pro/TAV4000 to communication mode!</translation>
    </message>
    <message>
        <source>Starten Sie danach die Aktualisierung!</source>
        <translation>Then start the update!</translation>
    </message>
    <message>
        <source>Öffnen der Schnittstelle</source>
        <translation>Opening the port</translation>
    </message>
    <message>
        <source>Lesen der Version</source>
        <translation>Reading the version</translation>
    </message>
    <message>
        <source>Einrichten und Entsperren des Flash-Controllers</source>
        <translation>Setting up and unlocking the flash controller</translation>
    </message>
    <message>
        <source>Schreiben des Bootloaders (Segment CODEn)</source>
        <translation>Writing the bootloader (segment CODEn)</translation>
    </message>
    <message>
        <source>Starten des Bootloaders</source>
        <translation>Starting the bootloader</translation>
    </message>
    <message>
        <source>Verbindung zum Bootloader (keine Antwort &apos;REMOTE&apos;)</source>
        <translation>Connecting to the bootloader (no answer &apos;REMOTE&apos;)</translation>
    </message>
    <message>
        <source>Schreiben des Programms (Segment CODE1)</source>
        <translation>Writing the program (segment CODE1)</translation>
    </message>
    <message>
        <source>Schreiben der Interrupt Vektor Tabelle</source>
        <translation>Writing the interrupt vector table</translation>
    </message>
    <message>
        <source>Sperren des Flash-Controllers</source>
        <translation>Locking the flash controller</translation>
    </message>
    <message>
        <source>Starten des Programms</source>
        <translation>Starting the program</translation>
    </message>
    <message>
        <source>Das Gerät steht jetzt in seinem Bootloader.</source>
        <translation>The device is now in its bootloader.</translation>
    </message>
    <message>
        <source>Lassen Sie es angeschlossen und eingeschaltet und starten Sie die Aktualisierung erneut!</source>
        <translation>Leave it connected and switched on, and start the update again!</translation>
    </message>
    <message>
        <source>Die Firmware des Geräts ist unverändert.</source>
        <translation>The device&apos;s firmware is unchanged.</translation>
    </message>
    <message>
        <source>Prüfen Sie Kabel und Schnittstelle, schalten Sie das Gerät in den Kommunikationsmodus und starten Sie die Aktualisierung erneut!</source>
        <translation>Check the cable and the port, switch the device to communication mode and start the update again!</translation>
    </message>
    <message>
        <source>Der Bootloader wurde nur zum Teil geschrieben.</source>
        <translation>The bootloader was only partly written.</translation>
    </message>
    <message>
        <source>Schalten Sie das Gerät in den Kommunikationsmodus und starten Sie die Aktualisierung erneut!</source>
        <translation>Switch the device to communication mode and start the update again!</translation>
    </message>
    <message>
        <source>Version: Fehler !!!</source>
        <translation>Version: error !!!</translation>
    </message>
    <message>
        <source>Fehler beim Einrichten des Flash-Controllers!</source>
        <translation>Error setting up the flash controller!</translation>
    </message>
    <message>
        <source>Schreibe Daten in Segment &apos;CODEn&apos;</source>
        <translation>Writing data to segment &apos;CODEn&apos;</translation>
    </message>
    <message>
        <source>Fehler beim Schreiben im Segment &apos;CODEn&apos;!</source>
        <translation>Error writing to segment &apos;CODEn&apos;!</translation>
    </message>
    <message>
        <source>Programm des Segmentes &apos;CODEn&apos; ausführen</source>
        <translation>Running the program of segment &apos;CODEn&apos;</translation>
    </message>
    <message>
        <source>Fehler: Programm des Segmentes &apos;CODEn&apos; wird nicht ausgeführt!</source>
        <translation>Error: the program of segment &apos;CODEn&apos; does not run!</translation>
    </message>
    <message>
        <source>Fehler: Der Bootloader meldet sich nicht!</source>
        <translation>Error: the bootloader does not answer!</translation>
    </message>
    <message>
        <source>Schreibe Daten in Segment &apos;CODE1&apos;</source>
        <translation>Writing data to segment &apos;CODE1&apos;</translation>
    </message>
    <message>
        <source>Fehler beim Schreiben im Segment &apos;CODE1&apos;!</source>
        <translation>Error writing to segment &apos;CODE1&apos;!</translation>
    </message>
    <message>
        <source>Schreibe Interrupt Vektor Tabelle</source>
        <translation>Writing the interrupt vector table</translation>
    </message>
    <message>
        <source>Fehler beim Schreiben der Interrupt Vektor Tabelle!</source>
        <translation>Error writing the interrupt vector table!</translation>
    </message>
    <message>
        <source>Fehler beim Sperren des Flash-Controllers!</source>
        <translation>Error locking the flash controller!</translation>
    </message>
    <message>
        <source>Programm des Segmentes &apos;CODE1&apos; ausführen</source>
        <translation>Running the program of segment &apos;CODE1&apos;</translation>
    </message>
    <message>
        <source>Fehler: Programm des Segmentes &apos;CODE1&apos; wird nicht ausgeführt!</source>
        <translation>Error: the program of segment &apos;CODE1&apos; does not run!</translation>
    </message>
    <message>
        <source>Start</source>
        <comment>the time of day a ride began</comment>
        <translation>Start</translation>
    </message>
    <message>
        <source>Die Datei %1 ist beschädigt oder unvollständig. Gezeigt wird, was sie bis zur beschädigten Stelle enthält.</source>
        <translation>The file %1 is damaged or incomplete. What it holds up to the damaged place is shown.</translation>
    </message>
    <message>
        <source>Die Aktualisierung ist fehlgeschlagen.</source>
        <translation>The update has failed.</translation>
    </message>
    <message>
        <source>größer, als das Dateisystem erlaubt</source>
        <translation>larger than the file system allows</translation>
    </message>
    <message>
        <source>größer, als dieses Programm schreiben darf (Grenze der Dateigröße, siehe ulimit -f)</source>
        <translation>larger than this program may write (its file size limit, see ulimit -f)</translation>
    </message>
    <message>
        <source>Fitness (42 Tage)</source>
        <translation>Fitness (42 days)</translation>
    </message>
    <message>
        <source>Ermüdung (7 Tage)</source>
        <translation>Fatigue (7 days)</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Tageslast (TRIMP)</source>
        <translation>Daily load (TRIMP)</translation>
    </message>
    <message>
        <source>unter der Zone</source>
        <translation>below the zone</translation>
    </message>
    <message>
        <source>in der Zone</source>
        <translation>in the zone</translation>
    </message>
    <message>
        <source>über der Zone</source>
        <translation>above the zone</translation>
    </message>
    <message>
        <source>Längste Fahrt</source>
        <translation>Longest ride</translation>
    </message>
    <message>
        <source>Meiste Höhenmeter</source>
        <translation>Most climbing</translation>
    </message>
    <message>
        <source>Schnellster Schnitt (ab 20 km)</source>
        <translation>Fastest average (20 km or more)</translation>
    </message>
    <message>
        <source>Schnellste 10 km</source>
        <translation>Fastest 10 km</translation>
    </message>
    <message>
        <source>Schnellste 40 km</source>
        <translation>Fastest 40 km</translation>
    </message>
    <message>
        <source>Höchste Belastung (TRIMP)</source>
        <translation>Highest load (TRIMP)</translation>
    </message>
    <message>
        <source>%1 km/h</source>
        <translation>%1 km/h</translation>
    </message>
    <message>
        <source>Teil neu montiert</source>
        <translation>Part fitted anew</translation>
    </message>
    <message>
        <source>Rad / Teil</source>
        <translation>Bike / part</translation>
    </message>
    <message>
        <source>Fahrten</source>
        <translation>Rides</translation>
    </message>
    <message>
        <source>km</source>
        <translation>km</translation>
    </message>
    <message>
        <source>km diese Woche</source>
        <translation>km this week</translation>
    </message>
    <message>
        <source>km diesen Monat</source>
        <translation>km this month</translation>
    </message>
    <message>
        <source>km dieses Jahr</source>
        <translation>km this year</translation>
    </message>
    <message>
        <source>montiert</source>
        <translation>fitted</translation>
    </message>
    <message>
        <source>km seit Montage</source>
        <translation>km since fitted</translation>
    </message>
    <message>
        <source>Wartung nach km</source>
        <translation>Service after km</translation>
    </message>
    <message>
        <source>Zustand</source>
        <translation>State</translation>
    </message>
    <message>
        <source>%1 – %2 (%3 von %4 km)</source>
        <translation>%1 – %2 (%3 of %4 km)</translation>
    </message>
    <message>
        <source>Wartung fällig: %1</source>
        <translation>Service due: %1</translation>
    </message>
    <message>
        <source>Wartung fällig</source>
        <translation>Service due</translation>
    </message>
    <message>
        <source>Bestwert</source>
        <translation>Best</translation>
    </message>
    <message>
        <source>Wert</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Fahrt vom</source>
        <translation>Ride of</translation>
    </message>
    <message>
        <source>alle Jahre</source>
        <translation>all years</translation>
    </message>
    <message>
        <source>Summen</source>
        <translation>Totals</translation>
    </message>
    <message>
        <source>Belastung</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>Pulszonen je Woche</source>
        <translation>Heart-rate zones per week</translation>
    </message>
    <message>
        <source>Räder</source>
        <translation>Bikes</translation>
    </message>
    <message>
        <source>Bestwerte</source>
        <translation>Bests</translation>
    </message>
    <message>
        <source>Die Räderliste %1 kann nicht gelesen werden: %2. Sie bleibt, wie sie ist; prüfen Sie die Datei und öffnen Sie das Tourenbuch erneut.</source>
        <translation>The bike list %1 cannot be read: %2. It is left as it is; check the file and open the ride log again.</translation>
    </message>
    <message>
        <source>Die Datei %1 ist keine Räderliste (%2). Sie bleibt, wie sie ist; korrigieren oder entfernen Sie sie und öffnen Sie das Tourenbuch erneut.</source>
        <translation>The file %1 is not a bike list (%2). It is left as it is; correct or remove it and open the ride log again.</translation>
    </message>
    <message>
        <source>Die Räderliste kann nicht in %1 geschrieben werden: %2. Die bisherige Liste bleibt erhalten; schaffen Sie Platz oder Schreibrechte und versuchen Sie es erneut.</source>
        <translation>The bike list cannot be written to %1: %2. The previous list is kept; free some space or get write permission and try again.</translation>
    </message>
    <message>
        <source>Zähler des Geräts (%1): %2</source>
        <translation>Device counters (%1): %2</translation>
    </message>
    <message>
        <source>%1: %2 %3</source>
        <translation>%1: %2 %3</translation>
    </message>
    <message>
        <source>Einem Rad zuordnen</source>
        <translation>Assign to a bike</translation>
    </message>
    <message>
        <source>Dem Rad ihrer Sportart</source>
        <translation>To the bike of their sport</translation>
    </message>
    <message>
        <source>km seit Datum</source>
        <translation>km since the date</translation>
    </message>
    <message>
        <source>km seit</source>
        <translation>km since</translation>
    </message>
    <message>
        <source>von einem anderen Programm belegt</source>
        <translation>held by another program</translation>
    </message>
    <message>
        <source>nicht beschreibbar</source>
        <translation>cannot be written</translation>
    </message>
    <message>
        <source>Ordner nicht privat</source>
        <translation>folder not private</translation>
    </message>
    <message>
        <source>Kein Ordner für den Index des Tourenbuchs: die Fahrten wurden aus den Dateien gelesen.</source>
        <translation>No folder for the ride log's index: the rides were read from the files.</translation>
    </message>
    <message>
        <source>Index des Tourenbuchs %1 %2 (%3): die Fahrten wurden aus den Dateien gelesen, der Index nicht gespeichert.</source>
        <translation>Ride log index %1 %2 (%3): the rides were read from the files, the index was not kept.</translation>
    </message>
    <message>
        <source>keine Tourdatei</source>
        <translation>not a tour file</translation>
    </message>
    <message>
        <source>TT.MM.JJJJ</source>
        <translation>DD.MM.YYYY</translation>
    </message>
    <message>
        <source>Ordner entfernen</source>
        <translation>Remove folder</translation>
    </message>
    <message>
        <source>Kalender</source>
        <translation>Calendar</translation>
    </message>
    <message>
        <source>Ordner des Tourenbuchs</source>
        <translation>Folders of the ride log</translation>
    </message>
    <message>
        <source>%1 (Datenordner)</source>
        <translation>%1 (data folder)</translation>
    </message>
    <message>
        <source>%1: Ordner nicht lesbar (%2); die zuvor darin gefundenen Fahrten bleiben in der Liste</source>
        <translation>%1: folder cannot be read (%2); the rides found in it before stay in the list</translation>
    </message>
    <message>
        <source>%1: wurde beim Lesen geändert; wird beim nächsten Durchgang neu gelesen</source>
        <translation>%1: changed while it was read; read again on the next pass</translation>
    </message>
    <message>
        <source>; mitgezählt: %1 aus beschädigten Dateien</source>
        <translation>; counted in: %1 from damaged files</translation>
    </message>
    <message>
        <source>Aus einer beschädigten oder unvollständigen Datei gelesen: die Werte können zu klein sein. Die Summen zählen die Fahrt mit.</source>
        <translation>Read from a damaged or incomplete file: the figures may be too small. The sums count this ride.</translation>
    </message>
    <message>
        <source>frei</source>
        <translation>free</translation>
    </message>
    <message>
        <source>belegt</source>
        <translation>in use</translation>
    </message>
    <message>
        <source>Die Datei %1 kann nicht als Fahrt gelesen werden (%2). Prüfen Sie, ob sie vollständig übertragen wurde.</source>
        <translation>The file %1 cannot be read as a ride (%2). Check whether it was copied completely.</translation>
    </message>
    <message>
        <source>Die Fahrt aus der %1-Datei wird als Tourdatei %2 gespeichert; die %1-Datei bleibt unverändert. Eine Tourdatei nimmt nicht auf: die Positionen, die Geschwindigkeit und Leistung der Datei (Velodat berechnet beide aus Strecke und Höhe), Höhen und Temperaturen genauer als auf ganze Grad und Meter und das Gerät, das die Fahrt aufgezeichnet hat.</source>
        <translation>The ride from the %1 file is saved as the ride file %2; the %1 file stays unchanged. A ride file does not hold: the positions, the file's speed and power (Velodat computes both from distance and altitude), altitudes and temperatures finer than whole metres and degrees, and the device that recorded the ride.</translation>
    </message>
</context>
</TS>
