// SPDX-License-Identifier: GPL-3.0-or-later
#include "BranchEngineInternals.h"

#include "EntryStatus.h"
#include "FolderSearch.h"
#include "ListOrder.h"
#include "PathText.h"
#include "TextFormat.h"
#include "WalkLog.h"
#include "WalkText.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

namespace listavo::detail {

namespace walk {

namespace {

NameRef nameRef(const std::string& buf, const char* name, size_t len) {
    return NameRef{uint32_t(buf.size()), uint32_t(len), IsPlainAscii(std::string_view(name, len))};
}

// The status of an entry, not following links: 0 or the errno. An entry gone meanwhile
// (ENOENT) is passed over; any other failure (a folder that may be read but not searched)
// marks the folder unread.
int statEntry(Node* n, int fd, const char* name, unsigned fields, EntryStatus& st) {
    const int err = StatusAt(fd, name, fields, st);
    if (err != 0 && err != ENOENT && !n->readError)
        n->readError = err;
    return err;
}

} // namespace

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
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        path = JoinPath(path, (*it)->name);
    return path;
}

int Engine::openFromAnchor(const Node* n) const {
    if (reopened_.fetch_add(1, std::memory_order_relaxed) == 0)
        qCDebug(lcWalk) << "out of descriptors: folders are opened from the branch root, first"
                        << rawPath(n).c_str();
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
        if (needs_.sortedLines && n->decomposable) {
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

// Whether the walk goes into the folder: not once cancelled, nor while the stop flag is up.
bool Engine::mayEnter(Node* n) {
    if (cancelled())
        return false;
    if (needs_.honoursStopFlag && control_.stopFlag &&
        control_.stopFlag->load(std::memory_order_relaxed)) {
        leftOut_.fetch_add(1, std::memory_order_relaxed);
        if (!stopped_.exchange(true))
            qCDebug(lcWalk) << "stop flag raised: no further folder entered, first left out"
                            << rawPath(n).c_str();
        return false;
    }
    return true;
}

// A folder not entered: the policy may still give it a line (a caption).
void Engine::notEntered(Node* n) {
    WalkFolder folder;
    folder.name = n->parent ? std::string_view(n->name) : std::string_view(request_.root);
    folder.prefix = n->prefix;
    folder.depth = n->depth;
    folder.listed = n->parent != nullptr || rootHasDot_;
    n->listed = folder.listed;
    policy_.format(folder, n->out);
}

void Engine::process(Node* n, Worker& w) {
    if (source_) {
        processRecorded(n, w);
        return;
    }
    int fd = -1;
    if (!n->parent) {
        fd = n->fd.load();
    } else {
        const bool enter = mayEnter(n);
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

    if (fd < 0) {
        notEntered(n);
    } else {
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
    w.files.clear();
    w.links.clear();
    const unsigned fields = needs_.status | kStatusType;

    auto entry = [&](const DirEntry& e) {
        const char* name = e.name;
        const size_t len = e.length;
        EntryType type = e.type;
        EntryStatus st;
        bool haveStat = false;
        if (type == EntryType::Unknown) {
            if (statEntry(n, fd, name, fields, st) != 0)
                return; // not even the type is known
            haveStat = true;
            type = st.type == EntryType::Folder ? EntryType::Folder : EntryType::File;
        }
        // A hidden folder is never entered; a policy may still be given it among the files.
        const bool hiddenFolder = type == EntryType::Folder && name[0] == '.';
        if (type == EntryType::Folder && !hiddenFolder) {
            w.dirs.push_back(nameRef(w.names, name, len));
            w.names.append(name, len + 1);
            return;
        }
        if (hiddenFolder ? !needs_.hiddenFolders : !needs_.files)
            return;
        if (!hiddenFolder && needs_.matchPattern && !matchAll_ &&
            !MatchesPattern(std::string_view(name, len), namePart_))
            return;
        if (needs_.status != 0 && !haveStat) {
            const int err = statEntry(n, fd, name, fields, st);
            if (err == 0)
                haveStat = true;
            else if (err == ENOENT || !needs_.unreadStatus)
                return;
            else
                st = EntryStatus{}; // the type below, from the folder; mode 0: unknown
        }
        if (!haveStat)
            st.type = type;
        else if (st.type == EntryType::Folder && !hiddenFolder) // became a folder meanwhile
            return;
        FileRec& r = w.files.emplace_back();
        r.ref = nameRef(w.names, name, len);
        r.status = st;
        w.names.append(name, len + 1);
        if (needs_.linkTargets && st.type == EntryType::Link) {
            std::string target;
            if (ReadLinkAt(fd, name, target) == 0) {
                r.linkOff = uint32_t(w.links.size());
                r.linkLen = uint32_t(target.size());
                w.links += target;
            }
        }
    };
    const int err = w.reader.forEach(fd, entry, [this] {
        if (control_.progress)
            control_.progress->blocks.fetch_add(1, std::memory_order_relaxed);
        return !cancelled();
    });
    if (err != 0 && !cancelled())
        n->readError = err;
    if (needs_.folderStatus && StatusOf(fd, fields, n->status) != 0)
        n->status = EntryStatus{};
    placeEntries(n, w);
}

// A folder of the walk's FolderSource: read as the disk's folder was, by the same rules.
void Engine::processRecorded(Node* n, Worker& w) {
    SourceFolder& f = w.recorded;
    f.clear();
    bool enter = !n->parent || mayEnter(n);
    if (enter) {
        const int err = source_->read(n->key, f);
        if (err != 0 || !f.entered) {
            n->readError = err != 0 ? err : f.error;
            enter = false;
            if (err == 0 && f.statusKnown) {
                n->status = f.status;
                n->statusKnown = true;
            }
        }
    }
    if (!enter) {
        notEntered(n);
    } else {
        n->entered = true;
        readRecorded(n, w);
        if (control_.progress) {
            if (control_.progress->folderWanted())
                control_.progress->setFolder(rawPath(n));
            control_.progress->folders.fetch_add(1, std::memory_order_release);
        }
        if (control_.afterFolder)
            control_.afterFolder();
    }
    std::string().swap(n->prefix);
}

void Engine::readRecorded(Node* n, Worker& w) {
    const SourceFolder& f = w.recorded;
    w.names.clear();
    w.dirs.clear();
    w.files.clear();
    w.links.clear();
    bool detailsMissed = false; // an entry given whose details were not recorded
    for (const SourceEntry& e : f.entries) {
        const std::string_view name = e.name;
        const EntryType type = e.status.type;
        const bool hiddenFolder = type == EntryType::Folder && !name.empty() && name[0] == '.';
        if (type == EntryType::Folder && !hiddenFolder) {
            NameRef& r = w.dirs.emplace_back(nameRef(w.names, name.data(), name.size()));
            r.key = e.folder;
            w.names.append(name);
            w.names += '\0';
            continue;
        }
        if (hiddenFolder ? !needs_.hiddenFolders : !needs_.files)
            continue;
        if (!hiddenFolder && needs_.matchPattern && !matchAll_ && !MatchesPattern(name, namePart_))
            continue;
        EntryStatus st = e.status;
        if (needs_.status != 0 && !e.detailsKnown) {
            detailsMissed = true;
            if (!needs_.unreadStatus)
                continue;
            st = EntryStatus{}; // mode 0: unknown
            st.type = type;
        }
        FileRec& r = w.files.emplace_back();
        r.ref = nameRef(w.names, name.data(), name.size());
        r.status = st;
        w.names.append(name);
        w.names += '\0';
        if (needs_.linkTargets && type == EntryType::Link && e.targetKnown) {
            r.linkOff = uint32_t(w.links.size());
            r.linkLen = uint32_t(e.target.size());
            w.links += e.target;
        }
    }
    // An error that came from details alone touches only a listing that asked for the
    // details of such an entry, as on the disk, where only those status calls failed.
    if (f.error != 0 && (!f.detailsOnly || detailsMissed))
        n->readError = f.error;
    if (needs_.folderStatus)
        n->status = f.statusKnown ? f.status : EntryStatus{};
    placeEntries(n, w);
}

// The folder's subfolders become nodes, and its files go to the policy.
void Engine::placeEntries(Node* n, Worker& w) {
    auto nameAt = [&w](const NameRef& r) {
        return std::string_view(w.names.data() + r.off, r.len);
    };
    n->listed = n->parent != nullptr || rootHasDot_;

    // Subfolders, sorted for writing (sorted lines sort them below, together with the files).
    if (!needs_.sortedLines && needs_.subfolderOrder != EntryOrder::AsRead)
        sortNames(w.names, w.dirs, needs_.subfolderOrder == EntryOrder::Descending);
    n->children.reserve(w.dirs.size());
    for (const NameRef& r : w.dirs) {
        Node& c = w.pool.emplace_back();
        c.parent = n;
        c.name.assign(nameAt(r));
        c.depth = n->depth + 1;
        c.key = r.key;
        if (needs_.prefixes) {
            c.prefix.reserve(n->prefix.size() + c.name.size() + 1);
            c.prefix = n->prefix;
            AppendDisplayName(c.prefix, c.name);
            c.prefix += '/';
            c.prefixLen = c.prefix.size();
        }
        n->children.push_back(&c);
    }

    giveFiles(n, w);
    if (needs_.sortedLines)
        arrangeLines(n, w);
    if (control_.progress)
        control_.progress->files.fetch_add(n->out.files, std::memory_order_relaxed);
}

// Hands the folder and its files to the policy.
void Engine::giveFiles(Node* n, Worker& w) {
    if (needs_.fileOrder != EntryOrder::AsRead)
        std::sort(w.files.begin(), w.files.end(),
                  [&, descending = needs_.fileOrder == EntryOrder::Descending](const FileRec& a,
                                                                               const FileRec& b) {
                      return descending ? compareNames(w.names, b.ref, a.ref) < 0
                                        : compareNames(w.names, a.ref, b.ref) < 0;
                  });
    w.given.clear();
    w.given.reserve(w.files.size());
    for (const FileRec& r : w.files) {
        WalkFile& f = w.given.emplace_back();
        f.name = std::string_view(w.names.data() + r.ref.off, r.ref.len);
        f.plain = r.ref.fast;
        f.status = r.status;
        if (r.linkLen > 0)
            f.linkTarget = std::string_view(w.links.data() + r.linkOff, r.linkLen);
        if (r.status.type != EntryType::Folder) {
            ++n->ownFiles;
            n->ownBytes += r.status.size;
        }
    }

    WalkFolder folder;
    folder.name = n->parent ? std::string_view(n->name) : std::string_view(request_.root);
    folder.prefix = n->prefix;
    folder.depth = n->depth;
    folder.entered = true;
    folder.listed = n->listed;
    folder.status = needs_.folderStatus ? &n->status : nullptr;
    folder.files = w.given;
    folder.ownFiles = n->ownFiles;
    folder.ownBytes = n->ownBytes;
    policy_.format(folder, n->out);
}

int Engine::compareNames(const std::string& buf, const NameRef& a, const NameRef& b) const {
    const std::string_view sa(buf.data() + a.off, a.len), sb(buf.data() + b.off, b.len);
    if (a.fast && b.fast) {
        const int r = order_.collateFast(sa, sb);
        return r != 0 ? r : sa.compare(sb);
    }
    return order_.compare(sa, sb);
}

void Engine::sortNames(const std::string& buf, std::vector<NameRef>& names, bool descending) const {
    if (descending)
        std::sort(names.begin(), names.end(),
                  [&](const NameRef& a, const NameRef& b) { return compareNames(buf, b, a) < 0; });
    else
        std::sort(names.begin(), names.end(),
                  [&](const NameRef& a, const NameRef& b) { return compareNames(buf, a, b) < 0; });
}

// The order in which a folder's lines and its subfolders' blocks are written. Whole lines
// in list order put a subfolder's lines together (they all begin with its path and "/")
// wherever the comparison goes character by character: all names of the folder printable
// ASCII, no two subfolder names equal but for letter case, and paths short enough that the
// size column leaves them whole. Then a subfolder's block is placed by its name and "/"
// alone. Otherwise the folder's whole branch is sorted as one (see writeSubtreeSorted).
void Engine::arrangeLines(Node* n, const Worker& w) {
    const size_t p = n->prefix.size();
    FolderText& out = n->out;
    if (out.fast.size() != out.lines) {
        out.fast.resize(out.lines);
        for (size_t i = 0; i < out.lines; ++i) {
            const std::string_view l = n->line(i);
            out.fast[i] = ListOrder::isFastText(l.substr(std::min(p, l.size())));
        }
    }
    bool namesPlain = true;
    for (const FileRec& r : w.files)
        namesPlain = namesPlain && r.ref.fast;

    const size_t kids = n->children.size();
    std::vector<std::string> keys(kids);
    bool decomposable = namesPlain && p <= kIntactBytes && slashUnique_;
    for (size_t i = 0; i < kids && decomposable; ++i) {
        const std::string& name = n->children[i]->name;
        if (!IsPlainAscii(name) || p + name.size() + 1 > kIntactBytes)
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

    const std::vector<char>& fast = out.fast;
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
    n->items.reserve(out.lines + kids);
    for (size_t i = 0; i < out.lines; ++i)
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
WalkResult Engine::run() {
    WalkResult result;

    // No folder (a tree item outside the file system) is not the file-system root.
    if (request_.root.empty()) {
        result.status = WalkStatus::Unreadable;
        result.error = ENOENT;
        return result;
    }
    // The root and the pattern: a folder part of the pattern moves the start down.
    const std::string base = JoinPath(request_.root, "");
    std::string_view pattern = request_.pattern;
    std::string folderPart;
    const size_t slash = pattern.rfind('/');
    if (slash != std::string_view::npos) {
        folderPart.assign(pattern.substr(0, slash + 1));
        pattern.remove_prefix(slash + 1);
    }
    namePart_.assign(pattern);
    matchAll_ = namePart_ == "*.*" || namePart_ == "*";
    openPath_ = TrimTrailingSlashes(base + folderPart);
    const std::string_view last = LastComponent(openPath_);
    rootHasDot_ = openPath_ != "/" && !(last.size() > 0 && last[0] == '.');

    const int wSlash = order_.weight('/');
    for (int c = 0x20; c < 0x7F; ++c)
        if (c != '/' && order_.weight(char(c)) == wSlash)
            slashUnique_ = false;

    uint64_t rootKey = 0;
    int rootFd = -1;
    if (source_) {
        // A recorded root that could not be read then cannot be read now either.
        int err = source_->locate(openPath_, rootKey);
        if (err == 0)
            err = source_->read(rootKey, writerWorker_.recorded);
        if (err == 0 && !writerWorker_.recorded.entered)
            err = writerWorker_.recorded.error ? writerWorker_.recorded.error : EACCES;
        if (err != 0) {
            result.status = WalkStatus::Unreadable;
            result.error = err;
            return result;
        }
    } else {
        rootFd = OpenFolder(openPath_);
        if (rootFd < 0) {
            result.status = WalkStatus::Unreadable;
            result.error = errno;
            return result;
        }
        anchorFd_ = ::fcntl(rootFd, F_DUPFD_CLOEXEC, 0);
    }

    struct rlimit rl;
    if (::getrlimit(RLIMIT_NOFILE, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY)
        fdBudget_ = std::max<size_t>(16, rl.rlim_cur / 2 > 64 ? rl.rlim_cur / 2 - 32 : 16);
    else
        fdBudget_ = 4096;

    direct_ = out_.gathers();
    Node& root = rootPool_.emplace_back();
    root.fd = rootFd;
    root.key = rootKey;
    std::string rootPrefix;
    AppendDisplayName(rootPrefix, needs_.relativePrefix ? folderPart : base + folderPart);
    root.prefix = rootPrefix;
    root.prefixLen = rootPrefix.size();

    if (needs_.sortedLines) {
        pendingSorted_ = needs_.alsoSorted;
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

    qCDebug(lcWalk) << "walk of" << openPath_.c_str() << "with" << workers_.size()
                    << "reading threads besides the writer";
    const bool ok = needs_.sortedLines ? writeSorted() : writePreOrder();
    if (ok)
        flush();
    abort_ = true;
    queueCv_.notify_all();
    for (auto& w : workers_)
        if (w->thread.joinable())
            w->thread.join();

    result.status = ok ? WalkStatus::Completed : WalkStatus::Cancelled;
    if (!ok)
        qCDebug(lcWalk) << "walk of" << openPath_.c_str() << "cancelled after" << foldersRead_
                        << "folders";
    if (const uint64_t reopened = reopened_.load())
        qCDebug(lcWalk) << reopened
                        << "folders opened from the branch root for want of descriptors";
    result.lines = linesOut_;
    result.folders = foldersRead_;
    result.unreadable = std::move(unreadable_);
    result.files = filesOut_;
    result.leftOut = leftOut_.load();
    return result;
}

} // namespace walk

WalkResult RunWalk(const WalkRequest& request, LineSink& out, const WalkControl& control) {
    walk::Engine engine(request, out, control);
    return engine.run();
}

} // namespace listavo::detail

namespace listavo {

using detail::walk::Engine;
using detail::walk::Node;

PassedFolder::PassedFolder(const Engine& engine, const Node& node) : engine_(engine), node_(node) {}

uint32_t PassedFolder::depth() const {
    return node_.depth;
}
bool PassedFolder::entered() const {
    return node_.entered;
}
bool PassedFolder::listed() const {
    return node_.listed;
}
int PassedFolder::readError() const {
    return node_.readError;
}
const EntryStatus* PassedFolder::status() const {
    return node_.entered || node_.statusKnown ? &node_.status : nullptr;
}
uint64_t PassedFolder::ownFiles() const {
    return node_.ownFiles;
}
uint64_t PassedFolder::ownBytes() const {
    return node_.ownBytes;
}
uint64_t PassedFolder::branchFiles() const {
    return node_.branchFiles;
}
uint64_t PassedFolder::branchBytes() const {
    return node_.branchBytes;
}
std::string PassedFolder::path() const {
    return engine_.rawPath(&node_);
}
const std::any& PassedFolder::held() const {
    return node_.out.held;
}

WalkResult WalkBranch(const std::string& root, std::string_view pattern, WalkPolicy& policy,
                      LineSink& out, const WalkControl& control) {
    detail::WalkRequest request;
    request.root = root;
    request.pattern.assign(pattern);
    request.policy = &policy;
    return detail::RunWalk(request, out, control);
}

} // namespace listavo
