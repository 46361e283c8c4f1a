// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChecksumRun.h"

#include <algorithm>

namespace listavo {

// Hashes files on reader threads and hands the results back in the order they came in. A file
// enters as a slot at the back of a queue; a reader claims the next waiting slot, hashes without
// the lock and marks it done, and the calling thread takes finished slots off the front. The
// queue, its indexes and the stop flag are guarded by one mutex. Construction starts no thread;
// the first add() does.
ChecksumRun::ChecksumRun(const ChecksumSettings& settings, Deliver deliver)
    : settings_(settings), deliver_(std::move(deliver)) {
    int n = settings.readers;
    if (n < 0)
        n = std::clamp(int(std::thread::hardware_concurrency()), 2, 8);
    readerCount_ = std::max(n, 1);
    // Up to 16 readers get a window of 1024 files; 32 readers get 2048.
    lookahead_ = std::max<size_t>(1024, size_t(readerCount_) * 64);
}

ChecksumRun::~ChecksumRun() {
    stop();
}

// The flag is set under the mutex so that a reader about to sleep cannot miss it. Joining happens
// without the mutex, which readers need to finish; a file being read is completed first unless the
// cancel flag is raised.
void ChecksumRun::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    workCv_.notify_all();
    for (std::thread& t : threads_)
        t.join();
    threads_.clear();
}

void ChecksumRun::add(std::string path, uint64_t size) {
    std::unique_lock lock(mutex_);
    if (threads_.empty())
        for (int i = 0; i < readerCount_; ++i)
            threads_.emplace_back([this] { readerLoop(); });
    slots_.push_back(Slot{std::move(path), State::Waiting, {}});
    if (ChecksumProgress* p = settings_.progress; p && !settings_.totalsGiven) {
        p->bytesTotal.fetch_add(size, std::memory_order_relaxed);
        p->filesTotal.fetch_add(1, std::memory_order_relaxed);
    }
    workCv_.notify_one();
    deliverReady(lock, settings_.maxWaiting ? settings_.maxWaiting : SIZE_MAX);
}

void ChecksumRun::finish() {
    std::unique_lock lock(mutex_);
    deliverReady(lock, 1);
}

// Returns when the queue is empty, or when its head is not done and fewer than `below` slots are
// held. With 1, as finish() passes, it therefore waits until nothing is left.
void ChecksumRun::deliverReady(std::unique_lock<std::mutex>& lock, size_t below) {
    for (;;) {
        if (slots_.empty())
            return;
        if (slots_.front().state != State::Done) {
            if (slots_.size() < below)
                return;
            doneCv_.wait(lock, [this] { return slots_.front().state == State::Done; });
        }
        FileDigest digest = std::move(slots_.front().digest);
        const uint64_t index = base_;
        slots_.pop_front();
        ++base_;
        // A reader may wait for room ahead.
        workCv_.notify_one();
        // The callback runs without the lock, so readers go on while it works; the digest was
        // moved out and its slot dropped before.
        lock.unlock();
        if (ChecksumProgress* p = settings_.progress)
            p->filesDone.fetch_add(1, std::memory_order_relaxed);
        deliver_(index, digest);
        lock.lock();
    }
}

void ChecksumRun::readerLoop() {
    Digester digester(settings_.algorithm);
    std::vector<char> buffer(std::max<size_t>(settings_.readSize, 4096));
    DigestReading reading;
    reading.followLinks = settings_.followLinks;
    reading.cancel = settings_.cancel;
    reading.bytesDone = settings_.progress ? &settings_.progress->bytesDone : &ownBytes_;
    reading.turns = &turns_;
    std::unique_lock lock(mutex_);
    for (;;) {
        workCv_.wait(lock, [this] {
            return stopping_ || (next_ < base_ + slots_.size() && next_ < base_ + lookahead_);
        });
        if (stopping_)
            return;
        // A deque keeps references to its elements valid while others are added or removed at its
        // ends, so the slot can be used after the lock is released.
        Slot& slot = slots_[size_t(next_ - base_)];
        ++next_;
        slot.state = State::Reading;
        const std::string& path = slot.path; // stays put: slots are dropped only when done
        lock.unlock();
        FileDigest d;
        // A cancelled file still becomes a finished slot; otherwise finish() would wait for it
        // without end.
        if (cancelled())
            d.outcome = DigestOutcome::Cancelled;
        else
            d = DigestFile(path, digester, buffer, reading);
        lock.lock();
        slot.digest = std::move(d);
        slot.state = State::Done;
        doneCv_.notify_one();
    }
}

} // namespace listavo
