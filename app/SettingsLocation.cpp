// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace {
// Chooses the settings file's path from what is on disk at each call; nothing is created or
// remembered here.
const QString iniName = QStringLiteral("listavo.ini");
}

QString SettingsFilePath(const QString& executableFolder, const QString& configHome) {
    const QString beside = QDir(executableFolder).filePath(iniName);
    // The write permission tested is the folder's, not the file's: a listavo.ini in a read-only
    // folder is passed over for the one under configHome.
    if (QFileInfo(beside).isFile() &&
        ::access(QFile::encodeName(executableFolder).constData(), W_OK) == 0)
        return beside;
    // Returned whether or not it exists: configHome "/home/u/.config" gives
    // "/home/u/.config/listavo/listavo.ini".
    return QDir(configHome).filePath(QStringLiteral("listavo/") + iniName);
}

QString SettingsFilePath() {
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    // Relative values do not count, as for every XDG base folder.
    if (configHome.isEmpty() || QDir::isRelativePath(configHome))
        configHome = QDir::homePath() + QStringLiteral("/.config");
    return SettingsFilePath(QCoreApplication::applicationDirPath(), configHome);
}
