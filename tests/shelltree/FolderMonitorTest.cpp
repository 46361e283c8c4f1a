// SPDX-License-Identifier: GPL-3.0-or-later
// Folder-change monitoring of the shell tree on a temporary namespace: nodes follow the
// disk, filters, restarts, failed watchers, bursts, the watch limit and destruction while
// reports are pending.

#include "InotifyHub.h"
#include "TDiscMonitorThread.h"
#include "TreeFixture.h"

#include <atomic>
#include <dirent.h>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace listavo;
using namespace treetest;

namespace {

TDiscMonitorThread* MonitorOf(const TShellnode* node) {
    return node ? dynamic_cast<TDiscMonitorThread*>(node->FMonitorThread.get()) : nullptr;
}

// The inotify instances this process holds.
int InotifyInstances() {
    int count = 0;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        const auto target = std::filesystem::read_symlink(e.path(), ec);
        if (!ec && target.string().find("inotify") != std::string::npos)
            ++count;
    }
    return count;
}

class FolderMonitorTest : public TreeFixture {
protected:
    // Makes sure every event before this moment was handed out: the hub reads in order, so
    // once a folder made now shows in `sentinelParent`, earlier events were dispatched too.
    void Sentinel(TShellnode* sentinelParent, const std::string& dir) {
        static int n = 0;
        const std::string name = "sentinel" + std::to_string(++n);
        tree.dir(dir + "/" + name);
        ASSERT_TRUE(WaitFor([&] { return Child(sentinelParent, name) != nullptr; }, 1000));
    }
};

TEST_F(FolderMonitorTest, CreateDeleteAndRenameShowWithinASecond) {
    tree.dir("w/a");
    auto t = FolderTree("w");
    TShellnode* root = t->RootNode();
    ASSERT_EQ(Names(root), (std::vector<std::string>{"a"}));
    ASSERT_NE(MonitorOf(root), nullptr);
    EXPECT_FALSE(MonitorOf(root)->Failed());
    EXPECT_EQ(MonitorOf(root)->Filter(), 6u);

    tree.dir("w/b");
    EXPECT_TRUE(WaitFor([&] { return Child(root, "b") != nullptr; }, 1000));
    ASSERT_EQ(::rmdir(path("w/a").c_str()), 0);
    EXPECT_TRUE(WaitFor([&] { return Child(root, "a") == nullptr; }, 1000));
    ASSERT_EQ(::rename(path("w/b").c_str(), path("w/c").c_str()), 0);
    EXPECT_TRUE(WaitFor([&] { return Names(root) == std::vector<std::string>{"c"}; }, 1000));

    // A folder shown without children is watched too: its first subfolder shows.
    TShellnode* c = Child(root, "c");
    ASSERT_NE(MonitorOf(c), nullptr);
    EXPECT_FALSE(c->HasChildren());
    tree.dir("w/c/first");
    EXPECT_TRUE(WaitFor([&] { return c->HasChildren(); }, 1000));
}

TEST_F(FolderMonitorTest, WithoutUpdAutoThreadTheMonitorWakesButNothingChanges) {
    tree.dir("w/a");
    tree.dir("s/x");
    auto t = FolderTree("w");
    auto s = FolderTree("s");
    t->UpdAutoThread = false;
    TDiscMonitorThread* m = MonitorOf(t->RootNode());
    ASSERT_NE(m, nullptr);
    tree.dir("w/b");
    EXPECT_TRUE(WaitFor([&] { return m->Refreshes() > 0; }, 1000));
    Sentinel(s->RootNode(), "s");
    EXPECT_EQ(Names(t->RootNode()), (std::vector<std::string>{"a"}));
    // Read again another way, the folder is there.
    t->RefreshNode(t->RootNode());
    Settle(*t);
    EXPECT_EQ(Names(t->RootNode()), (std::vector<std::string>{"a", "b"}));
}

TEST_F(FolderMonitorTest, FolderFilterIgnoresFilesButNotAttributes) {
    tree.dir("w/a");
    tree.file("w/f.txt");
    tree.dir("s/x");
    auto t = FolderTree("w");
    auto s = FolderTree("s");
    TDiscMonitorThread* m = MonitorOf(t->RootNode());
    ASSERT_NE(m, nullptr);
    tree.file("w/new.txt");
    ASSERT_EQ(::unlink(path("w/f.txt").c_str()), 0);
    Sentinel(s->RootNode(), "s");
    QCoreApplication::processEvents();
    EXPECT_EQ(m->Refreshes(), 0) << "file names are not watched with folders alone";

    ASSERT_EQ(::chmod(path("w/new.txt").c_str(), 0600), 0);
    EXPECT_TRUE(WaitFor([&] { return m->Refreshes() > 0; }, 1000));
}

TEST_F(FolderMonitorTest, FilterChangeRestartsMonitorsAndFilesFollow) {
    tree.dir("w/a/b");
    tree.file("w/f.txt");
    auto t = FolderTree("w");
    TShellnode* root = t->RootNode();
    t->Expand(Child(root, "a"));
    Settle(*t);
    TShellnode* a = Child(root, "a");
    ASSERT_NE(MonitorOf(a), nullptr);

    t->SetOptions({TF_FOLDERS, TF_NONFOLDERS});
    Settle(*t);
    EXPECT_EQ(t->NotifyFilter(), 7u);
    root = t->RootNode();
    ASSERT_NE(MonitorOf(root), nullptr);
    EXPECT_EQ(MonitorOf(root)->Filter(), 7u);
    ASSERT_NE(Child(root, "f.txt"), nullptr);

    // A file node cannot be watched: its monitor fails at once and filter changes skip it.
    TShellnode* file = Child(root, "f.txt");
    ASSERT_NE(MonitorOf(file), nullptr);
    EXPECT_TRUE(MonitorOf(file)->Failed());

    tree.file("w/g.txt");
    EXPECT_TRUE(WaitFor([&] { return Child(root, "g.txt") != nullptr; }, 1000));
    ASSERT_EQ(::rename(path("w/g.txt").c_str(), path("w/h.txt").c_str()), 0);
    EXPECT_TRUE(WaitFor([&] { return Child(root, "h.txt") && !Child(root, "g.txt"); }, 1000));
    ASSERT_EQ(::unlink(path("w/h.txt").c_str()), 0);
    EXPECT_TRUE(WaitFor([&] { return Child(root, "h.txt") == nullptr; }, 1000));

    t->SetOptions({TF_FOLDERS});
    Settle(*t);
    EXPECT_EQ(MonitorOf(t->RootNode())->Filter(), 6u);
}

TEST_F(FolderMonitorTest, ABurstLeadsToAHandfulOfRefreshes) {
    tree.dir("w/a");
    auto t = FolderTree("w");
    TDiscMonitorThread* m = MonitorOf(t->RootNode());
    ASSERT_NE(m, nullptr);
    for (int i = 0; i < 10000; ++i)
        ASSERT_EQ(::mkdir(path("w/d" + std::to_string(i)).c_str(), 0755), 0);
    EXPECT_TRUE(WaitFor([&] { return t->RootNode()->Count() == 10001; }, 10000));
    QCoreApplication::processEvents();
    EXPECT_GE(m->Refreshes(), 1);
    EXPECT_LE(m->Refreshes(), 20);
}

TEST_F(FolderMonitorTest, ABurstWhileTheWindowIsServedLeadsToFewRefreshes) {
    tree.dir("w/a");
    auto t = FolderTree("w");
    TDiscMonitorThread* m = MonitorOf(t->RootNode());
    ASSERT_NE(m, nullptr);
    const uint64_t readingsBefore = t->ReadingsStarted();
    std::thread burst([this] {
        for (int i = 0; i < 10000; ++i)
            ::mkdir(path("w/d" + std::to_string(i)).c_str(), 0755);
    });
    // Waits as long as the watcher makes progress (a refresh done, a folder more in the
    // tree): on a loaded machine the folders come slowly, while a tree that lost a change
    // stops short and stays there.
    auto done = [&] { return t->RootNode()->Count() == 10001; };
    bool all = done();
    for (int count = -1, refreshes = -1; !all;) {
        count = t->RootNode()->Count();
        refreshes = m->Refreshes();
        const bool moved = WaitFor(
            [&] {
                return done() || t->RootNode()->Count() != count || m->Refreshes() != refreshes;
            },
            15000);
        all = done();
        if (!moved)
            break;
    }
    burst.join();
    EXPECT_TRUE(all) << "children in the tree: " << t->RootNode()->Count();
    // The watcher's reports that come while the folder is read share one more reading.
    EXPECT_GE(m->Refreshes(), 1);
    EXPECT_LE(t->ReadingsStarted() - readingsBefore, 30u) << "readings while 10,000 folders came";
}

TEST_F(FolderMonitorTest, ManyWatchedFoldersShareOneInstanceAndTheLimitFailsQuietly) {
    for (int i = 0; i < 300; ++i)
        tree.dir("w/d" + std::to_string(i));
    auto hub = InotifyHub::Instance();
    const int instances = InotifyInstances();
    const size_t before = hub->WatchCount();
    hub->SetWatchLimit(before + 100);
    auto t = FolderTree("w");
    hub->SetWatchLimit(0);
    TShellnode* root = t->RootNode();
    ASSERT_EQ(root->Count(), 300);
    int failed = 0;
    int running = 0;
    for (int i = 0; i < root->Count(); ++i) {
        TDiscMonitorThread* m = MonitorOf(root->Item(i));
        ASSERT_NE(m, nullptr);
        (m->Failed() ? failed : running)++;
    }
    // The limit is used up (the root and the mount table took watches too); the rest failed.
    EXPECT_EQ(hub->WatchCount(), before + 100);
    EXPECT_GE(running, 97);
    EXPECT_EQ(running + failed, 300);
    EXPECT_EQ(InotifyInstances(), instances);
    EXPECT_LE(InotifyInstances(), 1);
    // The tree still follows the folders that are watched.
    tree.dir("w/new");
    EXPECT_TRUE(WaitFor([&] { return Child(root, "new") != nullptr; }, 1000));
    t.reset();
    EXPECT_EQ(hub->WatchCount(), before);
}

// The threads of this process.
int Threads() {
    int count = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

TEST_F(FolderMonitorTest, TenThousandWatchedFoldersUseOneInstanceAndFewThreads) {
    tree.dir("w");
    for (int i = 0; i < 10000; ++i)
        ASSERT_EQ(::mkdir(path("w/d" + std::to_string(i)).c_str(), 0755), 0);
    auto t = FolderTree("w");
    TShellnode* root = t->RootNode();
    ASSERT_EQ(root->Count(), 10000);
    int running = 0;
    for (int i = 0; i < root->Count(); ++i) {
        TDiscMonitorThread* m = MonitorOf(root->Item(i));
        ASSERT_NE(m, nullptr);
        running += m->Failed() ? 0 : 1;
    }
    // Beyond the kernel's watch limit folders are simply not watched.
    EXPECT_GT(running, 0);
    EXPECT_LE(InotifyInstances(), 1);
    EXPECT_LE(Threads(), 16) << Threads() << " threads";
    tree.dir("w/d9999/sub");
    TShellnode* last = Child(root, "d9999");
    if (MonitorOf(last) && !MonitorOf(last)->Failed()) {
        EXPECT_TRUE(WaitFor([&] { return last->HasChildren(); }, 1000));
    }
}

TEST_F(FolderMonitorTest, OverflowRefreshesEveryWatchedFolderOnce) {
    tree.dir("w/a");
    tree.dir("w/b");
    auto t = FolderTree("w");
    TShellnode* root = t->RootNode();
    std::vector<TDiscMonitorThread*> monitors;
    for (TShellnode* n : {root, Child(root, "a"), Child(root, "b")}) {
        ASSERT_NE(MonitorOf(n), nullptr);
        monitors.push_back(MonitorOf(n));
    }
    // What the hub does for IN_Q_OVERFLOW, for every listener.
    for (auto* m : monitors)
        m->OnInotifyOverflow();
    for (auto* m : monitors)
        m->OnInotifyOverflow();
    EXPECT_TRUE(WaitFor(
        [&] {
            return std::all_of(monitors.begin(), monitors.end(),
                               [](auto* m) { return m->Refreshes() == 1; });
        },
        1000));
}

TEST_F(FolderMonitorTest, DestroyingTheTreeDuringAStormEndsCleanly) {
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 20; ++i)
            tree.dir("w" + std::to_string(round) + "/d" + std::to_string(i));
        auto t = FolderTree("w" + std::to_string(round));
        TDiscMonitorThread* m = MonitorOf(t->RootNode());
        ASSERT_NE(m, nullptr);
        std::atomic<bool> stop{false};
        const std::string base = path("w" + std::to_string(round));
        std::thread storm([&] {
            for (int k = 0; !stop; ++k) {
                const std::string p = base + "/d" + std::to_string(k % 20) + "/s";
                ::mkdir(p.c_str(), 0755);
                ::rmdir(p.c_str());
                ::mkdir((base + "/x").c_str(), 0755);
                ::rmdir((base + "/x").c_str());
            }
        });
        // The tree goes while the monitor is busy with the storm, a little later each round.
        EXPECT_TRUE(WaitFor([&] { return m->Refreshes() > round; }, 5000));
        t.reset();
        QCoreApplication::processEvents();
        stop = true;
        storm.join();
        QCoreApplication::processEvents();
    }
}

} // namespace
