#include "BranchEngine.h"

#include "FolderSearch.h"
#include "ListOrder.h"
#include "TextFormat.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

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

namespace listavo::detail {

namespace {

struct LinuxDirent64 {
    ino64_t d_ino;
    off64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

constexpr size_t kReadBuffer = 256 * 1024;
constexpr size_t kFlushAt = 256 * 1024;
constexpr int kOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW;
// NameWithSize at width 255 keeps at least the first 255 - 1 - 23 characters of a path
// (23 = the longest dotted 64-bit size), so that many leading bytes of a detail line are
// its path's own.
constexpr size_t kIntactBytes = 231;

// Printable ASCII but the backslash: text that DisplayName leaves as it is, one byte per
// character, on the list order's fast path. Everything else takes the general way.
bool isPlainAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c < 0x20 || c > 0x7E || c == '\\')
            return false;
    return true;
}

// A name read from a folder: where it lies in the worker's name buffer.
struct NameRef {
    uint32_t off = 0;
    uint32_t len = 0;
    bool fast = false; // isPlainAscii: shown as is, the list order's fast path
};

NameRef nameRef(const std::string& buf, const char* name, size_t len) {
    return NameRef{uint32_t(buf.size()), uint32_t(len), isPlainAscii(std::string_view(name, len))};
}

void appendDisplay(std::string& out, std::string_view raw) {
    if (isPlainAscii(raw))
        out.append(raw);
    else
        out += DisplayName(raw);
}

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

// The status of an entry, not following links. An entry gone meanwhile is passed over; any
// other failure (a folder that may be read but not searched) marks the folder unread.
bool statEntry(Node* n, int fd, const char* name, struct stat& st) {
    if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0)
        return true;
    if (errno != ENOENT && !n->readError)
        n->readError = errno;
    return false;
}

struct FileRec {
    uint32_t nameOff = 0;
    uint32_t nameLen = 0;
    uint64_t size = 0;
    timespec mtime{};
    uint32_t attr = 0;
};

// One worker's reusable buffers and the folders it created.
struct Worker {
    std::unique_ptr<char[]> buf{new char[kReadBuffer]};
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

Engine::~Engine() {
    abort_ = true;
    queueCv_.notify_all();
    for (auto& w : workers_)
        if (w->thread.joinable())
            w->thread.join();
    auto closeAll = [](std::deque<Node>& pool) {
        for (auto& n : pool) {
            const int fd = n.fd.load();
            if (fd >= 0)
                ::close(fd);
        }
    };
    closeAll(rootPool_);
    closeAll(writerWorker_.pool);
    for (auto& w : workers_)
        closeAll(w->pool);
    if (anchorFd_ >= 0)
        ::close(anchorFd_);
}

std::string Engine::rawPath(const Node* n) const {
    std::vector<const Node*> chain;
    for (const Node* p = n; p->parent; p = p->parent)
        chain.push_back(p);
    std::string path = openPath_;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (path.empty() || path.back() != '/')
            path += '/';
        path += (*it)->name;
    }
    return path;
}

int Engine::openFromAnchor(const Node* n) const {
    std::vector<const Node*> chain;
    for (const Node* p = n; p->parent; p = p->parent)
        chain.push_back(p);
    int fd = ::dup(anchorFd_);
    for (auto it = chain.rbegin(); it != chain.rend() && fd >= 0; ++it) {
        const int next = ::openat(fd, (*it)->name.c_str(), kOpenFlags);
        const int saved = errno;
        ::close(fd);
        errno = saved;
        fd = next;
    }
    return fd;
}

int Engine::openChild(Node* n) {
    const int parentFd = n->parent->fd.load(std::memory_order_acquire);
    if (parentFd >= 0)
        return ::openat(parentFd, n->name.c_str(), kOpenFlags);
    return openFromAnchor(n);
}

void Engine::releaseParent(Node* parent) {
    if (parent->fd.load(std::memory_order_acquire) < 0)
        return;
    if (parent->unopened.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        ::close(parent->fd.exchange(-1));
        heldFds_.fetch_sub(1, std::memory_order_relaxed);
    }
}

void Engine::markDone(Node* n) {
    n->done.store(true, std::memory_order_seq_cst);
    if (writerWaiting_.load(std::memory_order_seq_cst)) {
        std::lock_guard<std::mutex> lk(doneMutex_);
        doneCv_.notify_one();
    }
}

bool Engine::waitDone(Node* n) {
    if (n->done.load(std::memory_order_acquire))
        return true;
    // Not taken up yet: the writer reads the folder itself rather than wait for it.
    if (!n->claimed.exchange(true)) {
        process(n, writerWorker_);
        finish(n);
        return !cancelled();
    }
    // Taken up by a reader: that is a matter of microseconds, usually; yield a while before
    // sleeping, so that writer and reader do not take turns falling asleep.
    for (int spin = 0; spin < 64; ++spin) {
        if (n->done.load(std::memory_order_acquire))
            return true;
        std::this_thread::yield();
    }
    std::unique_lock<std::mutex> lk(doneMutex_);
    writerWaiting_.store(true, std::memory_order_seq_cst);
    while (!n->done.load(std::memory_order_seq_cst)) {
        if (cancelled()) {
            writerWaiting_ = false;
            return false;
        }
        doneCv_.wait_for(lk, std::chrono::milliseconds(20));
    }
    writerWaiting_ = false;
    return true;
}

void Engine::workerLoop(Worker& w) {
    std::unique_lock<std::mutex> lk(queueMutex_);
    for (;;) {
        while (stack_.empty() && outstanding_ > 0 && !cancelled()) {
            ++idle_;
            queueCv_.wait_for(lk, std::chrono::milliseconds(50));
            --idle_;
        }
        if (cancelled() || stack_.empty())
            return;
        Node* n = stack_.back();
        stack_.pop_back();
        if (n->claimed.exchange(true)) // the writer took it meanwhile
            continue;
        lk.unlock();
        process(n, w);
        finish(n);
        lk.lock();
    }
}

void Engine::finish(Node* n) {
    {
        std::lock_guard<std::mutex> lk(queueMutex_);
        // Subfolders go on the stack so that the one written first is taken first.
        if (request_.kind == WalkKind::All && n->decomposable) {
            for (auto it = n->items.rbegin(); it != n->items.rend(); ++it)
                if (*it < 0)
                    stack_.push_back(n->children[size_t(-1 - *it)]);
        } else {
            for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
                stack_.push_back(*it);
        }
        outstanding_ += n->children.size();
        --outstanding_;
        if (outstanding_ == 0)
            queueCv_.notify_all();
        else if (idle_ > 0 && !stack_.empty())
            queueCv_.notify_one();
    }
    // Only now may the writer use (and free) what the folder holds.
    markDone(n);
}

void Engine::process(Node* n, Worker& w) {
    if (request_.kind == WalkKind::Captions) {
        n->text.assign(n->depth, '\t');
        if (n->parent)
            appendDisplay(n->text, n->name);
        else
            appendDisplay(n->text, request_.root);
        n->text += '\n';
        n->lineCount = 1;
    }

    int fd = -1;
    if (!n->parent) {
        fd = n->fd.load();
    } else {
        bool enter = !cancelled();
        if (enter && request_.honourStop && control_.stopFlag &&
            control_.stopFlag->load(std::memory_order_relaxed))
            enter = false;
        if (enter) {
            fd = openChild(n);
            if (fd < 0 && errno == EMFILE) // out of descriptors: the path from the root needs two
                fd = openFromAnchor(n);
            // A folder gone or replaced since its parent was read is no loss.
            if (fd < 0 && errno != ENOENT && errno != ENOTDIR)
                n->readError = errno;
        }
        releaseParent(n->parent);
        n->fd.store(fd, std::memory_order_relaxed);
    }

    if (fd >= 0) {
        n->entered = true;
        readFolder(n, fd, w);
        if (control_.progress) {
            // The folder first, so that a count above zero always comes with a folder.
            if (control_.progress->folderWanted())
                control_.progress->setFolder(rawPath(n));
            control_.progress->folders.fetch_add(1, std::memory_order_release);
        }
        if (control_.afterFolder)
            control_.afterFolder();
    }

    // Keep the descriptor for the subfolders while the budget allows.
    if (fd >= 0) {
        if (!n->children.empty() && heldFds_.load(std::memory_order_relaxed) < fdBudget_) {
            heldFds_.fetch_add(1, std::memory_order_relaxed);
            n->unopened.store(uint32_t(n->children.size()), std::memory_order_release);
        } else {
            n->fd.store(-1, std::memory_order_release);
            ::close(fd);
        }
    }
    std::string().swap(n->prefix);
}

void Engine::readFolder(Node* n, int fd, Worker& w) {
    w.names.clear();
    w.dirs.clear();
    w.plain.clear();
    w.files.clear();
    const WalkKind kind = request_.kind;
    const bool wantFiles = kind == WalkKind::Names || kind == WalkKind::All;

    for (;;) {
        const long got = ::syscall(SYS_getdents64, fd, w.buf.get(), kReadBuffer);
        if (got < 0 && !cancelled())
            n->readError = errno;
        if (got <= 0 || cancelled())
            break;
        for (long off = 0; off < got;) {
            const auto* d = reinterpret_cast<const LinuxDirent64*>(w.buf.get() + off);
            off += d->d_reclen;
            const char* name = d->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            unsigned char type = d->d_type;
            struct stat st;
            bool haveStat = false;
            if (type == DT_UNKNOWN) {
                if (!statEntry(n, fd, name, st))
                    continue;
                haveStat = true;
                type = S_ISDIR(st.st_mode) ? DT_DIR : DT_REG;
            }
            const size_t len = std::strlen(name);
            if (type == DT_DIR) {
                if (name[0] != '.') {
                    w.dirs.push_back(nameRef(w.names, name, len));
                    w.names.append(name, len + 1);
                }
                continue;
            }
            if (kind == WalkKind::Summary) {
                if (!haveStat && !statEntry(n, fd, name, st))
                    continue;
                if (S_ISDIR(st.st_mode))
                    continue;
                n->bytes += uint64_t(st.st_size);
                ++n->fileCount;
                continue;
            }
            if (!wantFiles)
                continue;
            if (!matchAll_ && !MatchesPattern(std::string_view(name, len), namePart_))
                continue;
            if (kind == WalkKind::Names) {
                w.plain.push_back(nameRef(w.names, name, len));
                w.names.append(name, len + 1);
                continue;
            }
            if (!haveStat && !statEntry(n, fd, name, st))
                continue;
            if (S_ISDIR(st.st_mode))
                continue;
            FileRec r;
            r.nameOff = uint32_t(w.names.size());
            r.nameLen = uint32_t(len);
            r.size = uint64_t(st.st_size);
            r.mtime = st.st_mtim;
            r.attr = AttributesOf(std::string_view(name, len), st);
            w.names.append(name, len + 1);
            w.files.push_back(r);
        }
    }

    auto nameAt = [&w](const NameRef& r) {
        return std::string_view(w.names.data() + r.off, r.len);
    };
    const bool isRoot = n->parent == nullptr;
    const bool hasDot = !isRoot || rootHasDot_;

    // Subfolders, sorted for writing (All sorts them below, together with the files).
    if (kind != WalkKind::All)
        sortNames(w.names, w.dirs, kind != WalkKind::Captions);
    n->children.reserve(w.dirs.size());
    for (const NameRef& r : w.dirs) {
        Node& c = w.pool.emplace_back();
        c.parent = n;
        c.name.assign(nameAt(r));
        c.depth = n->depth + 1;
        if (kind != WalkKind::Captions) {
            c.prefix.reserve(n->prefix.size() + c.name.size() + 1);
            c.prefix = n->prefix;
            appendDisplay(c.prefix, c.name);
            c.prefix += '/';
            c.prefixLen = c.prefix.size();
        }
        n->children.push_back(&c);
    }

    switch (kind) {
    case WalkKind::Dirs:
        if (hasDot) {
            n->text = n->prefix;
            n->text += '\n';
            n->lineCount = 1;
        }
        break;
    case WalkKind::Summary:
        if (hasDot) {
            n->hasLine = true;
            n->text = SummaryLine(n->prefix, n->bytes, n->fileCount);
            n->text += '\n';
            n->lineCount = 1;
        }
        if (control_.progress)
            control_.progress->files.fetch_add(n->fileCount, std::memory_order_relaxed);
        break;
    case WalkKind::Names: {
        sortNames(w.names, w.plain, true);
        n->text.reserve(w.plain.size() * (n->prefix.size() + 16));
        for (const NameRef& r : w.plain) {
            n->text += n->prefix;
            if (r.fast)
                n->text.append(nameAt(r));
            else
                n->text += DisplayName(nameAt(r));
            n->text += '\n';
        }
        n->lineCount = w.plain.size();
        if (control_.progress)
            control_.progress->files.fetch_add(n->lineCount, std::memory_order_relaxed);
        break;
    }
    case WalkKind::All:
        formatAll(n, w);
        if (control_.progress)
            control_.progress->files.fetch_add(n->lineCount, std::memory_order_relaxed);
        break;
    case WalkKind::Captions:
        break;
    }
}

void Engine::sortNames(const std::string& buf, std::vector<NameRef>& names, bool descending) const {
    auto cmp = [&](const NameRef& a, const NameRef& b) {
        const std::string_view sa(buf.data() + a.off, a.len), sb(buf.data() + b.off, b.len);
        if (a.fast && b.fast) {
            const int r = order_.collateFast(sa, sb);
            return r != 0 ? r : sa.compare(sb);
        }
        return order_.compare(sa, sb);
    };
    if (descending)
        std::sort(names.begin(), names.end(),
                  [&](const NameRef& a, const NameRef& b) { return cmp(b, a) < 0; });
    else
        std::sort(names.begin(), names.end(),
                  [&](const NameRef& a, const NameRef& b) { return cmp(a, b) < 0; });
}

int Engine::compareLines(std::string_view a, std::string_view b, size_t common, bool fa,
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

// The detail lines of one folder, and the order in which its files and its subfolders'
// blocks are written. Whole lines in list order put a subfolder's lines together (they
// all begin with its path and "/") wherever the comparison goes character by character:
// all names of the folder printable ASCII, no two subfolder names equal but for letter
// case, and paths short enough that the size column leaves them whole. Then a subfolder's
// block is placed by its name and "/" alone. Otherwise the folder's whole branch is sorted
// as one (see writeSubtreeSorted).
void Engine::formatAll(Node* n, Worker& w) {
    const size_t p = n->prefix.size();
    const bool prefixPlain = isPlainAscii(n->prefix);
    n->text.reserve(w.files.size() * 300);
    n->lineEnds.reserve(w.files.size());
    w.fast.clear();
    bool namesPlain = true;
    for (const FileRec& r : w.files) {
        const std::string_view name(w.names.data() + r.nameOff, r.nameLen);
        const bool plain = isPlainAscii(name);
        namesPlain = namesPlain && plain;
        const size_t start = n->text.size();
        const std::string time = FileTimeText(r.mtime);
        if (plain && prefixPlain) {
            // NameWithSize for a path of one byte per character, written in place.
            n->text += n->prefix;
            n->text.append(name);
            const size_t len = n->text.size() - start;
            if (len < 255)
                n->text.append(255 - len, ' ');
            const size_t width = std::max<size_t>(len, 255);
            const std::string d = IntToDottedStr(r.size);
            n->text.replace(start + width - 1 - d.size(), d.size(), d);
        } else {
            w.scratch = n->prefix;
            appendDisplay(w.scratch, name);
            n->text += NameWithSize(w.scratch, r.size, 255);
        }
        n->text += "  ";
        n->text += time;
        n->text += "  ";
        n->text += AttrToStr(r.attr);
        n->text += '\n';
        n->lineEnds.push_back(n->text.size());
        // The line from the folder's prefix on takes the list order's fast path when its
        // name and time do (the rest is blanks, digits, dots and letters).
        w.fast.push_back(plain && isPlainAscii(time));
    }
    n->lineCount = w.files.size();

    const size_t kids = n->children.size();
    std::vector<std::string> keys(kids);
    bool decomposable = namesPlain && p <= kIntactBytes && slashUnique_;
    for (size_t i = 0; i < kids && decomposable; ++i) {
        const std::string& name = n->children[i]->name;
        if (!isPlainAscii(name) || p + name.size() + 1 > kIntactBytes)
            decomposable = false;
        keys[i] = name + '/';
    }
    if (decomposable && kids > 1) {
        std::vector<std::string_view> sorted(keys.begin(), keys.end());
        std::sort(sorted.begin(), sorted.end(), [this](std::string_view a, std::string_view b) {
            return order_.collateFast(a, b) < 0;
        });
        for (size_t i = 1; i < sorted.size() && decomposable; ++i)
            if (order_.collateFast(sorted[i - 1], sorted[i]) == 0)
                decomposable = false; // names equal but for letter case: blocks interleave
    }
    n->decomposable = decomposable;
    if (!decomposable)
        return;

    const std::vector<char>& fast = w.fast;
    // A key against a file line: they differ within the key, at its "/" at the latest.
    auto keyVsLine = [this, p](std::string_view key, std::string_view line) {
        const std::string_view s = line.substr(p);
        for (size_t i = 0; i < key.size(); ++i) {
            if (i >= s.size())
                return 1;
            const int wk = order_.weight(key[i]), wl = order_.weight(s[i]);
            if (wk != wl)
                return wk < wl ? -1 : 1;
        }
        return -1;
    };
    n->items.reserve(n->lineCount + kids);
    for (size_t i = 0; i < n->lineCount; ++i)
        n->items.push_back(int32_t(i));
    for (size_t i = 0; i < kids; ++i)
        n->items.push_back(-1 - int32_t(i));
    std::sort(n->items.begin(), n->items.end(), [&](int32_t a, int32_t b) {
        if (a >= 0 && b >= 0)
            return compareLines(n->line(size_t(a)), n->line(size_t(b)), p, fast[size_t(a)],
                                fast[size_t(b)]) < 0;
        if (a < 0 && b < 0)
            return order_.collateFast(keys[size_t(-1 - a)], keys[size_t(-1 - b)]) < 0;
        if (a >= 0)
            return keyVsLine(keys[size_t(-1 - b)], n->line(size_t(a))) > 0;
        return keyVsLine(keys[size_t(-1 - a)], n->line(size_t(b))) < 0;
    });
}

void Engine::flush() {
    if (!outBuf_.empty()) {
        out_.write(outBuf_);
        outBuf_.clear();
    }
}

void Engine::emit(std::string_view lines, uint64_t count) {
    linesOut_ += count;
    if (direct_) {
        out_.write(lines);
        return;
    }
    outBuf_.append(lines);
    if (outBuf_.size() >= kFlushAt)
        flush();
}

// `line` is followed by its "\n" in the folder's text.
void Engine::emitSortedLine(std::string_view line) {
    while (pendingNext_ < pendingSorted_.size() &&
           order_.compare(pendingSorted_[pendingNext_], line) < 0)
        emit(pendingSorted_[pendingNext_++] + '\n', 1);
    emit(std::string_view(line.data(), line.size() + 1), 1);
    ++filesOut_;
}

// The writer has come to a folder: count it, and note it when it could not be read.
void Engine::passed(Node* n) {
    if (n->entered)
        ++foldersRead_;
    if (n->readError) {
        unreadable_.push_back({rawPath(n), n->readError});
        if (control_.onUnreadable)
            control_.onUnreadable(unreadable_.back());
    }
}

bool Engine::writePreOrder() {
    std::vector<Node*> todo{&rootPool_.front()};
    while (!todo.empty()) {
        Node* n = todo.back();
        todo.pop_back();
        if (!waitDone(n))
            return false;
        passed(n);
        if (n->lineCount > 0) {
            emit(n->text, n->lineCount);
            if (request_.kind == WalkKind::Names)
                filesOut_ += n->lineCount;
        }
        if (n->hasLine && totals_) {
            totals_->SumBytes += n->bytes;
            totals_->SumFiles += n->fileCount;
            filesOut_ += n->fileCount;
            if (!currentFolderSet_) {
                totals_->currentFolder = rawPath(n);
                currentFolderSet_ = true;
            }
        }
        n->release();
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
            todo.push_back(*it);
    }
    return true;
}

bool Engine::writeSubtreeSorted(Node* top) {
    std::vector<Node*> nodes;
    std::vector<Node*> todo{top};
    while (!todo.empty()) {
        Node* n = todo.back();
        todo.pop_back();
        if (!waitDone(n))
            return false;
        passed(n);
        nodes.push_back(n);
        for (Node* c : n->children)
            todo.push_back(c);
    }
    struct Line {
        std::string_view text;
        bool fast;
    };
    const size_t common = std::min(top->prefixLen, kIntactBytes);
    std::vector<Line> lines;
    for (Node* n : nodes)
        for (size_t i = 0; i < n->lineCount; ++i) {
            const std::string_view l = n->line(i);
            lines.push_back({l, ListOrder::isFastText(l.substr(std::min(common, l.size())))});
        }
    std::sort(lines.begin(), lines.end(), [&](const Line& a, const Line& b) {
        return compareLines(a.text, b.text, common, a.fast, b.fast) < 0;
    });
    for (const Line& l : lines)
        emitSortedLine(l.text);
    for (Node* n : nodes)
        n->release();
    return true;
}

bool Engine::writeSorted() {
    struct Frame {
        Node* node;
        size_t next;
    };
    std::vector<Frame> frames;
    Node* root = &rootPool_.front();
    if (!waitDone(root))
        return false;
    // A folder is walked line by line where it can be; else its branch is sorted whole.
    auto enter = [&](Node* n) {
        if (!n->decomposable)
            return writeSubtreeSorted(n);
        passed(n);
        frames.push_back({n, 0});
        return true;
    };
    if (!enter(root))
        return false;
    while (!frames.empty()) {
        Node* n = frames.back().node;
        const size_t i = frames.back().next;
        if (i == n->items.size()) {
            n->release();
            frames.pop_back();
            continue;
        }
        ++frames.back().next;
        const int32_t item = n->items[i];
        if (item >= 0) {
            emitSortedLine(n->line(size_t(item)));
            continue;
        }
        Node* c = n->children[size_t(-1 - item)];
        if (!waitDone(c))
            return false;
        if (!enter(c))
            return false;
    }
    while (pendingNext_ < pendingSorted_.size())
        emit(pendingSorted_[pendingNext_++] + '\n', 1);
    return true;
}

WalkResult Engine::run() {
    WalkResult result;

    // No folder (a tree item outside the file system) is not the file-system root.
    if (request_.root.empty()) {
        result.status = WalkStatus::Unreadable;
        result.error = ENOENT;
        return result;
    }
    // The root and the pattern: a folder part of the pattern moves the start down.
    std::string base = request_.root;
    if (base.empty() || base.back() != '/')
        base += '/';
    std::string_view pattern = request_.pattern;
    std::string folderPart;
    const size_t slash = pattern.rfind('/');
    if (slash != std::string_view::npos) {
        folderPart.assign(pattern.substr(0, slash + 1));
        pattern.remove_prefix(slash + 1);
    }
    namePart_.assign(pattern);
    matchAll_ = namePart_ == "*.*" || namePart_ == "*";
    openPath_ = base + folderPart;
    while (openPath_.size() > 1 && openPath_.back() == '/')
        openPath_.pop_back();
    const std::string_view last = LastComponent(openPath_);
    rootHasDot_ = openPath_ != "/" && !(last.size() > 0 && last[0] == '.');

    const int wSlash = order_.weight('/');
    for (int c = 0x20; c < 0x7F; ++c)
        if (c != '/' && order_.weight(char(c)) == wSlash)
            slashUnique_ = false;

    const int rootFd = OpenFolder(openPath_);
    if (rootFd < 0) {
        result.status = WalkStatus::Unreadable;
        result.error = errno;
        return result;
    }
    anchorFd_ = ::fcntl(rootFd, F_DUPFD_CLOEXEC, 0);

    struct rlimit rl;
    if (::getrlimit(RLIMIT_NOFILE, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY)
        fdBudget_ = std::max<size_t>(16, rl.rlim_cur / 2 > 64 ? rl.rlim_cur / 2 - 32 : 16);
    else
        fdBudget_ = 4096;

    direct_ = out_.gathers();
    Node& root = rootPool_.emplace_back();
    root.fd = rootFd;
    std::string rootPrefix;
    if (request_.kind == WalkKind::Names || request_.kind == WalkKind::All)
        appendDisplay(rootPrefix, request_.relative ? folderPart : base + folderPart);
    else
        appendDisplay(rootPrefix, base + folderPart);
    root.prefix = rootPrefix;
    root.prefixLen = rootPrefix.size();

    if (request_.kind == WalkKind::All) {
        pendingSorted_ = request_.alsoSorted;
        std::sort(pendingSorted_.begin(), pendingSorted_.end(),
                  [this](const std::string& a, const std::string& b) { return order_.less(a, b); });
    }

    stack_.push_back(&root);
    outstanding_ = 1;
    // Reading threads besides the writer, which reads whatever it would wait for. With one
    // processor the writer reads alone: no one could read beside it.
    const unsigned processors = std::thread::hardware_concurrency();
    const int wanted =
        control_.threads >= 0 ? control_.threads : (processors >= 2 ? int(processors) : 0);
    for (int i = 0; i < std::min(wanted, 64); ++i) {
        auto w = std::make_unique<Worker>();
        try {
            Worker* wp = w.get();
            w->thread = std::thread([this, wp] { workerLoop(*wp); });
        } catch (const std::system_error&) {
            break;
        }
        workers_.push_back(std::move(w));
    }

    const bool ok = request_.kind == WalkKind::All ? writeSorted() : writePreOrder();
    if (ok)
        flush();
    abort_ = true;
    queueCv_.notify_all();
    for (auto& w : workers_)
        if (w->thread.joinable())
            w->thread.join();

    result.status = ok ? WalkStatus::Completed : WalkStatus::Cancelled;
    result.lines = linesOut_;
    result.folders = foldersRead_;
    result.unreadable = std::move(unreadable_);
    result.files = filesOut_;
    return result;
}

} // namespace

WalkResult RunWalk(const WalkRequest& request, LineSink& out, const WalkControl& control,
                   SummaryTotals* totals) {
    Engine engine(request, out, control, totals);
    return engine.run();
}

} // namespace listavo::detail
