// SPDX-License-Identifier: GPL-3.0-or-later
#include "InotifyHub.h"

#include "PlatformLog.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace listavo {

std::shared_ptr<InotifyHub> InotifyHub::Instance() {
    static std::shared_ptr<InotifyHub> hub(new InotifyHub());
    return hub;
}

InotifyHub::InotifyHub() {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd_ >= 0 && wakeFd_ >= 0)
        reader_ = std::thread([this] { Run(); });
}

InotifyHub::~InotifyHub() {
    if (reader_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        Wake();
        reader_.join();
    }
    if (fd_ >= 0)
        ::close(fd_);
    if (wakeFd_ >= 0)
        ::close(wakeFd_);
}

uint32_t InotifyHub::KernelMask(int wd) const {
    uint32_t mask = 0;
    auto it = byWd_.find(wd);
    if (it != byWd_.end())
        for (int h : it->second)
            mask |= entries_.at(h).mask;
    return mask;
}

// Sets the kernel watch of `path` to the union of its listeners' masks.
bool InotifyHub::Apply(int wd, const std::string& path) {
    const uint32_t mask = KernelMask(wd);
    const int again = inotify_add_watch(fd_, path.c_str(), mask);
    return again == wd;
}

void InotifyHub::Wake() {
    const uint64_t one = 1;
    (void)!::write(wakeFd_, &one, sizeof one);
}

void InotifyHub::EndPendingWatch() {
    const int wd = pending_.front().wd;
    pending_.pop_front();
    // The last listener of this kernel watch went; a watch made for the folder since has
    // its own number.
    if (!byWd_.count(wd))
        inotify_rm_watch(fd_, wd);
}

bool InotifyHub::AddBatch(std::unique_lock<std::mutex>& lock) {
    struct Add {
        int handle;
        std::string path;
        uint32_t mask;
        int wd = -1;
        int error = 0;
    };
    std::vector<Add> batch;
    while (!pending_.empty() && pending_.front().handle >= 0 && batch.size() < kAddBatch) {
        const int handle = pending_.front().handle;
        pending_.pop_front();
        auto it = entries_.find(handle);
        if (it == entries_.end()) {
            --pendingAdds_; // removed before it was made
            continue;
        }
        batch.push_back(Add{handle, it->second.path, it->second.mask});
    }
    if (batch.empty())
        return !pending_.empty() && pending_.front().handle >= 0;
    ++inFlight_;
    lock.unlock();
    for (Add& a : batch) {
        // IN_MASK_ADD keeps what other listeners of the same folder asked for.
        a.wd = inotify_add_watch(fd_, a.path.c_str(), a.mask | IN_MASK_ADD);
        a.error = a.wd < 0 ? errno : 0;
    }
    lock.lock();
    --inFlight_;
    for (const Add& a : batch) {
        --pendingAdds_;
        auto it = entries_.find(a.handle);
        if (it == entries_.end()) {
            // Removed while its watch was being made: the watch ends as any whose last
            // listener went, once the changes under way are filed and nobody else uses it.
            if (a.wd >= 0)
                pending_.push_back(Pending{-1, a.wd});
            continue;
        }
        Entry& e = it->second;
        e.mask &= ~uint32_t(IN_ONLYDIR | IN_MASK_ADD);
        if (a.wd < 0) {
            qCDebug(logMonitor, "watch of %s refused: %s", a.path.c_str(), std::strerror(a.error));
            e.failed = true;
            continue;
        }
        e.wd = a.wd;
        byWd_[a.wd].push_back(a.handle);
    }
    if (inFlight_ == 0)
        settled_.notify_all();
    return true;
}

bool InotifyHub::Settled() const {
    std::lock_guard lock(mutex_);
    return pending_.empty() && inFlight_ == 0;
}

bool InotifyHub::Settle(std::chrono::steady_clock::time_point until) {
    std::unique_lock lock(mutex_);
    return Settle(lock, until);
}

bool InotifyHub::Settle(std::unique_lock<std::mutex>& lock,
                        std::chrono::steady_clock::time_point until) {
    // Adds go in batches whose system calls run with the lock released, so that callers
    // adding watches meanwhile are not held up, and two threads settling share the work.
    // A removal waits for the adds under way: it asks whether the kernel watch is still
    // used, which a watch in flight for the same folder may answer.
    const auto settled = [this] { return inFlight_ == 0; };
    for (;;) {
        if (!AddBatch(lock)) {
            if (inFlight_ > 0) {
                if (until == std::chrono::steady_clock::time_point::max())
                    settled_.wait(lock, settled);
                else if (!settled_.wait_until(lock, until, settled))
                    return false;
                continue;
            }
            if (pending_.empty())
                return true;
            EndPendingWatch();
        }
        if (std::chrono::steady_clock::now() >= until)
            return pending_.empty() && inFlight_ == 0;
    }
}

int InotifyHub::AddWatchSoon(const std::string& path, uint32_t mask, InotifyListener* listener) {
    std::lock_guard lock(mutex_);
    if (fd_ < 0 || !reader_.joinable()) {
        errno = EMFILE;
        return -1;
    }
    if (limit_ && byWd_.size() + pendingAdds_ >= limit_) {
        qCDebug(logMonitor, "watch of %s refused: the hub's limit of %zu watches", path.c_str(),
                limit_);
        errno = ENOSPC;
        return -1;
    }
    const int handle = nextHandle_++;
    entries_[handle] = Entry{-1, mask, listener, path, false};
    pending_.push_back(Pending{handle, -1});
    ++pendingAdds_;
    if (pending_.size() == 1)
        Wake();
    return handle;
}

bool InotifyHub::WatchFailed(int handle) {
    std::unique_lock lock(mutex_);
    Settle(lock);
    auto it = entries_.find(handle);
    return it != entries_.end() && it->second.failed;
}

int InotifyHub::AddWatch(const std::string& path, uint32_t mask, InotifyListener* listener) {
    std::unique_lock lock(mutex_);
    Settle(lock); // in order with what waits
    if (fd_ < 0) {
        errno = EMFILE;
        return -1;
    }
    if (limit_ && byWd_.size() >= limit_) {
        qCDebug(logMonitor, "watch of %s refused: the hub's limit of %zu watches", path.c_str(),
                limit_);
        errno = ENOSPC;
        return -1;
    }
    // IN_MASK_ADD keeps what other listeners of the same folder asked for.
    const int wd = inotify_add_watch(fd_, path.c_str(), mask | IN_MASK_ADD);
    if (wd < 0) {
        const int error = errno;
        qCDebug(logMonitor, "watch of %s refused: %s", path.c_str(), std::strerror(error));
        errno = error;
        return -1;
    }
    const int handle = nextHandle_++;
    entries_[handle] = Entry{wd, mask & ~uint32_t(IN_ONLYDIR | IN_MASK_ADD), listener, path};
    byWd_[wd].push_back(handle);
    return handle;
}

bool InotifyHub::ChangeWatch(int handle, uint32_t mask) {
    const auto calls = HoldCalls(); // a false answer lets the listener go
    std::unique_lock lock(mutex_);
    Settle(lock);
    auto it = entries_.find(handle);
    if (it == entries_.end())
        return false;
    if (it->second.failed) {
        entries_.erase(it);
        return false;
    }
    const int wd = it->second.wd;
    it->second.mask = mask & ~uint32_t(IN_ONLYDIR | IN_MASK_ADD);
    const uint32_t kernel = KernelMask(wd) | (mask & IN_ONLYDIR);
    if (inotify_add_watch(fd_, it->second.path.c_str(), kernel) == wd)
        return true;
    // The folder went or changed its identity: the watch is over.
    qCDebug(logMonitor, "watch of %s ended: the folder went", it->second.path.c_str());
    auto& handles = byWd_[wd];
    handles.erase(std::remove(handles.begin(), handles.end(), handle), handles.end());
    if (handles.empty()) {
        byWd_.erase(wd);
        inotify_rm_watch(fd_, wd);
    }
    entries_.erase(it);
    return false;
}

void InotifyHub::RemoveWatch(int handle) {
    const auto calls = HoldCalls(); // no call of the listener is under way after this
    std::unique_lock lock(mutex_);
    auto it = entries_.find(handle);
    if (it == entries_.end())
        return;
    const int wd = it->second.wd;
    const std::string path = it->second.path;
    entries_.erase(it);
    auto w = byWd_.find(wd);
    if (w == byWd_.end())
        return; // not made yet (it never will be), refused, or dropped by the kernel
    auto& handles = w->second;
    handles.erase(std::remove(handles.begin(), handles.end(), handle), handles.end());
    if (handles.empty()) {
        byWd_.erase(w);
        // The kernel's watch ends on the hub's thread; nothing reaches the listener from now.
        pending_.push_back(Pending{-1, wd});
        if (pending_.size() == 1)
            Wake();
    } else {
        Settle(lock);
        Apply(wd, path);
    }
}

size_t InotifyHub::WatchCount() const {
    std::unique_lock lock(mutex_);
    const_cast<InotifyHub*>(this)->Settle(lock);
    return byWd_.size();
}

void InotifyHub::SetWatchLimit(size_t limit) {
    std::lock_guard lock(mutex_);
    limit_ = limit;
}

void InotifyHub::Run() {
    alignas(inotify_event) char buffer[64 * 1024];
    pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    for (;;) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents) {
            uint64_t count = 0;
            (void)!::read(wakeFd_, &count, sizeof count);
            {
                std::lock_guard lock(mutex_);
                if (stopping_)
                    return;
            }
            Settle();
        }
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            // Listeners run without mutex_, so that they may call the hub; callMutex_ keeps
            // RemoveWatch waiting until a call under way has returned.
            std::lock_guard calls(callMutex_);
            for (char* p = buffer; p < buffer + n;) {
                const auto* ev = reinterpret_cast<const inotify_event*>(p);
                p += sizeof(inotify_event) + ev->len;
                std::vector<int> handles;
                {
                    std::lock_guard lock(mutex_);
                    if (ev->mask & IN_Q_OVERFLOW) {
                        qCDebug(logMonitor,
                                "the kernel's event queue overflowed: %zu watches "
                                "read their folders again",
                                entries_.size());
                        for (const auto& [h, e] : entries_)
                            handles.push_back(h);
                    } else {
                        auto w = byWd_.find(ev->wd);
                        if (w == byWd_.end())
                            continue;
                        if (ev->mask & IN_IGNORED) {
                            // The kernel dropped the watch (the folder was deleted or
                            // unmounted).
                            for (int h : w->second) {
                                qCDebug(logMonitor, "watch of %s dropped by the kernel",
                                        entries_.at(h).path.c_str());
                                entries_.erase(h);
                            }
                            byWd_.erase(w);
                            continue;
                        }
                        handles = w->second;
                    }
                }
                const std::string name = ev->len ? std::string(ev->name) : std::string();
                for (int h : handles)
                    Deliver(h, ev->mask, name, ev->mask & IN_Q_OVERFLOW);
            }
        }
    }
}

std::unique_lock<std::mutex> InotifyHub::HoldCalls() {
    if (std::this_thread::get_id() == reader_.get_id())
        return {};
    return std::unique_lock(callMutex_);
}

void InotifyHub::Deliver(int handle, uint32_t mask, const std::string& name, bool overflow) {
    InotifyListener* listener = nullptr;
    {
        std::lock_guard lock(mutex_);
        // An earlier listener of this batch may have removed the watch.
        auto it = entries_.find(handle);
        if (it == entries_.end() || !(overflow || (mask & it->second.mask)))
            return;
        listener = it->second.listener;
    }
    if (overflow)
        listener->OnInotifyOverflow();
    else
        listener->OnInotifyEvent(mask, name);
}

} // namespace listavo
