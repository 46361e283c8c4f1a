// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderReader.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace listavo {

BusyAfterMoment::BusyAfterMoment(std::function<void()> show, std::function<void()> hide,
                                 std::chrono::milliseconds moment)
    : show_(std::move(show)), hide_(std::move(hide)), due_(Clock::now() + moment) {}

BusyAfterMoment::~BusyAfterMoment() {
    if (shown_ && hide_)
        hide_();
}

void BusyAfterMoment::poll() {
    if (!shown_ && Clock::now() >= due_) {
        shown_ = true;
        if (show_)
            show_();
    }
}

namespace {

std::atomic<int> abandonedRunning{0};

void freeItem(ReadItem& r) {
    FreePidl(&TaskAllocator::instance(), r.item);
    FreePidl(&TaskAllocator::instance(), r.absolute);
}

template <typename Items> void freeItems(Items& items) {
    for (auto& r : items)
        freeItem(r);
    items.clear();
}

// One read, shared by the caller and the worker; whoever lets go last frees it.
struct ReadJob {
    ComPtr<IShellFolder> folder;
    FolderReadRequest request;

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<ReadItem> queue;
    HRESULT enumResult = S_OK;
    bool finished = false;           // the worker is done with the folder
    bool stop = false;               // the caller wants no more items
    bool abandoned = false;          // the caller has gone
    std::atomic<size_t> progress{0}; // items read so far

    void run() {
        ComPtr<IEnumIDList> items;
        HRESULT hr = folder->EnumObjects(request.owner, request.flags, items);
        if (hr == S_OK && !items)
            hr = E_FAIL;
        std::vector<ReadItem> whole; // a whole read's items until the end
        if (hr == S_OK) {
            items->Reset();
            while (true) {
                {
                    std::lock_guard lock(mutex);
                    if (stop)
                        break;
                }
                ReadItem r;
                uint32_t fetched = 0;
                if (items->Next(1, &r.item, &fetched) != S_OK || fetched != 1) {
                    FreePidl(&TaskAllocator::instance(), r.item);
                    break;
                }
                ++progress;
                uint32_t a = request.attributeMask;
                LPCITEMIDLIST list = r.item;
                if (folder->GetAttributesOf(1, &list, &a) != S_OK)
                    a = 0;
                r.attributes = a;
                if (request.fileNames && (a & (SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR)) &&
                    !(a & SFGAO_FOLDER))
                    r.parsingName = GetItemName(folder.Get(), r.item, SHGDN_FORPARSING);
                if (request.whole) {
                    try {
                        whole.push_back(std::move(r));
                    } catch (...) {
                        freeItem(r);
                        hr = E_OUTOFMEMORY;
                        break;
                    }
                    continue;
                }
                std::lock_guard lock(mutex);
                if (stop) {
                    freeItem(r);
                    break;
                }
                const bool wake = queue.empty();
                queue.push_back(std::move(r));
                if (wake)
                    changed.notify_all();
            }
        }
        items.Reset();
        if (request.prepare && !whole.empty()) {
            try {
                request.prepare(whole);
            } catch (...) {
                // Out of memory: the receiver asks the folder itself where nothing was
                // prepared.
            }
        }
        // What the preparation holds goes with the caller's part, not whenever this thread
        // lets go of the job.
        request.prepare = nullptr;
        std::lock_guard lock(mutex);
        if (stop)
            freeItems(whole);
        for (ReadItem& r : whole)
            queue.push_back(std::exchange(r, ReadItem{}));
        enumResult = hr;
        finished = true;
        if (abandoned) {
            freeItems(queue);
            --abandonedRunning;
        }
        changed.notify_all();
    }
};

// Worker threads, reused while there is work; a thread idle for a while ends. A worker
// stuck in a dead mount only holds its own read; later reads get other threads.
class ReaderPool {
public:
    static ReaderPool& instance() {
        static ReaderPool* const pool = new ReaderPool; // threads may outlive static destruction
        return *pool;
    }

    void submit(std::shared_ptr<ReadJob> job) {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(job));
        if (pending_.size() > idle_)
            std::thread([this] { work(); }).detach();
        else
            wake_.notify_one();
    }

private:
    void work() {
        std::unique_lock lock(mutex_);
        while (true) {
            if (pending_.empty()) {
                ++idle_;
                const bool got = wake_.wait_for(lock, std::chrono::seconds(30),
                                                [this] { return !pending_.empty(); });
                --idle_;
                if (!got)
                    return;
            }
            std::shared_ptr<ReadJob> job = std::move(pending_.front());
            pending_.pop_front();
            lock.unlock();
            job->run();
            job.reset();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<ReadJob>> pending_;
    size_t idle_ = 0;
};

} // namespace

int AbandonedReadsRunning() {
    return abandonedRunning.load();
}

FolderReadOutcome ReadFolder(const ComPtr<IShellFolder>& folder, const FolderReadRequest& request,
                             const std::function<bool(ReadItem&)>& take, BusyAfterMoment& busy) {
    using Clock = std::chrono::steady_clock;
    auto job = std::make_shared<ReadJob>();
    job->folder = folder;
    job->request = request;
    ReaderPool::instance().submit(job);

    Clock::time_point lastProgress = Clock::now();
    std::deque<ReadItem> batch;
    std::unique_lock lock(job->mutex);
    auto giveUp = [&] {
        job->stop = true;
        job->abandoned = true;
        ++abandonedRunning;
        freeItems(job->queue);
        return FolderReadOutcome::Stalled;
    };
    size_t progressSeen = 0;
    // Waits until the worker has something or is done; false when it stalled.
    auto waitForWorker = [&] {
        while (job->queue.empty() && !job->finished) {
            Clock::time_point stallAt = lastProgress + request.stallTimeout;
            Clock::time_point wakeAt = busy.shown() ? stallAt : std::min(stallAt, busy.dueAt());
            if (request.idle)
                wakeAt = std::min(wakeAt, Clock::now() + request.idleEvery);
            job->changed.wait_until(lock, wakeAt);
            busy.poll();
            if (const size_t p = job->progress; p != progressSeen) {
                progressSeen = p;
                lastProgress = Clock::now();
                stallAt = lastProgress + request.stallTimeout;
            }
            if (!job->queue.empty() || job->finished)
                break;
            if (Clock::now() >= stallAt)
                return false;
            if (request.idle) {
                lock.unlock();
                request.idle();
                lock.lock();
            }
        }
        return true;
    };

    while (true) {
        if (!waitForWorker())
            return giveUp();
        batch.swap(job->queue);
        const bool finished = job->finished;
        lock.unlock();
        lastProgress = Clock::now();
        bool stopped = false;
        try {
            for (auto& r : batch) {
                if (!stopped && !take(r))
                    stopped = true;
                freeItem(r); // null when taken over
            }
        } catch (...) {
            // The receiver failed (out of memory): the worker is told to stop and left to it.
            freeItems(batch);
            lock.lock();
            giveUp();
            throw;
        }
        batch.clear();
        busy.poll();
        lock.lock();
        if (stopped) {
            // The folder object goes back to this thread only once the worker is done.
            job->stop = true;
            freeItems(job->queue);
            lastProgress = Clock::now();
            while (!job->finished) {
                if (!waitForWorker())
                    return giveUp();
                freeItems(job->queue);
            }
            return FolderReadOutcome::Stopped;
        }
        if (finished && job->queue.empty())
            return job->enumResult == S_OK ? FolderReadOutcome::Done
                                           : FolderReadOutcome::EnumFailed;
    }
}

} // namespace listavo
