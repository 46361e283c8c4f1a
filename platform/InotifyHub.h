// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One inotify instance and one reading thread for every watch of the process (the kernel
// allows few instances per user, so one per folder fails on any real tree).
//
// Threads: every member may be called from any thread. `mutex_` guards the tables
// (entries_, byWd_, pending_, limits); it is never held while a listener runs. Listeners
// are called on the hub's reading thread only, with `callMutex_` held: RemoveWatch and
// ChangeWatch take it (unless a listener itself calls them, on the reading thread), so
// that once RemoveWatch returns, or ChangeWatch returned false, the listener is not being
// called and never will be again, and may go away. A listener may call back into the hub,
// remove its own watch or others', or add new ones; it must not wait for a thread that is
// itself waiting in RemoveWatch or ChangeWatch.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace listavo {

class InotifyListener {
public:
    virtual ~InotifyListener() = default;
    // An event of the watched path (`name` is the entry concerned, empty for the path itself).
    virtual void OnInotifyEvent(uint32_t mask, const std::string& name) = 0;
    // The kernel's queue overflowed: events were lost, everything must be read again.
    virtual void OnInotifyOverflow() = 0;
};

class InotifyHub {
public:
    // The process's hub, made on first use.
    static std::shared_ptr<InotifyHub> Instance();
    ~InotifyHub();
    InotifyHub(const InotifyHub&) = delete;
    InotifyHub& operator=(const InotifyHub&) = delete;

    // Watches `path` with the IN_* bits of `mask` for `listener`. Gives a handle >= 0, or -1
    // with errno set (ENOSPC when the watch limit is reached, ENOTDIR with IN_ONLYDIR on a
    // file).
    int AddWatch(const std::string& path, uint32_t mask, InotifyListener* listener);
    // The same, with the kernel's part done on the hub's own thread, for callers that set up
    // many watches at once: the handle is there at once (-1 only when the hub has no inotify
    // instance or its own limit is reached); whether the kernel refused the watch tells
    // WatchFailed. Until the watch is in force the folder's events are not heard.
    int AddWatchSoon(const std::string& path, uint32_t mask, InotifyListener* listener);
    // Whether the kernel refused the watch of a handle of AddWatchSoon (waits until it was
    // asked).
    bool WatchFailed(int handle);
    // Does the kernel's part of the changes still waiting on this thread, beside the hub's
    // own, until none waits (true) or `until` has passed (false).
    // Whether every watch asked for with AddWatchSoon was made (or refused); does no work
    // itself, so it never waits.
    bool Settled() const;
    bool Settle(
        std::chrono::steady_clock::time_point until = std::chrono::steady_clock::time_point::max());
    // Sets the mask of a watch anew; false (the watch removed) when the kernel refuses.
    bool ChangeWatch(int handle, uint32_t mask);
    // The kernel's part of ending a watch is done on the hub's own thread.
    void RemoveWatch(int handle);

    // Watches of this hub in force.
    size_t WatchCount() const;
    // Fewer watches than the kernel allows (0: the kernel's limit alone); for tests.
    void SetWatchLimit(size_t limit);
    bool Valid() const { return fd_ >= 0; }

private:
    InotifyHub();
    void Run();
    uint32_t KernelMask(int wd) const;
    bool Apply(int wd, const std::string& path);
    void Wake();
    // Settle with mutex_ held through `lock` (released while the system calls of a batch of
    // adds run, and while waiting for the batches of other threads).
    bool Settle(
        std::unique_lock<std::mutex>& lock,
        std::chrono::steady_clock::time_point until = std::chrono::steady_clock::time_point::max());
    // Ends the kernel's watch of the removal at the front of the queue, unless a listener
    // of it came since (mutex_ held).
    void EndPendingWatch();
    // Takes the adds at the front of the queue, makes their kernel watches with mutex_
    // released and files the answers. False when no add is at the front.
    bool AddBatch(std::unique_lock<std::mutex>& lock);
    // Holds callMutex_, except on the reading thread, which holds it while it calls out.
    std::unique_lock<std::mutex> HoldCalls();
    // Calls the listener of `handle`, if it is still there, with mutex_ not held.
    void Deliver(int handle, uint32_t mask, const std::string& name, bool overflow);

    struct Entry {
        int wd = -1; // -1 until the kernel's watch is made
        uint32_t mask = 0;
        InotifyListener* listener = nullptr;
        std::string path;
        bool failed = false; // the kernel refused the watch
    };
    // A change waiting for the kernel: a watch to make for a handle, or a kernel watch that
    // no listener uses any more.
    struct Pending {
        int handle = -1;
        int wd = -1;
    };

    // Adds made in one turn of the lock, at some 10 µs each.
    static constexpr size_t kAddBatch = 64;

    mutable std::mutex mutex_;
    std::condition_variable settled_; // inFlight_ went to 0
    std::mutex callMutex_;            // held by the reading thread while listeners run
    std::deque<Pending> pending_;
    size_t pendingAdds_ = 0; // adds waiting or in flight
    int inFlight_ = 0;       // batches whose system calls run without mutex_
    bool stopping_ = false;
    int fd_ = -1;
    int wakeFd_ = -1;
    int nextHandle_ = 0;
    size_t limit_ = 0;
    std::unordered_map<int, Entry> entries_;         // by handle
    std::unordered_map<int, std::vector<int>> byWd_; // kernel watch -> handles
    std::thread reader_;
};

} // namespace listavo
