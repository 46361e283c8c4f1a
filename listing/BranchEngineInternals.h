// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Inside the parallel branch walk (private to the listing library): the folders as
// the walk holds them, the reading threads' buffers and the engine that both reads
// (BranchEngine.cpp) and writes the listing (BranchEngineWriter.cpp). What the lines look
// like is the policy's (WalkPolicy.h).
//
// How the walk works. Worker threads take folders off a shared stack, read each with
// getdents64 (d_type spares the stat calls that a listing does not need), let the policy
// format that folder's lines and push its subfolders. The calling thread writes the listing: it
// goes through the folders in the listing's own order, waiting for each to be read, and hands the
// lines on as soon as they are complete. Subfolders are pushed so that the folder the writer needs
// next is read next, which keeps the read-ahead (and memory) small.
//
// A folder is opened relative to its parent's descriptor, which stays open until all its
// subfolders are open. When too many descriptors are held, a parent closes its own at once
// and its subfolders are opened from the branch root one component at a time instead.
//
// Threads. The engine belongs to the thread that runs the walk (the writer). A Node is
// written by the one thread that claimed it (`claimed`) until `done` is set, and read by
// the writer only after that; `fd` and `unopened` are shared between a parent's children
// and atomic. The stack of folders to read, `outstanding_` and `idle_` are guarded by
// queueMutex_; doneMutex_ only pairs with doneCv_ for a writer waiting on a folder. The
// policy's format() is called on any reading thread, passed() and left() on the writer.

#include "BranchEngine.h"
#include "DirReader.h"
#include "EntryStatus.h"
#include "FolderSource.h"
#include "ListOrder.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <deque>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace listavo::detail::walk {

inline constexpr size_t kReadBuffer = 256 * 1024;
inline constexpr size_t kFlushAt = 256 * 1024;
inline constexpr int kOpenFlags = kSubfolderOpenFlags;
// NameWithSize at width 255 keeps at least the first 255 - 1 - 23 characters of a path
// (23 = the longest dotted 64-bit size), so that many leading bytes of a detail line are
// its path's own.
inline constexpr size_t kIntactBytes = 231;

// A name read from a folder: where it lies in the worker's name buffer.
struct NameRef {
    uint32_t off = 0;
    uint32_t len = 0;
    bool fast = false; // isPlainAscii: shown as is, the list order's fast path
    uint64_t key = 0;  // a recorded folder's key in the walk's FolderSource
};

struct Node {
    Node* parent = nullptr;
    std::string name;   // as on disk; empty for the walk's root
    std::string prefix; // display text before this folder's entries; dropped once read
    size_t prefixLen = 0;
    uint32_t depth = 0;
    uint64_t key = 0; // the folder's key in the walk's FolderSource

    std::atomic<bool> claimed{false}; // taken up by a reading thread
    std::atomic<bool> done{false};
    bool entered = false;
    int readError = 0; // errno when the folder could not be opened or read whole
    std::atomic<int> fd{-1};
    std::atomic<uint32_t> unopened{0};

    bool listed = false;         // has a "." entry to be listed by
    std::vector<Node*> children; // sorted lines: in the order of `items`; else writing order
    FolderText out;              // the policy's lines for the folder
    EntryStatus status;          // the folder's own, when the policy asks for it
    bool statusKnown = false;    // not entered, but its status recorded (FolderSource)
    uint64_t ownFiles = 0;
    uint64_t ownBytes = 0;
    uint64_t branchFiles = 0; // summed up as the writer leaves the branch
    uint64_t branchBytes = 0;

    // Sorted lines: the writing order of files (index >= 0) and subfolder blocks
    // (-1 - child index).
    std::vector<int32_t> items;
    bool decomposable = true;

    void release() {
        std::string().swap(out.text);
        std::vector<size_t>().swap(out.lineEnds);
        std::vector<char>().swap(out.fast);
        std::vector<int32_t>().swap(items);
        out.held.reset();
    }
    std::string_view line(size_t i) const {
        const size_t begin = i == 0 ? 0 : out.lineEnds[i - 1];
        return std::string_view(out.text).substr(begin, out.lineEnds[i] - 1 - begin);
    }
};

// A file as read, before its name is fixed in place.
struct FileRec {
    NameRef ref;
    EntryStatus status;
    uint32_t linkOff = 0; // into the worker's `links`
    uint32_t linkLen = 0;
};

// One worker's reusable buffers and the folders it created.
struct Worker {
    DirReader reader{kReadBuffer};
    std::string names;         // names of the folder being read, each followed by '\0'
    std::vector<NameRef> dirs; // into `names`
    std::vector<FileRec> files;
    std::vector<WalkFile> given; // the files as the policy is given them
    std::string links;           // link targets
    std::deque<Node> pool;
    std::thread thread;
    SourceFolder recorded; // a folder read from the walk's FolderSource
};

class Engine {
public:
    Engine(const WalkRequest& request, LineSink& out, const WalkControl& control)
        : request_(request), policy_(*request.policy), needs_(policy_.needs()), out_(out),
          control_(control), order_(ListOrder::instance()), source_(control.source) {}
    ~Engine();

    WalkResult run();
    std::string rawPath(const Node* n) const;

private:
    bool cancelled() const {
        return abort_.load(std::memory_order_relaxed) ||
               (control_.cancel && control_.cancel->load(std::memory_order_relaxed));
    }

    void workerLoop(Worker& w);
    void finish(Node* n);
    void process(Node* n, Worker& w);
    int openChild(Node* n);
    int openFromAnchor(const Node* n) const;
    void releaseParent(Node* parent);
    bool mayEnter(Node* n);
    void readFolder(Node* n, int fd, Worker& w);
    void processRecorded(Node* n, Worker& w);
    void readRecorded(Node* n, Worker& w);
    void placeEntries(Node* n, Worker& w);
    void notEntered(Node* n);
    void sortNames(const std::string& buf, std::vector<NameRef>& names, bool descending) const;
    void giveFiles(Node* n, Worker& w);
    void arrangeLines(Node* n, const Worker& w);
    int compareNames(const std::string& buf, const NameRef& a, const NameRef& b) const;
    void markDone(Node* n);
    bool waitDone(Node* n);
    void passed(Node* n);
    void leave(Node* n);

    // Writing.
    bool writePreOrder();
    bool writeSorted();
    bool writeSubtreeSorted(Node* top);
    void emit(std::string_view lines, uint64_t count);
    void emitSortedLine(std::string_view line);
    void flush();

    int compareLines(std::string_view a, std::string_view b, size_t common, bool fa, bool fb) const;

    const WalkRequest& request_;
    WalkPolicy& policy_;
    const WalkNeeds needs_;
    LineSink& out_;
    const WalkControl& control_;
    const ListOrder& order_;
    const FolderSource* source_ = nullptr; // null: the disk

    std::string openPath_;   // the folder the walk starts in
    std::string namePart_;   // the name pattern
    bool matchAll_ = true;   // the name pattern matches every name
    bool rootHasDot_ = true; // the walk's root has a "." entry to list it by
    bool slashUnique_ = true;
    int anchorFd_ = -1;
    size_t fdBudget_ = 256;
    std::atomic<size_t> heldFds_{0};
    mutable std::atomic<uint64_t> reopened_{0}; // folders opened from the root: no descriptors
    std::atomic<bool> stopped_{false};          // the StopFlag kept folders from being entered
    std::atomic<uint64_t> leftOut_{0};          // how many

    std::deque<Node> rootPool_;
    std::vector<std::unique_ptr<Worker>> workers_;
    Worker writerWorker_; // the writer reads the folders it would otherwise wait for

    std::mutex queueMutex_;
    std::condition_variable queueCv_;
    std::vector<Node*> stack_;
    size_t outstanding_ = 0;
    int idle_ = 0;
    std::atomic<bool> abort_{false};

    std::mutex doneMutex_;
    std::condition_variable doneCv_;
    std::atomic<bool> writerWaiting_{false};

    std::string outBuf_;
    bool direct_ = false; // the sink gathers the lines itself: no buffer in between
    uint64_t linesOut_ = 0;
    uint64_t filesOut_ = 0;
    uint64_t foldersRead_ = 0;
    std::vector<UnreadableFolder> unreadable_; // in writing order
    std::vector<std::string> pendingSorted_;   // sorted lines: lines still to be sorted in
    size_t pendingNext_ = 0;
    FolderText leftText_; // what the policy writes as a branch is left
};

// Inline here: the sorts of both sides call it for every comparison.
inline int Engine::compareLines(std::string_view a, std::string_view b, size_t common, bool fa,
                                bool fb) const {
    if (fa && fb) {
        const std::string_view sa = a.substr(common), sb = b.substr(common);
        const int r = order_.collateFast(sa, sb);
        if (r != 0)
            return r;
        const int c = sa.compare(sb);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    return order_.compare(a, b);
}

} // namespace listavo::detail::walk
