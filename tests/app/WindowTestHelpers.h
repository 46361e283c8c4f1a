// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the window tests read off the text pane and the main window.

#include "FolderListingWorker.h"
#include "TempTree.h"
#include "TextPane.h"
#include "TForm1.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTest>

#include <memory>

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

// A window that does not show the About box when it is first shown.
inline std::unique_ptr<TForm1> quietWindow() {
    auto w = std::make_unique<TForm1>();
    w->AboutOnFirstShow = false;
    return w;
}

// The listings of the current folder run off the window's thread: waits for their lines.
inline bool listed(const TForm1& w) {
    return QTest::qWaitFor([&] { return !w.FolderListings->isRunning(); }, 10000);
}

// The working folder of the window tests: a.txt 12 bytes, B.txt 2000, c.txt 1234567
// read-only, abcdefghij.txt 5, and a folder.
inline std::unique_ptr<TempTree> sampleFolder() {
    auto tree = std::make_unique<TempTree>();
    tree->file("a.txt", 12, LocalTime(2003, 2, 3, 7, 5, 9));
    tree->file("B.txt", 2000, LocalTime(2010, 6, 1, 0, 0, 0));
    tree->file("c.txt", 1234567, LocalTime(2020, 12, 31, 10, 15, 7));
    tree->mode("c.txt", 0444);
    tree->file("abcdefghij.txt", 5, LocalTime(2021, 1, 2, 3, 4, 6));
    tree->dir("folder-not-listed");
    return tree;
}
