// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pieces of text the main window and its dialogs write into the status bar and their
// messages, in the interface language (translation context "StatusTexts").

#include "TextFormat.h"

#include <QCoreApplication>
#include <QString>

#include <string>

enum class Counted { Lines, Folders, Files };

class StatusTexts {
    Q_DECLARE_TR_FUNCTIONS(StatusTexts)

public:
    // The noun for `count` things, singular for exactly one ("Zeile", "Zeilen").
    static QString CountNoun(quint64 count, Counted what);
    // "N Ordner konnten nicht gelesen werden", `shown` the count as the status bar writes it.
    static QString UnreadFoldersText(quint64 count, const QString& shown);
    // Why a system call failed (`error`, an errno value): the catalogue's words for the
    // errors a listing, a save or an export meets, the system's text for the rare rest.
    static QString ErrorReason(int error);
    // "Fertig", or "Abgebrochen" for a listing the Info button stopped, and the words for the
    // folders it did not enter ("N Ordner nicht gelesen").
    static QString ListingEndWord(bool stopped);
    static QString LeftOutFoldersText(quint64 count, const QString& shown);
    // The heading of the dialog of folders not read: `leftOut` folders the Info button left
    // out (none: no sentence for them), then, when `unreadable`, the sentence over the list.
    static QString UnreadFoldersHeading(quint64 leftOut, const QString& shown, bool unreadable);
    // A sort of the pane's lines: "Sortieren: 42 %" while it runs, "1.234 Zeilen sortiert" at
    // its end; a branch listing that sorts its lines once read: "Sortieren: 1.234 Zeilen ...".
    static QString SortProgressText(int percent);
    static QString SortedLinesText(quint64 count, const QString& shown);
    static QString SortingLinesText(quint64 count, const QString& shown);
};

// A number with the listings' thousands dots: "1.234".
inline QString dotted(quint64 value) {
    return QString::fromStdString(listavo::IntToDottedStr(value));
}

// A path as the listings show it (control characters escaped).
inline QString shown(const std::string& path) {
    return QString::fromStdString(listavo::DisplayName(path));
}

// A count and its noun: "1 Zeile", "1.234 Zeilen".
inline QString counted(quint64 n, Counted what) {
    return dotted(n) + QLatin1Char(' ') + StatusTexts::CountNoun(n, what);
}
