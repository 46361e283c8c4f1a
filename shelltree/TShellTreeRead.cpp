// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a node's children: the reading runs on a worker (FolderReader), ChildSync says
// which items the filters take and which children stay, go or are new; here the answers
// become nodes.

#include "TShellTree.h"

#include "ChildPreparation.h"
#include "ChildSync.h"
#include "FolderReader.h"
#include "TreeLog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>

#include <cassert>
#include <cstring>
#include <typeinfo>
#include <unordered_set>

using namespace listavo;

using UpdateLock = TreeUpdateLock;

namespace {

// How long the window's thread files items before the window answers, while a reading
// lets it answer.
constexpr qint64 kAnswerSliceMs = 10;

} // namespace

namespace {

std::vector<LPCITEMIDLIST> childItems(TShellnode* node) {
    std::vector<LPCITEMIDLIST> items;
    items.reserve(static_cast<size_t>(node->Count()));
    for (int i = 0; i < node->Count(); ++i)
        items.push_back(node->Item(i)->FNodeInfo.RelativePidl);
    return items;
}

} // namespace

// A reading of a node's children set against them (ChildSync), and what the view says of
// the children that were there when it began.
class TShellTree::ChildIndex {
public:
    ChildIndex(TShellTree* tree, TShellnode* node)
        : tree_(tree), node_(node), count_(node->Count()),
          sync_(childItems(node), tree->ChildFilterNow()) {}

    ChildSync& Sync() { return sync_; }

    // Whether the child in `row` is open in the view. Among many children it is asked by its
    // row: the view would look each one up among all its siblings. The node's rows stay as
    // they are while its children are filed: new ones join at the end of the reading.
    bool Expanded(int row) {
        if (count_ < 64)
            return node_->Item(row)->isExpanded();
        if (!parentKnown_) {
            parent_ = tree_->indexFromItem(node_);
            parentKnown_ = true;
        }
        return tree_->isExpanded(tree_->model()->index(row, 0, parent_));
    }

private:
    TShellTree* tree_;
    TShellnode* node_;
    int count_ = 0;
    ChildSync sync_;
    bool parentKnown_ = false;
    QModelIndex parent_;
};

ChildFilter TShellTree::ChildFilterNow() {
    ChildFilter filter;
    filter.virtualFolders = FShowVirtualFolders;
    filter.files = FOptions.Contains(TF_NONFOLDERS);
    filter.useMasks = FFileMaskUse;
    filter.masks = FFileMasks;
    filter.fileAdd = [this](const std::string& name, uint32_t attributes, bool& allow) {
        DoFileAdd(name, attributes, allow);
    };
    return filter;
}

uint32_t TShellTree::EnumerationFlags() const {
    uint32_t flags = 0;
    if (FOptions.Contains(TF_FOLDERS))
        flags |= SHCONTF_FOLDERS;
    if (FOptions.Contains(TF_NONFOLDERS))
        flags |= SHCONTF_NONFOLDERS;
    if (FOptions.Contains(TF_HIDDEN))
        flags |= SHCONTF_INCLUDEHIDDEN;
    return flags;
}

void TShellTree::ReadChildren(TShellnode* node, bool all) {
    if (!node)
        return;
    const ComPtr<IShellFolder> folder = node->GetFolder();
    if (!folder)
        return;
    UpdateLock lock(this);
    BusyAfterMoment busy([] { QApplication::setOverrideCursor(Qt::WaitCursor); },
                         [] { QApplication::restoreOverrideCursor(); }, BusyMoment);
    FolderReadRequest request;
    request.owner = MessageOwner();
    request.flags = EnumerationFlags();
    if (!node->FNodeInfo.RelativePidl)
        request.flags |= SHCONTF_FOLDERS;
    request.attributeMask = kTreeAttributeMask;
    request.fileNames = FOptions.Contains(TF_NONFOLDERS);
    request.stallTimeout = ReadStallTimeout;
    // The watchers of the nodes made now are in force before the outermost reading ends, so
    // that a change right after it is seen; the hub sets them up on its own thread
    // meanwhile.
    const bool answer = FAnswering > 0 && FReadDepth == 0;
    ++FReading;
    struct Settle {
        TShellTree* tree;
        bool answer;
        ~Settle() {
            if (--tree->FReading == 0 && tree->FWatchesStarted) {
                tree->FWatchesStarted = false;
                tree->SettleWatches(answer);
            }
        }
    } settle{this, answer};
    if (all) {
        ReadAll(node, folder, request, busy);
        return;
    }

    // A probe for a first child: the items are filed as they come, up to the first accepted.
    ChildIndex index(this, node);
    std::vector<QTreeWidgetItem*> added;
    FolderReadOutcome outcome;
    try {
        outcome = ReadFolder(
            folder, request,
            [&](ReadItem& item) { return !AddChildItem(node, item, index, added); }, busy);
    } catch (...) {
        qDeleteAll(added); // new children not yet in the tree
        throw;
    }
    FinishRead(node, outcome, index, added, false);
    busy.poll();
    SortChildren(node, false);
}

namespace {

// The items of a whole read until they are filed; what is left is freed.
struct ReadItems {
    std::vector<ReadItem> items;
    ~ReadItems() {
        for (ReadItem& r : items) {
            FreePidl(&TaskAllocator::instance(), r.item);
            FreePidl(&TaskAllocator::instance(), r.absolute);
        }
    }
};

bool sameList(LPCITEMIDLIST a, LPCITEMIDLIST b) {
    if (!a || !b)
        return a == b;
    const size_t size = PidlSize(a);
    return size == PidlSize(b) && std::memcmp(a, b, size) == 0;
}

} // namespace

void TShellTree::ReadAll(TShellnode* node, const ComPtr<IShellFolder>& folder,
                         FolderReadRequest& request, BusyAfterMoment& busy) {
    // The worker reads the folder to its end and works out what the children need: the
    // window's thread only files the results.
    auto prep = std::make_shared<ChildPreparation>();
    prep->folder = folder;
    CopyPidl(FMalloc.Get(), node->FNodeInfo.AbsolutePidl, prep->parentAbsolute);
    prep->fileColumn = static_cast<uint32_t>(FFileSortType);
    prep->filesDescending = FFileSortOrder == so_Descending;
    request.whole = true;
    request.prepare = [prep](std::vector<ReadItem>& items) { prep->Prepare(items); };
    const uint64_t serial = node->FSerial;
    const bool answer = FAnswering > 0 && FReadDepth == 0;
    if (answer)
        request.idle = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };

    // Readings started while the window answers do not answer themselves.
    ++FReadDepth;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{FReadDepth};
    ReadItems read;
    const uint64_t changesBefore = FChanges;
    const FolderReadOutcome outcome = ReadFolder(
        folder, request,
        [&](ReadItem& item) {
            read.items.push_back(std::exchange(item, ReadItem{}));
            return true;
        },
        busy);
    // While the window answered, the node may have gone (its folder removed, the tree built
    // anew): then there is nothing to file.
    if (answer && !(NodeExists(node) && node->FSerial == serial)) {
        qCDebug(logTree, "reading finished after its node went: %zu items not filed",
                read.items.size());
        return;
    }

    // While the window answered, a watcher's refresh may have filed a newer reading; this
    // one is older and would undo it, and the watcher has no further change to report.
    if (answer && FChanges != changesBefore) {
        qCDebug(logTree, "children of %s changed while they were read: read again",
                node->NodePath().c_str());
        ReadChildren(node, true);
        return;
    }

    // What the worker prepared was built on the node's list as it was when the read began.
    const bool prepared = sameList(prep->parentAbsolute, node->FNodeInfo.AbsolutePidl) &&
                          node->GetFolder().Get() == folder.Get();
    if (!prepared)
        for (ReadItem& r : read.items)
            r.prepared = false;
    ChildIndex index(this, node);
    std::vector<QTreeWidgetItem*> added;
    try {
        QElapsedTimer slice;
        slice.start();
        for (size_t i = 0; i < read.items.size(); ++i) {
            AddChildItem(node, read.items[i], index, added);
            if (!answer || (i & 63) != 63 || slice.elapsed() < kAnswerSliceMs)
                continue;
            // The window answers between short stretches of filing.
            const uint64_t changes = FChanges;
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            slice.restart();
            if (!(NodeExists(node) && node->FSerial == serial)) {
                qCDebug(logTree, "node went while its children were filed: reading dropped");
                qDeleteAll(added);
                return;
            }
            if (FChanges != changes) {
                qCDebug(logTree, "children of %s changed while they were filed: read again",
                        node->NodePath().c_str());
                // The node's children may have changed meanwhile: they are read again at
                // once, without answering.
                qDeleteAll(added);
                ReadChildren(node, true);
                return;
            }
        }
    } catch (...) {
        qDeleteAll(added);
        throw;
    }
    const bool ordered = prepared && prep->ordered && outcome == FolderReadOutcome::Done;
    FinishRead(node, outcome, index, added, ordered);
    busy.poll();
    if (!ordered)
        SortChildren(node, false);
}

void TShellTree::FinishRead(TShellnode* node, FolderReadOutcome outcome, ChildIndex& index,
                            std::vector<QTreeWidgetItem*>& added, bool ordered) {
    ++FChanges;
    if (outcome == FolderReadOutcome::EnumFailed)
        qCDebug(logTree, "folder %s could not be read: shown without children",
                node->NodePath().c_str());
    if (outcome == FolderReadOutcome::Stalled) {
        qCDebug(logTree, "folder %s did not answer within %lld ms: shown empty",
                node->NodePath().c_str(), static_cast<long long>(ReadStallTimeout.count()));
        // A folder that does not answer is shown empty; the worker still holds its folder
        // object, so the node binds a fresh one next time.
        qDeleteAll(added);
        added.clear();
        node->ReleaseFolder();
        ReportStalled(node->NodePath().empty() ? node->Text() : node->NodePath());
    }
    std::vector<TShellnode*> gone;
    for (int row : index.Sync().Gone(outcome))
        gone.push_back(node->Item(row));
    if (logTree().isDebugEnabled())
        qCDebug(logTree, "read %s: %d kept, %zu added, %zu gone%s", node->NodePath().c_str(),
                node->Count() - static_cast<int>(gone.size()), added.size(), gone.size(),
                outcome == FolderReadOutcome::Stopped ? " (first child only)" : "");
    if (ordered) {
        InsertInOrder(node, added, gone, index.Sync().Place());
    } else {
        if (!added.empty()) {
            node->addChildren(QList<QTreeWidgetItem*>(added.begin(), added.end()));
            for (QTreeWidgetItem* child : added)
                static_cast<TShellnode*>(child)->FPendingParent = nullptr;
        }
        RemoveChildren(node, gone);
    }
    node->SetHasChildren(node->Count() > 0);
}

void TShellTree::InsertInOrder(TShellnode* node, std::vector<QTreeWidgetItem*>& added,
                               const std::vector<TShellnode*>& gone,
                               const ChildPlacement& placement) {
    struct Joined {
        std::vector<QTreeWidgetItem*>& added;
        ~Joined() {
            for (QTreeWidgetItem* child : added)
                static_cast<TShellnode*>(child)->FPendingParent = nullptr;
        }
    } joined{added};
    QList<QTreeWidgetItem*> sorted;
    sorted.reserve(qsizetype(added.size()));
    for (size_t n : placement.added)
        sorted.append(added[n]);
    // The children as they were, for putting all of them back in order.
    std::vector<QTreeWidgetItem*> before;
    if (placement.insertion.reorderAll)
        for (int i = 0; i < node->Count(); ++i)
            before.push_back(node->child(i));
    RemoveChildren(node, gone);
    if (node->Count() == 0) {
        node->addChildren(sorted);
        return;
    }
    if (!placement.insertion.reorderAll) {
        // From the last place to the first, so that earlier places stay as they are.
        qsizetype end = sorted.size();
        for (auto it = placement.insertion.runs.rbegin(); it != placement.insertion.runs.rend();
             ++it) {
            const qsizetype begin = end - it->second;
            node->insertChildren(it->first, sorted.mid(begin, end - begin));
            end = begin;
        }
        return;
    }
    // Many places, or kept children out of order: all children are put back at once in
    // their order.
    QList<QTreeWidgetItem*> all;
    all.reserve(qsizetype(placement.all.size()));
    for (const ChildPlacement::Slot& slot : placement.all)
        all.append(slot.isNew ? added[slot.index] : before[slot.index]);
    ReplaceChildren(node, all);
}

bool TShellTree::AddChildItem(TShellnode* node, ReadItem& read, ChildIndex& index,
                              std::vector<QTreeWidgetItem*>& added) {
    const ChildSync::Taken taken = index.Sync().Take(read);
    if (!taken.taken) {
        FreePidl(FMalloc.Get(), read.item);
        return false;
    }
    const ComPtr<IShellFolder> folder = node->GetFolder();
    TShellnode* existing = taken.row >= 0 ? node->Item(taken.row) : nullptr;
    const uint32_t attributes = read.attributes;

    TShellnode* child = existing;
    if (!child) {
        // A new child is made whole before it joins the tree, so the view hears of it once.
        child = CreateNode();
        child->FPendingParent = node;
        try {
            added.push_back(child);
        } catch (...) {
            delete child;
            throw;
        }
        assert(added.size() == taken.number + 1);
    }
    // What the worker prepared is taken where the node would ask the same (a node of a
    // class of its own asks itself).
    const bool prepared = read.prepared && typeid(*child) == typeid(TShellnode);
    AssignItem(child, folder, std::exchange(read.item, nullptr), false, node,
               prepared ? &read.absolute : nullptr);
    if (prepared)
        child->SetText(read.displayName);
    else
        child->UpdateText();
    if (!existing) {
        child->FNodeInfo.Populated = false;
        if (!node->FMonitorChecked)
            node->StartMonitor();
    }
    child->FNodeInfo.Attributes = attributes;
    bool hasChildren = attributes & SFGAO_HASSUBFOLDER;
    if (FOptions.Contains(TF_NONFOLDERS) && !hasChildren && child->HasAttributes(SFGAO_FOLDER) &&
        child->GetFolder()) {
        if (!(existing && index.Expanded(taken.row))) {
            ReadChildren(child, false);
            hasChildren = child->Count() > 0;
        } else {
            hasChildren = true;
        }
    }
    if (!hasChildren) {
        child->FNodeInfo.Populated = false;
        if (existing && (existing->Count() > 0 || index.Expanded(taken.row)))
            CollapseReset(child);
        else
            child->SetHasChildren(false);
        if (!child->FMonitorChecked) {
            const PathHint hint(this, child, prepared ? &read.path : nullptr);
            child->StartMonitor();
        }
    }
    child->SetHasChildren(hasChildren);
    if (prepared)
        child->SetIcons(read.image, read.selectedImage, OverlayOf(attributes));
    else
        child->UpdateIcons();
    return true;
}

void TShellTree::DoFileAdd(const std::string& fileName, uint32_t attributes, bool& allow) {
    if (OnFileAdd)
        OnFileAdd(fileName, attributes, allow);
}

void TShellTree::SetExpandedQuietly(TShellnode* node, bool expanded) {
    ++FQuietExpansion;
    node->setExpanded(expanded);
    --FQuietExpansion;
}

void TShellTree::CollapseReset(TShellnode* node) {
    if (node->isExpanded())
        SetExpandedQuietly(node, false);
    if (node->Count() > 0)
        qDeleteAll(node->takeChildren());
    node->SetHasChildren(false);
}

void TShellTree::RemoveChildren(TShellnode* node, const std::vector<TShellnode*>& gone) {
    if (gone.empty())
        return;
    const int count = node->Count();
    if (static_cast<int>(gone.size()) == count) {
        qDeleteAll(node->takeChildren());
        return;
    }
    if (gone.size() <= 32) {
        // `gone` runs from the last child to the first: each removal leaves the earlier
        // positions as they are.
        int at = count - 1;
        for (TShellnode* g : gone) {
            while (at >= 0 && node->child(at) != g)
                --at;
            if (at >= 0)
                delete node->takeChild(at--);
        }
        return;
    }
    // Many scattered removals: the survivors are put back at once.
    const std::unordered_set<const QTreeWidgetItem*> goes(gone.begin(), gone.end());
    QList<QTreeWidgetItem*> kept;
    kept.reserve(count);
    for (int i = 0; i < count; ++i)
        if (!goes.count(node->child(i)))
            kept.append(node->child(i));
    ReplaceChildren(node, kept);
}

void TShellTree::ReplaceChildren(TShellnode* node, const QList<QTreeWidgetItem*>& children) {
    // The children are taken out at once and `children` put in, the ones that were there
    // with their expansion and the selection as they were; children not among them go.
    TShellnode* current = static_cast<TShellnode*>(currentItem());
    const bool currentWasSelected = current && current->isSelected();
    std::unordered_set<const QTreeWidgetItem*> keep(children.begin(), children.end());
    std::vector<TShellnode*> expanded;
    // Open nodes are found by their indexes, row by row: asking a node itself would make
    // the view look it up among its siblings.
    std::vector<std::pair<TShellnode*, QModelIndex>> todo;
    const QModelIndex nodeIndex = indexFromItem(node);
    for (int i = 0; i < node->Count(); ++i)
        if (keep.count(node->child(i)))
            todo.emplace_back(node->Item(i), model()->index(i, 0, nodeIndex));
    while (!todo.empty()) {
        const auto [n, index] = todo.back();
        todo.pop_back();
        if (!isExpanded(index))
            continue;
        expanded.push_back(n);
        for (int i = 0; i < n->Count(); ++i)
            todo.emplace_back(n->Item(i), model()->index(i, 0, index));
    }
    const int scroll = verticalScrollBar()->value();
    ++FQuietChange; // no change events while the children are out
    const QList<QTreeWidgetItem*> all = node->takeChildren();
    bool currentGone = false;
    for (QTreeWidgetItem* item : all) {
        if (keep.count(item))
            continue;
        for (const QTreeWidgetItem* p = current; p && !currentGone; p = p->parent())
            currentGone = p == item;
        delete item;
    }
    node->addChildren(children);
    for (TShellnode* n : expanded)
        SetExpandedQuietly(n, true);
    if (current && !currentGone && currentItem() != current) {
        setCurrentItem(current);
        current->setSelected(currentWasSelected);
    }
    --FQuietChange;
    verticalScrollBar()->setValue(scroll);
    if (currentGone || currentItem() != current)
        Change(static_cast<TShellnode*>(currentItem()));
}
