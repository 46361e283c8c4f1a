// SPDX-License-Identifier: GPL-3.0-or-later
// The writing side of the branch walk: the listing's lines in the listing's own order,
// each folder's as soon as it has been read.

#include "BranchEngineInternals.h"
#include "WalkLog.h"

#include <cstring>

#include <algorithm>

namespace listavo::detail::walk {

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
        qCDebug(lcWalk) << "folder could not be read:" << unreadable_.back().path.c_str() << "-"
                        << std::strerror(n->readError);
        if (control_.onUnreadable)
            control_.onUnreadable(unreadable_.back());
    }
    policy_.passed(PassedFolder(*this, *n));
}

// The whole branch of `n` is written: its totals go up to its parent, and the policy may
// write the folder's closing lines.
void Engine::leave(Node* n) {
    n->branchFiles += n->ownFiles;
    n->branchBytes += n->ownBytes;
    if (n->parent) {
        n->parent->branchFiles += n->branchFiles;
        n->parent->branchBytes += n->branchBytes;
    }
    leftText_.text.clear();
    leftText_.lines = 0;
    leftText_.files = 0;
    policy_.left(PassedFolder(*this, *n), leftText_);
    if (leftText_.lines > 0)
        emit(leftText_.text, leftText_.lines);
    filesOut_ += leftText_.files;
}

bool Engine::writePreOrder() {
    struct Step {
        Node* node;
        bool leaving; // its branch is written
    };
    std::vector<Step> todo{{&rootPool_.front(), false}};
    while (!todo.empty()) {
        const Step step = todo.back();
        todo.pop_back();
        Node* n = step.node;
        if (step.leaving) {
            leave(n);
            continue;
        }
        if (!waitDone(n))
            return false;
        passed(n);
        if (n->out.lines > 0)
            emit(n->out.text, n->out.lines);
        filesOut_ += n->out.files;
        n->release();
        if (needs_.leaves)
            todo.push_back({n, true});
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
            todo.push_back({*it, false});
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
        for (size_t i = 0; i < n->out.lines; ++i) {
            const std::string_view l = n->line(i);
            lines.push_back({l, ListOrder::isFastText(l.substr(std::min(common, l.size())))});
        }
    // A large sort takes seconds after the last folder was read: the progress says so.
    constexpr size_t SortShown = 50000;
    WalkProgress* progress = lines.size() >= SortShown ? control_.progress : nullptr;
    if (progress)
        progress->sortingLines.store(lines.size(), std::memory_order_relaxed);
    std::sort(lines.begin(), lines.end(), [&](const Line& a, const Line& b) {
        return compareLines(a.text, b.text, common, a.fast, b.fast) < 0;
    });
    if (progress)
        progress->sortingLines.store(0, std::memory_order_relaxed);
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

} // namespace listavo::detail::walk
