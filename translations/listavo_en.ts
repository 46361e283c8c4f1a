<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>HelpWindow</name>
    <message>
        <source>Zurück</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Vor</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>Inhalt</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head&gt;&lt;title&gt;Listavo – Hilfe&lt;/title&gt;&lt;/head&gt;&lt;body&gt;&lt;h1&gt;Listavo – Hilfe&lt;/h1&gt;&lt;p&gt;Die Hilfeseiten wurden nicht gefunden. Sie gehören in den Ordner &lt;code&gt;%1&lt;/code&gt;; eine neue Installation von Listavo legt sie dorthin.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head&gt;&lt;title&gt;Listavo – Help&lt;/title&gt;&lt;/head&gt;&lt;body&gt;&lt;h1&gt;Listavo – Help&lt;/h1&gt;&lt;p&gt;The help pages were not found. They belong in the folder &lt;code&gt;%1&lt;/code&gt;; installing Listavo again puts them there.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
</context>
<context>
    <name>Namespace</name>
    <message>
        <source>Schreibtisch</source>
        <translation>Desktop</translation>
    </message>
    <message>
        <source>Ö&amp;ffnen</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>Öffnet das Objekt mit seinem Standardprogramm</source>
        <translation>Opens the item with its default program</translation>
    </message>
    <message>
        <source>Über&amp;geordneten Ordner öffnen</source>
        <translation>Open &amp;Containing Folder</translation>
    </message>
    <message>
        <source>Öffnet den Ordner, der das Objekt enthält</source>
        <translation>Opens the folder that holds the item</translation>
    </message>
    <message>
        <source>Pfad &amp;kopieren</source>
        <translation>&amp;Copy Path</translation>
    </message>
    <message>
        <source>Kopiert den Pfad des Objekts in die Zwischenablage</source>
        <translation>Copies the item&apos;s path to the clipboard</translation>
    </message>
    <message>
        <source>&amp;Umbenennen</source>
        <translation>Rena&amp;me</translation>
    </message>
    <message>
        <source>Gibt dem Objekt einen neuen Namen</source>
        <translation>Gives the item a new name</translation>
    </message>
    <message>
        <source>&amp;Neuer Ordner</source>
        <translation>&amp;New Folder</translation>
    </message>
    <message>
        <source>Legt in diesem Ordner einen neuen Ordner an</source>
        <translation>Makes a new folder in this folder</translation>
    </message>
    <message>
        <source>In den &amp;Papierkorb verschieben</source>
        <translation>Move to &amp;Trash</translation>
    </message>
    <message>
        <source>Verschiebt die Objekte in den Papierkorb</source>
        <translation>Moves the items to the trash</translation>
    </message>
    <message>
        <source>&amp;Eigenschaften</source>
        <translation>P&amp;roperties</translation>
    </message>
    <message>
        <source>Zeigt die Eigenschaften des Objekts</source>
        <translation>Shows the item&apos;s properties</translation>
    </message>
    <message>
        <source>Neuer Ordner</source>
        <translation>New Folder</translation>
    </message>
    <message>
        <source>Neuer Ordner (%1)</source>
        <translation>New Folder (%1)</translation>
    </message>
    <message>
        <source>Persönlicher Ordner</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>Papierkorb</source>
        <translation>Trash</translation>
    </message>
    <message>
        <source>Netzwerk</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>Lesezeichen</source>
        <translation>Bookmarks</translation>
    </message>
    <message>
        <source>„%1“ kann nicht in den Papierkorb verschoben werden</source>
        <translation>&quot;%1&quot; cannot be moved to the trash</translation>
    </message>
    <message>
        <source>Der Papierkorb %1 kann nicht angelegt werden</source>
        <translation>The trash %1 cannot be made</translation>
    </message>
    <message>
        <source>„%1“ liegt auf einem anderen Dateisystem als der Papierkorb (%2) und bleibt, wo es ist</source>
        <translation>&quot;%1&quot; is on another file system than the trash (%2) and is left where it is</translation>
    </message>
    <message>
        <source>Kein freier Name im Papierkorb für „%1“</source>
        <translation>No free name in the trash for &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Ordner k&amp;atalogisieren …</source>
        <translation>Add folder to c&amp;atalogue ...</translation>
    </message>
    <message>
        <source>Nimmt den Ordner mit allem darunter in den Katalog auf</source>
        <translation>Records the folder and everything below it in the catalogue</translation>
    </message>
    <message>
        <source>Aus dem K&amp;atalog entfernen …</source>
        <translation>Remove from c&amp;atalogue ...</translation>
    </message>
    <message>
        <source>Entfernt den Snapshot aus dem Katalog</source>
        <translation>Removes the snapshot from the catalogue</translation>
    </message>
    <message>
        <source>Katalog</source>
        <translation>Catalogue</translation>
    </message>
</context>
<context>
    <name>PropertiesDialog</name>
    <message>
        <source>schreibgeschützt</source>
        <translation>read-only</translation>
    </message>
    <message>
        <source>versteckt</source>
        <translation>hidden</translation>
    </message>
    <message>
        <source>System</source>
        <translation>system</translation>
    </message>
    <message>
        <source>Archiv</source>
        <translation>archive</translation>
    </message>
    <message>
        <source>keine</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Eigenschaften von %1</source>
        <translation>Properties of %1</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Pfad</source>
        <translation>Path</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Verweis auf %1</source>
        <translation>Link to %1</translation>
    </message>
    <message>
        <source>Spezialdatei</source>
        <translation>Special file</translation>
    </message>
    <message>
        <source>Typ</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>(nicht zusammengezählt)</source>
        <translation>(not summed up)</translation>
    </message>
    <message>
        <source>%1 Bytes</source>
        <translation>%1 bytes</translation>
    </message>
    <message>
        <source>Geändert</source>
        <translation>Modified</translation>
    </message>
    <message>
        <source>Letzter Zugriff</source>
        <translation>Accessed</translation>
    </message>
    <message>
        <source>Status geändert</source>
        <translation>Changed</translation>
    </message>
    <message>
        <source>Eigentümer</source>
        <translation>Owner</translation>
    </message>
    <message>
        <source>Gruppe</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Zugriffsrechte</source>
        <translation>Permissions</translation>
    </message>
    <message>
        <source>Attribute</source>
        <translation>Attributes</translation>
    </message>
    <message>
        <source>Ordner</source>
        <comment>attribute</comment>
        <translation>folder</translation>
    </message>
    <message>
        <source>Ordner</source>
        <comment>type</comment>
        <translation>Folder</translation>
    </message>
</context>
<context>
    <name>StatusTexts</name>
    <message>
        <source>Zeile</source>
        <comment>one</comment>
        <translation>line</translation>
    </message>
    <message>
        <source>Zeilen</source>
        <comment>many</comment>
        <translation>lines</translation>
    </message>
    <message>
        <source>Ordner</source>
        <comment>one</comment>
        <translation>folder</translation>
    </message>
    <message>
        <source>Ordner</source>
        <comment>many</comment>
        <translation>folders</translation>
    </message>
    <message>
        <source>Datei</source>
        <comment>one</comment>
        <translation>file</translation>
    </message>
    <message>
        <source>Dateien</source>
        <comment>many</comment>
        <translation>files</translation>
    </message>
    <message>
        <source>%1 %2 konnte nicht gelesen werden</source>
        <translation>%1 %2 could not be read</translation>
    </message>
    <message>
        <source>%1 %2 konnten nicht gelesen werden</source>
        <translation>%1 %2 could not be read</translation>
    </message>
    <message>
        <source>Die Operation ist nicht erlaubt</source>
        <translation>Operation not permitted</translation>
    </message>
    <message>
        <source>Datei oder Verzeichnis nicht gefunden</source>
        <translation>No such file or directory</translation>
    </message>
    <message>
        <source>Unterbrechung während des Systemaufrufs</source>
        <translation>Interrupted system call</translation>
    </message>
    <message>
        <source>Eingabe-/Ausgabefehler</source>
        <translation>Input/output error</translation>
    </message>
    <message>
        <source>Ungültiger Dateideskriptor</source>
        <translation>Bad file descriptor</translation>
    </message>
    <message>
        <source>Die Ressource ist zur Zeit nicht verfügbar</source>
        <translation>Resource temporarily unavailable</translation>
    </message>
    <message>
        <source>Nicht genügend Hauptspeicher verfügbar</source>
        <translation>Cannot allocate memory</translation>
    </message>
    <message>
        <source>Keine Berechtigung</source>
        <translation>Permission denied</translation>
    </message>
    <message>
        <source>Das Gerät oder die Ressource ist belegt</source>
        <translation>Device or resource busy</translation>
    </message>
    <message>
        <source>Die Datei existiert bereits</source>
        <translation>File exists</translation>
    </message>
    <message>
        <source>Ungültiger Link über Gerätegrenzen hinweg</source>
        <translation>Invalid cross-device link</translation>
    </message>
    <message>
        <source>Kein passendes Gerät gefunden</source>
        <translation>No such device</translation>
    </message>
    <message>
        <source>Ist kein Verzeichnis</source>
        <translation>Not a directory</translation>
    </message>
    <message>
        <source>Ist ein Verzeichnis</source>
        <translation>Is a directory</translation>
    </message>
    <message>
        <source>Das Argument ist ungültig</source>
        <translation>Invalid argument</translation>
    </message>
    <message>
        <source>Zu viele offene Dateien im System</source>
        <translation>Too many open files in system</translation>
    </message>
    <message>
        <source>Zu viele offene Dateien</source>
        <translation>Too many open files</translation>
    </message>
    <message>
        <source>Die Datei wird gerade ausgeführt</source>
        <translation>Text file busy</translation>
    </message>
    <message>
        <source>Die Datei ist zu groß</source>
        <translation>File too large</translation>
    </message>
    <message>
        <source>Auf dem Gerät ist kein Speicherplatz mehr verfügbar</source>
        <translation>No space left on device</translation>
    </message>
    <message>
        <source>Das Dateisystem ist nur lesbar</source>
        <translation>Read-only file system</translation>
    </message>
    <message>
        <source>Zu viele Links</source>
        <translation>Too many links</translation>
    </message>
    <message>
        <source>Die Gegenseite hat die Verbindung geschlossen (Broken pipe)</source>
        <translation>Broken pipe</translation>
    </message>
    <message>
        <source>Der Dateiname ist zu lang</source>
        <translation>File name too long</translation>
    </message>
    <message>
        <source>Das Verzeichnis ist nicht leer</source>
        <translation>Directory not empty</translation>
    </message>
    <message>
        <source>Zu viele Ebenen von symbolischen Links</source>
        <translation>Too many levels of symbolic links</translation>
    </message>
    <message>
        <source>Der Wert ist für den Datentyp zu groß</source>
        <translation>Value too large for defined data type</translation>
    </message>
    <message>
        <source>Die Operation wird nicht unterstützt</source>
        <translation>Operation not supported</translation>
    </message>
    <message>
        <source>Der Transportendpunkt ist nicht verbunden</source>
        <translation>Transport endpoint is not connected</translation>
    </message>
    <message>
        <source>Die Wartezeit ist abgelaufen</source>
        <translation>Connection timed out</translation>
    </message>
    <message>
        <source>Veralteter Dateizugriff (NFS)</source>
        <translation>Stale file handle</translation>
    </message>
    <message>
        <source>Das Speicherkontingent (Quota) ist überschritten</source>
        <translation>Disk quota exceeded</translation>
    </message>
    <message>
        <source>Abgebrochen</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>Fertig</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>%1 %2 nicht gelesen</source>
        <translation>%1 %2 not read</translation>
    </message>
    <message>
        <source>Die letzte Liste wurde mit dem Info-Knopf abgebrochen und ist unvollständig: %1.</source>
        <translation>The last listing was cancelled with the Info button and is incomplete: %1.</translation>
    </message>
    <message>
        <source>Diese Ordner konnten für die letzte Liste nicht gelesen werden; sie stehen darin leer:</source>
        <translation>The last listing could not read these folders and lists them as empty:</translation>
    </message>
    <message>
        <source>Sortieren: %1 %</source>
        <translation>Sorting the lines: %1 %</translation>
    </message>
    <message>
        <source>%1 %2 sortiert</source>
        <translation>%1 %2 sorted</translation>
    </message>
    <message>
        <source>Sortieren: %1 %2 ...</source>
        <translation>Sorting: %1 %2 ...</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Der Seiteneinzug „%1“ ist keine ganze Zahl.
Bitte unter Optionen &gt; weitere... eine ganze Zahl eintragen. Der Text bleibt unverändert.</source>
        <translation>The page indent &quot;%1&quot; is not a whole number.
Please enter a whole number under options &gt; more... The text stays as it is.</translation>
    </message>
    <message>
        <source>Das gewählte Element ist kein Ordner des Dateisystems: nichts eingelesen.</source>
        <translation>The selected item is no folder of the file system: nothing listed.</translation>
    </message>
    <message>
        <source>Liest %1 ...</source>
        <translation>Reading %1 ...</translation>
    </message>
    <message>
        <source>Liest: bisher %1, %2 - %3</source>
        <translation>Reading: %1, %2 so far - %3</translation>
    </message>
    <message>
        <source>Der Ordner %1 kann nicht gelesen werden: %2</source>
        <translation>Cannot read the folder %1: %2</translation>
    </message>
    <message>
        <source>Für den Text der Auflistung reicht der Speicher nicht; das Textfeld bleibt leer.</source>
        <translation>There is not enough memory for the listing&apos;s text; the pane stays empty.</translation>
    </message>
    <message>
        <source>OK !</source>
        <translation>OK !</translation>
    </message>
    <message>
        <source>Öffnet den Baum: bisher %1 - %2</source>
        <translation>Opening the tree: %1 so far - %2</translation>
    </message>
    <message>
        <source>Fertig: %1</source>
        <translation>Done: %1</translation>
    </message>
    <message>
        <source>Die Angaben zu %1 sind nicht lesbar und fehlen: %2</source>
        <translation>The details of %1 could not be read; they are left out: %2</translation>
    </message>
    <message>
        <source>neu</source>
        <translation>new</translation>
    </message>
    <message>
        <source>weg</source>
        <translation>gone</translation>
    </message>
    <message>
        <source>geändert</source>
        <translation>changed</translation>
    </message>
    <message>
        <source>Typ</source>
        <translation>type</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>size</translation>
    </message>
    <message>
        <source>Zeit</source>
        <translation>time</translation>
    </message>
    <message>
        <source>Ziel</source>
        <translation>target</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>file</translation>
    </message>
    <message>
        <source>Ordner</source>
        <translation>folder</translation>
    </message>
    <message>
        <source>Verknüpfung</source>
        <translation>link</translation>
    </message>
    <message>
        <source>anderes</source>
        <translation>other</translation>
    </message>
    <message>
        <source>nicht verglichen</source>
        <translation>not compared</translation>
    </message>
    <message>
        <source>im Snapshot</source>
        <translation>in the snapshot</translation>
    </message>
    <message>
        <source>nicht lesbarer Ordner</source>
        <translation>cannot read folder</translation>
    </message>
    <message>
        <source>, Stand %1</source>
        <translation>, as of %1</translation>
    </message>
    <message>
        <source>Vergleich: Snapshot %1 (Ordner %2) mit Ordner %3 jetzt</source>
        <translation>Compare: snapshot %1 (folder %2) with folder %3 now</translation>
    </message>
    <message>
        <source>Listavo SNAPSHOT</source>
        <translation>Listavo SNAPSHOT</translation>
    </message>
    <message>
        <source>alle Dateien (*)</source>
        <translation>all files (*)</translation>
    </message>
    <message>
        <source>Vergleicht %1 mit seinem Ordner ...</source>
        <translation>Comparing %1 with its folder ...</translation>
    </message>
    <message>
        <source>Vergleicht %1 mit %2 ...</source>
        <translation>Comparing %1 with %2 ...</translation>
    </message>
    <message>
        <source>Kein Vergleich: %1</source>
        <translation>No compare: %1</translation>
    </message>
    <message>
        <source>Für den Text des Vergleichs reicht der Speicher nicht.</source>
        <translation>There is not enough memory for the compare&apos;s text.</translation>
    </message>
    <message>
        <source>Vergleich: %1 neu, %2 weg, %3 geändert - %4 mit %5</source>
        <translation>Compared: %1 new, %2 gone, %3 changed - %4 with %5</translation>
    </message>
    <message>
        <source> - %1 Ordner nicht verglichen (im Text genannt)</source>
        <translation> - %1 folders not compared (named in the text)</translation>
    </message>
    <message>
        <source>Webseite (*.html *.htm)</source>
        <translation>web page (*.html *.htm)</translation>
    </message>
    <message>
        <source>Listavo EXPORT</source>
        <translation>Listavo EXPORT</translation>
    </message>
    <message>
        <source>Exportiert %1 nach %2 ... - Abbrechen mit Info</source>
        <translation>Exporting %1 to %2 ... - Info cancels</translation>
    </message>
    <message>
        <source>Exportiert: bisher %1, %2 - %3 - Abbrechen mit Info</source>
        <translation>Exporting: %1, %2 so far - %3 - Info cancels</translation>
    </message>
    <message>
        <source>Export abgebrochen: %1 wurde nicht geschrieben.</source>
        <translation>Export cancelled: %1 was not written.</translation>
    </message>
    <message>
        <source>Der Ordner %1 kann nicht gelesen werden: %2; nichts exportiert.</source>
        <translation>Cannot read the folder %1: %2; nothing exported.</translation>
    </message>
    <message>
        <source>%1 kann nicht geschrieben werden: %2</source>
        <translation>%1 cannot be written: %2</translation>
    </message>
    <message>
        <source>Exportiert: %1, %2 nach %3</source>
        <translation>Exported: %1, %2 to %3</translation>
    </message>
    <message>
        <source>Listavo Version %1</source>
        <translation>Listavo Version %1</translation>
    </message>
    <message>
        <source>Datei</source>
        <comment>Menu1 caption</comment>
        <translation>file</translation>
    </message>
    <message>
        <source>Den Text als Datei speichern</source>
        <comment>BSpeichern hint</comment>
        <translation>save the text as a file</translation>
    </message>
    <message>
        <source>Speichern...</source>
        <comment>Menu2 caption</comment>
        <translation>save...</translation>
    </message>
    <message>
        <source>Drucken</source>
        <comment>Menu3 caption</comment>
        <translation>print</translation>
    </message>
    <message>
        <source>Den Text drucken</source>
        <comment>BDrucken hint</comment>
        <translation>print the text</translation>
    </message>
    <message>
        <source>Ende</source>
        <comment>Menu4 caption</comment>
        <translation>end</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <comment>Menu5 caption</comment>
        <translation>actions</translation>
    </message>
    <message>
        <source>Kopieren</source>
        <comment>Menu6 caption</comment>
        <translation>copy</translation>
    </message>
    <message>
        <source>Den gesamten Text markieren und in die Zwischenablage kopieren</source>
        <comment>BKopieren hint</comment>
        <translation>copy the complete text to the clipboard</translation>
    </message>
    <message>
        <source>Undo</source>
        <comment>Menu7 caption</comment>
        <translation>undo</translation>
    </message>
    <message>
        <source>Macht die letzte Eingabe rückgängig</source>
        <comment>BUndo hint</comment>
        <translation>undo the last changes of the text</translation>
    </message>
    <message>
        <source>&amp;Aktion</source>
        <comment>Menu8 caption</comment>
        <translation>more actions</translation>
    </message>
    <message>
        <source>Mit Unterverzeichnissen einlesen</source>
        <comment>Menu9 caption</comment>
        <translation>read directory and subdirectories</translation>
    </message>
    <message>
        <source>Dateien einlesen</source>
        <comment>menu10 caption</comment>
        <translation>read files</translation>
    </message>
    <message>
        <source>Zeilen zählen</source>
        <comment>menu11 caption</comment>
        <translation>count lines</translation>
    </message>
    <message>
        <source>Alle Zeilen des Textes werden gezählt</source>
        <comment>BCount hint</comment>
        <translation>count all lines of the text</translation>
    </message>
    <message>
        <source>Optionen</source>
        <comment>menu12 caption</comment>
        <translation>options</translation>
    </message>
    <message>
        <source>Schriftart</source>
        <comment>menu13 caption</comment>
        <translation>font</translation>
    </message>
    <message>
        <source>Verzeichnispfad anzeigen</source>
        <comment>menu14 caption</comment>
        <translation>show path</translation>
    </message>
    <message>
        <source>Alles öffnen bei Tree</source>
        <comment>Alles caption</comment>
        <translation>full expand on tree</translation>
    </message>
    <message>
        <source>Bei einigen Knöpfen den Pfad des Verzeichnisses anzeigen</source>
        <comment>BPfad hint</comment>
        <translation>show complete path at some actions</translation>
    </message>
    <message>
        <source>change language</source>
        <comment>menu15 caption</comment>
        <translation>Sprache aendern</translation>
    </message>
    <message>
        <source>Change the language</source>
        <comment>BSprache hint</comment>
        <translation>deutsche benutzerführung</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <comment>menu16 caption</comment>
        <translation>help</translation>
    </message>
    <message>
        <source>Info</source>
        <comment>menu17 caption</comment>
        <translation>info</translation>
    </message>
    <message>
        <source>Zeigt Informationen über dieses Programm an</source>
        <comment>BInfo hint</comment>
        <translation>show information about this program</translation>
    </message>
    <message>
        <source>Hilfe...</source>
        <comment>menu18 caption</comment>
        <translation>help...</translation>
    </message>
    <message>
        <source>Ruft die Hilfedatei dieses Programms auf</source>
        <comment>BHilfe hint</comment>
        <translation>take a look at the help-file of this program</translation>
    </message>
    <message>
        <source>Liste sortieren</source>
        <comment>Sortieren1 caption</comment>
        <translation>sort lines</translation>
    </message>
    <message>
        <source>Die Einträge des Textes sortieren</source>
        <comment>BSort hint</comment>
        <translation>sort the lines of the text</translation>
    </message>
    <message>
        <source>Dateien mit Dateigrösse einlesen</source>
        <comment>Menu19 caption</comment>
        <translation>read files with filesize</translation>
    </message>
    <message>
        <source>Nur Verzeichnisse einlesen</source>
        <comment>menu20 caption</comment>
        <translation>read only directories</translation>
    </message>
    <message>
        <source>Zeit und Pfad eintragen</source>
        <comment>ZeitPfad caption</comment>
        <translation>timestamp</translation>
    </message>
    <message>
        <source>Beendet das Programm</source>
        <comment>BEnde hint</comment>
        <translation>quit this program</translation>
    </message>
    <message>
        <source>Zeitstempel</source>
        <comment>BStempel caption</comment>
        <translation>Timestamp</translation>
    </message>
    <message>
        <source>Das Erstellungsdatum und den Pfad vorher eintragen</source>
        <comment>BStempel hint</comment>
        <translation>write the path and the date/time of creation in the text</translation>
    </message>
    <message>
        <source>DATEIEN EINLESEN</source>
        <comment>DB1 hint</comment>
        <translation>read files of the selected directory</translation>
    </message>
    <message>
        <source>DATEIEN EINLESEN</source>
        <comment>DB12 hint</comment>
        <translation>read files of the selected directory with filesize</translation>
    </message>
    <message>
        <source>DATEIEN DES GEWÄHLTEN VERZEICHNISSES MIT DATEIGRÖSSE/DATUM/ZEIT EINLESEN</source>
        <comment>DB13 hint</comment>
        <translation>read files of the selected directory with filesize and timestamp</translation>
    </message>
    <message>
        <source>DATEIEN DES GEWÄHLTEN VERZEICHNISSES (BYTES/DATUM/ZEIT/ATTRIB.) EINLESEN</source>
        <comment>DB14 hint</comment>
        <translation>read files of the selected directory (filesize/timestamp/attrib.)</translation>
    </message>
    <message>
        <source>NUR VERZEICHNIS-NAMEN EINLESEN (OHNE DATEIEN)</source>
        <comment>DB5 hint</comment>
        <translation>read only directories (without filenames)</translation>
    </message>
    <message>
        <source>ALLE  VERZEICHNISSE UND DATEIEN AB DEM AUSGEWÄHLTEN EINLESEN - Kann etwas dauern !!</source>
        <comment>DB6 hint</comment>
        <translation>read directories - with subdirs and filenames - </translation>
    </message>
    <message>
        <source>ALLE  VERZEICHNISSE UND DATEIEN AB DEM AUSGEWÄHLTEN EINLESEN MIT ALLEN ANGABEN - Kann etwas dauern !!</source>
        <comment>DB6a hint</comment>
        <translation>read directories - with subdirs and filenames and (filesize/timestamp/attrib.)</translation>
    </message>
    <message>
        <source>DEN ZEICHENSATZ DES TEXTES ÄNDERN</source>
        <comment>DB7 hint</comment>
        <translation>change the font of the text</translation>
    </message>
    <message>
        <source>EINLESEN MIT ZUSAMMENFASSUNG GRÖSSE/ANZAHL DER DATEIEN EINLESEN</source>
        <comment>DB20 hint</comment>
        <translation>read directories with bytes/count files</translation>
    </message>
    <message>
        <source>DIE BESCHRIFTUNGEN AUS DER LINKEN DIRECTORY-BOX KOPIEREN</source>
        <comment>DB21 hint</comment>
        <translation>make a tree like the directory-box</translation>
    </message>
    <message>
        <source>Liest hintereinander Name/Bytes/Zeit des Verzeichnisses ein und kopiert alles in die Zwischenablage</source>
        <comment>B30 hint</comment>
        <translation>read on click either name/size/time/attr of the selected directory and copy the text to clipboard</translation>
    </message>
    <message>
        <source>Tree alles</source>
        <comment>BAlles caption</comment>
        <translation>tree all</translation>
    </message>
    <message>
        <source>BEIM TREE-BUTTON WERDEN ALLE LAUFWERKE KOMPLETT GEöFFNET</source>
        <comment>BAlles hint</comment>
        <translation>if using tree-button all drives will completely expand</translation>
    </message>
    <message>
        <source>1.Tab bei</source>
        <comment>Label1 caption</comment>
        <translation>1.Tab at</translation>
    </message>
    <message>
        <source>Nur das ausgewählte Verzeichnis</source>
        <comment>GroupBox1 caption</comment>
        <translation>Only selected directory</translation>
    </message>
    <message>
        <source>Dateien mit allen Angaben einlesen</source>
        <comment>menu21 caption</comment>
        <translation>read files with all details</translation>
    </message>
    <message>
        <source>Exportieren</source>
        <comment>ExportMenu caption</comment>
        <translation>export</translation>
    </message>
    <message>
        <source>Snapshot speichern...</source>
        <comment>SaveSnapshot caption</comment>
        <translation>save snapshot...</translation>
    </message>
    <message>
        <source>Mit Snapshot vergleichen...</source>
        <comment>CompareSnapshot caption</comment>
        <translation>compare with snapshot...</translation>
    </message>
    <message>
        <source>Webseite (HTML)...</source>
        <comment>ExportHtml caption</comment>
        <translation>web page (HTML)...</translation>
    </message>
    <message>
        <source>Ordnerbaum neu einlesen</source>
        <comment>ReadTree caption</comment>
        <translation>re-read the folder tree</translation>
    </message>
    <message>
        <source>Mit Snapshot vergleichen (ausgewählter Ordner)...</source>
        <comment>CompareHere caption</comment>
        <translation>compare with snapshot (selected folder)...</translation>
    </message>
    <message>
        <source>Den Text als Datei speichern</source>
        <comment>Menu2 hint</comment>
        <translation>Save the text as a file</translation>
    </message>
    <message>
        <source>Den gewählten Zweig als JSON-Datei für andere Programme exportieren (dieselbe Datei wie ein Snapshot)</source>
        <comment>ExportJson hint</comment>
        <translation>Export the selected branch as a JSON file for other programs (the same file as a snapshot)</translation>
    </message>
    <message>
        <source>Den gewählten Zweig als CSV-Tabelle exportieren</source>
        <comment>ExportCsv hint</comment>
        <translation>Export the selected branch as a CSV table</translation>
    </message>
    <message>
        <source>Den gewählten Zweig als Webseite zum Durchsehen exportieren</source>
        <comment>ExportHtml hint</comment>
        <translation>Export the selected branch as a web page to browse in</translation>
    </message>
    <message>
        <source>Den gewählten Zweig als Snapshot (den JSON-Export) speichern, um später damit zu vergleichen</source>
        <comment>SaveSnapshot hint</comment>
        <translation>Save the selected branch as a snapshot (the JSON export) to compare it with later</translation>
    </message>
    <message>
        <source>Einen Snapshot mit seinem eigenen Ordner vergleichen, wie er jetzt ist; was sich geändert hat, kommt in den Text</source>
        <comment>CompareSnapshot hint</comment>
        <translation>Compare a snapshot with its own folder as it is now; what changed goes into the text</translation>
    </message>
    <message>
        <source>Einen Snapshot mit dem im Baum gewählten Ordner statt mit seinem eigenen vergleichen</source>
        <comment>CompareHere hint</comment>
        <translation>Compare a snapshot with the folder selected in the tree instead of its own</translation>
    </message>
    <message>
        <source>Den Text drucken</source>
        <comment>Menu3 hint</comment>
        <translation>Print the text</translation>
    </message>
    <message>
        <source>Beendet das Programm</source>
        <comment>Menu4 hint</comment>
        <translation>Quit this program</translation>
    </message>
    <message>
        <source>Den gesamten Text markieren und in die Zwischenablage kopieren</source>
        <comment>Menu6 hint</comment>
        <translation>Copy the complete text to the clipboard</translation>
    </message>
    <message>
        <source>Macht die letzte Eingabe rückgängig</source>
        <comment>Menu7 hint</comment>
        <translation>Undo the last changes of the text</translation>
    </message>
    <message>
        <source>Die Dateien des aktuellen Ordners einlesen</source>
        <comment>menu10 hint</comment>
        <translation>Read the files of the current folder</translation>
    </message>
    <message>
        <source>Die Dateien des aktuellen Ordners mit Dateigröße einlesen</source>
        <comment>Menu19 hint</comment>
        <translation>Read the files of the current folder with their sizes</translation>
    </message>
    <message>
        <source>Die Dateien des aktuellen Ordners mit Größe, Datum, Zeit und Attributen einlesen</source>
        <comment>menu21 hint</comment>
        <translation>Read the files of the current folder with size, date, time and attributes</translation>
    </message>
    <message>
        <source>Nur die Ordner des gewählten Zweiges einlesen, ohne Dateien</source>
        <comment>menu20 hint</comment>
        <translation>Read only the folders of the selected branch</translation>
    </message>
    <message>
        <source>Alle Dateien des gewählten Zweiges einlesen; der Info-Knopf hält die Liste an</source>
        <comment>Menu9 hint</comment>
        <translation>Read all files of the selected branch; the Info button stops the listing</translation>
    </message>
    <message>
        <source>Alle Zeilen des Textes zählen</source>
        <comment>menu11 hint</comment>
        <translation>Count all lines of the text</translation>
    </message>
    <message>
        <source>Die Zeilen des Textes sortieren</source>
        <comment>Sortieren1 hint</comment>
        <translation>Sort the lines of the text</translation>
    </message>
    <message>
        <source>Alle geöffneten Ordner des Baums neu einlesen</source>
        <comment>ReadTree hint</comment>
        <translation>Read every open folder of the tree again</translation>
    </message>
    <message>
        <source>Change the language</source>
        <comment>menu15 hint</comment>
        <translation>Deutsche Benutzerführung</translation>
    </message>
    <message>
        <source>Den Zeichensatz des Textes ändern</source>
        <comment>menu13 hint</comment>
        <translation>Change the font of the text</translation>
    </message>
    <message>
        <source>Bei einigen Listen den Pfad des Verzeichnisses anzeigen</source>
        <comment>menu14 hint</comment>
        <translation>Show the folder&apos;s complete path in some listings</translation>
    </message>
    <message>
        <source>Den Pfad und das jetzige Datum mit Uhrzeit den Listen voranstellen</source>
        <comment>ZeitPfad hint</comment>
        <translation>Write the path and the date and time above the listings</translation>
    </message>
    <message>
        <source>Der Tree-Knopf öffnet alle Ordner des Baums, bevor er die Beschriftungen kopiert</source>
        <comment>Alles hint</comment>
        <translation>The tree button opens every folder of the tree before it copies the captions</translation>
    </message>
    <message>
        <source>Zeigt Informationen über dieses Programm an</source>
        <comment>menu17 hint</comment>
        <translation>Show information about this program</translation>
    </message>
    <message>
        <source>Zeigt die Hilfe zu diesem Programm</source>
        <comment>menu18 hint</comment>
        <translation>Show the help of this program</translation>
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
        <translation>more...</translation>
    </message>
    <message>
        <source>Diese Aktion kann etwas dauern !
Wirklich ausführen ?</source>
        <translation>Maybe you have a long waiting with this action !
Really do it ??</translation>
    </message>
    <message>
        <source>Der Text wird gerade gespeichert, gezählt, sortiert oder gedruckt; danach kann er wieder bearbeitet werden.</source>
        <translation>The text is being saved, counted, sorted or printed; it can be edited again when that is done.</translation>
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
        <translation>Saving the text: %1</translation>
    </message>
    <message>
        <source>Gespeichert: %1</source>
        <translation>Saved: %1</translation>
    </message>
    <message>
        <source>Es wird schon gedruckt.</source>
        <translation>Printing already.</translation>
    </message>
    <message>
        <source>Drucken: %1 %, Seite %2 - Abbrechen mit Esc oder Info</source>
        <translation>Printing: %1 %, page %2 - Esc or Info cancels</translation>
    </message>
    <message>
        <source>Drucken ...</source>
        <translation>Printing ...</translation>
    </message>
    <message>
        <source>Drucken abgebrochen.</source>
        <translation>Printing cancelled.</translation>
    </message>
    <message>
        <source>Der Text konnte nicht gedruckt werden.</source>
        <translation>The text could not be printed.</translation>
    </message>
    <message>
        <source>Die Zeilen werden gezählt ...</source>
        <translation>Counting the lines ...</translation>
    </message>
    <message>
        <source>1 Zeile</source>
        <translation>1 Lines</translation>
    </message>
    <message>
        <source>%1 Zeilen</source>
        <translation>%1 Lines</translation>
    </message>
    <message>
        <source>Die Zeilen werden schon sortiert.</source>
        <translation>The lines are being sorted already.</translation>
    </message>
    <message>
        <source>Der Text wurde während des Sortierens geändert; er bleibt unsortiert. Bitte erneut sortieren.</source>
        <translation>The text changed while it was being sorted and stays unsorted. Please sort again.</translation>
    </message>
    <message>
        <source>Katalogisiert: bisher %1, %2 - %3</source>
        <translation>Cataloguing: %1, %2 so far - %3</translation>
    </message>
    <message>
        <source>Das gewählte Element ist kein Ordner des Dateisystems: nichts katalogisiert.</source>
        <translation>The selected item is no folder of the file system: nothing catalogued.</translation>
    </message>
    <message>
        <source>Der Katalog ist noch beschäftigt.</source>
        <translation>The catalogue is still busy.</translation>
    </message>
    <message>
        <source>Ordner katalogisieren</source>
        <translation>Add folder to catalogue</translation>
    </message>
    <message>
        <source>Name des Snapshots von %1:</source>
        <translation>Name of the snapshot of %1:</translation>
    </message>
    <message>
        <source>Bezeichnung des Datenträgers, sonst der Ordnername</source>
        <translation>the volume&apos;s label, else the folder&apos;s name</translation>
    </message>
    <message>
        <source>Katalogisiert %1 ... (Info-Knopf: abbrechen)</source>
        <translation>Cataloguing %1 ... (Info button: cancel)</translation>
    </message>
    <message>
        <source>Im Katalog suchen</source>
        <translation>Search catalogue</translation>
    </message>
    <message>
        <source>Namen, die dies enthalten (Groß- und Kleinschreibung egal):</source>
        <translation>Names that contain (letter case ignored):</translation>
    </message>
    <message>
        <source>Sucht &quot;%1&quot; im Katalog ...</source>
        <translation>Searching &quot;%1&quot; in the catalogue ...</translation>
    </message>
    <message>
        <source>Den Snapshot %1 aus dem Katalog entfernen?</source>
        <translation>Remove the snapshot %1 from the catalogue?</translation>
    </message>
    <message>
        <source>Suche abgebrochen.</source>
        <translation>Search cancelled.</translation>
    </message>
    <message>
        <source>Keine Suche: %1</source>
        <translation>No search: %1</translation>
    </message>
    <message>
        <source>Für die Treffer reicht der Speicher nicht.</source>
        <translation>There is not enough memory for the hits.</translation>
    </message>
    <message>
        <source>Gefunden: %1 Treffer für &quot;%2&quot;</source>
        <translation>Found: %1 hits for &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Abgebrochen: der Katalog ist unverändert.</source>
        <translation>Cancelled: the catalogue is unchanged.</translation>
    </message>
    <message>
        <source>Nicht katalogisiert: %1</source>
        <translation>Not catalogued: %1</translation>
    </message>
    <message>
        <source>Nicht entfernt: %1</source>
        <translation>Not removed: %1</translation>
    </message>
    <message>
        <source>Aus dem Katalog entfernt: %1</source>
        <translation>Removed from the catalogue: %1</translation>
    </message>
    <message>
        <source>Katalogisiert als %1: %2, %3, %4 Bytes</source>
        <translation>Catalogued as %1: %2, %3, %4 bytes</translation>
    </message>
    <message>
        <source>Prüfsummen: sucht die Dateien in %1 ... - Abbrechen mit Info</source>
        <translation>Checksums: finding the files in %1 ... - Info cancels</translation>
    </message>
    <message>
        <source>Prüfsummen: %1 von %2 gelesen, %3 von %4 Dateien</source>
        <translation>Checksums: %1 of %2 read, %3 of %4 files</translation>
    </message>
    <message>
        <source> - noch %1</source>
        <translation> - %1 left</translation>
    </message>
    <message>
        <source> - Abbrechen mit Info</source>
        <translation> - Info cancels</translation>
    </message>
    <message>
        <source>Prüfsummen abgebrochen.</source>
        <translation>Checksums cancelled.</translation>
    </message>
    <message>
        <source>Für den Text der Prüfsummen reicht der Speicher nicht.</source>
        <translation>There is not enough memory for the checksums&apos; text.</translation>
    </message>
    <message>
        <source>Prüfsummen: %1, %2 gelesen</source>
        <translation>Checksums: %1, %2 read</translation>
    </message>
    <message>
        <source> - %1 Dateien ausgelassen</source>
        <translation> - %1 files left out</translation>
    </message>
    <message>
        <source>Ohne Prüfsumme (nicht lesbar oder beim Lesen geändert):</source>
        <translation>Without a checksum (not readable, or changed while read):</translation>
    </message>
    <message>
        <source>Inhalt geändert</source>
        <translation>content changed</translation>
    </message>
    <message>
        <source>beim Lesen geändert</source>
        <translation>changed while it was read</translation>
    </message>
    <message>
        <source>Prüfsummen</source>
        <comment>Checksums caption</comment>
        <translation>checksums</translation>
    </message>
    <message>
        <source>Die SHA-256-Prüfsumme jeder Datei des gewählten Zweiges, in der Form, die sha256sum -c prüft</source>
        <comment>Checksums hint</comment>
        <translation>The SHA-256 checksum of every file of the selected branch, in the form sha256sum -c verifies</translation>
    </message>
    <message>
        <source>Ordner katalogisieren …</source>
        <comment>CatalogueAdd caption</comment>
        <translation>add folder to catalogue …</translation>
    </message>
    <message>
        <source>Im Katalog suchen …</source>
        <comment>CatalogueSearch caption</comment>
        <translation>search catalogue …</translation>
    </message>
    <message>
        <source>Den gewählten Ordner mit allem darunter in den Katalog aufnehmen, um ihn auch ohne den Datenträger aufzulisten und zu durchsuchen</source>
        <comment>CatalogueAdd hint</comment>
        <translation>Record the selected folder and everything below it in the catalogue, to list and search it when the disk is gone</translation>
    </message>
    <message>
        <source>Die Namen aller katalogisierten Snapshots durchsuchen; die Treffer kommen in den Text</source>
        <comment>CatalogueSearch hint</comment>
        <translation>Search the names of every catalogued snapshot; the hits go into the text</translation>
    </message>
    <message>
        <source>Weitere Einstellungen: der Seiteneinzug, die Sprache und die Katalogdatei</source>
        <comment>weitere1 hint</comment>
        <translation>More settings: the page indent, the language and the catalogue file</translation>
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
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TForm4</name>
    <message>
        <source>Listavo Optionen</source>
        <translation>Listavo options</translation>
    </message>
    <message>
        <source>Seiteneinzug:</source>
        <translation>Page indent:</translation>
    </message>
    <message>
        <source>Sprache:</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Katalogdatei wählen</source>
        <translation>Choose the catalogue file</translation>
    </message>
    <message>
        <source>Katalogdatei:</source>
        <translation>Catalogue file:</translation>
    </message>
</context>
<context>
    <name>TShellTree</name>
    <message>
        <source>wird gelesen …</source>
        <translation>reading …</translation>
    </message>
    <message>
        <source>%1 (antwortet nicht)</source>
        <translation>%1 (not answering)</translation>
    </message>
    <message>
        <source>Der Ordner „%1“ antwortet nicht; er wird gezeigt, sobald er antwortet.</source>
        <translation>The folder &quot;%1&quot; is not answering; it is shown as soon as it answers.</translation>
    </message>
</context>
<context>
    <name>TreeCommandHost</name>
    <message>
        <source>In den Papierkorb verschieben</source>
        <translation>Move to Trash</translation>
    </message>
</context>
<context>
    <name>UnreadFoldersDialog</name>
    <message>
        <source>Nicht gelesene Ordner</source>
        <translation>Folders not read</translation>
    </message>
    <message>
        <source>Kopieren</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
</context>
</TS>
