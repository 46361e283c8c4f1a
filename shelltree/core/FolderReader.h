// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading one folder of the namespace off the user-interface thread, handed over as it
// comes. The enumeration and the attribute queries run on a worker, which gathers the items
// into batches (and prepares each batch when asked to); each batch that waits is announced
// to the receiver by one queued call onto the receiver's thread, which then takes what is
// there. Nobody waits for the worker: a folder that stops answering simply delivers nothing
// more, and the receiver decides what to show meanwhile (it sees the time of the last
// progress). A read the receiver drops is cancelled: the worker stops at its next item, or,
// stuck in a system call, finishes alone later and hands nothing over.
//
// Threads: Start, Take, Cancel and the announcement run on the receiver's thread (the
// window's thread for the tree); the folder object, the request's `prepare` and `finish`,
// and the items until they are queued belong to the worker. The queue and the flags are
// guarded by the read's own mutex; progress is an atomic.

#include "ShellFolder.h"

#include <QObject>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace listavo {

// One enumerated item with what the worker found out about it.
struct ReadItem {
    ScopedPidl item;         // one-item list
    uint32_t attributes = 0; // 0 when the folder could not tell
    std::string parsingName; // SHGDN_FORPARSING name, for file items when asked for
    size_t number = 0;       // its place in the enumeration (0, 1, ...)

    // Filled by the request's `prepare`, for the receiver to take as they are instead of
    // asking the folder itself.
    ScopedPidl absolute;     // the item's absolute list
    bool prepared = false;   // the fields below hold what the receiver would ask
    std::string displayName; // SHGDN_NORMAL name
    int image = -1, selectedImage = -1;
    std::string path;   // file-system path of the absolute list
    uint32_t order = 0; // position class among the items: equal for items that compare equal
};

struct FolderReadRequest {
    WindowId owner = 0;
    uint32_t flags = 0;         // SHCONTF
    uint32_t attributeMask = 0; // SFGAO bits asked of every item
    // Also fetch the parsing name of items that are file-system items but not folders.
    bool fileNames = false;
    // A batch is queued when it holds this many items or is this old when an item comes
    // (and at the end).
    size_t batchItems = 512;
    std::chrono::milliseconds batchAge{25};
    // A read the receiver can do without for a while (a look for a first child): it waits
    // behind every other read for a thread.
    bool background = false;
    // Run on the worker over each batch before it is queued, and once at the end of a read
    // that was not cancelled (its result is the receiver's to fetch from where `finish`
    // put it).
    std::function<void(std::vector<ReadItem>&)> prepare;
    std::function<void()> finish;
};

enum class FolderReadOutcome {
    Done,       // every item was handed over
    EnumFailed, // the folder could not be enumerated; no item came
    Stopped,    // the receiver asked to stop
};

class FolderRead : public std::enable_shared_from_this<FolderRead> {
public:
    using Clock = std::chrono::steady_clock;

    // Starts reading `folder` on a worker. `announce` runs on `receiver`'s thread through a
    // queued call whenever items wait or the read has ended (one call per wait, not per
    // batch); never after Cancel or once `receiver` is gone.
    static std::shared_ptr<FolderRead> Start(const ComPtr<IShellFolder>& folder,
                                             FolderReadRequest request, QObject* receiver,
                                             std::function<void()> announce);
    ~FolderRead();
    FolderRead(const FolderRead&) = delete;
    FolderRead& operator=(const FolderRead&) = delete;

    // Moves the items that wait to the end of `items` (the receiver owns their lists then).
    // True once the read has ended and everything was taken.
    bool Take(std::vector<ReadItem>& items);
    // The same, batch by batch as the worker queued them (each item stays where it was made).
    bool TakeBatches(std::vector<std::vector<ReadItem>>& batches);
    // After Take answered true.
    FolderReadOutcome Outcome() const;
    // No more items, no more announcements; the worker stops at its next item.
    void Cancel();
    bool Cancelled() const;
    // When the worker last got an item or an answer (or began).
    Clock::time_point LastProgress() const;
    // Has the pool look again whether reads that wait may have a thread: a read that has made
    // no progress for a while (stuck in a mount) does not count against the pool's limit. The
    // receiver calls it now and then while it has reads under way.
    static void NudgePool();

    FolderRead(ComPtr<IShellFolder> folder, FolderReadRequest request); // through Start

private:
    void Run();
    void Queue(std::vector<ReadItem>& batch, bool finished, HRESULT result);
    void NoteProgress();

    ComPtr<IShellFolder> folder_;
    FolderReadRequest request_;
    QObject* receiver_ = nullptr; // only for posting; the guard below says whether it lives
    std::function<void()> announce_;
    std::atomic<bool> cancelled_{false}; // set under mutex_; posts are made under it too

    mutable std::mutex mutex_;
    std::deque<std::vector<ReadItem>> queue_; // batches, none empty
    bool announced_ = false;                  // a call is on its way to the receiver
    bool finished_ = false;
    HRESULT result_ = S_OK;
    bool running_ = false; // on a worker now (counted when cancelled)
    std::atomic<int64_t> progress_{0};

    friend class ReaderPool;
};

// Number of cancelled reads whose workers have not finished yet, and of reads that still
// exist anywhere (for tests: what a read holds is given back once they are 0).
int AbandonedReadsRunning();
int FolderReadsAlive();

} // namespace listavo
