// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellIcons.h"

#include "ShellImageList.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStandardPaths>

using listavo::ShellImageList;

namespace {

// Turns an image-list index and an overlay number into a QIcon and keeps the answer for later
// calls. A request with an overlay first takes the plain picture, then paints an emblem over it at
// each of the sizes below. Both steps ask the icon theme first and fall back to pictures painted
// here with QPainter. Plain and composed icons share one hash, kept apart by the low byte of the
// key. The theme is settled in the constructor, before the first lookup.
constexpr int kSizes[] = {16, 24, 32};

// Where the desktop names no icon theme (a bare X server, headless runs) the installed
// Adwaita theme is taken, if there is one.
void ensureIconTheme() {
    // hicolor is the common fallback theme of desktops, so finding it counts as having no theme,
    // just like an empty name.
    const QString current = QIcon::themeName();
    if (!current.isEmpty() && current != QStringLiteral("hicolor"))
        return;
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& p :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                   QStandardPaths::LocateDirectory))
        if (!paths.contains(p))
            paths << p;
    // Qt looks a theme up in its search paths, so the added directories must be known before
    // Adwaita is named. They stand behind the existing ones, which keep their precedence.
    QIcon::setThemeSearchPaths(paths);
    for (const QString& p : paths) {
        if (QFileInfo::exists(p + QStringLiteral("/Adwaita/index.theme"))) {
            QIcon::setThemeName(QStringLiteral("Adwaita"));
            return;
        }
    }
}

// The tree's own pictures, for a system without an icon theme.
enum class Drawn { File, Folder, Drive, Link, Share };

QPixmap draw(Drawn kind, int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The shapes are laid out on a grid of 16 by 16 units. At size 24 s is 1.5, so the folder's
    // left edge at 1.5 lands on pixel 2.25.
    const qreal s = size / 16.0;
    p.scale(s, s);
    p.setPen(QPen(QColor(60, 60, 60), 0.8));
    switch (kind) {
    case Drawn::File: {
        QPainterPath page;
        page.moveTo(3.5, 1.5);
        page.lineTo(9.5, 1.5);
        page.lineTo(12.5, 4.5);
        page.lineTo(12.5, 14.5);
        page.lineTo(3.5, 14.5);
        page.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(page);
        break;
    }
    case Drawn::Folder:
        p.setBrush(QColor(229, 184, 76));
        p.drawRoundedRect(QRectF(1.5, 4.5, 13, 9.5), 1, 1);
        p.drawRect(QRectF(1.5, 3, 5, 2));
        break;
    case Drawn::Drive:
        p.setBrush(QColor(190, 190, 190));
        p.drawRoundedRect(QRectF(1.5, 5.5, 13, 6), 1.5, 1.5);
        p.setBrush(QColor(80, 200, 80));
        p.drawEllipse(QPointF(12, 8.5), 1, 1);
        break;
    case Drawn::Link:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(0.5, 8.5, 7, 7));
        p.setPen(QPen(QColor(30, 30, 160), 1.2));
        p.drawLine(QPointF(2, 14), QPointF(6, 10));
        p.drawLine(QPointF(3.5, 10), QPointF(6, 10));
        p.drawLine(QPointF(6, 10), QPointF(6, 12.5));
        break;
    case Drawn::Share:
        p.setBrush(QColor(70, 130, 200));
        p.drawEllipse(QRectF(0.5, 8.5, 7, 7));
        break;
    }
    return pm;
}

QIcon drawnIcon(Drawn kind) {
    QIcon icon;
    for (int size : kSizes)
        icon.addPixmap(draw(kind, size));
    return icon;
}

// Yields only File, Drive or Folder; the Share and Link pictures are chosen in emblem(). An index
// without a case of its own gets the file page.
Drawn drawnKindOf(int index) {
    switch (index) {
    case ShellImageList::FileIndex:
        return Drawn::File;
    case ShellImageList::DriveIndex:
    case ShellImageList::RemovableDriveIndex:
    case ShellImageList::NetworkDriveIndex:
    case ShellImageList::ComputerIndex:
        return Drawn::Drive;
    case ShellImageList::FolderIndex:
    case ShellImageList::FolderOpenIndex:
    case ShellImageList::HomeIndex:
    case ShellImageList::NetworkIndex:
    case ShellImageList::TrashIndex:
    case ShellImageList::TrashFullIndex:
    case ShellImageList::DesktopIndex:
    case ShellImageList::BookmarksIndex:
        return Drawn::Folder;
    default:
        return Drawn::File;
    }
}

// A null icon means "not found" to the callers, which then try the next name.
QIcon fromTheme(const std::string& name) {
    return name.empty() ? QIcon() : QIcon::fromTheme(QString::fromStdString(name));
}

} // namespace

ShellIcons& ShellIcons::instance() {
    static ShellIcons icons;
    return icons;
}

ShellIcons::ShellIcons() {
    ensureIconTheme();
    // The pictures go with the application object, not after it.
    qAddPostRoutine([] { ShellIcons::instance().cache_.clear(); });
}

QIcon ShellIcons::base(int index) {
    // The shift leaves the low byte for the overlay: index 3 gives 768 here, and the same index
    // with overlay 2 gives 770 in icon().
    const qint64 key = qint64(index) << 8;
    if (auto it = cache_.constFind(key); it != cache_.constEnd())
        return *it;
    QIcon icon;
    // The sign is tested before the cast, since a negative index would become a huge size_t. An
    // index outside the list leaves the icon null, and that answer is cached too.
    if (index >= 0 && static_cast<size_t>(index) < ShellImageList::instance().count()) {
        const listavo::ImageListEntry entry = ShellImageList::instance().entry(index);
        icon = fromTheme(entry.iconName);
        for (size_t i = 0; icon.isNull() && i < entry.fallbacks.size(); ++i)
            icon = fromTheme(entry.fallbacks[i]);
        if (icon.isNull())
            icon = drawnIcon(drawnKindOf(index));
    }
    cache_.insert(key, icon);
    return icon;
}

QIcon ShellIcons::emblem(int overlay) {
    QIcon icon = fromTheme(ShellImageList::overlayIconName(overlay));
    if (icon.isNull())
        icon = drawnIcon(overlay == 1 ? Drawn::Share : Drawn::Link);
    return icon;
}

QIcon ShellIcons::icon(int index, int overlay) {
    if (overlay <= 0)
        return base(index);
    const qint64 key = (qint64(index) << 8) | (overlay & 0xFF);
    if (auto it = cache_.constFind(key); it != cache_.constEnd())
        return *it;
    const QIcon picture = base(index);
    QIcon composed;
    if (!picture.isNull()) {
        const QIcon mark = emblem(overlay);
        for (int size : kSizes) {
            QPixmap pm = picture.pixmap(size, size);
            if (pm.isNull())
                continue;
            QPainter p(&pm);
            // The emblem covers half the width and height: on a 16-pixel picture e is 8 and the
            // square starts at (0, 8). pm.height() is used because QIcon may return a smaller
            // pixmap than asked for.
            const int e = size / 2;
            p.drawPixmap(QRect(0, pm.height() - e, e, e), mark.pixmap(e, e));
            // Painting ends before the pixmap is handed on, so the icon receives the finished
            // picture.
            p.end();
            composed.addPixmap(pm);
        }
    }
    cache_.insert(key, composed);
    return composed;
}
