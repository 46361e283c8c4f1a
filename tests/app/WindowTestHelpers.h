// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the window tests read off the text pane and the main window.

#include "FolderListingWorker.h"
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
