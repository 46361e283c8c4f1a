<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="de">
<context>
    <name>HelpWindow</name>
    <message>
        <source>Zurück</source>
        <translation>Précédent</translation>
    </message>
    <message>
        <source>Vor</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>Inhalt</source>
        <translation>Sommaire</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head&gt;&lt;title&gt;Listavo – Hilfe&lt;/title&gt;&lt;/head&gt;&lt;body&gt;&lt;h1&gt;Listavo – Hilfe&lt;/h1&gt;&lt;p&gt;Die Hilfeseiten wurden nicht gefunden. Sie gehören in den Ordner &lt;code&gt;%1&lt;/code&gt;; eine neue Installation von Listavo legt sie dorthin.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head&gt;&lt;title&gt;Listavo – Aide&lt;/title&gt;&lt;/head&gt;&lt;body&gt;&lt;h1&gt;Listavo – Aide&lt;/h1&gt;&lt;p&gt;Les pages d’aide sont introuvables. Elles doivent se trouver dans le dossier &lt;code&gt;%1&lt;/code&gt; ; une nouvelle installation de Listavo les y remet.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
</context>
<context>
    <name>Namespace</name>
    <message>
        <source>Schreibtisch</source>
        <translation>Bureau</translation>
    </message>
    <message>
        <source>Ö&amp;ffnen</source>
        <translation>&amp;Ouvrir</translation>
    </message>
    <message>
        <source>Öffnet das Objekt mit seinem Standardprogramm</source>
        <translation>Ouvre l’élément avec son programme par défaut</translation>
    </message>
    <message>
        <source>Über&amp;geordneten Ordner öffnen</source>
        <translation>Ouvrir le &amp;dossier parent</translation>
    </message>
    <message>
        <source>Öffnet den Ordner, der das Objekt enthält</source>
        <translation>Ouvre le dossier qui contient l’élément</translation>
    </message>
    <message>
        <source>Pfad &amp;kopieren</source>
        <translation>&amp;Copier le chemin</translation>
    </message>
    <message>
        <source>Kopiert den Pfad des Objekts in die Zwischenablage</source>
        <translation>Copie le chemin de l’élément dans le presse-papiers</translation>
    </message>
    <message>
        <source>&amp;Umbenennen</source>
        <translation>&amp;Renommer</translation>
    </message>
    <message>
        <source>Gibt dem Objekt einen neuen Namen</source>
        <translation>Donne un nouveau nom à l’élément</translation>
    </message>
    <message>
        <source>&amp;Neuer Ordner</source>
        <translation>&amp;Nouveau dossier</translation>
    </message>
    <message>
        <source>Legt in diesem Ordner einen neuen Ordner an</source>
        <translation>Crée un nouveau dossier dans ce dossier</translation>
    </message>
    <message>
        <source>In den &amp;Papierkorb verschieben</source>
        <translation>Mettre à la &amp;corbeille</translation>
    </message>
    <message>
        <source>Verschiebt die Objekte in den Papierkorb</source>
        <translation>Met les éléments à la corbeille</translation>
    </message>
    <message>
        <source>&amp;Eigenschaften</source>
        <translation>&amp;Propriétés</translation>
    </message>
    <message>
        <source>Zeigt die Eigenschaften des Objekts</source>
        <translation>Affiche les propriétés de l’élément</translation>
    </message>
    <message>
        <source>Neuer Ordner</source>
        <translation>Nouveau dossier</translation>
    </message>
    <message>
        <source>Neuer Ordner (%1)</source>
        <translation>Nouveau dossier (%1)</translation>
    </message>
    <message>
        <source>Persönlicher Ordner</source>
        <translation>Dossier personnel</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>Ordinateur</translation>
    </message>
    <message>
        <source>Papierkorb</source>
        <translation>Corbeille</translation>
    </message>
    <message>
        <source>Netzwerk</source>
        <translation>Réseau</translation>
    </message>
    <message>
        <source>Lesezeichen</source>
        <translation>Signets</translation>
    </message>
    <message>
        <source>„%1“ kann nicht in den Papierkorb verschoben werden</source>
        <translation>« %1 » ne peut pas être mis à la corbeille</translation>
    </message>
    <message>
        <source>Der Papierkorb %1 kann nicht angelegt werden</source>
        <translation>La corbeille %1 ne peut pas être créée</translation>
    </message>
    <message>
        <source>„%1“ liegt auf einem anderen Dateisystem als der Papierkorb (%2) und bleibt, wo es ist</source>
        <translation>« %1 » se trouve sur un autre système de fichiers que la corbeille (%2) et reste où il est</translation>
    </message>
    <message>
        <source>Kein freier Name im Papierkorb für „%1“</source>
        <translation>Aucun nom libre dans la corbeille pour « %1 »</translation>
    </message>
    <message>
        <source>Ordner k&amp;atalogisieren …</source>
        <translation>Ajouter le dossier au c&amp;atalogue…</translation>
    </message>
    <message>
        <source>Nimmt den Ordner mit allem darunter in den Katalog auf</source>
        <translation>Enregistre le dossier et tout ce qu’il contient dans le catalogue</translation>
    </message>
    <message>
        <source>Aus dem K&amp;atalog entfernen …</source>
        <translation>Retirer du c&amp;atalogue…</translation>
    </message>
    <message>
        <source>Entfernt den Snapshot aus dem Katalog</source>
        <translation>Retire l’instantané du catalogue</translation>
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
        <translation>lecture seule</translation>
    </message>
    <message>
        <source>versteckt</source>
        <translation>caché</translation>
    </message>
    <message>
        <source>System</source>
        <translation>système</translation>
    </message>
    <message>
        <source>Archiv</source>
        <translation>archive</translation>
    </message>
    <message>
        <source>keine</source>
        <translation>aucun</translation>
    </message>
    <message>
        <source>Eigenschaften von %1</source>
        <translation>Propriétés de %1</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Pfad</source>
        <translation>Chemin</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Verweis auf %1</source>
        <translation>Lien vers %1</translation>
    </message>
    <message>
        <source>Spezialdatei</source>
        <translation>Fichier spécial</translation>
    </message>
    <message>
        <source>Typ</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>(nicht zusammengezählt)</source>
        <translation>(non additionné)</translation>
    </message>
    <message>
        <source>%1 Bytes</source>
        <translation>%1 octets</translation>
    </message>
    <message>
        <source>Geändert</source>
        <translation>Modifié</translation>
    </message>
    <message>
        <source>Letzter Zugriff</source>
        <translation>Dernier accès</translation>
    </message>
    <message>
        <source>Status geändert</source>
        <translation>État modifié</translation>
    </message>
    <message>
        <source>Eigentümer</source>
        <translation>Propriétaire</translation>
    </message>
    <message>
        <source>Gruppe</source>
        <translation>Groupe</translation>
    </message>
    <message>
        <source>Zugriffsrechte</source>
        <translation>Permissions</translation>
    </message>
    <message>
        <source>Attribute</source>
        <translation>Attributs</translation>
    </message>
    <message>
        <source>Ordner</source>
        <comment>attribute</comment>
        <translation>dossier</translation>
    </message>
    <message>
        <source>Ordner</source>
        <comment>type</comment>
        <translation>Dossier</translation>
    </message>
</context>
<context>
    <name>StatusTexts</name>
    <message>
        <source>Zeile</source>
        <comment>one</comment>
        <translation>ligne</translation>
    </message>
    <message>
        <source>Zeilen</source>
        <comment>many</comment>
        <translation>lignes</translation>
    </message>
    <message>
        <source>Ordner</source>
        <comment>one</comment>
        <translation>dossier</translation>
    </message>
    <message>
        <source>Ordner</source>
        <comment>many</comment>
        <translation>dossiers</translation>
    </message>
    <message>
        <source>Datei</source>
        <comment>one</comment>
        <translation>fichier</translation>
    </message>
    <message>
        <source>Dateien</source>
        <comment>many</comment>
        <translation>fichiers</translation>
    </message>
    <message>
        <source>%1 %2 konnte nicht gelesen werden</source>
        <translation>%1 %2 n’a pas pu être lu</translation>
    </message>
    <message>
        <source>%1 %2 konnten nicht gelesen werden</source>
        <translation>%1 %2 n’ont pas pu être lus</translation>
    </message>
    <message>
        <source>Die Operation ist nicht erlaubt</source>
        <translation>Opération non permise</translation>
    </message>
    <message>
        <source>Datei oder Verzeichnis nicht gefunden</source>
        <translation>Aucun fichier ou dossier de ce nom</translation>
    </message>
    <message>
        <source>Unterbrechung während des Systemaufrufs</source>
        <translation>Appel système interrompu</translation>
    </message>
    <message>
        <source>Eingabe-/Ausgabefehler</source>
        <translation>Erreur d’entrée/sortie</translation>
    </message>
    <message>
        <source>Ungültiger Dateideskriptor</source>
        <translation>Descripteur de fichier incorrect</translation>
    </message>
    <message>
        <source>Die Ressource ist zur Zeit nicht verfügbar</source>
        <translation>Ressource temporairement non disponible</translation>
    </message>
    <message>
        <source>Nicht genügend Hauptspeicher verfügbar</source>
        <translation>Mémoire insuffisante</translation>
    </message>
    <message>
        <source>Keine Berechtigung</source>
        <translation>Permission refusée</translation>
    </message>
    <message>
        <source>Das Gerät oder die Ressource ist belegt</source>
        <translation>Périphérique ou ressource occupé</translation>
    </message>
    <message>
        <source>Die Datei existiert bereits</source>
        <translation>Le fichier existe</translation>
    </message>
    <message>
        <source>Ungültiger Link über Gerätegrenzen hinweg</source>
        <translation>Lien croisé entre périphériques invalide</translation>
    </message>
    <message>
        <source>Kein passendes Gerät gefunden</source>
        <translation>Aucun périphérique de ce type</translation>
    </message>
    <message>
        <source>Ist kein Verzeichnis</source>
        <translation>N’est pas un dossier</translation>
    </message>
    <message>
        <source>Ist ein Verzeichnis</source>
        <translation>Est un dossier</translation>
    </message>
    <message>
        <source>Das Argument ist ungültig</source>
        <translation>Argument invalide</translation>
    </message>
    <message>
        <source>Zu viele offene Dateien im System</source>
        <translation>Trop de fichiers ouverts dans le système</translation>
    </message>
    <message>
        <source>Zu viele offene Dateien</source>
        <translation>Trop de fichiers ouverts</translation>
    </message>
    <message>
        <source>Die Datei wird gerade ausgeführt</source>
        <translation>Fichier texte occupé</translation>
    </message>
    <message>
        <source>Die Datei ist zu groß</source>
        <translation>Fichier trop volumineux</translation>
    </message>
    <message>
        <source>Auf dem Gerät ist kein Speicherplatz mehr verfügbar</source>
        <translation>Aucun espace disponible sur le périphérique</translation>
    </message>
    <message>
        <source>Das Dateisystem ist nur lesbar</source>
        <translation>Système de fichiers en lecture seule</translation>
    </message>
    <message>
        <source>Zu viele Links</source>
        <translation>Trop de liens</translation>
    </message>
    <message>
        <source>Die Gegenseite hat die Verbindung geschlossen (Broken pipe)</source>
        <translation>Relais brisé (pipe)</translation>
    </message>
    <message>
        <source>Der Dateiname ist zu lang</source>
        <translation>Nom de fichier trop long</translation>
    </message>
    <message>
        <source>Das Verzeichnis ist nicht leer</source>
        <translation>Dossier non vide</translation>
    </message>
    <message>
        <source>Zu viele Ebenen von symbolischen Links</source>
        <translation>Trop de niveaux de liens symboliques</translation>
    </message>
    <message>
        <source>Der Wert ist für den Datentyp zu groß</source>
        <translation>Valeur trop grande pour le type de données défini</translation>
    </message>
    <message>
        <source>Die Operation wird nicht unterstützt</source>
        <translation>Opération non prise en charge</translation>
    </message>
    <message>
        <source>Der Transportendpunkt ist nicht verbunden</source>
        <translation>Le point d’accès de transport n’est pas connecté</translation>
    </message>
    <message>
        <source>Die Wartezeit ist abgelaufen</source>
        <translation>Délai d’attente dépassé</translation>
    </message>
    <message>
        <source>Veralteter Dateizugriff (NFS)</source>
        <translation>Descripteur de fichier périmé (NFS)</translation>
    </message>
    <message>
        <source>Das Speicherkontingent (Quota) ist überschritten</source>
        <translation>Quota de disque dépassé</translation>
    </message>
    <message>
        <source>Abgebrochen</source>
        <translation>Interrompu</translation>
    </message>
    <message>
        <source>Fertig</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>%1 %2 nicht gelesen</source>
        <translation>%1 %2 non lu(s)</translation>
    </message>
    <message>
        <source>Die letzte Liste wurde mit dem Info-Knopf abgebrochen und ist unvollständig: %1.</source>
        <translation>La dernière liste a été interrompue avec le bouton Info et est incomplète : %1.</translation>
    </message>
    <message>
        <source>Diese Ordner konnten für die letzte Liste nicht gelesen werden; sie stehen darin leer:</source>
        <translation>La dernière liste n’a pas pu lire ces dossiers ; elle les montre vides :</translation>
    </message>
    <message>
        <source>Sortieren: %1 %</source>
        <translation>Tri : %1 %</translation>
    </message>
    <message>
        <source>%1 %2 sortiert</source>
        <translation>%1 %2 triée(s)</translation>
    </message>
    <message>
        <source>Sortieren: %1 %2 ...</source>
        <translation>Tri : %1 %2 ...</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Der Seiteneinzug „%1“ ist keine ganze Zahl.
Bitte unter Optionen &gt; weitere... eine ganze Zahl eintragen. Der Text bleibt unverändert.</source>
        <translation>Le retrait de page « %1 » n’est pas un nombre entier.
Veuillez saisir un nombre entier sous Options &gt; plus... Le texte reste inchangé.</translation>
    </message>
    <message>
        <source>Das gewählte Element ist kein Ordner des Dateisystems: nichts eingelesen.</source>
        <translation>L’élément choisi n’est pas un dossier du système de fichiers : rien n’a été lu.</translation>
    </message>
    <message>
        <source>Liest %1 ...</source>
        <translation>Lecture de %1 ...</translation>
    </message>
    <message>
        <source>Liest: bisher %1, %2 - %3</source>
        <translation>Lecture : %1, %2 jusqu’ici - %3</translation>
    </message>
    <message>
        <source>Der Ordner %1 kann nicht gelesen werden: %2</source>
        <translation>Le dossier %1 ne peut pas être lu : %2</translation>
    </message>
    <message>
        <source>Für den Text der Auflistung reicht der Speicher nicht; das Textfeld bleibt leer.</source>
        <translation>La mémoire ne suffit pas pour le texte de la liste ; le champ de texte reste vide.</translation>
    </message>
    <message>
        <source>OK !</source>
        <translation>OK !</translation>
    </message>
    <message>
        <source>Öffnet den Baum: bisher %1 - %2</source>
        <translation>Ouverture de l’arborescence : %1 jusqu’ici - %2</translation>
    </message>
    <message>
        <source>Fertig: %1</source>
        <translation>Terminé : %1</translation>
    </message>
    <message>
        <source>Die Angaben zu %1 sind nicht lesbar und fehlen: %2</source>
        <translation>Les détails de %1 sont illisibles et manquent : %2</translation>
    </message>
    <message>
        <source>neu</source>
        <translation>nouveau</translation>
    </message>
    <message>
        <source>weg</source>
        <translation>disparu</translation>
    </message>
    <message>
        <source>geändert</source>
        <translation>modifié</translation>
    </message>
    <message>
        <source>Typ</source>
        <translation>type</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>taille</translation>
    </message>
    <message>
        <source>Zeit</source>
        <translation>heure</translation>
    </message>
    <message>
        <source>Ziel</source>
        <translation>cible</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>fichier</translation>
    </message>
    <message>
        <source>Ordner</source>
        <translation>dossier</translation>
    </message>
    <message>
        <source>Verknüpfung</source>
        <translation>lien</translation>
    </message>
    <message>
        <source>anderes</source>
        <translation>autre</translation>
    </message>
    <message>
        <source>nicht verglichen</source>
        <translation>non comparé</translation>
    </message>
    <message>
        <source>im Snapshot</source>
        <translation>dans l’instantané</translation>
    </message>
    <message>
        <source>nicht lesbarer Ordner</source>
        <translation>dossier illisible</translation>
    </message>
    <message>
        <source>, Stand %1</source>
        <translation>, état du %1</translation>
    </message>
    <message>
        <source>Vergleich: Snapshot %1 (Ordner %2) mit Ordner %3 jetzt</source>
        <translation>Comparaison : instantané %1 (dossier %2) avec le dossier %3 maintenant</translation>
    </message>
    <message>
        <source>Listavo SNAPSHOT</source>
        <translation>Listavo INSTANTANÉ</translation>
    </message>
    <message>
        <source>alle Dateien (*)</source>
        <translation>tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Vergleicht %1 mit seinem Ordner ...</source>
        <translation>Comparaison de %1 avec son dossier ...</translation>
    </message>
    <message>
        <source>Vergleicht %1 mit %2 ...</source>
        <translation>Comparaison de %1 avec %2 ...</translation>
    </message>
    <message>
        <source>Kein Vergleich: %1</source>
        <translation>Pas de comparaison : %1</translation>
    </message>
    <message>
        <source>Für den Text des Vergleichs reicht der Speicher nicht.</source>
        <translation>La mémoire ne suffit pas pour le texte de la comparaison.</translation>
    </message>
    <message>
        <source>Vergleich: %1 neu, %2 weg, %3 geändert - %4 mit %5</source>
        <translation>Comparaison : %1 nouveaux, %2 disparus, %3 modifiés - %4 avec %5</translation>
    </message>
    <message>
        <source> - %1 Ordner nicht verglichen (im Text genannt)</source>
        <translation> - %1 dossier(s) non comparé(s) (nommés dans le texte)</translation>
    </message>
    <message>
        <source>Webseite (*.html *.htm)</source>
        <translation>page web (*.html *.htm)</translation>
    </message>
    <message>
        <source>Listavo EXPORT</source>
        <translation>Listavo EXPORTATION</translation>
    </message>
    <message>
        <source>Exportiert %1 nach %2 ... - Abbrechen mit Info</source>
        <translation>Exportation de %1 vers %2 ... - interrompre avec Info</translation>
    </message>
    <message>
        <source>Exportiert: bisher %1, %2 - %3 - Abbrechen mit Info</source>
        <translation>Exportation : %1, %2 jusqu’ici - %3 - interrompre avec Info</translation>
    </message>
    <message>
        <source>Export abgebrochen: %1 wurde nicht geschrieben.</source>
        <translation>Exportation interrompue : %1 n’a pas été écrit.</translation>
    </message>
    <message>
        <source>Der Ordner %1 kann nicht gelesen werden: %2; nichts exportiert.</source>
        <translation>Le dossier %1 ne peut pas être lu : %2 ; rien n’a été exporté.</translation>
    </message>
    <message>
        <source>%1 kann nicht geschrieben werden: %2</source>
        <translation>%1 ne peut pas être écrit : %2</translation>
    </message>
    <message>
        <source>Exportiert: %1, %2 nach %3</source>
        <translation>Exporté : %1, %2 vers %3</translation>
    </message>
    <message>
        <source>Listavo Version %1</source>
        <translation>Listavo version %1</translation>
    </message>
    <message>
        <source>Datei</source>
        <comment>Menu1 caption</comment>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Den Text als Datei speichern</source>
        <comment>BSpeichern hint</comment>
        <translation>Enregistrer le texte dans un fichier</translation>
    </message>
    <message>
        <source>Speichern...</source>
        <comment>Menu2 caption</comment>
        <translation>Enregistrer...</translation>
    </message>
    <message>
        <source>Drucken</source>
        <comment>Menu3 caption</comment>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>Den Text drucken</source>
        <comment>BDrucken hint</comment>
        <translation>Imprimer le texte</translation>
    </message>
    <message>
        <source>Ende</source>
        <comment>Menu4 caption</comment>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <comment>Menu5 caption</comment>
        <translation>Édition</translation>
    </message>
    <message>
        <source>Kopieren</source>
        <comment>Menu6 caption</comment>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Den gesamten Text markieren und in die Zwischenablage kopieren</source>
        <comment>BKopieren hint</comment>
        <translation>Sélectionner tout le texte et le copier dans le presse-papiers</translation>
    </message>
    <message>
        <source>Undo</source>
        <comment>Menu7 caption</comment>
        <translation>Annuler la saisie</translation>
    </message>
    <message>
        <source>Macht die letzte Eingabe rückgängig</source>
        <comment>BUndo hint</comment>
        <translation>Annule la dernière saisie</translation>
    </message>
    <message>
        <source>&amp;Aktion</source>
        <comment>Menu8 caption</comment>
        <translation>&amp;Actions</translation>
    </message>
    <message>
        <source>Mit Unterverzeichnissen einlesen</source>
        <comment>Menu9 caption</comment>
        <translation>Lire avec les sous-dossiers</translation>
    </message>
    <message>
        <source>Dateien einlesen</source>
        <comment>menu10 caption</comment>
        <translation>Lire les fichiers</translation>
    </message>
    <message>
        <source>Zeilen zählen</source>
        <comment>menu11 caption</comment>
        <translation>Compter les lignes</translation>
    </message>
    <message>
        <source>Alle Zeilen des Textes werden gezählt</source>
        <comment>BCount hint</comment>
        <translation>Compte toutes les lignes du texte</translation>
    </message>
    <message>
        <source>Optionen</source>
        <comment>menu12 caption</comment>
        <translation>Options</translation>
    </message>
    <message>
        <source>Schriftart</source>
        <comment>menu13 caption</comment>
        <translation>Police</translation>
    </message>
    <message>
        <source>Verzeichnispfad anzeigen</source>
        <comment>menu14 caption</comment>
        <translation>Afficher le chemin du dossier</translation>
    </message>
    <message>
        <source>Alles öffnen bei Tree</source>
        <comment>Alles caption</comment>
        <translation>Tout ouvrir pour Tree</translation>
    </message>
    <message>
        <source>Bei einigen Knöpfen den Pfad des Verzeichnisses anzeigen</source>
        <comment>BPfad hint</comment>
        <translation>Afficher le chemin du dossier pour certains boutons</translation>
    </message>
    <message>
        <source>change language</source>
        <comment>menu15 caption</comment>
        <translation>Sprache ändern (Deutsch)</translation>
    </message>
    <message>
        <source>Change the language</source>
        <comment>BSprache hint</comment>
        <translation>Deutsche Benutzerführung</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <comment>menu16 caption</comment>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Info</source>
        <comment>menu17 caption</comment>
        <translation>Info</translation>
    </message>
    <message>
        <source>Zeigt Informationen über dieses Programm an</source>
        <comment>BInfo hint</comment>
        <translation>Affiche des informations sur ce programme</translation>
    </message>
    <message>
        <source>Hilfe...</source>
        <comment>menu18 caption</comment>
        <translation>Aide...</translation>
    </message>
    <message>
        <source>Ruft die Hilfedatei dieses Programms auf</source>
        <comment>BHilfe hint</comment>
        <translation>Ouvre l’aide de ce programme</translation>
    </message>
    <message>
        <source>Liste sortieren</source>
        <comment>Sortieren1 caption</comment>
        <translation>Trier la liste</translation>
    </message>
    <message>
        <source>Die Einträge des Textes sortieren</source>
        <comment>BSort hint</comment>
        <translation>Trier les lignes du texte</translation>
    </message>
    <message>
        <source>Dateien mit Dateigrösse einlesen</source>
        <comment>Menu19 caption</comment>
        <translation>Lire les fichiers avec leur taille</translation>
    </message>
    <message>
        <source>Nur Verzeichnisse einlesen</source>
        <comment>menu20 caption</comment>
        <translation>Lire seulement les dossiers</translation>
    </message>
    <message>
        <source>Zeit und Pfad eintragen</source>
        <comment>ZeitPfad caption</comment>
        <translation>Insérer l’heure et le chemin</translation>
    </message>
    <message>
        <source>Beendet das Programm</source>
        <comment>BEnde hint</comment>
        <translation>Quitte le programme</translation>
    </message>
    <message>
        <source>Zeitstempel</source>
        <comment>BStempel caption</comment>
        <translation>Horodatage</translation>
    </message>
    <message>
        <source>Das Erstellungsdatum und den Pfad vorher eintragen</source>
        <comment>BStempel hint</comment>
        <translation>Insérer d’abord le chemin, la date et l’heure</translation>
    </message>
    <message>
        <source>DATEIEN EINLESEN</source>
        <comment>DB1 hint</comment>
        <translation>LIRE LES FICHIERS DU DOSSIER CHOISI</translation>
    </message>
    <message>
        <source>DATEIEN EINLESEN</source>
        <comment>DB12 hint</comment>
        <translation>LIRE LES FICHIERS DU DOSSIER CHOISI AVEC LEUR TAILLE</translation>
    </message>
    <message>
        <source>DATEIEN DES GEWÄHLTEN VERZEICHNISSES MIT DATEIGRÖSSE/DATUM/ZEIT EINLESEN</source>
        <comment>DB13 hint</comment>
        <translation>LIRE LES FICHIERS DU DOSSIER CHOISI AVEC TAILLE/DATE/HEURE</translation>
    </message>
    <message>
        <source>DATEIEN DES GEWÄHLTEN VERZEICHNISSES (BYTES/DATUM/ZEIT/ATTRIB.) EINLESEN</source>
        <comment>DB14 hint</comment>
        <translation>LIRE LES FICHIERS DU DOSSIER CHOISI (OCTETS/DATE/HEURE/ATTRIB.)</translation>
    </message>
    <message>
        <source>NUR VERZEICHNIS-NAMEN EINLESEN (OHNE DATEIEN)</source>
        <comment>DB5 hint</comment>
        <translation>LIRE SEULEMENT LES NOMS DE DOSSIERS (SANS FICHIERS)</translation>
    </message>
    <message>
        <source>ALLE  VERZEICHNISSE UND DATEIEN AB DEM AUSGEWÄHLTEN EINLESEN - Kann etwas dauern !!</source>
        <comment>DB6 hint</comment>
        <translation>LIRE TOUS LES DOSSIERS ET FICHIERS À PARTIR DU DOSSIER CHOISI - Peut durer un moment !!</translation>
    </message>
    <message>
        <source>ALLE  VERZEICHNISSE UND DATEIEN AB DEM AUSGEWÄHLTEN EINLESEN MIT ALLEN ANGABEN - Kann etwas dauern !!</source>
        <comment>DB6a hint</comment>
        <translation>LIRE TOUS LES DOSSIERS ET FICHIERS À PARTIR DU DOSSIER CHOISI AVEC TOUS LES DÉTAILS - Peut durer un moment !!</translation>
    </message>
    <message>
        <source>DEN ZEICHENSATZ DES TEXTES ÄNDERN</source>
        <comment>DB7 hint</comment>
        <translation>CHANGER LA POLICE DU TEXTE</translation>
    </message>
    <message>
        <source>EINLESEN MIT ZUSAMMENFASSUNG GRÖSSE/ANZAHL DER DATEIEN EINLESEN</source>
        <comment>DB20 hint</comment>
        <translation>LIRE AVEC RÉSUMÉ TAILLE/NOMBRE DE FICHIERS - Message à la fin !</translation>
    </message>
    <message>
        <source>DIE BESCHRIFTUNGEN AUS DER LINKEN DIRECTORY-BOX KOPIEREN</source>
        <comment>DB21 hint</comment>
        <translation>COPIER LES LIBELLÉS DE L’ARBORESCENCE DE GAUCHE</translation>
    </message>
    <message>
        <source>Liest hintereinander Name/Bytes/Zeit des Verzeichnisses ein und kopiert alles in die Zwischenablage</source>
        <comment>B30 hint</comment>
        <translation>Lit l’un après l’autre nom/octets/heure du dossier et copie le tout dans le presse-papiers</translation>
    </message>
    <message>
        <source>Tree alles</source>
        <comment>BAlles caption</comment>
        <translation>Tree tout</translation>
    </message>
    <message>
        <source>BEIM TREE-BUTTON WERDEN ALLE LAUFWERKE KOMPLETT GEöFFNET</source>
        <comment>BAlles hint</comment>
        <translation>LE BOUTON TREE OUVRE COMPLÈTEMENT TOUS LES LECTEURS</translation>
    </message>
    <message>
        <source>1.Tab bei</source>
        <comment>Label1 caption</comment>
        <translation>1re tab. à</translation>
    </message>
    <message>
        <source>Nur das ausgewählte Verzeichnis</source>
        <comment>GroupBox1 caption</comment>
        <translation>Seulement le dossier choisi</translation>
    </message>
    <message>
        <source>Dateien mit allen Angaben einlesen</source>
        <comment>menu21 caption</comment>
        <translation>Lire les fichiers avec tous les détails</translation>
    </message>
    <message>
        <source>Exportieren</source>
        <comment>ExportMenu caption</comment>
        <translation>Exporter</translation>
    </message>
    <message>
        <source>Snapshot speichern...</source>
        <comment>SaveSnapshot caption</comment>
        <translation>Enregistrer un instantané...</translation>
    </message>
    <message>
        <source>Mit Snapshot vergleichen...</source>
        <comment>CompareSnapshot caption</comment>
        <translation>Comparer avec un instantané...</translation>
    </message>
    <message>
        <source>Webseite (HTML)...</source>
        <comment>ExportHtml caption</comment>
        <translation>Page web (HTML)...</translation>
    </message>
    <message>
        <source>Ordnerbaum neu einlesen</source>
        <comment>ReadTree caption</comment>
        <translation>Relire l’arborescence</translation>
    </message>
    <message>
        <source>Mit Snapshot vergleichen (ausgewählter Ordner)...</source>
        <comment>CompareHere caption</comment>
        <translation>Comparer avec un instantané (dossier choisi)...</translation>
    </message>
    <message>
        <source>Den Text als Datei speichern</source>
        <comment>Menu2 hint</comment>
        <translation>Enregistrer le texte dans un fichier</translation>
    </message>
    <message>
        <source>Den gewählten Zweig als JSON-Datei für andere Programme exportieren (dieselbe Datei wie ein Snapshot)</source>
        <comment>ExportJson hint</comment>
        <translation>Exporter la branche choisie en fichier JSON pour d’autres programmes (le même fichier qu’un instantané)</translation>
    </message>
    <message>
        <source>Den gewählten Zweig als CSV-Tabelle exportieren</source>
        <comment>ExportCsv hint</comment>
        <translation>Exporter la branche choisie en tableau CSV</translation>
    </message>
    <message>
        <source>Den gewählten Zweig als Webseite zum Durchsehen exportieren</source>
        <comment>ExportHtml hint</comment>
        <translation>Exporter la branche choisie en page web à parcourir</translation>
    </message>
    <message>
        <source>Den gewählten Zweig als Snapshot (den JSON-Export) speichern, um später damit zu vergleichen</source>
        <comment>SaveSnapshot hint</comment>
        <translation>Enregistrer la branche choisie comme instantané (l’exportation JSON) pour la comparer plus tard</translation>
    </message>
    <message>
        <source>Einen Snapshot mit seinem eigenen Ordner vergleichen, wie er jetzt ist; was sich geändert hat, kommt in den Text</source>
        <comment>CompareSnapshot hint</comment>
        <translation>Comparer un instantané avec son propre dossier tel qu’il est maintenant ; ce qui a changé va dans le texte</translation>
    </message>
    <message>
        <source>Einen Snapshot mit dem im Baum gewählten Ordner statt mit seinem eigenen vergleichen</source>
        <comment>CompareHere hint</comment>
        <translation>Comparer un instantané avec le dossier choisi dans l’arborescence au lieu du sien</translation>
    </message>
    <message>
        <source>Den Text drucken</source>
        <comment>Menu3 hint</comment>
        <translation>Imprimer le texte</translation>
    </message>
    <message>
        <source>Beendet das Programm</source>
        <comment>Menu4 hint</comment>
        <translation>Quitte le programme</translation>
    </message>
    <message>
        <source>Den gesamten Text markieren und in die Zwischenablage kopieren</source>
        <comment>Menu6 hint</comment>
        <translation>Sélectionner tout le texte et le copier dans le presse-papiers</translation>
    </message>
    <message>
        <source>Macht die letzte Eingabe rückgängig</source>
        <comment>Menu7 hint</comment>
        <translation>Annule la dernière saisie</translation>
    </message>
    <message>
        <source>Die Dateien des aktuellen Ordners einlesen</source>
        <comment>menu10 hint</comment>
        <translation>Lire les fichiers du dossier actuel</translation>
    </message>
    <message>
        <source>Die Dateien des aktuellen Ordners mit Dateigröße einlesen</source>
        <comment>Menu19 hint</comment>
        <translation>Lire les fichiers du dossier actuel avec leur taille</translation>
    </message>
    <message>
        <source>Die Dateien des aktuellen Ordners mit Größe, Datum, Zeit und Attributen einlesen</source>
        <comment>menu21 hint</comment>
        <translation>Lire les fichiers du dossier actuel avec taille, date, heure et attributs</translation>
    </message>
    <message>
        <source>Nur die Ordner des gewählten Zweiges einlesen, ohne Dateien</source>
        <comment>menu20 hint</comment>
        <translation>Lire seulement les dossiers de la branche choisie, sans fichiers</translation>
    </message>
    <message>
        <source>Alle Dateien des gewählten Zweiges einlesen; der Info-Knopf hält die Liste an</source>
        <comment>Menu9 hint</comment>
        <translation>Lire tous les fichiers de la branche choisie ; le bouton Info arrête la liste</translation>
    </message>
    <message>
        <source>Alle Zeilen des Textes zählen</source>
        <comment>menu11 hint</comment>
        <translation>Compter toutes les lignes du texte</translation>
    </message>
    <message>
        <source>Die Zeilen des Textes sortieren</source>
        <comment>Sortieren1 hint</comment>
        <translation>Trier les lignes du texte</translation>
    </message>
    <message>
        <source>Alle geöffneten Ordner des Baums neu einlesen</source>
        <comment>ReadTree hint</comment>
        <translation>Relire tous les dossiers ouverts de l’arborescence</translation>
    </message>
    <message>
        <source>Change the language</source>
        <comment>menu15 hint</comment>
        <translation>Deutsche Benutzerführung</translation>
    </message>
    <message>
        <source>Den Zeichensatz des Textes ändern</source>
        <comment>menu13 hint</comment>
        <translation>Changer la police du texte</translation>
    </message>
    <message>
        <source>Bei einigen Listen den Pfad des Verzeichnisses anzeigen</source>
        <comment>menu14 hint</comment>
        <translation>Afficher le chemin complet du dossier dans certaines listes</translation>
    </message>
    <message>
        <source>Den Pfad und das jetzige Datum mit Uhrzeit den Listen voranstellen</source>
        <comment>ZeitPfad hint</comment>
        <translation>Placer le chemin, la date et l’heure en tête des listes</translation>
    </message>
    <message>
        <source>Der Tree-Knopf öffnet alle Ordner des Baums, bevor er die Beschriftungen kopiert</source>
        <comment>Alles hint</comment>
        <translation>Le bouton Tree ouvre tous les dossiers de l’arborescence avant d’en copier les libellés</translation>
    </message>
    <message>
        <source>Zeigt Informationen über dieses Programm an</source>
        <comment>menu17 hint</comment>
        <translation>Affiche des informations sur ce programme</translation>
    </message>
    <message>
        <source>Zeigt die Hilfe zu diesem Programm</source>
        <comment>menu18 hint</comment>
        <translation>Affiche l’aide de ce programme</translation>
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
        <translation>plus...</translation>
    </message>
    <message>
        <source>Diese Aktion kann etwas dauern !
Wirklich ausführen ?</source>
        <translation>Cette action peut durer un moment !
Vraiment l’exécuter ?</translation>
    </message>
    <message>
        <source>Der Text wird gerade gespeichert, gezählt, sortiert oder gedruckt; danach kann er wieder bearbeitet werden.</source>
        <translation>Le texte est en cours d’enregistrement, de comptage, de tri ou d’impression ; il pourra être modifié ensuite.</translation>
    </message>
    <message>
        <source>Listavo SAVE</source>
        <translation>Listavo ENREGISTRER</translation>
    </message>
    <message>
        <source>text-files (*.txt)</source>
        <translation>fichiers texte (*.txt)</translation>
    </message>
    <message>
        <source>all files (*)</source>
        <translation>tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Der Text wird gespeichert: %1</source>
        <translation>Enregistrement du texte : %1</translation>
    </message>
    <message>
        <source>Gespeichert: %1</source>
        <translation>Enregistré : %1</translation>
    </message>
    <message>
        <source>Es wird schon gedruckt.</source>
        <translation>Une impression est déjà en cours.</translation>
    </message>
    <message>
        <source>Drucken: %1 %, Seite %2 - Abbrechen mit Esc oder Info</source>
        <translation>Impression : %1 %, page %2 - interrompre avec Échap ou Info</translation>
    </message>
    <message>
        <source>Drucken ...</source>
        <translation>Impression ...</translation>
    </message>
    <message>
        <source>Drucken abgebrochen.</source>
        <translation>Impression interrompue.</translation>
    </message>
    <message>
        <source>Der Text konnte nicht gedruckt werden.</source>
        <translation>Le texte n’a pas pu être imprimé.</translation>
    </message>
    <message>
        <source>Die Zeilen werden gezählt ...</source>
        <translation>Comptage des lignes ...</translation>
    </message>
    <message>
        <source>1 Zeile</source>
        <translation>1 ligne</translation>
    </message>
    <message>
        <source>%1 Zeilen</source>
        <translation>%1 lignes</translation>
    </message>
    <message>
        <source>Die Zeilen werden schon sortiert.</source>
        <translation>Les lignes sont déjà en cours de tri.</translation>
    </message>
    <message>
        <source>Der Text wurde während des Sortierens geändert; er bleibt unsortiert. Bitte erneut sortieren.</source>
        <translation>Le texte a été modifié pendant le tri ; il reste non trié. Veuillez trier à nouveau.</translation>
    </message>
    <message>
        <source>Katalogisiert: bisher %1, %2 - %3</source>
        <translation>Catalogage : %1, %2 jusqu’ici - %3</translation>
    </message>
    <message>
        <source>Das gewählte Element ist kein Ordner des Dateisystems: nichts katalogisiert.</source>
        <translation>L’élément choisi n’est pas un dossier du système de fichiers : rien n’a été catalogué.</translation>
    </message>
    <message>
        <source>Der Katalog ist noch beschäftigt.</source>
        <translation>Le catalogue est encore occupé.</translation>
    </message>
    <message>
        <source>Ordner katalogisieren</source>
        <translation>Ajouter le dossier au catalogue</translation>
    </message>
    <message>
        <source>Name des Snapshots von %1:</source>
        <translation>Nom de l’instantané de %1 :</translation>
    </message>
    <message>
        <source>Bezeichnung des Datenträgers, sonst der Ordnername</source>
        <translation>le nom du volume, sinon celui du dossier</translation>
    </message>
    <message>
        <source>Katalogisiert %1 ... (Info-Knopf: abbrechen)</source>
        <translation>Catalogage de %1 ... (bouton Info : interrompre)</translation>
    </message>
    <message>
        <source>Im Katalog suchen</source>
        <translation>Rechercher dans le catalogue</translation>
    </message>
    <message>
        <source>Namen, die dies enthalten (Groß- und Kleinschreibung egal):</source>
        <translation>Noms qui contiennent (sans distinction de casse) :</translation>
    </message>
    <message>
        <source>Sucht &quot;%1&quot; im Katalog ...</source>
        <translation>Recherche de « %1 » dans le catalogue ...</translation>
    </message>
    <message>
        <source>Den Snapshot %1 aus dem Katalog entfernen?</source>
        <translation>Retirer l’instantané %1 du catalogue ?</translation>
    </message>
    <message>
        <source>Suche abgebrochen.</source>
        <translation>Recherche interrompue.</translation>
    </message>
    <message>
        <source>Keine Suche: %1</source>
        <translation>Pas de recherche : %1</translation>
    </message>
    <message>
        <source>Für die Treffer reicht der Speicher nicht.</source>
        <translation>La mémoire ne suffit pas pour les résultats.</translation>
    </message>
    <message>
        <source>Gefunden: %1 Treffer für &quot;%2&quot;</source>
        <translation>Trouvé : %1 résultat(s) pour « %2 »</translation>
    </message>
    <message>
        <source>Abgebrochen: der Katalog ist unverändert.</source>
        <translation>Interrompu : le catalogue est inchangé.</translation>
    </message>
    <message>
        <source>Nicht katalogisiert: %1</source>
        <translation>Non catalogué : %1</translation>
    </message>
    <message>
        <source>Nicht entfernt: %1</source>
        <translation>Non retiré : %1</translation>
    </message>
    <message>
        <source>Aus dem Katalog entfernt: %1</source>
        <translation>Retiré du catalogue : %1</translation>
    </message>
    <message>
        <source>Katalogisiert als %1: %2, %3, %4 Bytes</source>
        <translation>Catalogué sous le nom %1 : %2, %3, %4 octets</translation>
    </message>
    <message>
        <source>Prüfsummen: sucht die Dateien in %1 ... - Abbrechen mit Info</source>
        <translation>Sommes de contrôle : recherche des fichiers dans %1 ... - interrompre avec Info</translation>
    </message>
    <message>
        <source>Prüfsummen: %1 von %2 gelesen, %3 von %4 Dateien</source>
        <translation>Sommes de contrôle : %1 lus sur %2, %3 fichiers sur %4</translation>
    </message>
    <message>
        <source> - noch %1</source>
        <translation> - encore %1</translation>
    </message>
    <message>
        <source> - Abbrechen mit Info</source>
        <translation> - interrompre avec Info</translation>
    </message>
    <message>
        <source>Prüfsummen abgebrochen.</source>
        <translation>Sommes de contrôle interrompues.</translation>
    </message>
    <message>
        <source>Für den Text der Prüfsummen reicht der Speicher nicht.</source>
        <translation>La mémoire ne suffit pas pour le texte des sommes de contrôle.</translation>
    </message>
    <message>
        <source>Prüfsummen: %1, %2 gelesen</source>
        <translation>Sommes de contrôle : %1, %2 lus</translation>
    </message>
    <message>
        <source> - %1 Dateien ausgelassen</source>
        <translation> - %1 fichier(s) omis</translation>
    </message>
    <message>
        <source>Ohne Prüfsumme (nicht lesbar oder beim Lesen geändert):</source>
        <translation>Sans somme de contrôle (illisibles ou modifiés pendant la lecture) :</translation>
    </message>
    <message>
        <source>Inhalt geändert</source>
        <translation>contenu modifié</translation>
    </message>
    <message>
        <source>beim Lesen geändert</source>
        <translation>modifié pendant la lecture</translation>
    </message>
    <message>
        <source>Prüfsummen</source>
        <comment>Checksums caption</comment>
        <translation>Sommes de contrôle</translation>
    </message>
    <message>
        <source>Die SHA-256-Prüfsumme jeder Datei des gewählten Zweiges, in der Form, die sha256sum -c prüft</source>
        <comment>Checksums hint</comment>
        <translation>La somme de contrôle SHA-256 de chaque fichier de la branche choisie, sous la forme que vérifie sha256sum -c</translation>
    </message>
    <message>
        <source>Ordner katalogisieren …</source>
        <comment>CatalogueAdd caption</comment>
        <translation>Ajouter le dossier au catalogue…</translation>
    </message>
    <message>
        <source>Im Katalog suchen …</source>
        <comment>CatalogueSearch caption</comment>
        <translation>Rechercher dans le catalogue…</translation>
    </message>
    <message>
        <source>Den gewählten Ordner mit allem darunter in den Katalog aufnehmen, um ihn auch ohne den Datenträger aufzulisten und zu durchsuchen</source>
        <comment>CatalogueAdd hint</comment>
        <translation>Enregistrer le dossier choisi et tout ce qu’il contient dans le catalogue, pour le lister et y chercher même sans le support</translation>
    </message>
    <message>
        <source>Die Namen aller katalogisierten Snapshots durchsuchen; die Treffer kommen in den Text</source>
        <comment>CatalogueSearch hint</comment>
        <translation>Chercher dans les noms de tous les instantanés catalogués ; les résultats vont dans le texte</translation>
    </message>
    <message>
        <source>Weitere Einstellungen: der Seiteneinzug, die Sprache und die Katalogdatei</source>
        <comment>weitere1 hint</comment>
        <translation>Autres réglages : le retrait de page, la langue et le fichier du catalogue</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>Bitte unterstützt und besucht die folgende Seite</source>
        <translation>Merci de soutenir et de visiter ce site :</translation>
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
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>TForm4</name>
    <message>
        <source>Listavo Optionen</source>
        <translation>Options de Listavo</translation>
    </message>
    <message>
        <source>Seiteneinzug:</source>
        <translation>Retrait de page :</translation>
    </message>
    <message>
        <source>Sprache:</source>
        <translation>Langue :</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Katalogdatei wählen</source>
        <translation>Choisir le fichier du catalogue</translation>
    </message>
    <message>
        <source>Katalogdatei:</source>
        <translation>Fichier du catalogue :</translation>
    </message>
</context>
<context>
    <name>TShellTree</name>
    <message>
        <source>wird gelesen …</source>
        <translation>lecture …</translation>
    </message>
    <message>
        <source>%1 (antwortet nicht)</source>
        <translation>%1 (ne répond pas)</translation>
    </message>
    <message>
        <source>Der Ordner „%1“ antwortet nicht; er wird gezeigt, sobald er antwortet.</source>
        <translation>Le dossier « %1 » ne répond pas ; il sera affiché dès qu’il répondra.</translation>
    </message>
</context>
<context>
    <name>TreeCommandHost</name>
    <message>
        <source>In den Papierkorb verschieben</source>
        <translation>Mettre à la corbeille</translation>
    </message>
</context>
<context>
    <name>UnreadFoldersDialog</name>
    <message>
        <source>Nicht gelesene Ordner</source>
        <translation>Dossiers non lus</translation>
    </message>
    <message>
        <source>Kopieren</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Fermer</translation>
    </message>
</context>
</TS>
