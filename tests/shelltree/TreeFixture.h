// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A namespace in a temporary tree for the tree's tests: a home with desktop and documents
// folders, a trash, a mount table with "/" alone, no user shares. Every test checks that
// every identifier list was given back once its trees are gone. A scripted folder for what
// the file system cannot show on demand is in ScriptedFolder.h.

#include "BackgroundWork.h"
#include "FolderReader.h"
#include "ScriptedFolder.h"
#include "ShellFolder.h"
#include "ShellSandbox.h"
#include "TaskAllocator.h"
#include "TShellTree.h"
#include "Waits.h"

#include <QtTest>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace treetest {

using namespace listavo;

// The captions of a node's children, in order.
inline std::vector<std::string> Names(const TShellnode* node) {
    std::vector<std::string> names;
    for (int i = 0; node && i < node->Count(); ++i)
        names.push_back(node->Item(i)->Text());
    return names;
}

inline TShellnode* Child(const TShellnode* node, const std::string& name) {
    for (int i = 0; node && i < node->Count(); ++i)
        if (node->Item(i)->Text() == name)
            return node->Item(i);
    return nullptr;
}

// Runs the event loop until the tree has nothing under way: its readings arrived, its
// navigation done, its new watchers made. Nothing the tree does waits for a folder, so a
// test that looks at the nodes after an action lets them come first.
inline void Settle(TShellTree& t) {
    EXPECT_TRUE(WaitFor([&] { return t.Idle(); })) << "the tree's readings did not end";
}

class TreeFixture : public ::testing::Test, protected ShellSandbox {
protected:
    void SetUp() override {
        tree.dir("home/Desktop");
        tree.dir("home/Documents");
        WriteFile(env.configHome + "/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                      "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n"
                                                      "XDG_TEMPLATES_DIR=\"$HOME/\"\n");
        tree.dir("home/.local/share/Trash/files");
        tree.dir("home/.local/share/Trash/info");
        tree.dir("usershares");
        WriteFile(env.mountInfo, "21 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n");
        EnterSandbox();
    }

    void TearDown() override {
        // A reading cancelled with its tree gives its lists back when its worker lets go; a
        // path parsed on a thread of its own gives its list back when its answer, queued to
        // the application, is dropped.
        EXPECT_TRUE(WaitFor([this] {
            return FolderReadsAlive() == 0 && BackgroundWork::Running() == 0 && ListsGivenBack();
        }));
        LeaveSandbox();
    }

    // A tree with its root on a folder of the temporary tree, built (it has its window).
    std::unique_ptr<TShellTree> FolderTree(const std::string& rel,
                                           TVisOptions options = {TF_FOLDERS}) {
        auto t = std::make_unique<TShellTree>();
        t->ShowMessages = false;
        t->SetRootUsePIDL(false);
        t->SetRootDir(tree.path(rel));
        t->SetOptions(options);
        t->HandleNeeded();
        Settle(*t);
        return t;
    }

    std::string path(const std::string& rel) const { return root + "/" + rel; }
};

} // namespace treetest
