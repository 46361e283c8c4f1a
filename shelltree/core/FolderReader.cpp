// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderReader.h"

#include "BackgroundWork.h"

#include <algorithm>
#include <condition_variable>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <utility>

namespace listavo {

namespace {

std::atomic<int> abandonedRunning{0};
std::atomic<int> readsAlive{0};

int64_t nowTicks() {
    return FolderRead::Clock::now().time_since_epoch().count();
}

} // namespace

// Worker threads, reused while there is work; a thread idle for a while ends. A worker
// stuck in a dead mount only holds its own read; later reads get other threads. At most
// kThreads work on reads that are still wanted and make progress: a tree that asks for many
// small reads at once (a probe of every subfolder) queues them here instead of starting a
// thread each, and reads stuck in mounts do not keep the others waiting (up to kStuckThreads
// of them). Background reads wait behind the others.
class ReaderPool {
public:
    static ReaderPool& instance() {
        static ReaderPool* const pool = new ReaderPool; // threads may outlive static destruction
        return *pool;
    }

    void submit(std::shared_ptr<FolderRead> read) {
        std::lock_guard lock(mutex_);
        if (read->request_.background)
            background_.push_back(std::move(read));
        else
            pending_.push_back(std::move(read));
        grow();
    }

    void nudge() {
        std::lock_guard lock(mutex_);
        if (!pending_.empty() || !background_.empty())
            grow();
    }

private:
    static constexpr size_t kThreads = 8;
    static constexpr size_t kStuckThreads = 64;
    static constexpr auto kStuckAfter = std::chrono::seconds(1);

    // Under mutex_.
    void grow() {
        const size_t waiting = pending_.size() + background_.size();
        if (waiting > idle_ && threads_ < allowed()) {
            try {
                std::thread([this] { work(); }).detach();
                ++threads_;
                return;
            } catch (const std::system_error&) {
            }
        }
        wake_.notify_one();
    }

    size_t allowed() const {
        const auto now = FolderRead::Clock::now();
        size_t stuck = 0;
        for (const FolderRead* read : running_)
            if (now - read->LastProgress() >= kStuckAfter)
                ++stuck;
        return kThreads + static_cast<size_t>(std::max(0, abandonedRunning.load())) +
               std::min(stuck, kStuckThreads);
    }

    void work() {
        std::unique_lock lock(mutex_);
        while (true) {
            if (pending_.empty() && background_.empty()) {
                ++idle_;
                const bool got = wake_.wait_for(lock, std::chrono::seconds(30), [this] {
                    return !pending_.empty() || !background_.empty();
                });
                --idle_;
                if (!got) {
                    --threads_;
                    return;
                }
            }
            auto& queue = pending_.empty() ? background_ : pending_;
            std::shared_ptr<FolderRead> read = std::move(queue.front());
            queue.pop_front();
            running_.insert(read.get());
            lock.unlock();
            {
                const BackgroundWork work;
                read->Run();
            }
            lock.lock();
            running_.erase(read.get());
            lock.unlock();
            read.reset();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<FolderRead>> pending_;
    std::deque<std::shared_ptr<FolderRead>> background_;
    std::unordered_set<const FolderRead*> running_;
    size_t idle_ = 0;
    size_t threads_ = 0;
};

void FolderRead::NudgePool() {
    ReaderPool::instance().nudge();
}

int AbandonedReadsRunning() {
    return abandonedRunning.load();
}

int FolderReadsAlive() {
    return readsAlive.load();
}

FolderRead::FolderRead(ComPtr<IShellFolder> folder, FolderReadRequest request)
    : folder_(std::move(folder)), request_(std::move(request)) {
    progress_ = nowTicks();
    ++readsAlive;
}

FolderRead::~FolderRead() {
    queue_.clear();
    // What the request holds (a preparation's lists) goes before the read counts as gone.
    request_ = FolderReadRequest{};
    --readsAlive;
}

std::shared_ptr<FolderRead> FolderRead::Start(const ComPtr<IShellFolder>& folder,
                                              FolderReadRequest request, QObject* receiver,
                                              std::function<void()> announce) {
    auto read = std::make_shared<FolderRead>(folder, std::move(request));
    read->receiver_ = receiver;
    read->announce_ = std::move(announce);
    ReaderPool::instance().submit(read);
    return read;
}

void FolderRead::NoteProgress() {
    progress_ = nowTicks();
}

FolderRead::Clock::time_point FolderRead::LastProgress() const {
    return Clock::time_point(Clock::duration(progress_.load()));
}

bool FolderRead::Cancelled() const {
    return cancelled_;
}

void FolderRead::Cancel() {
    bool abandoned = false;
    {
        std::lock_guard lock(mutex_);
        if (cancelled_)
            return;
        cancelled_ = true;
        queue_.clear();
        abandoned = running_;
        if (running_)
            ++abandonedRunning;
    }
    // A worker left stuck in this reading no longer counts against the pool: readings that
    // wait for a place get one now rather than at the next request.
    if (abandoned)
        NudgePool();
    // What the preparation holds goes with the receiver's part once the worker lets go.
}

bool FolderRead::Take(std::vector<ReadItem>& items) {
    std::vector<std::vector<ReadItem>> batches;
    const bool finished = TakeBatches(batches);
    for (std::vector<ReadItem>& batch : batches) {
        if (items.empty())
            items = std::move(batch);
        else
            items.insert(items.end(), std::make_move_iterator(batch.begin()),
                         std::make_move_iterator(batch.end()));
    }
    return finished;
}

bool FolderRead::TakeBatches(std::vector<std::vector<ReadItem>>& batches) {
    std::lock_guard lock(mutex_);
    announced_ = false;
    for (std::vector<ReadItem>& batch : queue_)
        batches.push_back(std::move(batch));
    queue_.clear();
    return finished_;
}

FolderReadOutcome FolderRead::Outcome() const {
    std::lock_guard lock(mutex_);
    return result_ == S_OK ? FolderReadOutcome::Done : FolderReadOutcome::EnumFailed;
}

void FolderRead::Queue(std::vector<ReadItem>& batch, bool finished, HRESULT result) {
    std::lock_guard lock(mutex_);
    if (cancelled_) {
        batch.clear();
        return;
    }
    if (!batch.empty())
        queue_.push_back(std::move(batch));
    batch.clear(); // moved from: empty for the next batch
    if (finished) {
        finished_ = true;
        result_ = result;
    }
    if (announced_ || (queue_.empty() && !finished))
        return;
    announced_ = true;
    // The receiver cancels every read before it goes, under this mutex: it lives here.
    std::weak_ptr<FolderRead> self = weak_from_this();
    QMetaObject::invokeMethod(
        receiver_,
        [self] {
            const std::shared_ptr<FolderRead> read = self.lock();
            if (read && !read->Cancelled() && read->announce_)
                read->announce_();
        },
        Qt::QueuedConnection);
}

void FolderRead::Run() {
    {
        std::lock_guard lock(mutex_);
        if (cancelled_)
            return;
        running_ = true;
    }
    NoteProgress();
    ComPtr<IEnumIDList> items;
    HRESULT hr = folder_->EnumObjects(request_.owner, request_.flags, items);
    if (hr == S_OK && !items)
        hr = E_FAIL;
    NoteProgress();
    std::vector<ReadItem> batch;
    Clock::time_point batchBegan{};
    size_t number = 0;
    auto flush = [&] {
        if (batch.empty())
            return;
        if (request_.prepare) {
            try {
                request_.prepare(batch);
            } catch (...) {
                // Out of memory: the receiver asks the folder itself where nothing was
                // prepared.
            }
        }
        Queue(batch, false, S_OK);
    };
    if (hr == S_OK) {
        items->Reset();
        while (!cancelled_) {
            ReadItem r;
            uint32_t fetched = 0;
            if (items->Next(1, &r.item.out(), &fetched) != S_OK || fetched != 1)
                break;
            NoteProgress();
            r.number = number++;
            uint32_t a = request_.attributeMask;
            LPCITEMIDLIST list = r.item.get();
            if (folder_->GetAttributesOf(1, &list, &a) != S_OK)
                a = 0;
            r.attributes = a;
            if (request_.fileNames && (a & (SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR)) &&
                !(a & SFGAO_FOLDER))
                r.parsingName = GetItemName(folder_.Get(), r.item.get(), SHGDN_FORPARSING);
            NoteProgress();
            try {
                if (batch.empty()) {
                    batchBegan = Clock::now();
                    batch.reserve(std::min<size_t>(request_.batchItems, 4096));
                }
                batch.push_back(std::move(r));
            } catch (...) {
                hr = E_OUTOFMEMORY;
                break;
            }
            if (batch.size() >= request_.batchItems ||
                Clock::now() - batchBegan >= request_.batchAge)
                flush();
        }
    }
    items.Reset();
    // The last batch goes with the end, so that the receiver files it and what `finish`
    // worked out over all items at once.
    if (!cancelled_ && request_.prepare && !batch.empty()) {
        try {
            request_.prepare(batch);
        } catch (...) {
        }
    }
    if (!cancelled_ && request_.finish) {
        try {
            request_.finish();
        } catch (...) {
        }
    }
    // What the request holds goes with the receiver's part, not whenever this thread lets
    // go of the read.
    request_.prepare = nullptr;
    request_.finish = nullptr;
    if (cancelled_)
        batch.clear();
    Queue(batch, true, hr);
    folder_.Reset();
    std::lock_guard lock(mutex_);
    running_ = false;
    if (cancelled_)
        --abandonedRunning;
}

} // namespace listavo
