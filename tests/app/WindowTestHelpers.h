// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the window tests read off the text pane and the main window.

#include "TextPane.h"
#include "TForm1.h"

#include <QRegularExpression>
#include <QStringList>

// The pane's lines as it shows them.
inline QStringList paneLines(const TextPane& p) {
    QStringList out;
    for (int i = 0; i < p.lineCount(); ++i)
        out << p.line(i);
    return out;
}

inline QStringList paneLines(const TForm1& w) {
    return paneLines(*w.RichEdit1);
}

// The header's date line, with or without the time of day.
inline const QRegularExpression dateLine(R"(^ {10}\d\d\.\d\d\.\d{4}( \d\d:\d\d:\d\d)?$)");
