// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The fixture of the tree control's tests: a tree on the desktop of a temporary namespace.

#include "TreeFixture.h"

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

namespace treetest {

using Names_ = std::vector<std::string>;

class ShellTreeTest : public TreeFixture {
protected:
    std::unique_ptr<TShellTree> DesktopTree() {
        auto t = std::make_unique<TShellTree>();
        t->ShowMessages = false;
        t->HandleNeeded();
        Settle(*t);
        return t;
    }

    // A shown tree of the given size.
    static void Show(TShellTree& t, int width, int height) {
        t.resize(width, height);
        t.show();
        QApplication::processEvents();
    }

    // The node of a path below the tree's root, opening the way.
    static TShellnode* NodeAt(TShellTree& t, const std::string& p) {
        t.SetPath(p);
        Settle(t);
        return t.Selected();
    }
};

} // namespace treetest
