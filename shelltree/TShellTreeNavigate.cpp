// SPDX-License-Identifier: GPL-3.0-or-later
// Going to a folder through the tree: finding nodes by their lists, opening a path, opening
// everything. What needs a folder's children goes on from the end of its reading
// (WhenRead), never by waiting for it; a person's action or a newer path makes a navigation
// still waiting stale.

#include "TShellTree.h"

#include "BackgroundWork.h"
#include "PathText.h"
#include "PathUtils.h"

#include <QCoreApplication>
#include <QPointer>

#include <thread>

using namespace listavo;

namespace {

// Counts a continuation that waits, for as long as it exists (run or dropped).
class WaitMark {
public:
    explicit WaitMark(int& count) : count_(count) { ++count_; }
    ~WaitMark() { --count_; }
    WaitMark(const WaitMark&) = delete;
    WaitMark& operator=(const WaitMark&) = delete;

private:
    int& count_;
};

// The child of `node` whose item is the `k`th of `list`, if it is there.
TShellnode* ChildOnTheWay(TShellnode* node, LPCITEMIDLIST list, size_t k, IMalloc* malloc) {
    const ComPtr<IShellFolder> folder = node->GetFolder();
    if (!folder)
        return nullptr;
    const ScopedPidl item(CloneFirstItem(malloc, ItemAt(list, k)));
    if (!item)
        throw std::bad_alloc();
    for (int i = 0; i < node->Count(); ++i) {
        TShellnode* child = node->Item(i);
        if (!child->IsPlaceholder() &&
            folder->CompareIDs(0, item.get(), child->FNodeInfo.RelativePidl.get()) == 0)
            return child;
    }
    return nullptr;
}

} // namespace

void TShellTree::SetPath(const std::string& text, std::function<void()> done) {
    // Only the text is looked at here: which folder of the way exists is found out by the
    // parse on its own thread (SelectPath), as a folder on a mount that does not answer may
    // take as long as the mount.
    const std::string value =
        text.empty() || text[0] != '/' ? std::string() : TrimTrailingSlashes(text);
    if (value.empty()) {
        if (topLevelItemCount() == 0)
            return;
        Select(FRootNode);
    }
    if (value == Path()) {
        ++FNavigation; // an older path still on its way gives way
        if (done)
            done();
        return;
    }
    if (FHandleCreated) {
        SelectPath(value, std::move(done));
    } else {
        FPendingPath = value;
        FPendingDone = std::move(done);
    }
}

std::string TShellTree::PendingPath() const {
    return FNavigatingToken == FNavigation && FNavigationsWaiting > 0 ? FNavigatingTo
                                                                      : std::string();
}

void TShellTree::SelectPath(const std::string& path, std::function<void()> done) {
    const uint64_t token = ++FNavigation;
    FNavigatingTo = path;
    FNavigatingToken = token;
    // Parsing a path looks at every folder on the way, which may be a mount that does not
    // answer: it runs on a thread of its own, and the navigation goes on from its answer.
    ++FNavigationsWaiting;
    QPointer<TShellTree> self(this);
    const ComPtr<IShellFolder> desktop = FDesktopFolder;
    const WindowId owner = MessageOwner();
    std::thread([self = std::move(self), desktop, path, owner, token,
                 done = std::move(done)]() mutable {
        const BackgroundWork work;
        LPITEMIDLIST parsed = nullptr;
        const bool ok = listavo::ParsePath(desktop.Get(), path, parsed, true, owner);
        auto list = std::make_shared<ScopedPidl>(parsed);
        QMetaObject::invokeMethod(
            qApp,
            [self = std::move(self), list, ok, token, done = std::move(done)] {
                if (!self)
                    return;
                --self->FNavigationsWaiting;
                if (!ok) {
                    if (token == self->FNavigatingToken)
                        self->FNavigatingTo.clear();
                    return;
                }
                self->ContinueSelect(list, token, done);
            },
            Qt::QueuedConnection);
    }).detach();
}

void TShellTree::ContinueSelect(std::shared_ptr<ScopedPidl> list, uint64_t token,
                                std::function<void()> done) {
    if (token != FNavigation || !FRootNode)
        return;
    const LPCITEMIDLIST target = list->get();
    const size_t n = PidlCount(target);
    const LPCITEMIDLIST rootList = FRootNode->FNodeInfo.AbsolutePidl.get();
    const size_t r = PidlCount(rootList);
    if (r >= n && !(n == r && FDesktopFolder->CompareIDs(0, target, rootList) == 0))
        return; // above the root or beside it
    // The first r items are taken to be the root's. The way down is opened as it goes; a node
    // whose children are being read is gone on from once they are there.
    TShellnode* node = FRootNode;
    for (size_t k = r; k < n; ++k) {
        if (!node->Expanded())
            Expand(node);
        if (!NodeExists(node))
            return;
        if (IsReading(node)) {
            auto mark = std::make_shared<WaitMark>(FNavigationsWaiting);
            WhenRead(node, [this, list, token, done, mark] { ContinueSelect(list, token, done); });
            return;
        }
        TShellnode* child = ChildOnTheWay(node, target, k, FMalloc.Get());
        if (!child)
            break; // the deepest folder there is
        node = child;
    }
    Expand(node);
    if (!NodeExists(node))
        return;
    Select(node);
    if (done)
        done();
}

TShellnode* TShellTree::FindNodeByPidl(LPCITEMIDLIST list, bool expand, bool exact) {
    if (!FRootNode)
        return nullptr;
    const size_t n = PidlCount(list);
    const LPCITEMIDLIST rootList = FRootNode->FNodeInfo.AbsolutePidl.get();
    const size_t r = PidlCount(rootList);
    TShellnode* answer = nullptr;
    if (n == r && FDesktopFolder->CompareIDs(0, list, rootList) == 0)
        answer = FRootNode;
    if (r >= n)
        return answer;
    // The first r items are taken to be the root's.
    TShellnode* node = FRootNode;
    bool complete = false;
    for (size_t k = r; k < n; ++k) {
        TShellnode* found = ChildOnTheWay(node, list, k, FMalloc.Get());
        if (!found)
            break;
        node = found;
        if (k + 1 == n) {
            complete = true;
            break;
        }
        if (expand && !node->Expanded())
            Expand(node);
        if (!NodeExists(node) || !node->Expanded()) {
            node = nullptr;
            break;
        }
    }
    if (complete)
        return node;
    return exact ? nullptr : node;
}

namespace {

// Opening every node, each once its parent's children are there.
struct ExpandWalk {
    std::vector<std::pair<TShellnode*, uint64_t>> todo;
    std::function<bool()> stop;
    std::function<void()> done;
    std::unique_ptr<WaitMark> mark;

    void PushChildren(TShellnode* node) {
        for (int i = node->Count() - 1; i >= 0; --i)
            if (!node->Item(i)->IsPlaceholder())
                todo.emplace_back(node->Item(i), node->Item(i)->FSerial);
    }
};

void RunExpandWalk(TShellTree* tree, const std::shared_ptr<ExpandWalk>& walk) {
    while (!walk->todo.empty()) {
        if (walk->stop && walk->stop())
            break;
        const auto [node, serial] = walk->todo.back();
        walk->todo.pop_back();
        if (!tree->NodeExists(node) || node->FSerial != serial)
            continue;
        tree->Expand(node);
        if (!tree->NodeExists(node))
            continue;
        if (tree->IsReading(node)) {
            tree->WhenRead(node, [tree, walk, node, serial] {
                if (tree->NodeExists(node) && node->FSerial == serial)
                    walk->PushChildren(node);
                RunExpandWalk(tree, walk);
            });
            return;
        }
        walk->PushChildren(node);
    }
    walk->todo.clear();
    walk->mark.reset();
    if (walk->done)
        std::exchange(walk->done, nullptr)();
}

} // namespace

void TShellTree::FullExpand(std::function<bool()> stop, std::function<void()> done) {
    auto walk = std::make_shared<ExpandWalk>();
    walk->stop = std::move(stop);
    walk->done = std::move(done);
    walk->mark = std::make_unique<WaitMark>(FExpandsWaiting);
    for (int i = topLevelItemCount() - 1; i >= 0; --i) {
        auto* node = static_cast<TShellnode*>(topLevelItem(i));
        walk->todo.emplace_back(node, node->FSerial);
    }
    RunExpandWalk(this, walk);
}
