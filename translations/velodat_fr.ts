<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="de_DE">
<context>
    <name>Velodat</name>
    <message>
        <source>Tour - </source>
        <translation>Sortie - </translation>
    </message>
    <message>
        <source>Tour%1 - %2</source>
        <translation>Sortie%1 - %2</translation>
    </message>
    <message>
        <source>Achtung</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Fehlerhaftes Format in der Ini-Datei</source>
        <translation>Format incorrect dans le fichier de paramètres</translation>
    </message>
    <message>
        <source>Grafik</source>
        <translation>Graphique</translation>
    </message>
    <message>
        <source>Anhängen</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Vergleichen</source>
        <translation>Comparer</translation>
    </message>
    <message>
        <source>Die Tour konnte nicht in der Datei %1 gespeichert werden: %2.</source>
        <translation>La sortie n&apos;a pas pu être enregistrée dans le fichier %1 : %2.</translation>
    </message>
    <message>
        <source>Möchten Sie die Änderungen der Tour %1 speichern?</source>
        <translation>Voulez-vous enregistrer les modifications de la sortie %1 ?</translation>
    </message>
    <message>
        <source>Vergleich</source>
        <translation>Comparaison</translation>
    </message>
    <message>
        <source>Haupttour:</source>
        <translation>Sortie principale :</translation>
    </message>
    <message>
        <source>Untertour:</source>
        <translation>Sortie secondaire :</translation>
    </message>
    <message>
        <source>Datum</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Uhrzeit</source>
        <translation>Heure</translation>
    </message>
    <message>
        <source>Fahrzeit</source>
        <translation>Temps de roulage</translation>
    </message>
    <message>
        <source>Sportler</source>
        <translation>Cycliste</translation>
    </message>
    <message>
        <source>Ungültige Eingabe!
Im Eingabefeld wird ein ganzzahliger Parameter erwartet.</source>
        <translation>Saisie incorrecte !
Le champ attend un nombre entier.</translation>
    </message>
    <message>
        <source>Tour editieren</source>
        <translation>Modifier la sortie</translation>
    </message>
    <message>
        <source>Datensatz:</source>
        <translation>Enregistrement :</translation>
    </message>
    <message>
        <source>Zeitstempel:</source>
        <translation>Horodatage :</translation>
    </message>
    <message>
        <source>Kilometerstand:</source>
        <translation>Compteur kilométrique :</translation>
    </message>
    <message>
        <source>Höhe %1:</source>
        <translation>Altitude %1 :</translation>
    </message>
    <message>
        <source>Herzfrequenz</source>
        <translation>Fréquence cardiaque</translation>
    </message>
    <message>
        <source>Trittfrequenz</source>
        <translation>Cadence</translation>
    </message>
    <message>
        <source>Temperatur %1:</source>
        <translation>Température %1 :</translation>
    </message>
    <message>
        <source>in markierten Bereich übernehmen</source>
        <translation>appliquer à la zone sélectionnée</translation>
    </message>
    <message>
        <source>Editiermodus für %1</source>
        <translation>Mode de modification pour %1</translation>
    </message>
    <message>
        <source>Höhe</source>
        <translation>Altitude</translation>
    </message>
    <message>
        <source>nachfolgende Werte &amp;nicht verändern</source>
        <translation>ne &amp;pas modifier les valeurs suivantes</translation>
    </message>
    <message>
        <source>alle nach&amp;folgenden Werte anpassen</source>
        <translation>adapter toutes les valeurs &amp;suivantes</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Marke setzen</source>
        <translation>Poser un repère</translation>
    </message>
    <message>
        <source>Datum:</source>
        <translation>Date :</translation>
    </message>
    <message>
        <source>Uhrzeit:</source>
        <translation>Heure :</translation>
    </message>
    <message>
        <source>Zeit:</source>
        <translation>Temps :</translation>
    </message>
    <message>
        <source>Weg %1:</source>
        <translation>Distance %1 :</translation>
    </message>
    <message>
        <source>Herzfrequenz [bpm]:</source>
        <translation>Fréquence cardiaque [bpm] :</translation>
    </message>
    <message>
        <source>Bezeichnung:</source>
        <translation>Libellé :</translation>
    </message>
    <message>
        <source>Höhe ein/aus</source>
        <translation>Altitude oui/non</translation>
    </message>
    <message>
        <source>Steigung</source>
        <translation>Pente</translation>
    </message>
    <message>
        <source>Steigung ein/aus</source>
        <translation>Pente oui/non</translation>
    </message>
    <message>
        <source>Herzfreq.</source>
        <translation>Fréq. card.</translation>
    </message>
    <message>
        <source>Herzfrequenz ein/aus</source>
        <translation>Fréquence cardiaque oui/non</translation>
    </message>
    <message>
        <source>Geschwind.</source>
        <translation>Vitesse</translation>
    </message>
    <message>
        <source>Geschwindikeit ein/aus</source>
        <translation>Vitesse oui/non</translation>
    </message>
    <message>
        <source>Skigeschw.</source>
        <translation>Vit. ski</translation>
    </message>
    <message>
        <source>Skigeschwindigkeit ein/aus</source>
        <translation>Vitesse de ski oui/non</translation>
    </message>
    <message>
        <source>Leistung</source>
        <translation>Puissance</translation>
    </message>
    <message>
        <source>Leistung ein/aus</source>
        <translation>Puissance oui/non</translation>
    </message>
    <message>
        <source>Trittfreq.</source>
        <translation>Cadence</translation>
    </message>
    <message>
        <source>Trittfrequenz ein/aus</source>
        <translation>Cadence oui/non</translation>
    </message>
    <message>
        <source>Temperatur</source>
        <translation>Température</translation>
    </message>
    <message>
        <source>Temperatur ein/aus</source>
        <translation>Température oui/non</translation>
    </message>
    <message>
        <source>Links:</source>
        <translation>Gauche :</translation>
    </message>
    <message>
        <source>Rechts:</source>
        <translation>Droite :</translation>
    </message>
    <message>
        <source>Diff:</source>
        <translation>Diff. :</translation>
    </message>
    <message>
        <source>Mittel:</source>
        <translation>Moy. :</translation>
    </message>
    <message>
        <source>Max:</source>
        <translation>Max. :</translation>
    </message>
    <message>
        <source>Min:</source>
        <translation>Min. :</translation>
    </message>
    <message>
        <source>H.Links:</source>
        <translation>P.Gauche :</translation>
    </message>
    <message>
        <source>U.Links:</source>
        <translation>S.Gauche :</translation>
    </message>
    <message>
        <source>L.Diff:</source>
        <translation>G.Diff. :</translation>
    </message>
    <message>
        <source>H.Rechts:</source>
        <translation>P.Droite :</translation>
    </message>
    <message>
        <source>U.Rechts:</source>
        <translation>S.Droite :</translation>
    </message>
    <message>
        <source>R.Diff:</source>
        <translation>D.Diff. :</translation>
    </message>
    <message>
        <source>Weg-Achse</source>
        <translation>Axe des distances</translation>
    </message>
    <message>
        <source>Zeit-Achse</source>
        <translation>Axe du temps</translation>
    </message>
    <message>
        <source>Uhrzeit-Achse</source>
        <translation>Axe de l&apos;heure</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Zoom arrière</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Zoom avant</translation>
    </message>
    <message>
        <source>Marken ein/aus</source>
        <translation>Repères oui/non</translation>
    </message>
    <message>
        <source>Start bis linker Cursor...</source>
        <translation>Du début au curseur gauche...</translation>
    </message>
    <message>
        <source>linker bis rechter Cursor...</source>
        <translation>Du curseur gauche au curseur droit...</translation>
    </message>
    <message>
        <source>rechter Cursor bis Ende...</source>
        <translation>Du curseur droit jusqu&apos;à la fin...</translation>
    </message>
    <message>
        <source>Daten editieren</source>
        <translation>Modifier les données</translation>
    </message>
    <message>
        <source>Daten löschen</source>
        <translation>Supprimer des données</translation>
    </message>
    <message>
        <source>am linken Cursor...</source>
        <translation>au curseur gauche...</translation>
    </message>
    <message>
        <source>am rechten Cursor...</source>
        <translation>au curseur droit...</translation>
    </message>
    <message>
        <source>Vergleich beenden</source>
        <translation>Terminer la comparaison</translation>
    </message>
    <message>
        <source>Ausgangspuls=%1 %2; Erholungspuls=%3 %4</source>
        <translation>FC de départ=%1 %2 ; FC de récupération=%3 %4</translation>
    </message>
    <message>
        <source>Auswertung</source>
        <translation>Analyse</translation>
    </message>
    <message>
        <source>Haupttour</source>
        <translation>Sortie principale</translation>
    </message>
    <message>
        <source>Untertour</source>
        <translation>Sortie secondaire</translation>
    </message>
    <message>
        <source>Vergleich Haupttour - Untertour</source>
        <translation>Comparaison sortie principale - sortie secondaire</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Infos</translation>
    </message>
    <message>
        <source>Nummer</source>
        <translation>Numéro</translation>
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
        <translation>&amp;Titre</translation>
    </message>
    <message>
        <source>&amp;Startort</source>
        <translation>&amp;Départ</translation>
    </message>
    <message>
        <source>&amp;Zielort</source>
        <translation>&amp;Arrivée</translation>
    </message>
    <message>
        <source>&amp;Notiz</source>
        <translation>&amp;Note</translation>
    </message>
    <message>
        <source>Start:</source>
        <translation>Départ :</translation>
    </message>
    <message>
        <source>Ende:</source>
        <translation>Fin :</translation>
    </message>
    <message>
        <source>Marken</source>
        <translation>Repères</translation>
    </message>
    <message>
        <source>Marke löschen...</source>
        <translation>Supprimer le repère...</translation>
    </message>
    <message>
        <source>Möchten Sie die Marke %1, %2 Uhr löschen</source>
        <translation>Voulez-vous supprimer le repère %1, %2</translation>
    </message>
    <message>
        <source>Puls</source>
        <translation>Pouls</translation>
    </message>
    <message>
        <source>Obergrenze:</source>
        <translation>Limite haute :</translation>
    </message>
    <message>
        <source>Untergrenze:</source>
        <translation>Limite basse :</translation>
    </message>
    <message>
        <source>Zeit</source>
        <translation>Temps</translation>
    </message>
    <message>
        <source>Anteil</source>
        <translation>Part</translation>
    </message>
    <message>
        <source>innerhalb:</source>
        <translation>dans la zone :</translation>
    </message>
    <message>
        <source>oberhalb:</source>
        <translation>au-dessus :</translation>
    </message>
    <message>
        <source>unterhalb:</source>
        <translation>en dessous :</translation>
    </message>
    <message>
        <source>Erholungspuls ab &amp;Marke</source>
        <translation>FC de récupération à partir du &amp;repère</translation>
    </message>
    <message>
        <source>Ausgangspuls [%1]:</source>
        <translation>FC de départ [%1] :</translation>
    </message>
    <message>
        <source>Erholungspuls [%1]:</source>
        <translation>FC de récupération [%1] :</translation>
    </message>
    <message>
        <source>Die Eingabe im Feld Obergrenze ist fehlerhaft!</source>
        <translation>La saisie du champ Limite haute est incorrecte !</translation>
    </message>
    <message>
        <source>Die Eingabe im Feld Untergrenze ist fehlerhaft!</source>
        <translation>La saisie du champ Limite basse est incorrecte !</translation>
    </message>
    <message>
        <source>Der Wert im Feld Obergrenze muß größer sein als der
Wert im Feld Untergrenze!</source>
        <translation>La valeur du champ Limite haute doit être supérieure à la
valeur du champ Limite basse !</translation>
    </message>
    <message>
        <source>Der Wert im Feld Untergrenze muß kleiner sein als der
Wert im Feld Obergrenze!</source>
        <translation>La valeur du champ Limite basse doit être inférieure à la
valeur du champ Limite haute !</translation>
    </message>
    <message>
        <source>Tabelle</source>
        <translation>Tableau</translation>
    </message>
    <message>
        <source>Daten editieren...</source>
        <translation>Modifier les données...</translation>
    </message>
    <message>
        <source>Daten löschen...</source>
        <translation>Supprimer des données...</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Nom :</translation>
    </message>
    <message>
        <source>Vorname:</source>
        <translation>Prénom :</translation>
    </message>
    <message>
        <source>Geburtstag:</source>
        <translation>Date de naissance :</translation>
    </message>
    <message>
        <source>Körpergewicht [kg]:</source>
        <translation>Poids corporel [kg] :</translation>
    </message>
    <message>
        <source>Verein:</source>
        <translation>Club :</translation>
    </message>
    <message>
        <source>Material:</source>
        <translation>Vélo :</translation>
    </message>
    <message>
        <source>Materialgewicht [kg]:</source>
        <translation>Poids du vélo [kg] :</translation>
    </message>
    <message>
        <source>Rohdaten</source>
        <translation>Données brutes</translation>
    </message>
    <message>
        <source>Datei:</source>
        <translation>Fichier :</translation>
    </message>
    <message>
        <source>Velodat</source>
        <translation>Velodat</translation>
    </message>
    <message>
        <source>Seite:</source>
        <translation>Page :</translation>
    </message>
    <message>
        <source>0000 von 0000</source>
        <translation>0000 sur 0000</translation>
    </message>
    <message>
        <source>%1 von %2</source>
        <translation>%1 sur %2</translation>
    </message>
    <message>
        <source>Aufzeichnung:</source>
        <translation>Enregistrement :</translation>
    </message>
    <message>
        <source>Titel:</source>
        <translation>Titre :</translation>
    </message>
    <message>
        <source>Startort:</source>
        <translation>Départ :</translation>
    </message>
    <message>
        <source>Zielort:</source>
        <translation>Arrivée :</translation>
    </message>
    <message>
        <source>Gesamtgewicht [kg]:</source>
        <translation>Poids total [kg] :</translation>
    </message>
    <message>
        <source>Fahrzeit:</source>
        <translation>Temps de roulage :</translation>
    </message>
    <message>
        <source>Anzahl Steigen:</source>
        <translation>Nombre de montées :</translation>
    </message>
    <message>
        <source>Anzahl Sinken:</source>
        <translation>Nombre de descentes :</translation>
    </message>
    <message>
        <source>obere Pulsgrenze [%1]:</source>
        <translation>limite haute de FC [%1] :</translation>
    </message>
    <message>
        <source>untere Pulsgrenze [%1]:</source>
        <translation>limite basse de FC [%1] :</translation>
    </message>
    <message>
        <source>Training innerhalb:</source>
        <translation>Entraînement dans la zone :</translation>
    </message>
    <message>
        <source>Training oberhalb:</source>
        <translation>Entraînement au-dessus :</translation>
    </message>
    <message>
        <source>Training unterhalb:</source>
        <translation>Entraînement en dessous :</translation>
    </message>
    <message>
        <source>Kalorien:</source>
        <translation>Calories :</translation>
    </message>
    <message>
        <source>Erholung bei:</source>
        <translation>Récupération à :</translation>
    </message>
    <message>
        <source>Startpuls [bpm]:</source>
        <translation>FC de départ [bpm] :</translation>
    </message>
    <message>
        <source>Erholungspuls [bpm]:</source>
        <translation>FC de récupération [bpm] :</translation>
    </message>
    <message>
        <source>Differenz (Haupttour-Untertour)</source>
        <translation>Différence (sortie principale - secondaire)</translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>Mittelwert</source>
        <translation>Moyenne</translation>
    </message>
    <message>
        <source>Minimum</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>Differenz</source>
        <translation>Différence</translation>
    </message>
    <message>
        <source>Velodat - Grafikausdruck</source>
        <translation>Velodat - Impression du graphique</translation>
    </message>
    <message>
        <source>Velodat - Tabellenausdruck</source>
        <translation>Velodat - Impression du tableau</translation>
    </message>
    <message>
        <source>Velodat - Informationen</source>
        <translation>Velodat - Informations</translation>
    </message>
    <message>
        <source>Drucken</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>Übertragungsmodus</source>
        <translation>Mode de transfert</translation>
    </message>
    <message>
        <source>Gerät</source>
        <translation>Appareil</translation>
    </message>
    <message>
        <source>Velodat – Hilfe</source>
        <translation>Velodat – Aide</translation>
    </message>
    <message>
        <source>Suchbegriff</source>
        <translation>Terme recherché</translation>
    </message>
    <message>
        <source>&amp;Inhalt</source>
        <translation>&amp;Sommaire</translation>
    </message>
    <message>
        <source>&amp;Zurück</source>
        <translation>&amp;Précédent</translation>
    </message>
    <message>
        <source>&amp;Vor</source>
        <translation>&amp;Suivant</translation>
    </message>
    <message>
        <source>&amp;Suchen:</source>
        <translation>&amp;Rechercher :</translation>
    </message>
    <message>
        <source>Version %1.%2.%3 (Build %4)</source>
        <translation>Version %1.%2.%3 (build %4)</translation>
    </message>
    <message>
        <source>, Prerelease</source>
        <translation>, préversion</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Informations</translation>
    </message>
    <message>
        <source>Copyright:</source>
        <translation>Copyright :</translation>
    </message>
    <message>
        <source>Unterstützung: support@zirko-sport.example</source>
        <translation>Assistance : support@zirko-sport.example</translation>
    </message>
    <message>
        <source>Telefon: +49 000 000000 (Mo–Fr 9–16 Uhr)</source>
        <translation>Téléphone : +49 000 000000 (lun.–ven. 9 h–16 h)</translation>
    </message>
    <message>
        <source>Verzeichnis für Ini-Datei:</source>
        <translation>Dossier du fichier de paramètres :</translation>
    </message>
    <message>
        <source>Verzeichnis für Daten-Dateien:</source>
        <translation>Dossier des fichiers de données :</translation>
    </message>
    <message>
        <source>&amp;Datei</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Verbinden...</source>
        <translation>&amp;Connecter...</translation>
    </message>
    <message>
        <source>Verbinden</source>
        <translation>Connecter</translation>
    </message>
    <message>
        <source>Ö&amp;ffnen...</source>
        <translation>&amp;Ouvrir...</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>&amp;Speichern</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Speichern &amp;unter...</source>
        <translation>Enregistrer &amp;sous...</translation>
    </message>
    <message>
        <source>E&amp;xportieren...</source>
        <translation>E&amp;xporter...</translation>
    </message>
    <message>
        <source>Tour für andere Trainingsprogramme exportieren</source>
        <translation>Exporter la sortie vers d&apos;autres logiciels d&apos;entraînement</translation>
    </message>
    <message>
        <source>Firmware aktualisieren</source>
        <translation>Mettre à jour le micrologiciel</translation>
    </message>
    <message>
        <source>TAV4Pro/TAV4000 Firmware aktualisieren...</source>
        <translation>Mettre à jour le micrologiciel TAV4Pro/TAV4000...</translation>
    </message>
    <message>
        <source>TAV5 Firmware aktualisieren...</source>
        <translation>Mettre à jour le micrologiciel TAV5...</translation>
    </message>
    <message>
        <source>VX8.x Service...</source>
        <translation>Service VX8.x...</translation>
    </message>
    <message>
        <source>TAV5 Service...</source>
        <translation>Service TAV5...</translation>
    </message>
    <message>
        <source>&amp;Drucken...</source>
        <translation>&amp;Imprimer...</translation>
    </message>
    <message>
        <source>Drucker&amp;einrichtung...</source>
        <translation>Configuration de l&apos;i&amp;mprimante...</translation>
    </message>
    <message>
        <source>&amp;Zuletzt geöffnet</source>
        <translation>&amp;Fichiers récents</translation>
    </message>
    <message>
        <source>&amp;Beenden</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Ansicht</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>Mauspallette</source>
        <translation>Barre d&apos;outils</translation>
    </message>
    <message>
        <source>&amp;Tour</source>
        <translation>&amp;Sortie</translation>
    </message>
    <message>
        <source>Daten &amp;editieren...</source>
        <translation>&amp;Modifier les données...</translation>
    </message>
    <message>
        <source>Daten &amp;löschen...</source>
        <translation>&amp;Supprimer des données...</translation>
    </message>
    <message>
        <source>Vergleich &amp;beenden</source>
        <translation>&amp;Terminer la comparaison</translation>
    </message>
    <message>
        <source>&amp;Einstellungen</source>
        <translation>&amp;Paramètres</translation>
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
        <translation>Fe&amp;nêtre</translation>
    </message>
    <message>
        <source>&amp;Nebeneinander</source>
        <translation>&amp;Mosaïque</translation>
    </message>
    <message>
        <source>Ü&amp;bereinander</source>
        <translation>&amp;Cascade</translation>
    </message>
    <message>
        <source>&amp;Symbole anordnen</source>
        <translation>&amp;Réorganiser les icônes</translation>
    </message>
    <message>
        <source>S&amp;chließen</source>
        <translation>Fe&amp;rmer</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;Suchen...</source>
        <translation>&amp;Rechercher...</translation>
    </message>
    <message>
        <source>Inf&amp;o...</source>
        <translation>&amp;À propos...</translation>
    </message>
    <message>
        <source> ist in dieser Version noch nicht verfügbar.</source>
        <translation> n&apos;est pas encore disponible dans cette version.</translation>
    </message>
    <message>
        <source>Der Druck konnte nicht gestartet werden.</source>
        <translation>L&apos;impression n&apos;a pas pu démarrer.</translation>
    </message>
    <message>
        <source>Es sind bereits Daten geladen. Diese Daten werden nach dem
Vorgang gelöscht.
Möchten Sie den Vorgang fortsetzen?</source>
        <translation>Des données sont déjà chargées. Elles seront effacées après
l&apos;opération.
Voulez-vous continuer ?</translation>
    </message>
    <message>
        <source>Rohdaten speichern unter</source>
        <translation>Enregistrer les données brutes sous</translation>
    </message>
    <message>
        <source>CSV-Tabelle (*.csv)</source>
        <translation>Tableau CSV (*.csv)</translation>
    </message>
    <message>
        <source>Training Center XML (*.tcx)</source>
        <translation>Training Center XML (*.tcx)</translation>
    </message>
    <message>
        <source>FIT-Aktivität (*.fit)</source>
        <translation>Activité FIT (*.fit)</translation>
    </message>
    <message>
        <source>Tour exportieren</source>
        <translation>Exporter la sortie</translation>
    </message>
    <message>
        <source>Die Tour konnte nicht in die Datei %1 exportiert werden: %2.</source>
        <translation>La sortie n&apos;a pas pu être exportée dans le fichier %1 : %2.</translation>
    </message>
    <message>
        <source>Rohdaten (*.dat)|*.dat|VX8.x Rohdaten (*.daz)|*.daz|Tour (*.tur)|*.tur|alle Dateien (*.*)|*.*|Fahrten anderer Geräte (*.fit *.tcx *.gpx)|*.fit;*.tcx;*.gpx</source>
        <translation>Données brutes (*.dat)|*.dat|Données brutes VX8.x (*.daz)|*.daz|Sortie (*.tur)|*.tur|Tous les fichiers (*.*)|*.*|Sorties d’autres appareils (*.fit *.tcx *.gpx)|*.fit;*.tcx;*.gpx</translation>
    </message>
    <message>
        <source>Textdateien (*.txt)|*.txt|alle Dateien (*.*)|*.*</source>
        <translation>Fichiers texte (*.txt)|*.txt|Tous les fichiers (*.*)|*.*</translation>
    </message>
    <message>
        <source>Tour (*.tur)|*.tur|alle Dateien (*.*)|*.*</source>
        <translation>Sortie (*.tur)|*.tur|Tous les fichiers (*.*)|*.*</translation>
    </message>
    <message>
        <source>Die Datei %1 ist keine Datei, die Velodat kennt.</source>
        <translation>Le fichier %1 n&apos;est pas un fichier que Velodat connaît.</translation>
    </message>
    <message>
        <source>Die Datei %1 kann nicht gelesen werden.</source>
        <translation>Le fichier %1 ne peut pas être lu.</translation>
    </message>
    <message>
        <source>

Velodat öffnet Touren (*.tur), Rohdaten der Geräte (*.dat), VX8.x Rohdaten (*.daz), VX8.x Textdateien (*.txt) und Fahrten anderer Geräte (*.fit, *.tcx, *.gpx); erkannt werden sie an ihrem Inhalt.</source>
        <translation>

Velodat ouvre les sorties (*.tur), les données brutes des appareils (*.dat), les données brutes VX8.x (*.daz), les fichiers texte VX8.x (*.txt) et les sorties d’autres appareils (*.fit, *.tcx, *.gpx) ; il les reconnaît à leur contenu.</translation>
    </message>
    <message>
        <source>Tour speichern unter</source>
        <translation>Enregistrer la sortie sous</translation>
    </message>
    <message>
        <source>Firmwaredaten aus Datei laden</source>
        <translation>Charger le micrologiciel depuis un fichier</translation>
    </message>
    <message>
        <source>Invalid function call in %1</source>
        <translation>Appel de fonction invalide dans %1</translation>
    </message>
    <message>
        <source>DLL Load Error</source>
        <translation>Erreur de chargement de la bibliothèque</translation>
    </message>
    <message>
        <source>Die Rohdaten konnten nicht in der Datei %1 gespeichert werden.</source>
        <translation>Les données brutes n&apos;ont pas pu être enregistrées dans le fichier %1.</translation>
    </message>
    <message>
        <source>Optionen</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Sauvegarde</translation>
    </message>
    <message>
        <source>Allgemein</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Einheiten</source>
        <translation>Unités</translation>
    </message>
    <message>
        <source>Sicherungs&amp;kopie nach dem Daten lesen</source>
        <translation>Copie de &amp;sauvegarde après la lecture des données</translation>
    </message>
    <message>
        <source>&amp;Dateiname der Sicherungskopie</source>
        <translation>&amp;Nom du fichier de sauvegarde</translation>
    </message>
    <message>
        <source>Grafik im &amp;Querformat drucken</source>
        <translation>Imprimer le graphique en &amp;paysage</translation>
    </message>
    <message>
        <source>&amp;Schwarzweißdruck</source>
        <translation>Impression en &amp;noir et blanc</translation>
    </message>
    <message>
        <source>&amp;Logo als Bitmap im Schriftkopf einfügen</source>
        <translation>Insérer le &amp;logo dans l&apos;en-tête</translation>
    </message>
    <message>
        <source>&amp;Dateiname des Logos</source>
        <translation>&amp;Nom du fichier du logo</translation>
    </message>
    <message>
        <source>kein Bezeichner &amp;innerhalb des Diagramms</source>
        <translation>pas de libellé &amp;dans le diagramme</translation>
    </message>
    <message>
        <source>Automatisch</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>Die Sprache wechselt beim nächsten Start.</source>
        <translation>La langue change au prochain démarrage.</translation>
    </message>
    <message>
        <source>m; m/min</source>
        <translation>m ; m/min</translation>
    </message>
    <message>
        <source>feet; feet/min</source>
        <translation>pieds ; pieds/min</translation>
    </message>
    <message>
        <source>km; km/h</source>
        <translation>km ; km/h</translation>
    </message>
    <message>
        <source>miles; mph</source>
        <translation>miles ; mph</translation>
    </message>
    <message>
        <source>24h; tt.mm,jjjj </source>
        <translation>24h ; jj.mm.aaaa </translation>
    </message>
    <message>
        <source>12h; mm/dd/yyyy</source>
        <translation>12h ; mm/jj/aaaa</translation>
    </message>
    <message>
        <source>Einheit Höhe</source>
        <translation>Unité d&apos;altitude</translation>
    </message>
    <message>
        <source>Einheit Weg</source>
        <translation>Unité de distance</translation>
    </message>
    <message>
        <source>Einheit Temperatur</source>
        <translation>Unité de température</translation>
    </message>
    <message>
        <source>Format Datum/Uhrzeit</source>
        <translation>Format date/heure</translation>
    </message>
    <message>
        <source>Bestätigen</source>
        <translation>Demander</translation>
    </message>
    <message>
        <source>Baud (TAV5)</source>
        <translation>Bauds (TAV5)</translation>
    </message>
    <message>
        <source>Schnittstelle</source>
        <translation>Interface</translation>
    </message>
    <message>
        <source>Bitte wählen Sie unter „Einstellungen &gt; Schnittstelle...“ die Schnittstelle, an der das Kabel steckt.</source>
        <translation>Veuillez choisir, sous « Paramètres &gt; Interface... », le port sur lequel le câble est branché.</translation>
    </message>
    <message>
        <source>das USB-Kabel</source>
        <translation>le câble USB</translation>
    </message>
    <message>
        <source>Es ist kein USB-Kabel angeschlossen. Bitte stecken Sie das Kabel ein oder wählen Sie unter „Einstellungen &gt; Schnittstelle...“ eine andere Schnittstelle.</source>
        <translation>Aucun câble USB n&apos;est branché. Veuillez brancher le câble ou choisir un autre port sous « Paramètres &gt; Interface... ».</translation>
    </message>
    <message>
        <source>Die Schnittstelle %1 gibt es auf diesem Rechner nicht. </source>
        <translation>Le port %1 n&apos;existe pas sur cet ordinateur. </translation>
    </message>
    <message>
        <source>Sie haben keine Berechtigung für %1. Bitte nehmen Sie Ihr Benutzerkonto in die Gruppe „dialout“ auf (sudo usermod -aG dialout $USER) und melden Sie sich neu an.</source>
        <translation>Vous n&apos;avez pas l&apos;autorisation d&apos;utiliser %1. Veuillez ajouter votre compte au groupe « dialout » (sudo usermod -aG dialout $USER) puis vous reconnecter.</translation>
    </message>
    <message>
        <source>%1 wird von einem anderen Programm benutzt. Bitte beenden Sie dieses Programm und versuchen Sie es erneut.</source>
        <translation>%1 est utilisé par un autre programme. Veuillez fermer ce programme et réessayer.</translation>
    </message>
    <message>
        <source>Das Gerät an %1 antwortet nicht. Bitte prüfen Sie, ob das Gerät eingeschaltet und das Kabel an Gerät und Rechner fest eingesteckt ist.</source>
        <translation>L&apos;appareil sur %1 ne répond pas. Veuillez vérifier que l&apos;appareil est allumé et que le câble est bien branché sur l&apos;appareil et sur l&apos;ordinateur.</translation>
    </message>
    <message>
        <source>Die Verbindung über %1 ist während der Übertragung abgebrochen. Bitte prüfen Sie das Kabel und starten Sie die Übertragung erneut.</source>
        <translation>La connexion par %1 a été interrompue pendant le transfert. Veuillez vérifier le câble et relancer le transfert.</translation>
    </message>
    <message>
        <source>Die Antworten des Geräts an %1 kamen fehlerhaft an. Bitte prüfen Sie das Kabel und versuchen Sie es erneut.</source>
        <translation>Les réponses de l&apos;appareil sur %1 sont arrivées erronées. Veuillez vérifier le câble et réessayer.</translation>
    </message>
    <message>
        <source>Das Gerät an %1 gehört nicht zur gewählten Geräteart. Bitte wählen Sie unter „Einstellungen &gt; Optionen...“ den passenden Modus.</source>
        <translation>L&apos;appareil sur %1 n&apos;est pas du type choisi. Veuillez choisir le mode correspondant sous « Paramètres &gt; Options... ».</translation>
    </message>
    <message>
        <source>Die Datei „connect.dat“ konnte im Datenordner %1 nicht geschrieben werden. Bitte prüfen Sie, ob der Ordner beschreibbar ist und genug Platz bietet.</source>
        <translation>Le fichier « connect.dat » n&apos;a pas pu être écrit dans le dossier de données %1. Veuillez vérifier que le dossier est accessible en écriture et dispose d&apos;assez d&apos;espace.</translation>
    </message>
    <message>
        <source>Bitte prüfen Sie Gerät, Kabel und Schnittstelle (%1).</source>
        <translation>Veuillez vérifier l&apos;appareil, le câble et le port (%1).</translation>
    </message>
    <message>
        <source>TAV4Pro/TAV4000 Firmware aktualisieren</source>
        <translation>Mettre à jour le micrologiciel TAV4Pro/TAV4000</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Démarrer</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>: keine Berechtigung (Gruppe dialout)</source>
        <translation> : pas d’autorisation (groupe dialout)</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Bemerkung</source>
        <translation>Remarque</translation>
    </message>
    <message>
        <source>Gesamt</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Rohdaten - </source>
        <translation>Données brutes - </translation>
    </message>
    <message>
        <source>Kilometerstand %1:</source>
        <translation>Compteur %1 :</translation>
    </message>
    <message>
        <source>Höhenmeter bergauf %1:</source>
        <translation>Dénivelé positif %1 :</translation>
    </message>
    <message>
        <source>Höhenmeter bergab %1:</source>
        <translation>Dénivelé négatif %1 :</translation>
    </message>
    <message>
        <source>lfd.</source>
        <translation>N°</translation>
    </message>
    <message>
        <source>Rec-Zeit</source>
        <translation>Durée d&apos;enr.</translation>
    </message>
    <message>
        <source>Strecke %1</source>
        <translation>Distance %1</translation>
    </message>
    <message>
        <source>Die Rohdaten konnten nicht in der Datei %1 gespeichert werden: %2.</source>
        <translation>Les données brutes n&apos;ont pas pu être enregistrées dans le fichier %1 : %2.</translation>
    </message>
    <message>
        <source>Möchten Sie die Rohdaten speichern?</source>
        <translation>Voulez-vous enregistrer les données brutes ?</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Strecke</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>Starthöhe</source>
        <translation>Altitude de départ</translation>
    </message>
    <message>
        <source>Weg %1</source>
        <translation>Distance %1</translation>
    </message>
    <message>
        <source>Kilometerstand %1</source>
        <translation>Compteur %1</translation>
    </message>
    <message>
        <source>Geschwind.-Mittel %1</source>
        <translation>Vitesse moy. %1</translation>
    </message>
    <message>
        <source>von %1 nach %2</source>
        <translation>de %1 à %2</translation>
    </message>
    <message>
        <source>Geschwindigkeit</source>
        <translation>Vitesse</translation>
    </message>
    <message>
        <source>Skigeschwindigkeit</source>
        <translation>Vitesse de ski</translation>
    </message>
    <message>
        <source>Steigen</source>
        <translation>Vitesse ascensionnelle</translation>
    </message>
    <message>
        <source>Sinken</source>
        <translation>Vitesse de descente</translation>
    </message>
    <message>
        <source>Gefälle</source>
        <translation>Pente descendante</translation>
    </message>
    <message>
        <source>Weg</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>Bezeichnung</source>
        <translation>Libellé</translation>
    </message>
    <message>
        <source>auf:</source>
        <translation>montée :</translation>
    </message>
    <message>
        <source>ab:</source>
        <translation>descente :</translation>
    </message>
    <message>
        <source>Anzahl:</source>
        <translation>Nombre :</translation>
    </message>
    <message>
        <source>Joggen</source>
        <translation>Course à pied</translation>
    </message>
    <message>
        <source>Datumsfehler</source>
        <translation>Erreur de date</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Datum des TAV4 einstellen.</source>
        <translation>Réglez la date du TAV4.</translation>
    </message>
    <message>
        <source>in Ordnung</source>
        <translation>correct</translation>
    </message>
    <message>
        <source>Datei oder Ordner nicht gefunden</source>
        <translation>fichier ou dossier introuvable</translation>
    </message>
    <message>
        <source>ist ein Ordner, keine Datei</source>
        <translation>est un dossier, pas un fichier</translation>
    </message>
    <message>
        <source>ist keine gewöhnliche Datei (Gerät, FIFO oder Socket)</source>
        <translation>n&apos;est pas un fichier ordinaire (périphérique, FIFO ou socket)</translation>
    </message>
    <message>
        <source>Datenträger ist schreibgeschützt</source>
        <translation>le support est protégé en écriture</translation>
    </message>
    <message>
        <source>keine Berechtigung</source>
        <translation>autorisation refusée</translation>
    </message>
    <message>
        <source>kein Platz auf dem Datenträger</source>
        <translation>plus d&apos;espace sur le support</translation>
    </message>
    <message>
        <source>zu groß für eine Datei dieser Art</source>
        <translation>trop grand pour un fichier de ce type</translation>
    </message>
    <message>
        <source>&amp;Inhalt	F1</source>
        <translation>&amp;Sommaire	F1</translation>
    </message>
    <message>
        <source>Name:</source>
        <comment>first name and surname</comment>
        <translation>Nom :</translation>
    </message>
    <message>
        <source>Strecke %1:</source>
        <translation>Distance %1 :</translation>
    </message>
    <message>
        <source>Höhenmeter auf %1:</source>
        <translation>Dénivelé positif %1 :</translation>
    </message>
    <message>
        <source>Höhenmeter ab %1:</source>
        <translation>Dénivelé négatif %1 :</translation>
    </message>
    <message>
        <source>Höhenmeter auf %1</source>
        <translation>Dénivelé positif %1</translation>
    </message>
    <message>
        <source>Höhenmeter ab %1</source>
        <translation>Dénivelé négatif %1</translation>
    </message>
    <message>
        <source>Start:</source>
        <comment>start place</comment>
        <translation>Départ :</translation>
    </message>
    <message>
        <source>Ende:</source>
        <comment>finish place</comment>
        <translation>Arrivée :</translation>
    </message>
    <message>
        <source>Zeit:</source>
        <comment>date and time of the ride</comment>
        <translation>Date :</translation>
    </message>
    <message>
        <source>Ziel:</source>
        <translation>Arrivée :</translation>
    </message>
    <message>
        <source>&amp;Tourenbuch...</source>
        <translation>Ca&amp;rnet de sorties...</translation>
    </message>
    <message>
        <source>Tourenbuch: alle Fahrten mit Summen je Woche, Monat und Jahr</source>
        <translation>Carnet de sorties : toutes les sorties avec leurs totaux par semaine, mois et année</translation>
    </message>
    <message>
        <source>Die Tour %1 in %2 kann nicht geöffnet werden: die Datei wurde geändert oder ist nicht mehr lesbar. Das Tourenbuch liest sie neu ein.</source>
        <translation>La sortie %1 de %2 ne peut pas être ouverte : le fichier a été modifié ou n&apos;est plus lisible. Le carnet de sorties le relit.</translation>
    </message>
    <message>
        <source>Die Zeitzone &quot;%1&quot; (Eintrag TIMEZONE im Abschnitt REGION der Datei %2) ist unbekannt, daher wird nicht exportiert. Tragen Sie einen Namen wie Europe/Berlin ein oder löschen Sie den Eintrag, um die Zeitzone des Computers zu verwenden.</source>
        <translation>Le fuseau horaire « %1 » (entrée TIMEZONE de la section REGION du fichier %2) est inconnu : rien n&apos;est exporté. Saisissez un nom comme Europe/Paris ou supprimez l&apos;entrée pour utiliser le fuseau horaire de l&apos;ordinateur.</translation>
    </message>
    <message>
        <source>Die Aktualisierung läuft noch. Wenn Sie jetzt abbrechen, bleibt das Gerät mit halb geschriebener Firmware zurück; ist der Bootloader schon gestartet, steht es in seinem Bootloader. Es braucht dann einen weiteren Lauf der Aktualisierung.

&quot;Abbrechen&quot; beendet die Aktualisierung, &quot;Weiter&quot; lässt sie laufen.</source>
        <translation>La mise à jour est encore en cours. Si vous annulez maintenant, l&apos;appareil garde un micrologiciel à moitié écrit ; si le chargeur d&apos;amorçage a déjà démarré, l&apos;appareil reste dans son chargeur d&apos;amorçage. Il faudra alors relancer la mise à jour.

« Annuler » met fin à la mise à jour, « Continuer » la laisse se poursuivre.</translation>
    </message>
    <message>
        <source>Weiter</source>
        <translation>Continuer</translation>
    </message>
    <message>
        <source>Datei: &apos;%1&apos;</source>
        <translation>Fichier : &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Fehler: Datei &apos;%1&apos; kann nicht geöffnet werden (Übertragung abgebrochen)!</source>
        <translation>Erreur : impossible d&apos;ouvrir le fichier &apos;%1&apos; (transfert interrompu) !</translation>
    </message>
    <message>
        <source>Lade Daten aus Datei &apos;%1&apos;</source>
        <translation>Chargement des données du fichier &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Lade Daten des Segmentes %1</source>
        <translation>Chargement des données du segment %1</translation>
    </message>
    <message>
        <source>Daten des Segmentes %1 geladen (%2 Byte)</source>
        <translation>Données du segment %1 chargées (%2 octets)</translation>
    </message>
    <message>
        <source>Fehler: Adresse %1 des Segmentes %2 fehlt  (Übertragung abgebrochen)!</source>
        <translation>Erreur : l&apos;adresse %1 du segment %2 manque  (transfert interrompu) !</translation>
    </message>
    <message>
        <source>Fehler: Formatfehler in Zeile &apos;%1&apos;  (Übertragung abgebrochen)!</source>
        <translation>Erreur : erreur de format à la ligne &apos;%1&apos;  (transfert interrompu) !</translation>
    </message>
    <message>
        <source>Fehler: Speicherüberlauf %1  (Übertragung abgebrochen)!</source>
        <translation>Erreur : dépassement de mémoire %1  (transfert interrompu) !</translation>
    </message>
    <message>
        <source>Fehler: Segment %1 enthält keine Daten  (Übertragung abgebrochen)!</source>
        <translation>Erreur : le segment %1 ne contient aucune donnée  (transfert interrompu) !</translation>
    </message>
    <message>
        <source>Fehler: Segment %1 ist %2 Byte lang und reicht über FE00 in das Segment der Interrupt-Vektoren, das die Aktualisierung danach löscht; erlaubt sind 512 Byte  (Übertragung abgebrochen)!</source>
        <translation>Erreur : le segment %1 fait %2 octets et dépasse FE00 dans le segment des vecteurs d&apos;interruption, que la mise à jour efface ensuite ; 512 octets sont permis  (transfert interrompu) !</translation>
    </message>
    <message>
        <source>Aktualisierung gestartet (%1)</source>
        <translation>Mise à jour démarrée (%1)</translation>
    </message>
    <message>
        <source>Schnittstelle &apos;%1&apos; mit %2:8N1 geöffnet</source>
        <translation>Port &apos;%1&apos; ouvert à %2:8N1</translation>
    </message>
    <message>
        <source>Fehler beim Öffnen der Schnittstelle &apos;%1&apos;</source>
        <translation>Erreur à l&apos;ouverture du port &apos;%1&apos;</translation>
    </message>
    <message>
        <source>%1 von %2 Bytes geschrieben</source>
        <translation>%1 octets écrits sur %2</translation>
    </message>
    <message>
        <source>Aktualisierung der Firmware nach %1 Sekunden erfolgreich abgeschlossen!</source>
        <translation>Mise à jour du micrologiciel terminée avec succès après %1 secondes !</translation>
    </message>
    <message>
        <source>Aktualisierung der Firmware nach %1 Sekunden abgebrochen!</source>
        <translation>Mise à jour du micrologiciel interrompue après %1 secondes !</translation>
    </message>
    <message>
        <source>Abgebrochen beim Schritt: %1</source>
        <translation>Annulée à l&apos;étape : %1</translation>
    </message>
    <message>
        <source>Fehlgeschlagen beim Schritt: %1</source>
        <translation>Échec à l&apos;étape : %1</translation>
    </message>
    <message>
        <source>Die Aufzeichnung %1 in %2 ist beschädigt oder unvollständig übertragen und kann nicht geöffnet werden. Lesen Sie die Touren erneut vom Gerät ein.</source>
        <translation>L&apos;enregistrement %1 de %2 est endommagé ou a été transféré de façon incomplète et ne peut pas être ouvert. Relisez les sorties depuis l&apos;appareil.</translation>
    </message>
    <message>
        <source>Die Aufzeichnung %1 konnte nicht aus %2 gelesen werden. Prüfen Sie, ob die Datei noch vorhanden und lesbar ist.</source>
        <translation>L&apos;enregistrement %1 n&apos;a pas pu être lu dans %2. Vérifiez que le fichier existe toujours et qu&apos;il est lisible.</translation>
    </message>
    <message>
        <source>beschädigt oder unvollständig</source>
        <translation>endommagé ou incomplet</translation>
    </message>
    <message>
        <source>Version wird nicht unterstützt</source>
        <translation>version non prise en charge</translation>
    </message>
    <message>
        <source>Tourenbuch</source>
        <translation>Carnet de sorties</translation>
    </message>
    <message>
        <source>Titel, Ort, Notiz oder Datei</source>
        <translation>Titre, lieu, note ou fichier</translation>
    </message>
    <message>
        <source>alle Geräte</source>
        <translation>Tous les appareils</translation>
    </message>
    <message>
        <source>Woche</source>
        <translation>Semaine</translation>
    </message>
    <message>
        <source>Monat</source>
        <translation>Mois</translation>
    </message>
    <message>
        <source>Jahr</source>
        <translation>Année</translation>
    </message>
    <message>
        <source>Höhenmeter</source>
        <translation>Dénivelé</translation>
    </message>
    <message>
        <source>Von</source>
        <translation>Du</translation>
    </message>
    <message>
        <source>bis</source>
        <translation>au</translation>
    </message>
    <message>
        <source>Suche</source>
        <translation>Recherche</translation>
    </message>
    <message>
        <source>Ordner hinzufügen...</source>
        <translation>Ajouter un dossier...</translation>
    </message>
    <message>
        <source>Summe je</source>
        <translation>Total par</translation>
    </message>
    <message>
        <source>Ordner werden gelesen...</source>
        <translation>Lecture des dossiers...</translation>
    </message>
    <message>
        <source>Der Index des Tourenbuchs kann nicht geöffnet werden: %1</source>
        <translation>L&apos;index du carnet de sorties ne peut pas être ouvert : %1</translation>
    </message>
    <message>
        <source>%1: Ordner nicht gefunden; seine Fahrten erscheinen wieder, sobald er zurück ist</source>
        <translation>%1 : dossier introuvable ; ses sorties réapparaîtront dès qu&apos;il sera de retour</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>%1 Fahrten, %2 nicht lesbar</source>
        <translation>%1 sorties, %2 illisibles</translation>
    </message>
    <message>
        <source>Alle angezeigten: </source>
        <translation>Sorties affichées : </translation>
    </message>
    <message>
        <source>Auswahl: </source>
        <translation>Sélection : </translation>
    </message>
    <message>
        <source>%1 Fahrten, %2 km, Dauer %3, Fahrzeit %4, %5 Höhenmeter</source>
        <translation>%1 sorties, %2 km, durée %3, temps de roulage %4, %5 m de dénivelé</translation>
    </message>
    <message>
        <source>Ordner hinzufügen</source>
        <translation>Ajouter un dossier</translation>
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
        <translation>Aucune sortie datée</translation>
    </message>
    <message>
        <source>ohne Datum</source>
        <translation>sans date</translation>
    </message>
    <message>
        <source>%1 (+%2)</source>
        <translation>%1 (+%2)</translation>
    </message>
    <message>
        <source>Dauer</source>
        <translation>Durée</translation>
    </message>
    <message>
        <source>Strecke km</source>
        <translation>Distance km</translation>
    </message>
    <message>
        <source>Ø km/h</source>
        <translation>Moy. km/h</translation>
    </message>
    <message>
        <source>max km/h</source>
        <translation>Max. km/h</translation>
    </message>
    <message>
        <source>Ø Puls</source>
        <translation>Pouls moy.</translation>
    </message>
    <message>
        <source>max Puls</source>
        <translation>Pouls max.</translation>
    </message>
    <message>
        <source>kcal</source>
        <translation>kcal</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Titre</translation>
    </message>
    <message>
        <source>Dateien</source>
        <translation>Fichiers</translation>
    </message>
    <message>
        <source>ist eine symbolische Verknüpfung, der hier nicht gefolgt wird</source>
        <translation>est un lien symbolique, qui n&apos;est pas suivi ici</translation>
    </message>
    <message>
        <source>Laden der Daten erfolgreich abgeschlossen.</source>
        <translation>Chargement des données terminé avec succès.</translation>
    </message>
    <message>
        <source>Bitte schalten Sie Ihren TAV4Pro/TAV4000 in den Kommunikationsmodus!</source>
        <translation>Veuillez mettre votre TAV4Pro/TAV4000 en mode communication !</translation>
    </message>
    <message>
        <source>Starten Sie danach die Aktualisierung!</source>
        <translation>Lancez ensuite la mise à jour !</translation>
    </message>
    <message>
        <source>Öffnen der Schnittstelle</source>
        <translation>Ouverture du port</translation>
    </message>
    <message>
        <source>Lesen der Version</source>
        <translation>Lecture de la version</translation>
    </message>
    <message>
        <source>Einrichten und Entsperren des Flash-Controllers</source>
        <translation>Configuration et déverrouillage du contrôleur flash</translation>
    </message>
    <message>
        <source>Schreiben des Bootloaders (Segment CODEn)</source>
        <translation>Écriture du chargeur d&apos;amorçage (segment CODEn)</translation>
    </message>
    <message>
        <source>Starten des Bootloaders</source>
        <translation>Démarrage du chargeur d&apos;amorçage</translation>
    </message>
    <message>
        <source>Verbindung zum Bootloader (keine Antwort &apos;REMOTE&apos;)</source>
        <translation>Connexion au chargeur d&apos;amorçage (pas de réponse &apos;REMOTE&apos;)</translation>
    </message>
    <message>
        <source>Schreiben des Programms (Segment CODE1)</source>
        <translation>Écriture du programme (segment CODE1)</translation>
    </message>
    <message>
        <source>Schreiben der Interrupt Vektor Tabelle</source>
        <translation>Écriture de la table des vecteurs d&apos;interruption</translation>
    </message>
    <message>
        <source>Sperren des Flash-Controllers</source>
        <translation>Verrouillage du contrôleur flash</translation>
    </message>
    <message>
        <source>Starten des Programms</source>
        <translation>Démarrage du programme</translation>
    </message>
    <message>
        <source>Das Gerät steht jetzt in seinem Bootloader.</source>
        <translation>L&apos;appareil se trouve maintenant dans son chargeur d&apos;amorçage.</translation>
    </message>
    <message>
        <source>Lassen Sie es angeschlossen und eingeschaltet und starten Sie die Aktualisierung erneut!</source>
        <translation>Laissez-le branché et allumé, et relancez la mise à jour !</translation>
    </message>
    <message>
        <source>Die Firmware des Geräts ist unverändert.</source>
        <translation>Le micrologiciel de l&apos;appareil est inchangé.</translation>
    </message>
    <message>
        <source>Prüfen Sie Kabel und Schnittstelle, schalten Sie das Gerät in den Kommunikationsmodus und starten Sie die Aktualisierung erneut!</source>
        <translation>Vérifiez le câble et le port, mettez l&apos;appareil en mode communication et relancez la mise à jour !</translation>
    </message>
    <message>
        <source>Der Bootloader wurde nur zum Teil geschrieben.</source>
        <translation>Le chargeur d&apos;amorçage n&apos;a été écrit qu&apos;en partie.</translation>
    </message>
    <message>
        <source>Schalten Sie das Gerät in den Kommunikationsmodus und starten Sie die Aktualisierung erneut!</source>
        <translation>Mettez l&apos;appareil en mode communication et relancez la mise à jour !</translation>
    </message>
    <message>
        <source>Version: Fehler !!!</source>
        <translation>Version : erreur !!!</translation>
    </message>
    <message>
        <source>Fehler beim Einrichten des Flash-Controllers!</source>
        <translation>Erreur lors de la configuration du contrôleur flash !</translation>
    </message>
    <message>
        <source>Schreibe Daten in Segment &apos;CODEn&apos;</source>
        <translation>Écriture des données dans le segment &apos;CODEn&apos;</translation>
    </message>
    <message>
        <source>Fehler beim Schreiben im Segment &apos;CODEn&apos;!</source>
        <translation>Erreur lors de l&apos;écriture dans le segment &apos;CODEn&apos; !</translation>
    </message>
    <message>
        <source>Programm des Segmentes &apos;CODEn&apos; ausführen</source>
        <translation>Exécution du programme du segment &apos;CODEn&apos;</translation>
    </message>
    <message>
        <source>Fehler: Programm des Segmentes &apos;CODEn&apos; wird nicht ausgeführt!</source>
        <translation>Erreur : le programme du segment &apos;CODEn&apos; ne s&apos;exécute pas !</translation>
    </message>
    <message>
        <source>Fehler: Der Bootloader meldet sich nicht!</source>
        <translation>Erreur : le chargeur d&apos;amorçage ne répond pas !</translation>
    </message>
    <message>
        <source>Schreibe Daten in Segment &apos;CODE1&apos;</source>
        <translation>Écriture des données dans le segment &apos;CODE1&apos;</translation>
    </message>
    <message>
        <source>Fehler beim Schreiben im Segment &apos;CODE1&apos;!</source>
        <translation>Erreur lors de l&apos;écriture dans le segment &apos;CODE1&apos; !</translation>
    </message>
    <message>
        <source>Schreibe Interrupt Vektor Tabelle</source>
        <translation>Écriture de la table des vecteurs d&apos;interruption</translation>
    </message>
    <message>
        <source>Fehler beim Schreiben der Interrupt Vektor Tabelle!</source>
        <translation>Erreur lors de l&apos;écriture de la table des vecteurs d&apos;interruption !</translation>
    </message>
    <message>
        <source>Fehler beim Sperren des Flash-Controllers!</source>
        <translation>Erreur lors du verrouillage du contrôleur flash !</translation>
    </message>
    <message>
        <source>Programm des Segmentes &apos;CODE1&apos; ausführen</source>
        <translation>Exécution du programme du segment &apos;CODE1&apos;</translation>
    </message>
    <message>
        <source>Fehler: Programm des Segmentes &apos;CODE1&apos; wird nicht ausgeführt!</source>
        <translation>Erreur : le programme du segment &apos;CODE1&apos; ne s&apos;exécute pas !</translation>
    </message>
    <message>
        <source>Start</source>
        <comment>the time of day a ride began</comment>
        <translation>Début</translation>
    </message>
    <message>
        <source>Die Datei %1 ist beschädigt oder unvollständig. Gezeigt wird, was sie bis zur beschädigten Stelle enthält.</source>
        <translation>Le fichier %1 est endommagé ou incomplet. Son contenu est affiché jusqu&apos;à l&apos;endroit endommagé.</translation>
    </message>
    <message>
        <source>Die Aktualisierung ist fehlgeschlagen.</source>
        <translation>La mise à jour a échoué.</translation>
    </message>
    <message>
        <source>größer, als das Dateisystem erlaubt</source>
        <translation>plus grand que ne le permet le système de fichiers</translation>
    </message>
    <message>
        <source>größer, als dieses Programm schreiben darf (Grenze der Dateigröße, siehe ulimit -f)</source>
        <translation>plus grand que ce que ce programme peut écrire (sa limite de taille de fichier, voir ulimit -f)</translation>
    </message>
    <message>
        <source>Fitness (42 Tage)</source>
        <translation>Forme de fond (42 jours)</translation>
    </message>
    <message>
        <source>Ermüdung (7 Tage)</source>
        <translation>Fatigue (7 jours)</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Fraîcheur</translation>
    </message>
    <message>
        <source>Tageslast (TRIMP)</source>
        <translation>Charge du jour (TRIMP)</translation>
    </message>
    <message>
        <source>unter der Zone</source>
        <translation>sous la zone</translation>
    </message>
    <message>
        <source>in der Zone</source>
        <translation>dans la zone</translation>
    </message>
    <message>
        <source>über der Zone</source>
        <translation>au-dessus de la zone</translation>
    </message>
    <message>
        <source>Längste Fahrt</source>
        <translation>Sortie la plus longue</translation>
    </message>
    <message>
        <source>Meiste Höhenmeter</source>
        <translation>Dénivelé le plus grand</translation>
    </message>
    <message>
        <source>Schnellster Schnitt (ab 20 km)</source>
        <translation>Moyenne la plus rapide (20 km et plus)</translation>
    </message>
    <message>
        <source>Schnellste 10 km</source>
        <translation>10 km les plus rapides</translation>
    </message>
    <message>
        <source>Schnellste 40 km</source>
        <translation>40 km les plus rapides</translation>
    </message>
    <message>
        <source>Höchste Belastung (TRIMP)</source>
        <translation>Charge la plus élevée (TRIMP)</translation>
    </message>
    <message>
        <source>%1 km/h</source>
        <translation>%1 km/h</translation>
    </message>
    <message>
        <source>Teil neu montiert</source>
        <translation>Pièce remplacée</translation>
    </message>
    <message>
        <source>Rad / Teil</source>
        <translation>Vélo / pièce</translation>
    </message>
    <message>
        <source>Fahrten</source>
        <translation>Sorties</translation>
    </message>
    <message>
        <source>km</source>
        <translation>km</translation>
    </message>
    <message>
        <source>km diese Woche</source>
        <translation>km cette semaine</translation>
    </message>
    <message>
        <source>km diesen Monat</source>
        <translation>km ce mois-ci</translation>
    </message>
    <message>
        <source>km dieses Jahr</source>
        <translation>km cette année</translation>
    </message>
    <message>
        <source>montiert</source>
        <translation>montée le</translation>
    </message>
    <message>
        <source>km seit Montage</source>
        <translation>km depuis le montage</translation>
    </message>
    <message>
        <source>Wartung nach km</source>
        <translation>Entretien après km</translation>
    </message>
    <message>
        <source>Zustand</source>
        <translation>État</translation>
    </message>
    <message>
        <source>%1 – %2 (%3 von %4 km)</source>
        <translation>%1 – %2 (%3 sur %4 km)</translation>
    </message>
    <message>
        <source>Wartung fällig: %1</source>
        <translation>Entretien à faire : %1</translation>
    </message>
    <message>
        <source>Wartung fällig</source>
        <translation>Entretien à faire</translation>
    </message>
    <message>
        <source>Bestwert</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>Wert</source>
        <translation>Valeur</translation>
    </message>
    <message>
        <source>Fahrt vom</source>
        <translation>Sortie du</translation>
    </message>
    <message>
        <source>alle Jahre</source>
        <translation>toutes les années</translation>
    </message>
    <message>
        <source>Summen</source>
        <translation>Totaux</translation>
    </message>
    <message>
        <source>Belastung</source>
        <translation>Charge</translation>
    </message>
    <message>
        <source>Pulszonen je Woche</source>
        <translation>Zones cardiaques par semaine</translation>
    </message>
    <message>
        <source>Räder</source>
        <translation>Vélos</translation>
    </message>
    <message>
        <source>Bestwerte</source>
        <translation>Records</translation>
    </message>
    <message>
        <source>Die Räderliste %1 kann nicht gelesen werden: %2. Sie bleibt, wie sie ist; prüfen Sie die Datei und öffnen Sie das Tourenbuch erneut.</source>
        <translation>La liste des vélos %1 ne peut pas être lue : %2. Elle reste telle quelle ; vérifiez le fichier et rouvrez le carnet de sorties.</translation>
    </message>
    <message>
        <source>Die Datei %1 ist keine Räderliste (%2). Sie bleibt, wie sie ist; korrigieren oder entfernen Sie sie und öffnen Sie das Tourenbuch erneut.</source>
        <translation>Le fichier %1 n&apos;est pas une liste de vélos (%2). Il reste tel quel ; corrigez-le ou supprimez-le, puis rouvrez le carnet de sorties.</translation>
    </message>
    <message>
        <source>Die Räderliste kann nicht in %1 geschrieben werden: %2. Die bisherige Liste bleibt erhalten; schaffen Sie Platz oder Schreibrechte und versuchen Sie es erneut.</source>
        <translation>La liste des vélos ne peut pas être écrite dans %1 : %2. La liste précédente est conservée ; libérez de la place ou obtenez le droit d&apos;écriture et réessayez.</translation>
    </message>
    <message>
        <source>Zähler des Geräts (%1): %2</source>
        <translation>Compteurs de l&apos;appareil (%1) : %2</translation>
    </message>
    <message>
        <source>%1: %2 %3</source>
        <translation>%1 : %2 %3</translation>
    </message>
    <message>
        <source>Einem Rad zuordnen</source>
        <translation>Attribuer à un vélo</translation>
    </message>
    <message>
        <source>Dem Rad ihrer Sportart</source>
        <translation>Au vélo de leur sport</translation>
    </message>
    <message>
        <source>km seit Datum</source>
        <translation>km depuis la date</translation>
    </message>
    <message>
        <source>km seit</source>
        <translation>km depuis</translation>
    </message>
    <message>
        <source>von einem anderen Programm belegt</source>
        <translation>utilisé par un autre programme</translation>
    </message>
    <message>
        <source>nicht beschreibbar</source>
        <translation>ne peut pas être écrit</translation>
    </message>
    <message>
        <source>Ordner nicht privat</source>
        <translation>dossier non privé</translation>
    </message>
    <message>
        <source>Kein Ordner für den Index des Tourenbuchs: die Fahrten wurden aus den Dateien gelesen.</source>
        <translation>Aucun dossier pour l'index du carnet de sorties : les sorties ont été lues dans les fichiers.</translation>
    </message>
    <message>
        <source>Index des Tourenbuchs %1 %2 (%3): die Fahrten wurden aus den Dateien gelesen, der Index nicht gespeichert.</source>
        <translation>Index du carnet de sorties %1 : %2 (%3) ; les sorties ont été lues dans les fichiers, l'index n'a pas été conservé.</translation>
    </message>
    <message>
        <source>keine Tourdatei</source>
        <translation>pas un fichier de sortie</translation>
    </message>
    <message>
        <source>TT.MM.JJJJ</source>
        <translation>JJ.MM.AAAA</translation>
    </message>
    <message>
        <source>Ordner entfernen</source>
        <translation>Retirer le dossier</translation>
    </message>
    <message>
        <source>Kalender</source>
        <translation>Calendrier</translation>
    </message>
    <message>
        <source>Ordner des Tourenbuchs</source>
        <translation>Dossiers du carnet de sorties</translation>
    </message>
    <message>
        <source>%1 (Datenordner)</source>
        <translation>%1 (dossier de données)</translation>
    </message>
    <message>
        <source>%1: Ordner nicht lesbar (%2); die zuvor darin gefundenen Fahrten bleiben in der Liste</source>
        <translation>%1 : dossier illisible (%2) ; les sorties qui y ont été trouvées restent dans la liste</translation>
    </message>
    <message>
        <source>%1: wurde beim Lesen geändert; wird beim nächsten Durchgang neu gelesen</source>
        <translation>%1 : modifié pendant la lecture ; relu au prochain passage</translation>
    </message>
    <message>
        <source>; mitgezählt: %1 aus beschädigten Dateien</source>
        <translation>; comptées : %1 de fichiers endommagés</translation>
    </message>
    <message>
        <source>Aus einer beschädigten oder unvollständigen Datei gelesen: die Werte können zu klein sein. Die Summen zählen die Fahrt mit.</source>
        <translation>Lue dans un fichier endommagé ou incomplet : les valeurs peuvent être trop petites. Les sommes comptent cette sortie.</translation>
    </message>
    <message>
        <source>frei</source>
        <translation>libre</translation>
    </message>
    <message>
        <source>belegt</source>
        <translation>occupé</translation>
    </message>
    <message>
        <source>Die Datei %1 kann nicht als Fahrt gelesen werden (%2). Prüfen Sie, ob sie vollständig übertragen wurde.</source>
        <translation>Le fichier %1 ne peut pas être lu comme sortie (%2). Vérifiez qu’il a été copié en entier.</translation>
    </message>
    <message>
        <source>Die Fahrt aus der %1-Datei wird als Tourdatei %2 gespeichert; die %1-Datei bleibt unverändert. Eine Tourdatei nimmt nicht auf: die Positionen, die Geschwindigkeit und Leistung der Datei (Velodat berechnet beide aus Strecke und Höhe), Höhen und Temperaturen genauer als auf ganze Grad und Meter und das Gerät, das die Fahrt aufgezeichnet hat.</source>
        <translation>La sortie du fichier %1 est enregistrée comme fichier de sortie %2 ; le fichier %1 reste inchangé. Un fichier de sortie ne garde pas : les positions, la vitesse et la puissance du fichier (Velodat calcule les deux à partir de la distance et de l’altitude), les altitudes et températures plus fines que le mètre et le degré entiers, ni l’appareil qui a enregistré la sortie.</translation>
    </message>
</context>
</TS>
