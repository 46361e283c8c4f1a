// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small pieces of the texts the main window writes into its status bar.

#include "LanguageTable.h"
#include "TextFormat.h"

#include <QString>

#include <string>

// A number with the listings' thousands dots: "1.234".
inline QString dotted(quint64 value) {
    return QString::fromStdString(listavo::IntToDottedStr(value));
}

// A path as the listings show it (control characters escaped).
inline QString shown(const std::string& path) {
    return QString::fromStdString(listavo::DisplayName(path));
}

// A count and its noun, singular for one: "1 Zeile", "1.234 Zeilen", "2 folders".
inline QString counted(quint64 n, listavo::Counted what, bool english) {
    return dotted(n) + QLatin1Char(' ') + listavo::CountNoun(n, what, english);
}
