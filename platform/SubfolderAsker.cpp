// SPDX-License-Identifier: GPL-3.0-or-later
#include "SubfolderAsker.h"

#include "BackgroundWork.h"
#include "FileSystemEntries.h"

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace listavo {

namespace {

// Threads that may be stuck in mounts at once; past them every answer is Late.
constexpr size_t kMaxThreads = 32;

// Raised when an ask is queued and lowered when its worker has finished with it, so asks still
// waiting in the queue count too.
std::atomic<int> asksRunning{0};

// One question and its answer, shared by the asking thread and a worker through shared_ptr. The
// fields above the mutex are filled in before submit and only read afterwards; whichever side lets
// go last destroys it.
struct Ask {
    int dirfd = -1; // our own (closed here), or AT_FDCWD
    std::string name;
    std::optional<struct stat> status;
    bool hidden = false;

    std::mutex mutex;
    std::condition_variable answered;
    // Empty until the look ends, which keeps "no answer yet" apart from an answer of false.
    std::optional<bool> has;

    ~Ask() {
        if (dirfd >= 0)
            ::close(dirfd);
    }

    void run() {
        bool found = false;
        if (status)
            found = HasSubfolder(dirfd, name, *status, hidden);
        else
            found = HasSubfolder(AT_FDCWD, name, hidden); // a path
        // Locked only to store the answer: held during the look, it would keep the waiter from
        // returning at its bound, as wait_for must take the mutex again first.
        std::lock_guard lock(mutex);
        has = found;
        answered.notify_all();
    }
};

// Detached worker threads fed from one queue. submit starts a thread when none is idle, up to
// kMaxThreads; mutex_ guards the queue and both counts.
class Askers {
public:
    static Askers& instance() {
        static Askers* const askers = new Askers; // its threads may outlive static destruction
        return *askers;
    }

    bool submit(std::shared_ptr<Ask> ask) {
        std::lock_guard lock(mutex_);
        if (idle_ == 0) {
            if (threads_ >= kMaxThreads)
                return false;
            try {
                std::thread([this] { work(); }).detach();
            } catch (const std::system_error&) {
                return false;
            }
            // The new thread blocks on mutex_ until this call returns, so it cannot lower the
            // count first.
            ++threads_;
        }
        pending_.push_back(std::move(ask));
        ++asksRunning;
        wake_.notify_one();
        return true;
    }

private:
    void work() {
        pthread_setname_np(pthread_self(), "listavo-probe");
        std::unique_lock lock(mutex_);
        while (true) {
            if (pending_.empty()) {
                ++idle_;
                const bool got = wake_.wait_for(lock, std::chrono::seconds(30),
                                                [this] { return !pending_.empty(); });
                --idle_;
                if (!got) {
                    --threads_;
                    return;
                }
            }
            std::shared_ptr<Ask> ask = std::move(pending_.front());
            pending_.pop_front();
            // Unlocked for the look, which may hang in a mount while others still submit and take
            // asks.
            lock.unlock();
            {
                const BackgroundWork work;
                ask->run();
            }
            // Released before the count falls, so a count of 0 means no worker still holds an
            // ask's descriptor.
            ask.reset();
            --asksRunning;
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Ask>> pending_;
    size_t idle_ = 0;
    size_t threads_ = 0;
};

SubfolderAnswer wait(const std::shared_ptr<Ask>& ask, std::chrono::milliseconds bound) {
    if (!Askers::instance().submit(ask))
        return SubfolderAnswer::Late;
    std::unique_lock lock(ask->mutex);
    // On a timeout the worker's own reference keeps the ask alive until the look ends.
    if (!ask->answered.wait_for(lock, bound, [&] { return ask->has.has_value(); }))
        return SubfolderAnswer::Late;
    return *ask->has ? SubfolderAnswer::Yes : SubfolderAnswer::No;
}

} // namespace

SubfolderAnswer AskSubfolder(int dirfd, const std::string& name, const struct stat& st,
                             bool hiddenCounted, std::chrono::milliseconds bound) {
    auto ask = std::make_shared<Ask>();
    // A descriptor of its own: the look may outlast the caller's.
    ask->dirfd = dirfd == AT_FDCWD ? AT_FDCWD : ::fcntl(dirfd, F_DUPFD_CLOEXEC, 0);
    // Only a failed fcntl gives -1; AT_FDCWD is another negative value.
    if (ask->dirfd == -1)
        return SubfolderAnswer::Late;
    ask->name = name;
    ask->status = st;
    ask->hidden = hiddenCounted;
    return wait(ask, bound);
}

SubfolderAnswer AskSubfolder(const std::string& path, bool hiddenCounted,
                             std::chrono::milliseconds bound) {
    auto ask = std::make_shared<Ask>();
    // With no status set, run() treats the name as a path.
    ask->name = path;
    ask->hidden = hiddenCounted;
    return wait(ask, bound);
}

bool MayStallFileSystem(long fsType) {
    // Cut to 32 bits, so a value sign-extended in a long still matches: 0xFFFFFFFFFF534D42 becomes
    // 0xFF534D42.
    switch (static_cast<uint32_t>(fsType)) {
    case 0x6969:     // NFS
    case 0x517B:     // SMB
    case 0xFF534D42: // CIFS
    case 0xFE534D42: // SMB2
    case 0x564C:     // NCP
    case 0x73757245: // Coda
    case 0x5346414F: // AFS
    case 0x6B414653: // kAFS
    case 0x00C36400: // Ceph
    case 0x01021997: // 9P
    case 0x0BD00BD0: // Lustre
    case 0x01161970: // GFS2
    case 0x7461636F: // OCFS2
    case 0x65735546: // FUSE (sshfs, rclone, davfs2, ...)
    case 0x0187:     // autofs: looking in mounts what it stands for
        return true;
    default:
        return false;
    }
}

int SubfolderAsksRunning() {
    return asksRunning.load();
}

} // namespace listavo
