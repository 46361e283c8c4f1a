// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading one folder of the namespace off the user-interface thread. The enumeration and
// the attribute queries (which open every subfolder to see whether it has subfolders of
// its own) run on a worker; the calling thread takes the items in enumeration order as they
// come, without running its event loop, so the tree's code stays on its own thread. A
// folder that delivers nothing for the stall time (a dead network mount) is given up: its
// worker is left to finish on its own and the read counts as failed.
//
// Threads: ReadFolder is called on the window's thread; the folder object, the request's
// `prepare` and the items belong to the worker until it hands them over (one read shared
// by both, guarded by its own mutex; see FolderReader.cpp). BusyAfterMoment belongs to the
// calling thread.

#include "ShellFolder.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace listavo {

// Shows a busy indication once work has taken longer than a moment, and takes it back
// when the object goes (only if it was shown).
class BusyAfterMoment {
public:
    using Clock = std::chrono::steady_clock;
    BusyAfterMoment(std::function<void()> show, std::function<void()> hide,
                    std::chrono::milliseconds moment);
    ~BusyAfterMoment();
    BusyAfterMoment(const BusyAfterMoment&) = delete;
    BusyAfterMoment& operator=(const BusyAfterMoment&) = delete;

    // Shows the indication when the moment has passed.
    void poll();
    Clock::time_point dueAt() const { return due_; }
    bool shown() const { return shown_; }

private:
    std::function<void()> show_, hide_;
    Clock::time_point due_;
    bool shown_ = false;
};

// One enumerated item with what the worker found out about it.
struct ReadItem {
    LPITEMIDLIST item = nullptr; // one-item list; the receiver owns it
    uint32_t attributes = 0;     // 0 when the folder could not tell
    std::string parsingName;     // SHGDN_FORPARSING name, for file items when asked for

    // Filled by a whole read's `prepare` (see FolderReadRequest), for the receiver to take
    // as they are instead of asking the folder itself.
    LPITEMIDLIST absolute = nullptr; // the item's absolute list; the receiver owns it
    bool prepared = false;           // the fields below hold what the receiver would ask
    std::string displayName;         // SHGDN_NORMAL name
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
    std::chrono::milliseconds stallTimeout{10000};

    // A whole read: the items come all at once when the folder was read to its end and
    // `prepare` (when given) ran over them on the worker, in enumeration order. A folder
    // that keeps delivering items counts as answering even before the first is handed over.
    bool whole = false;
    std::function<void(std::vector<ReadItem>&)> prepare;
    // Runs on the calling thread about every `idleEvery` while it waits for the worker (to
    // let a window answer meanwhile). It must not start another read of the same folder.
    std::function<void()> idle;
    std::chrono::milliseconds idleEvery{10};
};

enum class FolderReadOutcome {
    Done,       // every item was handed over
    EnumFailed, // the folder could not be enumerated; no item came
    Stopped,    // the receiver asked to stop
    Stalled,    // nothing came for the stall time; the read was given up
};

// Reads `folder`. `take` runs on the calling thread for each item in order and answers
// false to stop reading. `busy` is polled while waiting and between items.
FolderReadOutcome ReadFolder(const ComPtr<IShellFolder>& folder, const FolderReadRequest& request,
                             const std::function<bool(ReadItem&)>& take, BusyAfterMoment& busy);

// Number of reads given up whose workers have not finished yet (for tests).
int AbandonedReadsRunning();

} // namespace listavo
