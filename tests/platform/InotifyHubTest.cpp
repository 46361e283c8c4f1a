// SPDX-License-Identifier: GPL-3.0-or-later
// The shared inotify instance: several listeners on one folder, masks, removal, failures.

#include "InotifyHub.h"
#include "Gate.h"
#include "TempTree.h"
#include "Waits.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

using namespace listavo;

namespace {

struct Recorder : InotifyListener {
    std::mutex m;
    std::vector<std::string> names;
    std::atomic<int> events{0};
    std::atomic<int> overflows{0};
    void OnInotifyEvent(uint32_t, const std::string& name) override {
        std::lock_guard l(m);
        names.push_back(name);
        ++events;
    }
    void OnInotifyOverflow() override { ++overflows; }
};

// Holds the reading thread inside its first event until its gate is opened.
struct HeldListener : Recorder {
    Gate gate;
    void OnInotifyEvent(uint32_t mask, const std::string& name) override {
        Recorder::OnInotifyEvent(mask, name);
        gate.Wait();
    }
    bool entered() { return gate.reached > 0; }
};

TEST(InotifyHubTest, ListenersOfOneFolderShareItsWatch) {
    TempTree tree;
    tree.dir("w");
    auto hub = InotifyHub::Instance();
    ASSERT_TRUE(hub->Valid());
    const size_t before = hub->WatchCount();
    Recorder dirs, attrs;
    const int a = hub->AddWatch(tree.path("w"), IN_CREATE | IN_ONLYDIR, &dirs);
    const int b = hub->AddWatch(tree.path("w"), IN_ATTRIB, &attrs);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_EQ(hub->WatchCount(), before + 1);

    tree.dir("w/x");
    EXPECT_TRUE(WaitUntil([&] { return dirs.events > 0; }));
    tree.file("w/f");
    ::chmod(tree.path("w/f").c_str(), 0600);
    EXPECT_TRUE(WaitUntil([&] { return attrs.events > 0; }));

    // One listener gone: the other still hears, with its own mask only.
    hub->RemoveWatch(a);
    EXPECT_EQ(hub->WatchCount(), before + 1);
    const int seen = dirs.events;
    int attrsBefore = attrs.events;
    ::chmod(tree.path("w/f").c_str(), 0644);
    EXPECT_TRUE(WaitUntil([&] { return attrs.events > attrsBefore; }));
    tree.dir("w/y");
    attrsBefore = attrs.events;
    ::chmod(tree.path("w/f").c_str(), 0600);
    // Events come in order: once this one is heard, the folder's creation was handed out.
    EXPECT_TRUE(WaitUntil([&] { return attrs.events > attrsBefore; }));
    EXPECT_EQ(dirs.events, seen) << "a removed listener is never called again";

    hub->RemoveWatch(b);
    EXPECT_EQ(hub->WatchCount(), before);
}

TEST(InotifyHubTest, QueueOverflowReachesEveryListener) {
    std::ifstream limitFile("/proc/sys/fs/inotify/max_queued_events");
    int limit = 0;
    if (!(limitFile >> limit) || limit <= 0 || limit > 200000)
        GTEST_SKIP() << "the kernel's queue length is unknown or too long for a test";
    TempTree tree;
    tree.dir("gate");
    tree.dir("busy");
    auto hub = InotifyHub::Instance();
    HeldListener held;
    Recorder other;
    const int g = hub->AddWatch(tree.path("gate"), IN_CREATE, &held);
    const int o = hub->AddWatch(tree.path("busy"), IN_CREATE | IN_DELETE, &other);
    ASSERT_GE(g, 0);
    ASSERT_GE(o, 0);
    tree.dir("gate/x");
    ASSERT_TRUE(WaitUntil([&] { return held.entered(); }));
    // The reader is held: more events than the queue holds.
    const std::string f = tree.path("busy/f");
    for (int i = 0; i <= limit / 2 + 10; ++i) {
        ::close(::open(f.c_str(), O_CREAT | O_WRONLY, 0644));
        ::unlink(f.c_str());
    }
    held.gate.Open();
    EXPECT_TRUE(WaitUntil([&] { return other.overflows > 0 && held.overflows > 0; }));
    hub->RemoveWatch(g);
    hub->RemoveWatch(o);
}

// A listener may call back into the hub from its call: end its own watch, start another.
// With the hub's lock held during calls this deadlocked the reading thread.
TEST(InotifyHubTest, ListenersMayCallTheHubFromTheirCall) {
    TempTree tree;
    tree.dir("a");
    tree.dir("b");
    auto hub = InotifyHub::Instance();
    struct Relay : Recorder {
        InotifyHub* hub = nullptr;
        std::string next;
        Recorder* then = nullptr;
        std::atomic<int> own{-1};
        std::atomic<int> added{-1};
        void OnInotifyEvent(uint32_t mask, const std::string& name) override {
            Recorder::OnInotifyEvent(mask, name);
            hub->RemoveWatch(own.exchange(-1));
            added = hub->AddWatch(next, IN_CREATE, then);
        }
    } relay;
    Recorder later;
    relay.hub = hub.get();
    relay.next = tree.path("b");
    relay.then = &later;
    relay.own = hub->AddWatch(tree.path("a"), IN_CREATE, &relay);
    ASSERT_GE(relay.own, 0);
    tree.dir("a/1");
    ASSERT_TRUE(WaitUntil([&] { return relay.added >= 0; }));
    tree.dir("a/2"); // its watch is over
    tree.dir("b/1");
    EXPECT_TRUE(WaitUntil([&] { return later.events > 0; }));
    EXPECT_EQ(relay.events, 1);
    hub->RemoveWatch(relay.added);

    // RemoveWatch from another thread waits for a call under way: afterwards the listener
    // may go.
    struct Slow : HeldListener {
        std::atomic<bool> left{false};
        void OnInotifyEvent(uint32_t mask, const std::string& name) override {
            HeldListener::OnInotifyEvent(mask, name);
            left = true;
        }
    } slow;
    const int g = hub->AddWatch(tree.path("a"), IN_CREATE, &slow);
    tree.dir("a/3");
    ASSERT_TRUE(WaitUntil([&] { return slow.entered(); }));
    std::atomic<bool> removing{false};
    bool leftBeforeReturn = false;
    std::thread remover([&] {
        removing = true;
        hub->RemoveWatch(g);
        leftBeforeReturn = slow.left;
    });
    ASSERT_TRUE(WaitUntil([&] { return removing.load(); }));
    slow.gate.Open();
    remover.join();
    EXPECT_TRUE(leftBeforeReturn);
}

TEST(InotifyHubTest, WatchesThatCannotBeSet) {
    TempTree tree;
    tree.file("f");
    auto hub = InotifyHub::Instance();
    Recorder r;
    errno = 0;
    EXPECT_EQ(hub->AddWatch(tree.path("f"), IN_CREATE | IN_ONLYDIR, &r), -1);
    EXPECT_EQ(errno, ENOTDIR);
    EXPECT_EQ(hub->AddWatch(tree.path("missing"), IN_CREATE, &r), -1);
    EXPECT_EQ(errno, ENOENT);
    tree.dir("d");
    tree.dir("e");
    const int e = hub->AddWatch(tree.path("e"), IN_CREATE, &r);
    ASSERT_GE(e, 0);
    hub->SetWatchLimit(hub->WatchCount());
    EXPECT_EQ(hub->AddWatch(tree.path("d"), IN_CREATE, &r), -1);
    EXPECT_EQ(errno, ENOSPC);
    hub->SetWatchLimit(0);
    const int h = hub->AddWatch(tree.path("d"), IN_CREATE, &r);
    EXPECT_GE(h, 0);
    // A new mask for a watch whose folder went: the watch ends.
    ASSERT_EQ(::rmdir(tree.path("d").c_str()), 0);
    EXPECT_FALSE(hub->ChangeWatch(h, IN_ATTRIB));
    hub->RemoveWatch(h);
    hub->RemoveWatch(e);
}

TEST(InotifyHubTest, WatchesMadeOnTheHubsThread) {
    TempTree tree;
    tree.dir("w");
    tree.file("f");
    auto hub = InotifyHub::Instance();
    const size_t before = hub->WatchCount();
    Recorder dirs, file, early;
    const int w = hub->AddWatchSoon(tree.path("w"), IN_CREATE | IN_ONLYDIR, &dirs);
    const int f = hub->AddWatchSoon(tree.path("f"), IN_CREATE | IN_ONLYDIR, &file);
    const int e = hub->AddWatchSoon(tree.path("w"), IN_CREATE, &early);
    ASSERT_GE(w, 0);
    ASSERT_GE(f, 0);
    ASSERT_GE(e, 0);
    hub->RemoveWatch(e); // perhaps before the kernel was asked: never heard of again
    EXPECT_FALSE(hub->WatchFailed(w));
    EXPECT_TRUE(hub->WatchFailed(f)) << "a file is no folder";
    EXPECT_EQ(hub->WatchCount(), before + 1);
    tree.dir("w/x");
    EXPECT_TRUE(WaitUntil([&] { return dirs.events > 0; }));
    EXPECT_EQ(early.events, 0);

    // Ended and made again at once, for the same folder: the new watch hears.
    hub->RemoveWatch(w);
    hub->RemoveWatch(f);
    EXPECT_EQ(hub->WatchCount(), before);
    Recorder again, direct;
    const int a = hub->AddWatchSoon(tree.path("w"), IN_CREATE | IN_ONLYDIR, &again);
    ASSERT_GE(a, 0);
    // Until the kernel's watch is made the folder is not heard: wait for it.
    EXPECT_FALSE(hub->WatchFailed(a));
    tree.dir("w/y");
    EXPECT_TRUE(WaitUntil([&] { return again.events > 0; }));
    hub->RemoveWatch(a);
    const int d = hub->AddWatch(tree.path("w"), IN_CREATE | IN_ONLYDIR, &direct);
    ASSERT_GE(d, 0);
    tree.dir("w/z");
    EXPECT_TRUE(WaitUntil([&] { return direct.events > 0; }));

    // The hub's own limit refuses at once.
    hub->SetWatchLimit(hub->WatchCount());
    errno = 0;
    EXPECT_EQ(hub->AddWatchSoon(tree.path("w"), IN_CREATE, &again), -1);
    EXPECT_EQ(errno, ENOSPC);
    hub->SetWatchLimit(0);
    hub->RemoveWatch(d);
    EXPECT_EQ(hub->WatchCount(), before);
}

TEST(InotifyHubTest, ManyWatchesSettledByTwoThreadsWhileSomeGo) {
    // Watches made in batches on two threads at once, some of them ended before, while or
    // after the kernel was asked; every tenth folder has a second listener that stays.
    TempTree tree;
    constexpr int kFolders = 600;
    for (int i = 0; i < kFolders; ++i)
        tree.dir("d" + std::to_string(i));
    auto hub = InotifyHub::Instance();
    const size_t before = hub->WatchCount();
    std::vector<Recorder> first(kFolders), second(kFolders);
    std::vector<int> firstHandles(kFolders, -1), secondHandles(kFolders, -1);
    std::atomic<bool> adding{true};
    std::thread settler([&] {
        while (adding)
            hub->Settle();
    });
    for (int i = 0; i < kFolders; ++i) {
        const std::string path = tree.path("d" + std::to_string(i));
        firstHandles[i] = hub->AddWatchSoon(path, IN_CREATE | IN_ONLYDIR, &first[i]);
        if (i % 10 == 0)
            secondHandles[i] = hub->AddWatchSoon(path, IN_CREATE | IN_ONLYDIR, &second[i]);
        ASSERT_GE(firstHandles[i], 0);
        if (i % 3 == 0 && i >= 30)
            hub->RemoveWatch(firstHandles[i - 30]);
    }
    adding = false;
    settler.join();
    EXPECT_TRUE(hub->Settle());

    const auto gone = [](int i) { return i % 3 == 0 && i + 30 < kFolders; };
    size_t folders = 0;
    for (int i = 0; i < kFolders; ++i)
        folders += !gone(i) || i % 10 == 0;
    EXPECT_EQ(hub->WatchCount(), before + folders);
    for (int i = 0; i < kFolders; ++i)
        tree.dir("d" + std::to_string(i) + "/x");
    EXPECT_TRUE(WaitUntil([&] {
        for (int i = 0; i < kFolders; ++i)
            if ((!gone(i) && first[i].events == 0) || (i % 10 == 0 && second[i].events == 0))
                return false;
        return true;
    }));
    for (int i = 0; i < kFolders; ++i) {
        if (gone(i))
            EXPECT_EQ(first[i].events, 0) << "folder " << i;
        else
            hub->RemoveWatch(firstHandles[i]);
        if (secondHandles[i] >= 0)
            hub->RemoveWatch(secondHandles[i]);
    }
    EXPECT_EQ(hub->WatchCount(), before);
}

} // namespace
