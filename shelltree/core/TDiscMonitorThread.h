// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The watcher of one folder of the tree. Not a thread of its own: every watcher shares the
// process's one inotify instance and its reading thread (InotifyHub). A report sets a
// pending mark and, if none was set, queues one refresh onto the user-interface thread, so a
// burst of changes leads to a few refreshes, not one per change. The queued call belongs to
// this object: when the node frees its watcher, pending calls are dropped with it. What a
// refresh does is the tree's business: the watcher only calls what it was given.
//
// Threads: owned by the window's thread (made, filtered and freed there, with its node).
// OnInotifyEvent and OnInotifyOverflow run on the hub's reading thread and touch only the
// atomics FFilter and FPending; the hub's RemoveWatch in the destructor waits for a call
// under way, so none runs once the object is gone.

#include "FolderMonitor.h"
#include "InotifyHub.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

class TDiscMonitorThread final : public QObject,
                                 public FolderMonitor,
                                 public listavo::InotifyListener {
    Q_OBJECT
public:
    // Starts watching `path` at once with `filter`; a folder that cannot be watched (a file,
    // a missing folder, the watch limit reached) gives a failed watcher. `refresh` runs on
    // the window's thread for each report that reaches it.
    TDiscMonitorThread(std::string path, uint32_t filter, std::function<void()> refresh);
    ~TDiscMonitorThread() override;

    void ClearNode() override;
    bool Failed() const override;
    void SetFilter(uint32_t filter) override;

    uint32_t Filter() const { return FFilter; }
    const std::string& WatchedPath() const { return FPath; }
    // Reports that reached the user-interface thread (for tests and measurements).
    int Refreshes() const { return FRefreshes; }

    // The inotify events a filter of FILE_NOTIFY_CHANGE_* bits needs.
    static uint32_t EventsOf(uint32_t filter);
    // Whether an event counts for a filter.
    static bool Matches(uint32_t filter, uint32_t mask);

    void OnInotifyEvent(uint32_t mask, const std::string& name) override;
    void OnInotifyOverflow() override;

private:
    void Report();
    void DoRefresh();
    void Open();

    std::function<void()> FRefresh;
    std::string FPath;
    std::atomic<uint32_t> FFilter;
    mutable bool FFailed = false;
    int FWatch = -1;
    int FRefreshes = 0;
    std::atomic<bool> FPending{false};
    std::shared_ptr<listavo::InotifyHub> FHub;
};
