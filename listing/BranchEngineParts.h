// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The parts of the parallel branch walk (internal to the listing library): the folders as
// the walk holds them, the reading threads' buffers and the engine that both reads
// (BranchEngine.cpp) and writes the listing (BranchEngineWriter.cpp).
//
// How the walk works. Worker threads take folders off a shared stack, read each with
// getdents64 (d_type spares the stat calls that a listing does not need), format that
// folder's lines and push its subfolders. The calling thread writes the listing: it goes
// through the folders in the listing's own order, waiting for each to be read, and hands
// the lines on as soon as they are complete. Subfolders are pushed so that the folder the
// writer needs next is read next, which keeps the read-ahead (and memory) small.
//
// A folder is opened relative to its parent's descriptor, which stays open until all its
// subfolders are open. When too many descriptors are held, a parent closes its own at once
// and its subfolders are opened from the branch root one component at a time instead.

#include "BranchEngine.h"
#include "DirReader.h"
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
};

struct Node {
    Node* parent = nullptr;
    std::string name;   // as on disk; empty for the walk's root
    std::string prefix; // display text before this folder's entries; dropped once read
    size_t prefixLen = 0;
    uint32_t depth = 0;

    std::atomic<bool> claimed{false}; // taken up by a reading thread
    std::atomic<bool> done{false};
    bool entered = false;
    int readError = 0; // errno when the folder could not be opened or read whole
    std::atomic<int> fd{-1};
    std::atomic<uint32_t> unopened{0};

    std::vector<Node*> children; // All: in the order of `items`; others: writing order
    std::string text;            // the folder's own lines, each ending in "\n"
    uint64_t lineCount = 0;

    // Summary
    bool hasLine = false;
    uint64_t bytes = 0;
    uint64_t fileCount = 0;

    // All: where each file line ends (offset after its "\n"), and the writing order of
    // files (index >= 0) and subfolder blocks (-1 - child index).
    std::vector<size_t> lineEnds;
    std::vector<int32_t> items;
    bool decomposable = true;

    void release() {
        std::string().swap(text);
        std::vector<size_t>().swap(lineEnds);
        std::vector<int32_t>().swap(items);
    }
    std::string_view line(size_t i) const {
        const size_t begin = i == 0 ? 0 : lineEnds[i - 1];
        return std::string_view(text).substr(begin, lineEnds[i] - 1 - begin);
    }
};

struct FileRec {
    uint32_t nameOff = 0;
    uint32_t nameLen = 0;
    uint64_t size = 0;
    timespec mtime{};
    uint32_t attr = 0;
};

// One worker's reusable buffers and the folders it created.
struct Worker {
    DirReader reader{kReadBuffer};
    std::string names;          // names of the folder being read, each followed by '\0'
    std::vector<NameRef> dirs;  // into `names`
    std::vector<NameRef> plain; // Names: the matching files
    std::vector<FileRec> files; // All
    std::string scratch;
    std::vector<char> fast; // All: whether each file line takes the fast path
    std::deque<Node> pool;
    std::thread thread;
};

class Engine {
public:
    Engine(const WalkRequest& request, LineSink& out, const WalkControl& control,
           SummaryTotals* totals)
        : request_(request), out_(out), control_(control), totals_(totals),
          order_(ListOrder::instance()) {}
    ~Engine();

    WalkResult run();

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
    void readFolder(Node* n, int fd, Worker& w);
    void sortNames(const std::string& buf, std::vector<NameRef>& names, bool descending) const;
    void formatAll(Node* n, Worker& w);
    void markDone(Node* n);
    bool waitDone(Node* n);
    void passed(Node* n);
    std::string rawPath(const Node* n) const;

    // Writing.
    bool writePreOrder();
    bool writeSorted();
    bool writeSubtreeSorted(Node* top);
    void emit(std::string_view lines, uint64_t count);
    void emitSortedLine(std::string_view line);
    void flush();

    int compareLines(std::string_view a, std::string_view b, size_t common, bool fa, bool fb) const;

    const WalkRequest& request_;
    LineSink& out_;
    const WalkControl& control_;
    SummaryTotals* totals_;
    const ListOrder& order_;

    std::string openPath_;   // the folder the walk starts in
    std::string namePart_;   // the name pattern
    bool matchAll_ = true;   // the name pattern matches every name
    bool rootHasDot_ = true; // the walk's root has a "." entry to list it by
    bool slashUnique_ = true;
    int anchorFd_ = -1;
    size_t fdBudget_ = 256;
    std::atomic<size_t> heldFds_{0};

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
    std::vector<std::string> pendingSorted_;   // All: lines still to be sorted in
    size_t pendingNext_ = 0;
    bool currentFolderSet_ = false;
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
