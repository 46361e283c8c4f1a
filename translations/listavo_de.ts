<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="de">
<context>
    <name>HelpWindow</name>
    <message>
        <source>Zurück</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Vor</source>
        <translation>Vor</translation>
    </message>
    <message>
        <source>Inhalt</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head&gt;&lt;title&gt;Listavo – Hilfe&lt;/title&gt;&lt;/head&gt;&lt;body&gt;&lt;h1&gt;Listavo – Hilfe&lt;/h1&gt;&lt;p&gt;Die Hilfeseiten wurden nicht gefunden. Sie gehören in den Ordner &lt;code&gt;%1&lt;/code&gt;; eine neue Installation von Listavo legt sie dorthin.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head&gt;&lt;title&gt;Listavo – Hilfe&lt;/title&gt;&lt;/head&gt;&lt;body&gt;&lt;h1&gt;Listavo – Hilfe&lt;/h1&gt;&lt;p&gt;Die Hilfeseiten wurden nicht gefunden. Sie gehören in den Ordner &lt;code&gt;%1&lt;/code&gt;; eine neue Installation von Listavo legt sie dorthin.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
</context>
<context>
    <name>Namespace</name>
    <message>
        <source>Schreibtisch</source>
        <translation>Schreibtisch</translation>
    </message>
    <message>
        <source>Ö&amp;ffnen</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>Öffnet das Objekt mit seinem Standardprogramm</source>
        <translation>Öffnet das Objekt mit seinem Standardprogramm</translation>
    </message>
    <message>
        <source>Über&amp;geordneten Ordner öffnen</source>
        <translation>Über&amp;geordneten Ordner öffnen</translation>
    </message>
    <message>
        <source>Öffnet den Ordner, der das Objekt enthält</source>
        <translation>Öffnet den Ordner, der das Objekt enthält</translation>
    </message>
    <message>
        <source>Pfad &amp;kopieren</source>
        <translation>Pfad &amp;kopieren</translation>
    </message>
    <message>
        <source>Kopiert den Pfad des Objekts in die Zwischenablage</source>
        <translation>Kopiert den Pfad des Objekts in die Zwischenablage</translation>
    </message>
    <message>
        <source>&amp;Umbenennen</source>
        <translation>&amp;Umbenennen</translation>
    </message>
    <message>
        <source>Gibt dem Objekt einen neuen Namen</source>
        <translation>Gibt dem Objekt einen neuen Namen</translation>
    </message>
    <message>
        <source>&amp;Neuer Ordner</source>
        <translation>&amp;Neuer Ordner</translation>
    </message>
    <message>
        <source>Legt in diesem Ordner einen neuen Ordner an</source>
        <translation>Legt in diesem Ordner einen neuen Ordner an</translation>
    </message>
    <message>
        <source>In den &amp;Papierkorb verschieben</source>
        <translation>In den &amp;Papierkorb verschieben</translation>
    </message>
    <message>
        <source>Verschiebt die Objekte in den Papierkorb</source>
        <translation>Verschiebt die Objekte in den Papierkorb</translation>
    </message>
    <message>
        <source>&amp;Eigenschaften</source>
        <translation>&amp;Eigenschaften</translation>
    </message>
    <message>
        <source>Zeigt die Eigenschaften des Objekts</source>
        <translation>Zeigt die Eigenschaften des Objekts</translation>
    </message>
    <message>
        <source>Neuer Ordner</source>
        <translation>Neuer Ordner</translation>
    </message>
    <message>
        <source>Neuer Ordner (%1)</source>
        <translation>Neuer Ordner (%1)</translation>
    </message>
    <message>
        <source>Persönlicher Ordner</source>
        <translation>Persönlicher Ordner</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>Papierkorb</source>
        <translation>Papierkorb</translation>
    </message>
    <message>
        <source>Netzwerk</source>
        <translation>Netzwerk</translation>
    </message>
    <message>
        <source>Lesezeichen</source>
        <translation>Lesezeichen</translation>
    </message>
    <message>
        <source>„%1“ kann nicht in den Papierkorb verschoben werden</source>
        <translation>„%1“ kann nicht in den Papierkorb verschoben werden</translation>
    </message>
    <message>
        <source>Der Papierkorb %1 kann nicht angelegt werden</source>
        <translation>Der Papierkorb %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>„%1“ liegt auf einem anderen Dateisystem als der Papierkorb (%2) und bleibt, wo es ist</source>
        <translation>„%1“ liegt auf einem anderen Dateisystem als der Papierkorb (%2) und bleibt, wo es ist</translation>
    </message>
    <message>
        <source>Kein freier Name im Papierkorb für „%1“</source>
        <translation>Kein freier Name im Papierkorb für „%1“</translation>
    </message>
    <message>
        <source>Ordner k&amp;atalogisieren …</source>
        <translation>Ordner k&amp;atalogisieren …</translation>
    </message>
    <message>
        <source>Nimmt den Ordner mit allem darunter in den Katalog auf</source>
        <translation>Nimmt den Ordner mit allem darunter in den Katalog auf</translation>
    </message>
    <message>
        <source>Aus dem K&amp;atalog entfernen …</source>
        <translation>Aus dem K&amp;atalog entfernen …</translation>
    </message>
    <message>
        <source>Entfernt den Snapshot aus dem Katalog</source>
        <translation>Entfernt den Snapshot aus dem Katalog</translation>
    </message>
    <message>
        <source>Katalog</source>
        <translation>Katalog</translation>
    </message>
</context>
<context>
    <name>PropertiesDialog</name>
    <message>
        <source>schreibgeschützt</source>
        <translation>schreibgeschützt</translation>
    </message>
    <message>
        <source>versteckt</source>
        <translation>versteckt</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Archiv</source>
        <translation>Archiv</translation>
    </message>
    <message>
        <source>keine</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>Eigenschaften von %1</source>
        <translation>Eigenschaften von %1</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Pfad</source>
        <translation>Pfad</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Verweis auf %1</source>
        <translation>Verweis auf %1</translation>
    </message>
    <message>
        <source>Spezialdatei</source>
        <translation>Spezialdatei</translation>
    </message>
    <message>
        <source>Typ</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>(nicht zusammengezählt)</source>
        <translation>(nicht zusammengezählt)</translation>
    </message>
    <message>
        <source>%1 Bytes</source>
        <translation>%1 Bytes</translation>
    </message>
    <message>
        <source>Geändert</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <source>Letzter Zugriff</source>
        <translation>Letzter Zugriff</translation>
    </message>
    <message>
        <source>Status geändert</source>
        <translation>Status geändert</translation>
    </message>
    <message>
        <source>Eigentümer</source>
        <translation>Eigentümer</translation>
    </message>
    <message>
        <source>Gruppe</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <source>Zugriffsrechte</source>
        <translation>Zugriffsrechte</translation>
    </message>
    <message>
        <source>Attribute</source>
        <translation>Attribute</translation>
    </message>
    <message>
        <source>Ordner</source>
        <comment>attribute</comment>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Ordner</source>
        <comment>type</comment>
        <translation>Ordner</translation>
    </message>
</context>
<context>
    <name>StatusTexts</name>
    <message>
        <source>Zeile</source>
        <comment>one</comment>
        <translation>Zeile</translation>
    </message>
    <message>
        <source>Zeilen</source>
        <comment>many</comment>
        <translation>Zeilen</translation>
    </message>
    <message>
        <source>Ordner</source>
        <comment>one</comment>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Ordner</source>
        <comment>many</comment>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Datei</source>
        <comment>one</comment>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Dateien</source>
        <comment>many</comment>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>%1 %2 konnte nicht gelesen werden</source>
        <translation>%1 %2 konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>%1 %2 konnten nicht gelesen werden</source>
        <translation>%1 %2 konnten nicht gelesen werden</translation>
    </message>
    <message>
        <source>Die Operation ist nicht erlaubt</source>
        <translation>Die Operation ist nicht erlaubt</translation>
    </message>
    <message>
        <source>Datei oder Verzeichnis nicht gefunden</source>
        <translation>Datei oder Verzeichnis nicht gefunden</translation>
    </message>
    <message>
        <source>Unterbrechung während des Systemaufrufs</source>
        <translation>Unterbrechung während des Systemaufrufs</translation>
    </message>
    <message>
        <source>Eingabe-/Ausgabefehler</source>
        <translation>Eingabe-/Ausgabefehler</translation>
    </message>
    <message>
        <source>Ungültiger Dateideskriptor</source>
        <translation>Ungültiger Dateideskriptor</translation>
    </message>
    <message>
        <source>Die Ressource ist zur Zeit nicht verfügbar</source>
        <translation>Die Ressource ist zur Zeit nicht verfügbar</translation>
    </message>
    <message>
        <source>Nicht genügend Hauptspeicher verfügbar</source>
        <translation>Nicht genügend Hauptspeicher verfügbar</translation>
    </message>
    <message>
        <source>Keine Berechtigung</source>
        <translation>Keine Berechtigung</translation>
    </message>
    <message>
        <source>Das Gerät oder die Ressource ist belegt</source>
        <translation>Das Gerät oder die Ressource ist belegt</translation>
    </message>
    <message>
        <source>Die Datei existiert bereits</source>
        <translation>Die Datei existiert bereits</translation>
    </message>
    <message>
        <source>Ungültiger Link über Gerätegrenzen hinweg</source>
        <translation>Ungültiger Link über Gerätegrenzen hinweg</translation>
    </message>
    <message>
        <source>Kein passendes Gerät gefunden</source>
        <translation>Kein passendes Gerät gefunden</translation>
    </message>
    <message>
        <source>Ist kein Verzeichnis</source>
        <translation>Ist kein Verzeichnis</translation>
    </message>
    <message>
        <source>Ist ein Verzeichnis</source>
        <translation>Ist ein Verzeichnis</translation>
    </message>
    <message>
        <source>Das Argument ist ungültig</source>
        <translation>Das Argument ist ungültig</translation>
    </message>
    <message>
        <source>Zu viele offene Dateien im System</source>
        <translation>Zu viele offene Dateien im System</translation>
    </message>
    <message>
        <source>Zu viele offene Dateien</source>
        <translation>Zu viele offene Dateien</translation>
    </message>
    <message>
        <source>Die Datei wird gerade ausgeführt</source>
        <translation>Die Datei wird gerade ausgeführt</translation>
    </message>
    <message>
        <source>Die Datei ist zu groß</source>
        <translation>Die Datei ist zu groß</translation>
    </message>
    <message>
        <source>Auf dem Gerät ist kein Speicherplatz mehr verfügbar</source>
        <translation>Auf dem Gerät ist kein Speicherplatz mehr verfügbar</translation>
    </message>
    <message>
        <source>Das Dateisystem ist nur lesbar</source>
        <translation>Das Dateisystem ist nur lesbar</translation>
    </message>
    <message>
        <source>Zu viele Links</source>
        <translation>Zu viele Links</translation>
    </message>
    <message>
        <source>Die Gegenseite hat die Verbindung geschlossen (Broken pipe)</source>
        <translation>Die Gegenseite hat die Verbindung geschlossen (Broken pipe)</translation>
    </message>
    <message>
        <source>Der Dateiname ist zu lang</source>
        <translation>Der Dateiname ist zu lang</translation>
    </message>
    <message>
        <source>Das Verzeichnis ist nicht leer</source>
        <translation>Das Verzeichnis ist nicht leer</translation>
    </message>
    <message>
        <source>Zu viele Ebenen von symbolischen Links</source>
        <translation>Zu viele Ebenen von symbolischen Links</translation>
    </message>
    <message>
        <source>Der Wert ist für den Datentyp zu groß</source>
        <translation>Der Wert ist für den Datentyp zu groß</translation>
    </message>
    <message>
        <source>Die Operation wird nicht unterstützt</source>
        <translation>Die Operation wird nicht unterstützt</translation>
    </message>
    <message>
        <source>Der Transportendpunkt ist nicht verbunden</source>
        <translation>Der Transportendpunkt ist nicht verbunden</translation>
    </message>
    <message>
        <source>Die Wartezeit ist abgelaufen</source>
        <translation>Die Wartezeit ist abgelaufen</translation>
    </message>
    <message>
        <source>Veralteter Dateizugriff (NFS)</source>
        <translation>Veralteter Dateizugriff (NFS)</translation>
    </message>
    <message>
        <source>Das Speicherkontingent (Quota) ist überschritten</source>
        <translation>Das Speicherkontingent (Quota) ist überschritten</translation>
    </message>
    <message>
        <source>Abgebrochen</source>
        <translation>Abgebrochen</translation>
    </message>
    <message>
        <source>Fertig</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>%1 %2 nicht gelesen</source>
        <translation>%1 %2 nicht gelesen</translation>
    </message>
    <message>
        <source>Die letzte Liste wurde mit dem Info-Knopf abgebrochen und ist unvollständig: %1.</source>
        <translation>Die letzte Liste wurde mit dem Info-Knopf abgebrochen und ist unvollständig: %1.</translation>
    </message>
    <message>
        <source>Diese Ordner konnten für die letzte Liste nicht gelesen werden; sie stehen darin leer:</source>
        <translation>Diese Ordner konnten für die letzte Liste nicht gelesen werden; sie stehen darin leer:</translation>
    </message>
    <message>
        <source>Sortieren: %1 %</source>
        <translation>Sortieren: %1 %</translation>
    </message>
    <message>
        <source>%1 %2 sortiert</source>
        <translation>%1 %2 sortiert</translation>
    </message>
    <message>
        <source>Sortieren: %1 %2 ...</source>
        <translation>Sortieren: %1 %2 ...</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Der Seiteneinzug „%1“ ist keine ganze Zahl.
Bitte unter Optionen &gt; weitere... eine ganze Zahl eintragen. Der Text bleibt unverändert.</source>
        <translation>Der Seiteneinzug „%1“ ist keine ganze Zahl.
Bitte unter Optionen &gt; weitere... eine ganze Zahl eintragen. Der Text bleibt unverändert.</translation>
    </message>
    <message>
        <source>Das gewählte Element ist kein Ordner des Dateisystems: nichts eingelesen.</source>
        <translation>Das gewählte Element ist kein Ordner des Dateisystems: nichts eingelesen.</translation>
    </message>
    <message>
        <source>Liest %1 ...</source>
        <translation>Liest %1 ...</translation>
    </message>
    <message>
        <source>Liest: bisher %1, %2 - %3</source>
        <translation>Liest: bisher %1, %2 - %3</translation>
    </message>
    <message>
        <source>Der Ordner %1 kann nicht gelesen werden: %2</source>
        <translation>Der Ordner %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Für den Text der Auflistung reicht der Speicher nicht; das Textfeld bleibt leer.</source>
        <translation>Für den Text der Auflistung reicht der Speicher nicht; das Textfeld bleibt leer.</translation>
    </message>
    <message>
        <source>OK !</source>
        <translation>OK !</translation>
    </message>
    <message>
        <source>Öffnet den Baum: bisher %1 - %2</source>
        <translation>Öffnet den Baum: bisher %1 - %2</translation>
    </message>
    <message>
        <source>Fertig: %1</source>
        <translation>Fertig: %1</translation>
    </message>
    <message>
        <source>Die Angaben zu %1 sind nicht lesbar und fehlen: %2</source>
        <translation>Die Angaben zu %1 sind nicht lesbar und fehlen: %2</translation>
    </message>
    <message>
        <source>neu</source>
        <translation>neu</translation>
    </message>
    <message>
        <source>weg</source>
        <translation>weg</translation>
    </message>
    <message>
        <source>geändert</source>
        <translation>geändert</translation>
    </message>
    <message>
        <source>Typ</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Zeit</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Ziel</source>
        <translation>Ziel</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Ordner</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Verknüpfung</source>
        <translation>Verknüpfung</translation>
    </message>
    <message>
        <source>anderes</source>
        <translation>anderes</translation>
    </message>
    <message>
        <source>nicht verglichen</source>
        <translation>nicht verglichen</translation>
    </message>
    <message>
        <source>im Snapshot</source>
        <translation>im Snapshot</translation>
    </message>
    <message>
        <source>nicht lesbarer Ordner</source>
        <translation>nicht lesbarer Ordner</translation>
    </message>
    <message>
        <source>, Stand %1</source>
        <translation>, Stand %1</translation>
    </message>
    <message>
        <source>Vergleich: Snapshot %1 (Ordner %2) mit Ordner %3 jetzt</source>
        <translation>Vergleich: Snapshot %1 (Ordner %2) mit Ordner %3 jetzt</translation>
    </message>
    <message>
        <source>Listavo SNAPSHOT</source>
        <translation>Listavo SNAPSHOT</translation>
    </message>
    <message>
        <source>alle Dateien (*)</source>
        <translation>alle Dateien (*)</translation>
    </message>
    <message>
        <source>Vergleicht %1 mit seinem Ordner ...</source>
        <translation>Vergleicht %1 mit seinem Ordner ...</translation>
    </message>
    <message>
        <source>Vergleicht %1 mit %2 ...</source>
        <translation>Vergleicht %1 mit %2 ...</translation>
    </message>
    <message>
        <source>Kein Vergleich: %1</source>
        <translation>Kein Vergleich: %1</translation>
    </message>
    <message>
        <source>Für den Text des Vergleichs reicht der Speicher nicht.</source>
        <translation>Für den Text des Vergleichs reicht der Speicher nicht.</translation>
    </message>
    <message>
        <source>Vergleich: %1 neu, %2 weg, %3 geändert - %4 mit %5</source>
        <translation>Vergleich: %1 neu, %2 weg, %3 geändert - %4 mit %5</translation>
    </message>
    <message>
        <source> - %1 Ordner nicht verglichen (im Text genannt)</source>
        <translation> - %1 Ordner nicht verglichen (im Text genannt)</translation>
    </message>
    <message>
        <source>Webseite (*.html *.htm)</source>
        <translation>Webseite (*.html *.htm)</translation>
    </message>
    <message>
        <source>Listavo EXPORT</source>
        <translation>Listavo EXPORT</translation>
    </message>
    <message>
        <source>Exportiert %1 nach %2 ... - Abbrechen mit Info</source>
        <translation>Exportiert %1 nach %2 ... - Abbrechen mit Info</translation>
    </message>
    <message>
        <source>Exportiert: bisher %1, %2 - %3 - Abbrechen mit Info</source>
        <translation>Exportiert: bisher %1, %2 - %3 - Abbrechen mit Info</translation>
    </message>
    <message>
        <source>Export abgebrochen: %1 wurde nicht geschrieben.</source>
        <translation>Export abgebrochen: %1 wurde nicht geschrieben.</translation>
    </message>
    <message>
        <source>Der Ordner %1 kann nicht gelesen werden: %2; nichts exportiert.</source>
        <translation>Der Ordner %1 kann nicht gelesen werden: %2; nichts exportiert.</translation>
    </message>
    <message>
        <source>%1 kann nicht geschrieben werden: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Exportiert: %1, %2 nach %3</source>
        <translation>Exportiert: %1, %2 nach %3</translation>
    </message>
    <message>
        <source>Listavo Version %1</source>
        <translation>Listavo Version %1</translation>
    </message>
    <message>
        <source>Datei</source>
        <comment>Menu1 caption</comment>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Den Text als Datei speichern</source>
        <comment>BSpeichern hint</comment>
        <translation>den text als datei speichern</translation>
    </message>
    <message>
        <source>Speichern...</source>
        <comment>Menu2 caption</comment>
        <translation>Speichern...</translation>
    </message>
    <message>
        <source>Drucken</source>
        <comment>Menu3 caption</comment>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Den Text drucken</source>
        <comment>BDrucken hint</comment>
        <translation>den text drucken</translation>
    </message>
    <message>
        <source>Ende</source>
        <comment>Menu4 caption</comment>
        <translation>Ende</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <comment>Menu5 caption</comment>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Kopieren</source>
        <comment>Menu6 caption</comment>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Den gesamten Text markieren und in die Zwischenablage kopieren</source>
        <comment>BKopieren hint</comment>
        <translation>den gesamten text markieren und in die zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Undo</source>
        <comment>Menu7 caption</comment>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Macht die letzte Eingabe rückgängig</source>
        <comment>BUndo hint</comment>
        <translation>macht die letzte eingabe rückgängig</translation>
    </message>
    <message>
        <source>&amp;Aktion</source>
        <comment>Menu8 caption</comment>
        <translation>Aktion</translation>
    </message>
    <message>
        <source>Mit Unterverzeichnissen einlesen</source>
        <comment>Menu9 caption</comment>
        <translation>Mit Unterverzeichnissen einlesen</translation>
    </message>
    <message>
        <source>Dateien einlesen</source>
        <comment>menu10 caption</comment>
        <translation>Dateien einlesen</translation>
    </message>
    <message>
        <source>Zeilen zählen</source>
        <comment>menu11 caption</comment>
        <translation>Zeilen zählen</translation>
    </message>
    <message>
        <source>Alle Zeilen des Textes werden gezählt</source>
        <comment>BCount hint</comment>
        <translation>alle zeilen des textes werden gezählt</translation>
    </message>
    <message>
        <source>Optionen</source>
        <comment>menu12 caption</comment>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Schriftart</source>
        <comment>menu13 caption</comment>
        <translation>Schriftart</translation>
    </message>
    <message>
        <source>Verzeichnispfad anzeigen</source>
        <comment>menu14 caption</comment>
        <translation>Verzeichnispfad anzeigen</translation>
    </message>
    <message>
        <source>Alles öffnen bei Tree</source>
        <comment>Alles caption</comment>
        <translation>Alles öffnen bei Tree</translation>
    </message>
    <message>
        <source>Bei einigen Knöpfen den Pfad des Verzeichnisses anzeigen</source>
        <comment>BPfad hint</comment>
        <translation>bei einigen knöpfen den pfad des verzeichnisses anzeigen</translation>
    </message>
    <message>
        <source>change language</source>
        <comment>menu15 caption</comment>
        <translation>change language</translation>
    </message>
    <message>
        <source>Change the language</source>
        <comment>BSprache hint</comment>
        <translation>change the language</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <comment>menu16 caption</comment>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Info</source>
        <comment>menu17 caption</comment>
        <translation>Info</translation>
    </message>
    <message>
        <source>Zeigt Informationen über dieses Programm an</source>
        <comment>BInfo hint</comment>
        <translation>zeigt informationen über dieses programm an</translation>
    </message>
    <message>
        <source>Hilfe...</source>
        <comment>menu18 caption</comment>
        <translation>Hilfe...</translation>
    </message>
    <message>
        <source>Ruft die Hilfedatei dieses Programms auf</source>
        <comment>BHilfe hint</comment>
        <translation>ruft die hilfedatei dieses programms auf</translation>
    </message>
    <message>
        <source>Liste sortieren</source>
        <comment>Sortieren1 caption</comment>
        <translation>Liste sortieren</translation>
    </message>
    <message>
        <source>Die Einträge des Textes sortieren</source>
        <comment>BSort hint</comment>
        <translation>die einträge des textes sortieren</translation>
    </message>
    <message>
        <source>Dateien mit Dateigrösse einlesen</source>
        <comment>Menu19 caption</comment>
        <translation>Dateien mit Dateigrösse einlesen</translation>
    </message>
    <message>
        <source>Nur Verzeichnisse einlesen</source>
        <comment>menu20 caption</comment>
        <translation>Nur Verzeichnisse einlesen</translation>
    </message>
    <message>
        <source>Zeit und Pfad eintragen</source>
        <comment>ZeitPfad caption</comment>
        <translation>Zeit und Pfad eintragen</translation>
    </message>
    <message>
        <source>Beendet das Programm</source>
        <comment>BEnde hint</comment>
        <translation>beendet das programm</translation>
    </message>
    <message>
        <source>Zeitstempel</source>
        <comment>BStempel caption</comment>
        <translation>Zeitstempel</translation>
    </message>
    <message>
        <source>Das Erstellungsdatum und den Pfad vorher eintragen</source>
        <comment>BStempel hint</comment>
        <translation>den pfad und die das jetzige datum und uhrzeit dem text vorherstellen</translation>
    </message>
    <message>
        <source>DATEIEN EINLESEN</source>
        <comment>DB1 hint</comment>
        <translation>dateien des ausgewählten verzeichnisses einlesen</translation>
    </message>
    <message>
        <source>DATEIEN EINLESEN</source>
        <comment>DB12 hint</comment>
        <translation>dateien des gewählten verzeichnisses mit dateigrösse einlesen</translation>
    </message>
    <message>
        <source>DATEIEN DES GEWÄHLTEN VERZEICHNISSES MIT DATEIGRÖSSE/DATUM/ZEIT EINLESEN</source>
        <comment>DB13 hint</comment>
        <translation>dateien des gewählten verzeichnisses mit dateigrösse/datum/zeit einlesen</translation>
    </message>
    <message>
        <source>DATEIEN DES GEWÄHLTEN VERZEICHNISSES (BYTES/DATUM/ZEIT/ATTRIB.) EINLESEN</source>
        <comment>DB14 hint</comment>
        <translation>dateien des gewählten verzeichnisses (bytes/datum/zeit/attrib.) einlesen</translation>
    </message>
    <message>
        <source>NUR VERZEICHNIS-NAMEN EINLESEN (OHNE DATEIEN)</source>
        <comment>DB5 hint</comment>
        <translation>nur verzeichnis-namen einlesen (ohne dateien)</translation>
    </message>
    <message>
        <source>ALLE  VERZEICHNISSE UND DATEIEN AB DEM AUSGEWÄHLTEN EINLESEN - Kann etwas dauern !!</source>
        <comment>DB6 hint</comment>
        <translation>alle  verzeichnisse und dateien ab dem ausgewählten einlesen - kann etwas dauern !!</translation>
    </message>
    <message>
        <source>ALLE  VERZEICHNISSE UND DATEIEN AB DEM AUSGEWÄHLTEN EINLESEN MIT ALLEN ANGABEN - Kann etwas dauern !!</source>
        <comment>DB6a hint</comment>
        <translation>alle  verzeichnisse und dateien ab dem ausgewählten einlesen mit allen angaben - kann etwas dauern !!</translation>
    </message>
    <message>
        <source>DEN ZEICHENSATZ DES TEXTES ÄNDERN</source>
        <comment>DB7 hint</comment>
        <translation>den zeichensatz des textes ändern</translation>
    </message>
    <message>
        <source>EINLESEN MIT ZUSAMMENFASSUNG GRÖSSE/ANZAHL DER DATEIEN EINLESEN</source>
        <comment>DB20 hint</comment>
        <translation>einlesen mit zusammenfassung grösse/anzahl der dateien - wenn fertig meldung !</translation>
    </message>
    <message>
        <source>DIE BESCHRIFTUNGEN AUS DER LINKEN DIRECTORY-BOX KOPIEREN</source>
        <comment>DB21 hint</comment>
        <translation>die beschriftungen aus der linken directory-box kopieren</translation>
    </message>
    <message>
        <source>Liest hintereinander Name/Bytes/Zeit des Verzeichnisses ein und kopiert alles in die Zwischenablage</source>
        <comment>B30 hint</comment>
        <translation>liest hintereinander name/bytes/zeit des verzeichnisses ein und kopiert alles in die zwischenablage</translation>
    </message>
    <message>
        <source>Tree alles</source>
        <comment>BAlles caption</comment>
        <translation>Tree alles</translation>
    </message>
    <message>
        <source>BEIM TREE-BUTTON WERDEN ALLE LAUFWERKE KOMPLETT GEöFFNET</source>
        <comment>BAlles hint</comment>
        <translation>beim tree-button werden alle laufwerke komplett geöffnet</translation>
    </message>
    <message>
        <source>1.Tab bei</source>
        <comment>Label1 caption</comment>
        <translation>1.Tab bei</translation>
    </message>
    <message>
        <source>Nur das ausgewählte Verzeichnis</source>
        <comment>GroupBox1 caption</comment>
        <translation>Nur das ausgewählte Verzeichnis</translation>
    </message>
    <message>
        <source>Dateien mit allen Angaben einlesen</source>
        <comment>menu21 caption</comment>
        <translation>Dateien mit allen Angaben einlesen</translation>
    </message>
    <message>
        <source>Exportieren</source>
        <comment>ExportMenu caption</comment>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Snapshot speichern...</source>
        <comment>SaveSnapshot caption</comment>
        <translation>Snapshot speichern...</translation>
    </message>
    <message>
        <source>Mit Snapshot vergleichen...</source>
        <comment>CompareSnapshot caption</comment>
        <translation>Mit Snapshot vergleichen...</translation>
    </message>
    <message>
        <source>Webseite (HTML)...</source>
        <comment>ExportHtml caption</comment>
        <translation>Webseite (HTML)...</translation>
    </message>
    <message>
        <source>Ordnerbaum neu einlesen</source>
        <comment>ReadTree caption</comment>
        <translation>Ordnerbaum neu einlesen</translation>
    </message>
    <message>
        <source>Mit Snapshot vergleichen (ausgewählter Ordner)...</source>
        <comment>CompareHere caption</comment>
        <translation>Mit Snapshot vergleichen (ausgewählter Ordner)...</translation>
    </message>
    <message>
        <source>Den Text als Datei speichern</source>
        <comment>Menu2 hint</comment>
        <translation>Den Text als Datei speichern</translation>
    </message>
    <message>
        <source>Den gewählten Zweig als JSON-Datei für andere Programme exportieren (dieselbe Datei wie ein Snapshot)</source>
        <comment>ExportJson hint</comment>
        <translation>Den gewählten Zweig als JSON-Datei für andere Programme exportieren (dieselbe Datei wie ein Snapshot)</translation>
    </message>
    <message>
        <source>Den gewählten Zweig als CSV-Tabelle exportieren</source>
        <comment>ExportCsv hint</comment>
        <translation>Den gewählten Zweig als CSV-Tabelle exportieren</translation>
    </message>
    <message>
        <source>Den gewählten Zweig als Webseite zum Durchsehen exportieren</source>
        <comment>ExportHtml hint</comment>
        <translation>Den gewählten Zweig als Webseite zum Durchsehen exportieren</translation>
    </message>
    <message>
        <source>Den gewählten Zweig als Snapshot (den JSON-Export) speichern, um später damit zu vergleichen</source>
        <comment>SaveSnapshot hint</comment>
        <translation>Den gewählten Zweig als Snapshot (den JSON-Export) speichern, um später damit zu vergleichen</translation>
    </message>
    <message>
        <source>Einen Snapshot mit seinem eigenen Ordner vergleichen, wie er jetzt ist; was sich geändert hat, kommt in den Text</source>
        <comment>CompareSnapshot hint</comment>
        <translation>Einen Snapshot mit seinem eigenen Ordner vergleichen, wie er jetzt ist; was sich geändert hat, kommt in den Text</translation>
    </message>
    <message>
        <source>Einen Snapshot mit dem im Baum gewählten Ordner statt mit seinem eigenen vergleichen</source>
        <comment>CompareHere hint</comment>
        <translation>Einen Snapshot mit dem im Baum gewählten Ordner statt mit seinem eigenen vergleichen</translation>
    </message>
    <message>
        <source>Den Text drucken</source>
        <comment>Menu3 hint</comment>
        <translation>Den Text drucken</translation>
    </message>
    <message>
        <source>Beendet das Programm</source>
        <comment>Menu4 hint</comment>
        <translation>Beendet das Programm</translation>
    </message>
    <message>
        <source>Den gesamten Text markieren und in die Zwischenablage kopieren</source>
        <comment>Menu6 hint</comment>
        <translation>Den gesamten Text markieren und in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Macht die letzte Eingabe rückgängig</source>
        <comment>Menu7 hint</comment>
        <translation>Macht die letzte Eingabe rückgängig</translation>
    </message>
    <message>
        <source>Die Dateien des aktuellen Ordners einlesen</source>
        <comment>menu10 hint</comment>
        <translation>Die Dateien des aktuellen Ordners einlesen</translation>
    </message>
    <message>
        <source>Die Dateien des aktuellen Ordners mit Dateigröße einlesen</source>
        <comment>Menu19 hint</comment>
        <translation>Die Dateien des aktuellen Ordners mit Dateigröße einlesen</translation>
    </message>
    <message>
        <source>Die Dateien des aktuellen Ordners mit Größe, Datum, Zeit und Attributen einlesen</source>
        <comment>menu21 hint</comment>
        <translation>Die Dateien des aktuellen Ordners mit Größe, Datum, Zeit und Attributen einlesen</translation>
    </message>
    <message>
        <source>Nur die Ordner des gewählten Zweiges einlesen, ohne Dateien</source>
        <comment>menu20 hint</comment>
        <translation>Nur die Ordner des gewählten Zweiges einlesen, ohne Dateien</translation>
    </message>
    <message>
        <source>Alle Dateien des gewählten Zweiges einlesen; der Info-Knopf hält die Liste an</source>
        <comment>Menu9 hint</comment>
        <translation>Alle Dateien des gewählten Zweiges einlesen; der Info-Knopf hält die Liste an</translation>
    </message>
    <message>
        <source>Alle Zeilen des Textes zählen</source>
        <comment>menu11 hint</comment>
        <translation>Alle Zeilen des Textes zählen</translation>
    </message>
    <message>
        <source>Die Zeilen des Textes sortieren</source>
        <comment>Sortieren1 hint</comment>
        <translation>Die Zeilen des Textes sortieren</translation>
    </message>
    <message>
        <source>Alle geöffneten Ordner des Baums neu einlesen</source>
        <comment>ReadTree hint</comment>
        <translation>Alle geöffneten Ordner des Baums neu einlesen</translation>
    </message>
    <message>
        <source>Change the language</source>
        <comment>menu15 hint</comment>
        <translation>Change the language</translation>
    </message>
    <message>
        <source>Den Zeichensatz des Textes ändern</source>
        <comment>menu13 hint</comment>
        <translation>Den Zeichensatz des Textes ändern</translation>
    </message>
    <message>
        <source>Bei einigen Listen den Pfad des Verzeichnisses anzeigen</source>
        <comment>menu14 hint</comment>
        <translation>Bei einigen Listen den Pfad des Verzeichnisses anzeigen</translation>
    </message>
    <message>
        <source>Den Pfad und das jetzige Datum mit Uhrzeit den Listen voranstellen</source>
        <comment>ZeitPfad hint</comment>
        <translation>Den Pfad und das jetzige Datum mit Uhrzeit den Listen voranstellen</translation>
    </message>
    <message>
        <source>Der Tree-Knopf öffnet alle Ordner des Baums, bevor er die Beschriftungen kopiert</source>
        <comment>Alles hint</comment>
        <translation>Der Tree-Knopf öffnet alle Ordner des Baums, bevor er die Beschriftungen kopiert</translation>
    </message>
    <message>
        <source>Zeigt Informationen über dieses Programm an</source>
        <comment>menu17 hint</comment>
        <translation>Zeigt Informationen über dieses Programm an</translation>
    </message>
    <message>
        <source>Zeigt die Hilfe zu diesem Programm</source>
        <comment>menu18 hint</comment>
        <translation>Zeigt die Hilfe zu diesem Programm</translation>
    </message>
    <message>
        <source>JSON...</source>
        <comment>ExportJson caption</comment>
        <translation>JSON...</translation>
    </message>
    <message>
        <source>CSV...</source>
        <comment>ExportCsv caption</comment>
        <translation>CSV...</translation>
    </message>
    <message>
        <source>weitere...</source>
        <comment>weitere1 caption</comment>
        <translation>weitere...</translation>
    </message>
    <message>
        <source>Diese Aktion kann etwas dauern !
Wirklich ausführen ?</source>
        <translation>Diese Aktion kann etwas dauern !
Wirklich ausführen ?</translation>
    </message>
    <message>
        <source>Der Text wird gerade gespeichert, gezählt, sortiert oder gedruckt; danach kann er wieder bearbeitet werden.</source>
        <translation>Der Text wird gerade gespeichert, gezählt, sortiert oder gedruckt; danach kann er wieder bearbeitet werden.</translation>
    </message>
    <message>
        <source>Listavo SAVE</source>
        <translation>Listavo SAVE</translation>
    </message>
    <message>
        <source>text-files (*.txt)</source>
        <translation>text-files (*.txt)</translation>
    </message>
    <message>
        <source>all files (*)</source>
        <translation>all files (*)</translation>
    </message>
    <message>
        <source>Der Text wird gespeichert: %1</source>
        <translation>Der Text wird gespeichert: %1</translation>
    </message>
    <message>
        <source>Gespeichert: %1</source>
        <translation>Gespeichert: %1</translation>
    </message>
    <message>
        <source>Es wird schon gedruckt.</source>
        <translation>Es wird schon gedruckt.</translation>
    </message>
    <message>
        <source>Drucken: %1 %, Seite %2 - Abbrechen mit Esc oder Info</source>
        <translation>Drucken: %1 %, Seite %2 - Abbrechen mit Esc oder Info</translation>
    </message>
    <message>
        <source>Drucken ...</source>
        <translation>Drucken ...</translation>
    </message>
    <message>
        <source>Drucken abgebrochen.</source>
        <translation>Drucken abgebrochen.</translation>
    </message>
    <message>
        <source>Der Text konnte nicht gedruckt werden.</source>
        <translation>Der Text konnte nicht gedruckt werden.</translation>
    </message>
    <message>
        <source>Die Zeilen werden gezählt ...</source>
        <translation>Die Zeilen werden gezählt ...</translation>
    </message>
    <message>
        <source>1 Zeile</source>
        <translation>1 Zeile</translation>
    </message>
    <message>
        <source>%1 Zeilen</source>
        <translation>%1 Zeilen</translation>
    </message>
    <message>
        <source>Die Zeilen werden schon sortiert.</source>
        <translation>Die Zeilen werden schon sortiert.</translation>
    </message>
    <message>
        <source>Der Text wurde während des Sortierens geändert; er bleibt unsortiert. Bitte erneut sortieren.</source>
        <translation>Der Text wurde während des Sortierens geändert; er bleibt unsortiert. Bitte erneut sortieren.</translation>
    </message>
    <message>
        <source>Katalogisiert: bisher %1, %2 - %3</source>
        <translation>Katalogisiert: bisher %1, %2 - %3</translation>
    </message>
    <message>
        <source>Das gewählte Element ist kein Ordner des Dateisystems: nichts katalogisiert.</source>
        <translation>Das gewählte Element ist kein Ordner des Dateisystems: nichts katalogisiert.</translation>
    </message>
    <message>
        <source>Der Katalog ist noch beschäftigt.</source>
        <translation>Der Katalog ist noch beschäftigt.</translation>
    </message>
    <message>
        <source>Ordner katalogisieren</source>
        <translation>Ordner katalogisieren</translation>
    </message>
    <message>
        <source>Name des Snapshots von %1:</source>
        <translation>Name des Snapshots von %1:</translation>
    </message>
    <message>
        <source>Bezeichnung des Datenträgers, sonst der Ordnername</source>
        <translation>Bezeichnung des Datenträgers, sonst der Ordnername</translation>
    </message>
    <message>
        <source>Katalogisiert %1 ... (Info-Knopf: abbrechen)</source>
        <translation>Katalogisiert %1 ... (Info-Knopf: abbrechen)</translation>
    </message>
    <message>
        <source>Im Katalog suchen</source>
        <translation>Im Katalog suchen</translation>
    </message>
    <message>
        <source>Namen, die dies enthalten (Groß- und Kleinschreibung egal):</source>
        <translation>Namen, die dies enthalten (Groß- und Kleinschreibung egal):</translation>
    </message>
    <message>
        <source>Sucht &quot;%1&quot; im Katalog ...</source>
        <translation>Sucht &quot;%1&quot; im Katalog ...</translation>
    </message>
    <message>
        <source>Den Snapshot %1 aus dem Katalog entfernen?</source>
        <translation>Den Snapshot %1 aus dem Katalog entfernen?</translation>
    </message>
    <message>
        <source>Suche abgebrochen.</source>
        <translation>Suche abgebrochen.</translation>
    </message>
    <message>
        <source>Keine Suche: %1</source>
        <translation>Keine Suche: %1</translation>
    </message>
    <message>
        <source>Für die Treffer reicht der Speicher nicht.</source>
        <translation>Für die Treffer reicht der Speicher nicht.</translation>
    </message>
    <message>
        <source>Gefunden: %1 Treffer für &quot;%2&quot;</source>
        <translation>Gefunden: %1 Treffer für &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Abgebrochen: der Katalog ist unverändert.</source>
        <translation>Abgebrochen: der Katalog ist unverändert.</translation>
    </message>
    <message>
        <source>Nicht katalogisiert: %1</source>
        <translation>Nicht katalogisiert: %1</translation>
    </message>
    <message>
        <source>Nicht entfernt: %1</source>
        <translation>Nicht entfernt: %1</translation>
    </message>
    <message>
        <source>Aus dem Katalog entfernt: %1</source>
        <translation>Aus dem Katalog entfernt: %1</translation>
    </message>
    <message>
        <source>Katalogisiert als %1: %2, %3, %4 Bytes</source>
        <translation>Katalogisiert als %1: %2, %3, %4 Bytes</translation>
    </message>
    <message>
        <source>Prüfsummen: sucht die Dateien in %1 ... - Abbrechen mit Info</source>
        <translation>Prüfsummen: sucht die Dateien in %1 ... - Abbrechen mit Info</translation>
    </message>
    <message>
        <source>Prüfsummen: %1 von %2 gelesen, %3 von %4 Dateien</source>
        <translation>Prüfsummen: %1 von %2 gelesen, %3 von %4 Dateien</translation>
    </message>
    <message>
        <source> - noch %1</source>
        <translation> - noch %1</translation>
    </message>
    <message>
        <source> - Abbrechen mit Info</source>
        <translation> - Abbrechen mit Info</translation>
    </message>
    <message>
        <source>Prüfsummen abgebrochen.</source>
        <translation>Prüfsummen abgebrochen.</translation>
    </message>
    <message>
        <source>Für den Text der Prüfsummen reicht der Speicher nicht.</source>
        <translation>Für den Text der Prüfsummen reicht der Speicher nicht.</translation>
    </message>
    <message>
        <source>Prüfsummen: %1, %2 gelesen</source>
        <translation>Prüfsummen: %1, %2 gelesen</translation>
    </message>
    <message>
        <source> - %1 Dateien ausgelassen</source>
        <translation> - %1 Dateien ausgelassen</translation>
    </message>
    <message>
        <source>Ohne Prüfsumme (nicht lesbar oder beim Lesen geändert):</source>
        <translation>Ohne Prüfsumme (nicht lesbar oder beim Lesen geändert):</translation>
    </message>
    <message>
        <source>Inhalt geändert</source>
        <translation>Inhalt geändert</translation>
    </message>
    <message>
        <source>beim Lesen geändert</source>
        <translation>beim Lesen geändert</translation>
    </message>
    <message>
        <source>Prüfsummen</source>
        <comment>Checksums caption</comment>
        <translation>Prüfsummen</translation>
    </message>
    <message>
        <source>Die SHA-256-Prüfsumme jeder Datei des gewählten Zweiges, in der Form, die sha256sum -c prüft</source>
        <comment>Checksums hint</comment>
        <translation>Die SHA-256-Prüfsumme jeder Datei des gewählten Zweiges, in der Form, die sha256sum -c prüft</translation>
    </message>
    <message>
        <source>Ordner katalogisieren …</source>
        <comment>CatalogueAdd caption</comment>
        <translation>Ordner katalogisieren …</translation>
    </message>
    <message>
        <source>Im Katalog suchen …</source>
        <comment>CatalogueSearch caption</comment>
        <translation>Im Katalog suchen …</translation>
    </message>
    <message>
        <source>Den gewählten Ordner mit allem darunter in den Katalog aufnehmen, um ihn auch ohne den Datenträger aufzulisten und zu durchsuchen</source>
        <comment>CatalogueAdd hint</comment>
        <translation>Den gewählten Ordner mit allem darunter in den Katalog aufnehmen, um ihn auch ohne den Datenträger aufzulisten und zu durchsuchen</translation>
    </message>
    <message>
        <source>Die Namen aller katalogisierten Snapshots durchsuchen; die Treffer kommen in den Text</source>
        <comment>CatalogueSearch hint</comment>
        <translation>Die Namen aller katalogisierten Snapshots durchsuchen; die Treffer kommen in den Text</translation>
    </message>
    <message>
        <source>Weitere Einstellungen: der Seiteneinzug, die Sprache und die Katalogdatei</source>
        <comment>weitere1 hint</comment>
        <translation>Weitere Einstellungen: der Seiteneinzug, die Sprache und die Katalogdatei</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>Bitte unterstützt und besucht die folgende Seite</source>
        <translation>Bitte unterstützt und besucht die folgende Seite</translation>
    </message>
    <message>
        <source>Please support and visit this site:</source>
        <translation>Please support and visit this site:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TForm3</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TForm4</name>
    <message>
        <source>Listavo Optionen</source>
        <translation>Listavo Optionen</translation>
    </message>
    <message>
        <source>Seiteneinzug:</source>
        <translation>Seiteneinzug:</translation>
    </message>
    <message>
        <source>Sprache:</source>
        <translation>Sprache:</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Katalogdatei wählen</source>
        <translation>Katalogdatei wählen</translation>
    </message>
    <message>
        <source>Katalogdatei:</source>
        <translation>Katalogdatei:</translation>
    </message>
</context>
<context>
    <name>TShellTree</name>
    <message>
        <source>wird gelesen …</source>
        <translation>wird gelesen …</translation>
    </message>
    <message>
        <source>%1 (antwortet nicht)</source>
        <translation>%1 (antwortet nicht)</translation>
    </message>
    <message>
        <source>Der Ordner „%1“ antwortet nicht; er wird gezeigt, sobald er antwortet.</source>
        <translation>Der Ordner „%1“ antwortet nicht; er wird gezeigt, sobald er antwortet.</translation>
    </message>
</context>
<context>
    <name>TreeCommandHost</name>
    <message>
        <source>In den Papierkorb verschieben</source>
        <translation>In den Papierkorb verschieben</translation>
    </message>
</context>
<context>
    <name>UnreadFoldersDialog</name>
    <message>
        <source>Nicht gelesene Ordner</source>
        <translation>Nicht gelesene Ordner</translation>
    </message>
    <message>
        <source>Kopieren</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Schließen</translation>
    </message>
</context>
</TS>
