// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// What the program's first argument asks for when the window starts. A folder that exists
// opens in the tree and becomes the current folder; any other non-empty first argument,
// whatever it says, starts the interface in English. Later arguments are not read.
// ("--version", "--help" and "-h" never get here: the program answers them before the
// window is made.)
struct StartArguments {
    QString folder;       // absolute, as the tree takes it; empty for none
    bool english = false; // switch the interface to English at start
};

// `arguments` as QCoreApplication::arguments() gives them, the program's name first.
StartArguments ReadStartArguments(const QStringList& arguments);
