// SPDX-License-Identifier: GPL-3.0-or-later
#include "GermanTexts.h"

#include <QHash>

#include <iterator>

namespace listavo {

namespace {

// In the order of the program's layers: the namespace, the tree, its dialogs, the windows.
constexpr GermanText kTexts[] = {
    // The virtual folders and the desktop.
    {"Namespace", "Home", "Persönlicher Ordner"},
    {"Namespace", "Computer", "Computer"},
    {"Namespace", "Trash", "Papierkorb"},
    {"Namespace", "Network", "Netzwerk"},
    {"Namespace", "Bookmarks", "Lesezeichen"},
    {"Namespace", "Desktop", "Schreibtisch"},
    // The item menu: captions (one access key each) and help texts.
    {"Namespace", "&Open", "Ö&ffnen"},
    {"Namespace", "Open &Containing Folder", "Über&geordneten Ordner öffnen"},
    {"Namespace", "&Copy Path", "Pfad &kopieren"},
    {"Namespace", "Rena&me", "&Umbenennen"},
    {"Namespace", "&New Folder", "&Neuer Ordner"},
    {"Namespace", "Move to &Trash", "In den &Papierkorb verschieben"},
    {"Namespace", "P&roperties", "&Eigenschaften"},
    {"Namespace", "Opens the item with its default program",
     "Öffnet das Objekt mit seinem Standardprogramm"},
    {"Namespace", "Opens the folder that holds the item",
     "Öffnet den Ordner, der das Objekt enthält"},
    {"Namespace", "Copies the item's path to the clipboard",
     "Kopiert den Pfad des Objekts in die Zwischenablage"},
    {"Namespace", "Gives the item a new name", "Gibt dem Objekt einen neuen Namen"},
    {"Namespace", "Makes a new folder in this folder",
     "Legt in diesem Ordner einen neuen Ordner an"},
    {"Namespace", "Moves the items to the trash", "Verschiebt die Objekte in den Papierkorb"},
    {"Namespace", "Shows the item's properties", "Zeigt die Eigenschaften des Objekts"},
    // A new folder's name.
    {"Namespace", "New Folder", "Neuer Ordner"},
    {"Namespace", "New Folder (%1)", "Neuer Ordner (%1)"},
    // Why an item stays out of the trash.
    {"Namespace", "\"%1\" cannot be moved to the trash",
     "„%1“ kann nicht in den Papierkorb verschoben werden"},
    {"Namespace", "The trash %1 cannot be made", "Der Papierkorb %1 kann nicht angelegt werden"},
    {"Namespace", "\"%1\" is on another file system than the trash (%2) and is left where it is",
     "„%1“ liegt auf einem anderen Dateisystem als der Papierkorb (%2) und bleibt, wo es ist"},
    {"Namespace", "No free name in the trash for \"%1\"",
     "Kein freier Name im Papierkorb für „%1“"},

    // The tree.
    {"TShellTree", "reading …", "wird gelesen …"},
    {"TShellTree", "%1 (not answering)", "%1 (antwortet nicht)"},
    {"TShellTree", "The folder \"%1\" is not answering; it is shown as soon as it answers.",
     "Der Ordner „%1“ antwortet nicht; er wird gezeigt, sobald er antwortet."},
    {"TreeCommandHost", "Move to Trash", "In den Papierkorb verschieben"},

    // The properties of an item.
    {"PropertiesDialog", "Properties of %1", "Eigenschaften von %1"},
    {"PropertiesDialog", "Close", "Schließen"},
    {"PropertiesDialog", "Name", "Name"},
    {"PropertiesDialog", "Path", "Pfad"},
    {"PropertiesDialog", "Error", "Fehler"},
    {"PropertiesDialog", "Type", "Typ"},
    {"PropertiesDialog", "Size", "Größe"},
    {"PropertiesDialog", "Modified", "Geändert"},
    {"PropertiesDialog", "Accessed", "Letzter Zugriff"},
    {"PropertiesDialog", "Changed", "Status geändert"},
    {"PropertiesDialog", "Owner", "Eigentümer"},
    {"PropertiesDialog", "Group", "Gruppe"},
    {"PropertiesDialog", "Permissions", "Zugriffsrechte"},
    {"PropertiesDialog", "Attributes", "Attribute"},
    {"PropertiesDialog", "Link to %1", "Verweis auf %1"},
    {"PropertiesDialog", "Folder", "Ordner"},
    {"PropertiesDialog", "Special file", "Spezialdatei"},
    {"PropertiesDialog", "(not summed up)", "(nicht zusammengezählt)"},
    {"PropertiesDialog", "%1 bytes", "%1 Bytes"},
    {"PropertiesDialog", "read-only", "schreibgeschützt"},
    {"PropertiesDialog", "hidden", "versteckt"},
    {"PropertiesDialog", "system", "System"},
    {"PropertiesDialog", "folder", "Ordner"},
    {"PropertiesDialog", "archive", "Archiv"},
    {"PropertiesDialog", "none", "keine"},

    // The confirmation and options dialogs.
    {"TForm3", "Cancel", "Abbrechen"},
    {"TForm4", "Listavo options", "Listavo Optionen"},
    {"TForm4", "Page indent:", "Seiteneinzug:"},
    {"TForm4", "Close", "Schließen"},
    {"TForm4", "Catalogue file:", "Katalogdatei:"},
    {"TForm4", "Choose the catalogue file", "Katalogdatei wählen"},
    {"Namespace", "Catalogue", "Katalog"},
    {"Namespace", "Add folder to c&atalogue ...", "Ordner k&atalogisieren …"},
    {"Namespace", "Records the folder and everything below it in the catalogue",
     "Nimmt den Ordner mit allem darunter in den Katalog auf"},
    {"Namespace", "Remove from c&atalogue ...", "Aus dem K&atalog entfernen …"},
    {"Namespace", "Removes the snapshot from the catalogue",
     "Entfernt den Snapshot aus dem Katalog"},
};

// Joins context and English text into one lookup key, so that one hash serves both. Index builds
// its keys here and GermanTranslator::translate its questions, so the two cannot drift apart. Both
// strings must be null-terminated and are compared byte for byte: "Folder" and "folder" of
// PropertiesDialog are two keys.
QByteArray Key(const char* context, const char* english) {
    QByteArray key(context);
    // The separator keeps the border between the parts: without it, context "ab" with text "c" and
    // context "a" with text "bc" would both give "abc". It is a control character that none of the
    // table's texts contains.
    key += '\x04';
    key += english;
    return key;
}

// Turns kTexts into a hash, so that a translation costs one lookup instead of a walk through the
// table. Windows ask for their texts again at each change of language, but the hash is built just
// once.
const QHash<QByteArray, QString>& Index() {
    // A local static is initialised on the first call, and C++ makes other threads wait until that
    // is finished. Being const, it can afterwards be read without a lock.
    static const QHash<QByteArray, QString> index = [] {
        QHash<QByteArray, QString> h;
        // Room for the whole table at once, so the hash does not grow and rehash while it fills.
        h.reserve(static_cast<qsizetype>(std::size(kTexts)));
        // insert replaces the value of a key that is there already, so if a context and text stood
        // in the table twice, the later row would count. The same text under two contexts is no
        // duplicate: "Close" has one row for PropertiesDialog and one for TForm4.
        for (const GermanText& t : kTexts)
            h.insert(Key(t.context, t.english), QString::fromUtf8(t.german));
        return h;
    }();
    return index;
}

} // namespace

// The span points into the constant table itself: nothing is copied, and it stays valid for the
// whole run.
std::span<const GermanText> GermanTexts() {
    return kTexts;
}

// Qt asks the installed translators in turn and takes the first answer that is not a null string;
// when none has one, it shows the English source text. Every way out without a translation must
// therefore give a null QString. The number is ignored, as the table holds no plural forms.
QString GermanTranslator::translate(const char* context, const char* sourceText,
                                    const char* disambiguation, int) const {
    // Key needs both pointers. The table has no column for a disambiguation, so a text asked for
    // with one is left to others; an empty one counts as none.
    if (!context || !sourceText || (disambiguation && *disambiguation))
        return {};
    // value gives a default-constructed, null QString for an unknown key, which passes the
    // question on. "Close" in TForm4 gives "Schließen"; "Close" in TForm3, which has no such row,
    // gives null.
    return Index().value(Key(context, sourceText));
}

} // namespace listavo
