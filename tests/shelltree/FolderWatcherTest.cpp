// SPDX-License-Identifier: GPL-3.0-or-later
// A folder's watcher on its own, without a tree: what it calls, and when it cannot watch.

#include "TDiscMonitorThread.h"
#include "TempTree.h"
#include "Waits.h"

#include <QThread>

#include <gtest/gtest.h>

namespace {

TEST(FolderWatcherTest, AChangeCallsTheRefreshOnTheCallersThread) {
    TempTree tree;
    const Qt::HANDLE self = QThread::currentThreadId();
    int refreshes = 0;
    bool elsewhere = false;
    TDiscMonitorThread watcher(tree.root(), 3, [&] {
        ++refreshes;
        elsewhere = elsewhere || QThread::currentThreadId() != self;
    });
    ASSERT_FALSE(watcher.Failed());
    tree.file("new.txt");
    ASSERT_TRUE(WaitFor([&] { return refreshes > 0; }));
    EXPECT_FALSE(elsewhere);

    // Once its node is going, a report reaches nobody.
    watcher.ClearNode();
    const int before = watcher.Refreshes();
    tree.dir("sub");
    ASSERT_TRUE(WaitFor([&] { return watcher.Refreshes() > before; }));
    EXPECT_EQ(refreshes, before);
}

TEST(FolderWatcherTest, WhatCannotBeWatchedGivesAFailedWatcher) {
    TempTree tree;
    const std::string file = tree.file("plain.txt");
    for (const std::string& path : {file, tree.path("missing")}) {
        SCOPED_TRACE(path);
        TDiscMonitorThread watcher(path, 3, [] {});
        EXPECT_TRUE(WaitFor([&] { return watcher.Failed(); }));
    }
}

} // namespace
