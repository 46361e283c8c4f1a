// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <span>

namespace listavo {

// The interface language of the main window, kept in menu15's Tag.
enum LanguageTag { GermanTag = 0, EnglishTag = 1 };

enum class TextProperty { Caption, Hint }; // Hint: the status tip of a button
enum class Lowering { Never, Both, EnglishOnly };

// One text that switching the language rewrites. Texts are UTF-8.
struct LanguageRow {
    const char* control; // object name of the menu item, button, label or group box
    TextProperty property;
    const char* english; // set when switching to English
    const char* german;  // set when switching back to German
    Lowering lowered;    // lowered (A-Z only) before it is set, in which direction
};

// The rows, in the order the switch assigns them.
std::span<const LanguageRow> LanguageRows();

// The index of a control's row for a property, or -1.
int LanguageRowIndex(const QString& control, TextProperty property);

// The text a row's property has when the window is built: the German column, except
// where the built window differs (the accelerator of "&Aktion", the hints written with
// capital umlauts, and the hints that are worded otherwise or empty).
QString StartupText(int row);
QStringList StartupTexts();

// Lower case for the letters A to Z only; umlauts, ß and everything else stay.
QString LowerAsciiLetters(const QString& text);

// The result of menu15Click: the new Tag and every row's new text.
struct LanguageSwitch {
    int tag;
    QStringList texts;
};

// menu15Click as a pure function of the current Tag and the current texts (one per row,
// in row order): Tag 0 sets the English column and Tag 1, Tag 1 the German column and
// Tag 0, with the lowering of each row; any other Tag changes nothing.
LanguageSwitch SwitchLanguage(int tag, const QStringList& texts);

// The confirmation question of the recursive listings is German while BStempel's caption
// reads exactly "Zeitstempel", English otherwise.
bool AsksInGerman(const QString& bStempelCaption);

// The status bar's counts in words, in the language of the confirmation question: the
// noun for `count` things, singular for exactly one ("1 Zeile", "2 Zeilen", "1 line").
enum class Counted { Lines, Folders, Files };
QString CountNoun(quint64 count, Counted what, bool english);

// "N Ordner konnten nicht gelesen werden" / "N folders could not be read", with `shown`
// the count as the status bar writes it.
QString UnreadFoldersText(quint64 count, const QString& shown, bool english);

// Why a system call failed (`error`, an errno value), in the interface language: the
// system's own text in English; in German the table's, for the errors a listing, a save or
// an export meets, and the system's text for the rare rest.
QString ErrorReason(int error, bool english);

// A listing the Info button stopped: "Abgebrochen" / "Cancelled" where a finished one says
// "Fertig" / "Done", and the words for the folders it did not enter ("N Ordner nicht
// gelesen" / "N folders not read"), `shown` the count as the status bar writes it.
QString ListingEndWord(bool stopped, bool english);
QString LeftOutFoldersText(quint64 count, const QString& shown, bool english);
// The heading of the dialog of folders not read: `leftOut` folders the Info button left
// out (none: no sentence for them), then, when `unreadable`, the sentence over the list.
QString UnreadFoldersHeading(quint64 leftOut, const QString& shown, bool unreadable, bool english);

// A sort of the pane's lines in the status bar: "Sortieren: 42 %" while it runs, and at
// its end "1.234 Zeilen sortiert" / "1.234 lines sorted", `shown` the count as the status
// bar writes it.
QString SortProgressText(int percent, bool english);
QString SortedLinesText(quint64 count, const QString& shown, bool english);
// A branch listing that sorts its lines once they are read: "Sortieren: 1.234 Zeilen ...".
QString SortingLinesText(quint64 count, const QString& shown, bool english);

} // namespace listavo
