// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>

// Where the desktop names no icon theme (a bare X server, headless runs), looks for the
// installed themes in the usual data folders and takes Adwaita. Call once after the
// application object exists.
void EnsureIconTheme();

// One of the program's own pictures, by file name without ".svg".
QIcon Picture(const QString& name);

// The icon theme's picture for a standard action, or the program's own picture where the
// theme has none.
QIcon ThemeIcon(const QString& themeName, const QString& picture);
