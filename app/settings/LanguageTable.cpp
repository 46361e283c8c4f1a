// SPDX-License-Identifier: GPL-3.0-or-later
#include "LanguageTable.h"

#include <array>
#include <cerrno>
#include <cstring>

namespace listavo {

namespace {

// One table drives the window's change of language: each row ties a control's caption or hint to
// its English and German text, and a row's position is its identity. LanguageRowIndex finds that
// position, StartupTexts and SwitchLanguage return lists in the same order, and StartupDifferences
// refers to rows by number, so a new row belongs at the end. The array's size must grow with it,
// since a size too large would leave rows of null pointers. The functions further down don't use
// the table; they build whole status texts for a language given by a flag.
constexpr std::array<LanguageRow, 88> Rows = {{
    {"Menu1", TextProperty::Caption, "file", "Datei", Lowering::Never}, // 1
    {"BSpeichern", TextProperty::Hint, "save the text as a file", "Den Text als Datei speichern",
     Lowering::Both},                                                                       // 2
    {"Menu2", TextProperty::Caption, "save...", "Speichern...", Lowering::Never},           // 3
    {"Menu3", TextProperty::Caption, "print", "Drucken", Lowering::Never},                  // 4
    {"BDrucken", TextProperty::Hint, "print the text", "Den Text drucken", Lowering::Both}, // 5
    {"Menu4", TextProperty::Caption, "end", "Ende", Lowering::Never},                       // 6
    {"Menu5", TextProperty::Caption, "actions", "Bearbeiten", Lowering::Never},             // 7
    {"Menu6", TextProperty::Caption, "copy", "Kopieren", Lowering::Never},                  // 8
    {"BKopieren", TextProperty::Hint, "Copy the complete text to the clipboard",
     "Den gesamten Text markieren und in die Zwischenablage kopieren", Lowering::Both}, // 9
    {"Menu7", TextProperty::Caption, "undo", "Undo", Lowering::Never},                  // 10
    {"BUndo", TextProperty::Hint, "Undo the last changes of the text",
     "Macht die letzte Eingabe rückgängig", Lowering::Both},                     // 11
    {"Menu8", TextProperty::Caption, "more actions", "Aktion", Lowering::Never}, // 12
    {"Menu9", TextProperty::Caption, "read directory and subdirectories",
     "Mit Unterverzeichnissen einlesen", Lowering::Never},                                // 13
    {"menu10", TextProperty::Caption, "read files", "Dateien einlesen", Lowering::Never}, // 14
    {"menu11", TextProperty::Caption, "count lines", "Zeilen zählen", Lowering::Never},   // 15
    {"BCount", TextProperty::Hint, "Count all lines of the text",
     "Alle Zeilen des Textes werden gezählt", Lowering::Both},                 // 16
    {"menu12", TextProperty::Caption, "options", "Optionen", Lowering::Never}, // 17
    {"menu13", TextProperty::Caption, "font", "Schriftart", Lowering::Never},  // 18
    {"menu14", TextProperty::Caption, "show path", "Verzeichnispfad anzeigen",
     Lowering::Never}, // 19
    {"Alles", TextProperty::Caption, "FULL EXPAND ON TREE", "Alles öffnen bei Tree",
     Lowering::EnglishOnly}, // 20
    {"BPfad", TextProperty::Hint, "Show complete path at some actions",
     "Bei einigen Knöpfen den Pfad des Verzeichnisses anzeigen", Lowering::Both},             // 21
    {"menu15", TextProperty::Caption, "Sprache aendern", "change language", Lowering::Never}, // 22
    {"BSprache", TextProperty::Hint, "Deutsche Benutzerführung", "Change the language",
     Lowering::Both},                                                    // 23
    {"menu16", TextProperty::Caption, "help", "Hilfe", Lowering::Never}, // 24
    {"menu17", TextProperty::Caption, "info", "Info", Lowering::Never},  // 25
    {"BInfo", TextProperty::Hint, "Show information about this program",
     "Zeigt Informationen über dieses Programm an", Lowering::Both},           // 26
    {"menu18", TextProperty::Caption, "help...", "Hilfe...", Lowering::Never}, // 27
    {"BHilfe", TextProperty::Hint, "Take a look at the help-file of this program",
     "Ruft die Hilfedatei dieses Programms auf", Lowering::Both},                            // 28
    {"Sortieren1", TextProperty::Caption, "sort lines", "Liste sortieren", Lowering::Never}, // 29
    {"BSort", TextProperty::Hint, "Sort the lines of the text", "Die Einträge des Textes sortieren",
     Lowering::Both}, // 30
    {"Menu19", TextProperty::Caption, "read files with filesize",
     "Dateien mit Dateigrösse einlesen", Lowering::Never}, // 31
    {"menu20", TextProperty::Caption, "read only directories", "Nur Verzeichnisse einlesen",
     Lowering::Never}, // 32
    {"ZeitPfad", TextProperty::Caption, "timestamp", "Zeit und Pfad eintragen",
     Lowering::Never}, // 33
    {"BEnde", TextProperty::Hint, "Quit this program", "Beendet das Programm",
     Lowering::Both},                                                                 // 34
    {"BStempel", TextProperty::Caption, "Timestamp", "Zeitstempel", Lowering::Never}, // 35
    {"BStempel", TextProperty::Hint, "Write the path and the date/time of creation in the text",
     "Den Pfad und die das jetzige Datum und Uhrzeit dem Text vorherstellen", Lowering::Both}, // 36
    {"DB1", TextProperty::Hint, "READ FILES OF THE SELECTED DIRECTORY",
     "DATEIEN DES AUSGEWäHLTEN VERZEICHNISSES EINLESEN", Lowering::Both}, // 37
    {"DB12", TextProperty::Hint, "READ FILES OF THE SELECTED DIRECTORY WITH FILESIZE",
     "DATEIEN DES GEWäHLTEN VERZEICHNISSES MIT DATEIGRöSSE EINLESEN", Lowering::Both}, // 38
    {"DB13", TextProperty::Hint, "READ FILES OF THE SELECTED DIRECTORY WITH FILESIZE AND TIMESTAMP",
     "DATEIEN DES GEWäHLTEN VERZEICHNISSES MIT DATEIGRöSSE/DATUM/ZEIT EINLESEN",
     Lowering::Both}, // 39
    {"DB14", TextProperty::Hint,
     "READ FILES OF THE SELECTED DIRECTORY (FILESIZE/TIMESTAMP/ATTRIB.)",
     "DATEIEN DES GEWäHLTEN VERZEICHNISSES (BYTES/DATUM/ZEIT/ATTRIB.) EINLESEN",
     Lowering::Both}, // 40
    {"DB5", TextProperty::Hint, "READ ONLY DIRECTORIES (WITHOUT FILENAMES)",
     "NUR VERZEICHNIS-NAMEN EINLESEN (OHNE DATEIEN)", Lowering::Both}, // 41
    {"DB6", TextProperty::Hint, "READ DIRECTORIES - WITH SUBDIRS AND FILENAMES - ",
     "ALLE  VERZEICHNISSE UND DATEIEN AB DEM AUSGEWäHLTEN EINLESEN - Kann etwas dauern !!",
     Lowering::Both}, // 42
    {"DB6a", TextProperty::Hint,
     "READ DIRECTORIES - WITH SUBDIRS AND FILENAMES AND (FILESIZE/TIMESTAMP/ATTRIB.)",
     "ALLE  VERZEICHNISSE UND DATEIEN AB DEM AUSGEWäHLTEN EINLESEN MIT ALLEN ANGABEN - Kann etwas "
     "dauern !!",
     Lowering::Both}, // 43
    {"DB7", TextProperty::Hint, "CHANGE THE FONT OF THE TEXT", "DEN ZEICHENSATZ DES TEXTES äNDERN",
     Lowering::Both}, // 44
    {"DB20", TextProperty::Hint, "READ DIRECTORIES WITH BYTES/COUNT FILES",
     "EINLESEN MIT ZUSAMMENFASSUNG GRöSSE/ANZAHL DER DATEIEN - Wenn Fertig Meldung !",
     Lowering::Both}, // 45
    {"DB21", TextProperty::Hint, "MAKE A TREE LIKE THE DIRECTORY-BOX",
     "DIE BESCHRIFTUNGEN AUS DER LINKEN DIRECTORY-BOX KOPIEREN", Lowering::Both}, // 46
    {"B30", TextProperty::Hint,
     "READ ON CLICK EITHER NAME/SIZE/TIME/ATTR OF THE SELECTED DIRECTORY AND COPY THE TEXT TO "
     "CLIPBOARD",
     "Liest hintereinander Name/Bytes/Zeit des Verzeichnisses ein und kopiert alles in die "
     "Zwischenablage",
     Lowering::Both},                                                             // 47
    {"BAlles", TextProperty::Caption, "tree all", "Tree alles", Lowering::Never}, // 48
    {"BAlles", TextProperty::Hint, "IF USING TREE-BUTTON ALL DRIVES WILL COMPLETELY EXPAND",
     "BEIM TREE-BUTTON WERDEN ALLE LAUFWERKE KOMPLETT GEöFFNET", Lowering::Both}, // 49
    {"Label1", TextProperty::Caption, "1.Tab at", "1.Tab bei", Lowering::Never},  // 50
    {"GroupBox1", TextProperty::Caption, "Only selected directory",
     "Nur das ausgewählte Verzeichnis", Lowering::Never}, // 51
    // The menu item of DB14's listing, which the other single-folder listings had already.
    {"menu21", TextProperty::Caption, "read files with all details",
     "Dateien mit allen Angaben einlesen", Lowering::Never}, // 52
    // The file menu's exports of the selected branch.
    {"ExportMenu", TextProperty::Caption, "export", "Exportieren", Lowering::Never}, // 53
    {"SaveSnapshot", TextProperty::Caption, "save snapshot...", "Snapshot speichern...",
     Lowering::Never}, // 54
    {"CompareSnapshot", TextProperty::Caption, "compare with snapshot...",
     "Mit Snapshot vergleichen...", Lowering::Never}, // 55
    {"ExportHtml", TextProperty::Caption, "web page (HTML)...", "Webseite (HTML)...",
     Lowering::Never}, // 56
    // F5 in a menu, and the compare with the folder selected in the tree.
    {"ReadTree", TextProperty::Caption, "re-read the folder tree", "Ordnerbaum neu einlesen",
     Lowering::Never}, // 57
    {"CompareHere", TextProperty::Caption, "compare with snapshot (selected folder)...",
     "Mit Snapshot vergleichen (ausgewählter Ordner)...", Lowering::Never}, // 58
    // What each menu item does, in the status bar while it is highlighted.
    {"Menu2", TextProperty::Hint, "Save the text as a file", "Den Text als Datei speichern",
     Lowering::Never},
    {"ExportJson", TextProperty::Hint,
     "Export the selected branch as a JSON file for other programs (the same file as a "
     "snapshot)",
     "Den gewählten Zweig als JSON-Datei für andere Programme exportieren (dieselbe Datei wie "
     "ein Snapshot)",
     Lowering::Never},
    {"ExportCsv", TextProperty::Hint, "Export the selected branch as a CSV table",
     "Den gewählten Zweig als CSV-Tabelle exportieren", Lowering::Never},
    {"ExportHtml", TextProperty::Hint, "Export the selected branch as a web page to browse in",
     "Den gewählten Zweig als Webseite zum Durchsehen exportieren", Lowering::Never},
    {"SaveSnapshot", TextProperty::Hint,
     "Save the selected branch as a snapshot (the JSON export) to compare it with later",
     "Den gewählten Zweig als Snapshot (den JSON-Export) speichern, um später damit zu "
     "vergleichen",
     Lowering::Never},
    {"CompareSnapshot", TextProperty::Hint,
     "Compare a snapshot with its own folder as it is now; what changed goes into the text",
     "Einen Snapshot mit seinem eigenen Ordner vergleichen, wie er jetzt ist; was sich "
     "geändert hat, kommt in den Text",
     Lowering::Never},
    {"CompareHere", TextProperty::Hint,
     "Compare a snapshot with the folder selected in the tree instead of its own",
     "Einen Snapshot mit dem im Baum gewählten Ordner statt mit seinem eigenen vergleichen",
     Lowering::Never},
    {"Menu3", TextProperty::Hint, "Print the text", "Den Text drucken", Lowering::Never},
    {"Menu4", TextProperty::Hint, "Quit this program", "Beendet das Programm", Lowering::Never},
    {"Menu6", TextProperty::Hint, "Copy the complete text to the clipboard",
     "Den gesamten Text markieren und in die Zwischenablage kopieren", Lowering::Never},
    {"Menu7", TextProperty::Hint, "Undo the last changes of the text",
     "Macht die letzte Eingabe rückgängig", Lowering::Never},
    {"menu10", TextProperty::Hint, "Read the files of the current folder",
     "Die Dateien des aktuellen Ordners einlesen", Lowering::Never},
    {"Menu19", TextProperty::Hint, "Read the files of the current folder with their sizes",
     "Die Dateien des aktuellen Ordners mit Dateigröße einlesen", Lowering::Never},
    {"menu21", TextProperty::Hint,
     "Read the files of the current folder with size, date, time and attributes",
     "Die Dateien des aktuellen Ordners mit Größe, Datum, Zeit und Attributen einlesen",
     Lowering::Never},
    {"menu20", TextProperty::Hint, "Read only the folders of the selected branch",
     "Nur die Ordner des gewählten Zweiges einlesen, ohne Dateien", Lowering::Never},
    {"Menu9", TextProperty::Hint,
     "Read all files of the selected branch; the Info button stops the listing",
     "Alle Dateien des gewählten Zweiges einlesen; der Info-Knopf hält die Liste an",
     Lowering::Never},
    {"menu11", TextProperty::Hint, "Count all lines of the text", "Alle Zeilen des Textes zählen",
     Lowering::Never},
    {"Sortieren1", TextProperty::Hint, "Sort the lines of the text",
     "Die Zeilen des Textes sortieren", Lowering::Never},
    {"ReadTree", TextProperty::Hint, "Read every open folder of the tree again",
     "Alle geöffneten Ordner des Baums neu einlesen", Lowering::Never},
    {"menu15", TextProperty::Hint, "Deutsche Benutzerführung", "Change the language",
     Lowering::Never},
    {"menu13", TextProperty::Hint, "Change the font of the text",
     "Den Zeichensatz des Textes ändern", Lowering::Never},
    {"menu14", TextProperty::Hint, "Show the folder's complete path in some listings",
     "Bei einigen Listen den Pfad des Verzeichnisses anzeigen", Lowering::Never},
    {"ZeitPfad", TextProperty::Hint, "Write the path and the date and time above the listings",
     "Den Pfad und das jetzige Datum mit Uhrzeit den Listen voranstellen", Lowering::Never},
    {"Alles", TextProperty::Hint,
     "The tree button opens every folder of the tree before it copies the captions",
     "Der Tree-Knopf öffnet alle Ordner des Baums, bevor er die Beschriftungen kopiert",
     Lowering::Never},
    {"menu17", TextProperty::Hint, "Show information about this program",
     "Zeigt Informationen über dieses Programm an", Lowering::Never},
    {"menu18", TextProperty::Hint, "Show the help of this program",
     "Zeigt die Hilfe zu diesem Programm", Lowering::Never},
    // The catalogue: a folder into it, and a search of every snapshot's names.
    {"CatalogueAdd", TextProperty::Caption, "add folder to catalogue …", "Ordner katalogisieren …",
     Lowering::Never},
    {"CatalogueSearch", TextProperty::Caption, "search catalogue …", "Im Katalog suchen …",
     Lowering::Never},
    {"CatalogueAdd", TextProperty::Hint,
     "Record the selected folder and everything below it in the catalogue, to list and "
     "search it when the disk is gone",
     "Den gewählten Ordner mit allem darunter in den Katalog aufnehmen, um ihn auch ohne "
     "den Datenträger aufzulisten und zu durchsuchen",
     Lowering::Never},
    {"CatalogueSearch", TextProperty::Hint,
     "Search the names of every catalogued snapshot; the hits go into the text",
     "Die Namen aller katalogisierten Snapshots durchsuchen; die Treffer kommen in den Text",
     Lowering::Never},
}};

// Where the window is built with other texts than the German column (row numbers from 1).
struct StartupDifference {
    // The number in the comments behind the rows of the table, one more than the array index. A
    // row inserted in the middle of the table would shift the later numbers and attach these texts
    // to the wrong controls.
    int row;
    // UTF-8, shown exactly as written, since StartupText lowers nothing. Row 39 therefore has
    // "GEWÄHLTEN" with a capital umlaut here, but "GEWäHLTEN" in the table, where the lowering
    // leaves umlauts alone.
    const char* text;
};
// Only the rows that differ at the start; a row without an entry here starts with its German
// column. These texts are gone after the first change of language, because SwitchLanguage reads
// the table alone: row 37 starts as "DATEIEN EINLESEN" and comes back from English as "dateien des
// ausgewählten verzeichnisses einlesen".
constexpr StartupDifference StartupDifferences[] = {
    {12, "&Aktion"},
    {21, ""},
    {36, "Das Erstellungsdatum und den Pfad vorher eintragen"},
    {37, "DATEIEN EINLESEN"},
    {38, "DATEIEN EINLESEN"},
    {39, "DATEIEN DES GEWÄHLTEN VERZEICHNISSES MIT DATEIGRÖSSE/DATUM/ZEIT EINLESEN"},
    {40, "DATEIEN DES GEWÄHLTEN VERZEICHNISSES (BYTES/DATUM/ZEIT/ATTRIB.) EINLESEN"},
    {42, "ALLE  VERZEICHNISSE UND DATEIEN AB DEM AUSGEWÄHLTEN EINLESEN - Kann etwas dauern !!"},
    {43, "ALLE  VERZEICHNISSE UND DATEIEN AB DEM AUSGEWÄHLTEN EINLESEN MIT ALLEN ANGABEN - "
         "Kann etwas dauern !!"},
    {44, "DEN ZEICHENSATZ DES TEXTES ÄNDERN"},
    {45, "EINLESEN MIT ZUSAMMENFASSUNG GRÖSSE/ANZAHL DER DATEIEN EINLESEN"},
    {49, ""},
};

} // namespace

// A view of the constant table without a copy, valid for the whole run. Its positions are the
// indexes LanguageRowIndex returns and the places in the lists of StartupTexts and SwitchLanguage.
std::span<const LanguageRow> LanguageRows() {
    return Rows;
}

// Walks the table and returns the index, from 0, of the first row that fits. The control's name
// alone is not enough, as many controls have a row for the caption and another for the hint:
// "BStempel" gives 34 for its caption and 35 for its hint. Upper and lower case count, so "Menu9"
// and "menu10" must be asked for as the table spells them.
int LanguageRowIndex(const QString& control, TextProperty property) {
    for (size_t i = 0; i < Rows.size(); ++i)
        if (Rows[i].property == property && control == QLatin1String(Rows[i].control))
            return static_cast<int>(i);
    // No such row. Check for this before using the result as an index: StartupText does not accept
    // it.
    return -1;
}

// The text a row's control has before any change of language: the entry in StartupDifferences if
// there is one, else the German column. Takes an index from 0 up to one less than the number of
// rows.
QString StartupText(int row) {
    // The differences count rows from 1, hence the added one: index 11 looks for row 12 and finds
    // "&Aktion", while index 0 looks for row 1, finds nothing and falls through to "Datei".
    for (const auto& d : StartupDifferences)
        if (d.row == row + 1)
            return QString::fromUtf8(d.text);
    // at checks the range and throws std::out_of_range for an index outside the table; a negative
    // one becomes a huge size_t and ends the same way.
    return QString::fromUtf8(Rows.at(static_cast<size_t>(row)).german);
}

// The starting texts of all rows, one string for each row and in the table's order. This is the
// same shape as the list in a LanguageSwitch, so both can be applied to the controls by position.
QStringList StartupTexts() {
    QStringList texts;
    for (int i = 0; i < static_cast<int>(Rows.size()); ++i)
        texts << StartupText(i);
    return texts;
}

// Lowers A to Z and leaves every other character as it is, which QString::toLower would not do.
// That is why the table's capital texts carry small umlauts: "DATEIGRöSSE" becomes "dateigrösse",
// whereas a capital "Ö" would stay and stand out in the middle of the word.
QString LowerAsciiLetters(const QString& text) {
    QString out = text;
    // Looping over the copy by reference detaches it from the string it shares its data with, so
    // the caller's text is not changed.
    for (QChar& c : out)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return out;
}

// Changes to the other language: `tag` names the one shown now, and the result holds the tag and
// the texts of the one to show next. The texts are made anew from the table, so whatever a control
// showed before has no influence. Calling it again with the returned tag leads back to the first
// language, though not to the texts of StartupTexts where those differ.
LanguageSwitch SwitchLanguage(int tag, const QStringList& texts) {
    // A tag of neither language changes nothing: the caller gets its own tag and texts back. This
    // is the only use made of `texts`.
    if (tag != GermanTag && tag != EnglishTag)
        return {tag, texts};
    // The direction follows from the current language: German on screen means the English column
    // is wanted, and the other way round.
    const bool toEnglish = tag == GermanTag;
    QStringList out;
    for (const auto& row : Rows) {
        // The columns are named for the interface they belong to, not for the language of their
        // words. For menu15 and BSprache the English column holds German words and the German
        // column English ones, so that the command can be read by those who want to change to the
        // other language.
        QString text = QString::fromUtf8(toEnglish ? row.english : row.german);
        // Both lowers the text in either direction, EnglishOnly just on the way to English, and
        // Never keeps the table's spelling. Row 20 is of the second kind: it becomes "full expand
        // on tree" in English, but keeps "Alles öffnen bei Tree" in German.
        if (row.lowered == Lowering::Both || (toEnglish && row.lowered == Lowering::EnglishOnly))
            text = LowerAsciiLetters(text);
        // Each row adds exactly one text, even when nothing changes for it; skipping one would
        // move all later texts to the wrong controls.
        out << text;
    }
    return {toEnglish ? EnglishTag : GermanTag, out};
}

// Reads the language from the caption on screen instead of a stored tag. It works because row 35
// has no entry in StartupDifferences and is never lowered, so the German caption is "Zeitstempel"
// from the start and after each change, and the English one "Timestamp". Whoever edits the German
// text of that row must edit it here too, or the answer will be false in both languages.
bool AsksInGerman(const QString& bStempelCaption) {
    return bStempelCaption == QLatin1String("Zeitstempel");
}

// Picks the noun that the texts below put behind a number. Only a count of exactly one takes the
// singular, so zero gives "Zeilen" or "lines", which suits both languages.
QString CountNoun(quint64 count, Counted what, bool english) {
    struct Nouns {
        const char* one;
        const char* many;
    };
    // The enumerator of Counted is the index into both lists, so they must keep its order of
    // lines, folders, files. A new enumerator needs an entry in each, or the access below would
    // read past the end.
    static constexpr Nouns englishNouns[] = {
        {"line", "lines"}, {"folder", "folders"}, {"file", "files"}};
    // "Ordner" has the same form for one and for many, so a sentence about folders has to show the
    // number in its verb.
    static constexpr Nouns germanNouns[] = {
        {"Zeile", "Zeilen"}, {"Ordner", "Ordner"}, {"Datei", "Dateien"}};
    const Nouns& n = (english ? englishNouns : germanNouns)[static_cast<int>(what)];
    return QString::fromUtf8(count == 1 ? n.one : n.many);
}

// `count` chooses the grammar and `shown` is what appears, so the caller must pass the same number
// in both. One folder gives "1 Ordner konnte nicht gelesen werden", three give "3 Ordner konnten
// nicht gelesen werden".
QString UnreadFoldersText(quint64 count, const QString& shown, bool english) {
    const QString folders = CountNoun(count, Counted::Folders, english);
    // English needs no second form, as "could" serves one folder and many; just the noun changes.
    if (english)
        return QStringLiteral("%1 %2 could not be read").arg(shown, folders);
    // Passing both values to one arg call fills the places in a single step, so a percent sign
    // inside `shown` would not be taken for a place.
    return (count == 1 ? QStringLiteral("%1 %2 konnte nicht gelesen werden")
                       : QStringLiteral("%1 %2 konnten nicht gelesen werden"))
        .arg(shown, folders);
}

// For German, searches a short list by error number and uses the system's text when the number is
// not in it; for English, goes straight to the system's text. ENOENT in German gives "Datei oder
// Verzeichnis nicht gefunden".
QString ErrorReason(int error, bool english) {
    struct Reason {
        int error;
        const char* german;
    };
    // The errors stand under their names because the numbers behind them differ between systems.
    // Where a system gives two names the same number, as Linux does with EAGAIN and EWOULDBLOCK,
    // one entry covers both. The order does not matter, since the search compares each number.
    static constexpr Reason reasons[] = {
        {EPERM, "Die Operation ist nicht erlaubt"},
        {ENOENT, "Datei oder Verzeichnis nicht gefunden"},
        {EINTR, "Unterbrechung während des Systemaufrufs"},
        {EIO, "Eingabe-/Ausgabefehler"},
        {EBADF, "Ungültiger Dateideskriptor"},
        {EAGAIN, "Die Ressource ist zur Zeit nicht verfügbar"},
        {ENOMEM, "Nicht genügend Hauptspeicher verfügbar"},
        {EACCES, "Keine Berechtigung"},
        {EBUSY, "Das Gerät oder die Ressource ist belegt"},
        {EEXIST, "Die Datei existiert bereits"},
        {EXDEV, "Ungültiger Link über Gerätegrenzen hinweg"},
        {ENODEV, "Kein passendes Gerät gefunden"},
        {ENOTDIR, "Ist kein Verzeichnis"},
        {EISDIR, "Ist ein Verzeichnis"},
        {EINVAL, "Das Argument ist ungültig"},
        {ENFILE, "Zu viele offene Dateien im System"},
        {EMFILE, "Zu viele offene Dateien"},
        {ETXTBSY, "Die Datei wird gerade ausgeführt"},
        {EFBIG, "Die Datei ist zu groß"},
        {ENOSPC, "Auf dem Gerät ist kein Speicherplatz mehr verfügbar"},
        {EROFS, "Das Dateisystem ist nur lesbar"},
        {EMLINK, "Zu viele Links"},
        {EPIPE, "Die Gegenseite hat die Verbindung geschlossen (Broken pipe)"},
        {ENAMETOOLONG, "Der Dateiname ist zu lang"},
        {ENOTEMPTY, "Das Verzeichnis ist nicht leer"},
        {ELOOP, "Zu viele Ebenen von symbolischen Links"},
        {EOVERFLOW, "Der Wert ist für den Datentyp zu groß"},
        {EOPNOTSUPP, "Die Operation wird nicht unterstützt"},
        {ENOTCONN, "Der Transportendpunkt ist nicht verbunden"},
        {ETIMEDOUT, "Die Wartezeit ist abgelaufen"},
        {ESTALE, "Veralteter Dateizugriff (NFS)"},
        {EDQUOT, "Das Speicherkontingent (Quota) ist überschritten"},
    };
    if (!english)
        for (const Reason& r : reasons)
            if (r.error == error)
                return QString::fromUtf8(r.german);
    // strerror answers in the encoding of the locale, unlike the list above, which is UTF-8, hence
    // the other conversion. It may reuse its buffer at the next call, so the text is turned into a
    // QString of its own at once.
    return QString::fromLocal8Bit(std::strerror(error));
}

// The word depends solely on whether the listing was stopped; folders that could not be read do
// not change it and are reported by the texts below.
QString ListingEndWord(bool stopped, bool english) {
    if (stopped)
        return english ? QStringLiteral("Cancelled") : QStringLiteral("Abgebrochen");
    return english ? QStringLiteral("Done") : QStringLiteral("Fertig");
}

// The phrase has no verb, so in both languages only the noun follows the count: "1 folder not
// read", "2 folders not read". UnreadFoldersHeading sets it into its first sentence, so it has to
// read well there and on its own.
QString LeftOutFoldersText(quint64 count, const QString& shown, bool english) {
    return (english ? QStringLiteral("%1 %2 not read") : QStringLiteral("%1 %2 nicht gelesen"))
        .arg(shown, CountNoun(count, Counted::Folders, english));
}

// Puts together up to two sentences, each with its own condition: folders never entered because
// the listing was stopped, and folders that were tried and could not be read. When neither
// applies, the result is empty.
QString UnreadFoldersHeading(quint64 leftOut, const QString& shown, bool unreadable, bool english) {
    QString text;
    // Zero leaves the sentence out, and `shown` is then not used. With two folders the English
    // sentence ends "and is incomplete: 2 folders not read."
    if (leftOut > 0)
        text = (english ? QStringLiteral("The last listing was cancelled with the Info button "
                                         "and is incomplete: %1.")
                        : QStringLiteral("Die letzte Liste wurde mit dem Info-Knopf abgebrochen "
                                         "und ist unvollständig: %1."))
                   .arg(LeftOutFoldersText(leftOut, shown, english));
    if (unreadable) {
        // The blank line is needed only between two sentences; without this test a heading with
        // the second alone would begin with empty lines.
        if (!text.isEmpty())
            text += QStringLiteral("\n\n");
        // Ends in a colon because the list of folders follows it. For that reason it must stay the
        // last part of the heading.
        text += english ? QStringLiteral("The last listing could not read these folders and "
                                         "lists them as empty:")
                        : QStringLiteral("Diese Ordner konnten für die letzte Liste nicht "
                                         "gelesen werden; sie stehen darin leer:");
    }
    return text;
}

// arg replaces "%1" and leaves the second percent sign, which no digit follows, as it is: 7 gives
// "Sortieren: 7 %". The value is written as given, without being held between 0 and 100.
QString SortProgressText(int percent, bool english) {
    return (english ? QStringLiteral("Sorting the lines: %1 %") : QStringLiteral("Sortieren: %1 %"))
        .arg(percent);
}

// As in the other texts, `count` only decides the noun: one line gives "1 Zeile sortiert". `shown`
// goes in unchanged, so its thousands dots appear in the English text as well: "2.500 lines
// sorted".
QString SortedLinesText(quint64 count, const QString& shown, bool english) {
    return (english ? QStringLiteral("%1 %2 sorted") : QStringLiteral("%1 %2 sortiert"))
        .arg(shown, CountNoun(count, Counted::Lines, english));
}

// Stands while the sort is still running, so it names the number of lines and ends in dots instead
// of giving a percentage as SortProgressText does.
QString SortingLinesText(quint64 count, const QString& shown, bool english) {
    return (english ? QStringLiteral("Sorting: %1 %2 ...") : QStringLiteral("Sortieren: %1 %2 ..."))
        .arg(shown, CountNoun(count, Counted::Lines, english));
}

} // namespace listavo
