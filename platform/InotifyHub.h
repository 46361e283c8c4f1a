// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One inotify instance and one reading thread for every watch of the process (the kernel
// allows few instances per user, so one per folder fails on any real tree). Listeners are
// called on the reading thread; after RemoveWatch returns, the listener is never called
// again, so it may go away.

#include <cstdint>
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
    // Sets the mask of a watch anew; false (the watch removed) when the kernel refuses.
    bool ChangeWatch(int handle, uint32_t mask);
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

    struct Entry {
        int wd = -1;
        uint32_t mask = 0;
        InotifyListener* listener = nullptr;
        std::string path;
    };

    mutable std::mutex mutex_;
    int fd_ = -1;
    int wakeFd_ = -1;
    int nextHandle_ = 0;
    size_t limit_ = 0;
    std::unordered_map<int, Entry> entries_;         // by handle
    std::unordered_map<int, std::vector<int>> byWd_; // kernel watch -> handles
    std::thread reader_;
};

} // namespace listavo
