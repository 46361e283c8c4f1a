// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The settings file "listavo.ini". Portable mode: a listavo.ini beside the executable, in a
// folder the user may write, is used. Otherwise it lives in the user's configuration
// folder ($XDG_CONFIG_HOME/listavo, default ~/.config/listavo), created on first save.
QString SettingsFilePath(const QString& executableFolder, const QString& configHome);

// The same for this process: the executable's folder and the environment.
QString SettingsFilePath();
