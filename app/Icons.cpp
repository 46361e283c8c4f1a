// SPDX-License-Identifier: GPL-3.0-or-later
#include "Icons.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// Gives Qt an icon theme when none is set, by widening the search paths and choosing Adwaita if
// one of them holds it. Where none does, the theme name stays empty, and ThemeIcon() falls back to
// the program's own pictures.
void EnsureIconTheme() {
    if (!QIcon::themeName().isEmpty())
        return;
    QStringList paths = QIcon::themeSearchPaths();
    const QStringList found =
        QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                  QStandardPaths::LocateDirectory);
    for (const QString& p : found)
        if (!paths.contains(p))
            paths << p;
    // Put in front, so that a theme in the user's own folder is found before an installed one.
    const QString legacy = QDir::homePath() + QStringLiteral("/.icons");
    if (QFileInfo(legacy).isDir() && !paths.contains(legacy))
        paths.prepend(legacy);
    QIcon::setThemeSearchPaths(paths);
    for (const QString& p : paths) {
        if (QFileInfo::exists(p + QStringLiteral("/Adwaita/index.theme"))) {
            QIcon::setThemeName(QStringLiteral("Adwaita"));
            return;
        }
    }
}

QIcon Picture(const QString& name) {
    return QIcon(QStringLiteral(":/listavo/") + name + QStringLiteral(".svg"));
}

// Asks the theme first because fromTheme() gives an empty icon for an unknown name.
QIcon ThemeIcon(const QString& themeName, const QString& picture) {
    if (QIcon::hasThemeIcon(themeName))
        return QIcon::fromTheme(themeName);
    return Picture(picture);
}
