// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pictures of the shell image list: each entry's theme name (or its fallbacks) from the
// icon theme, the tree's own drawn pictures where the theme has none, and the overlays
// (1 the shared-folder emblem, 2 the link arrow) drawn over the lower left corner.
// User-interface thread only.

#include <QHash>
#include <QIcon>

class ShellIcons {
public:
    static ShellIcons& instance();

    // The picture of image-list entry `index` with overlay image `overlay` (0 none); a null
    // icon for an index that is not in the list.
    QIcon icon(int index, int overlay = 0);

private:
    ShellIcons();
    QIcon base(int index);
    QIcon emblem(int overlay);

    QHash<qint64, QIcon> cache_;
};
