// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a node's children: the reading runs on a worker (FolderReader) and hands its
// batches over through queued calls; ChildSync says which items the filters take and which
// children stay, go or are new; here the answers become nodes, and the node's reading state
// moves (NotRead -> Reading -> Read, NotAnswering while it stalls).

#include "TShellTree.h"

#include "ChildPreparation.h"
#include "ChildSync.h"
#include "FolderReader.h"
#include "TreeLog.h"

#include "InotifyHub.h"

#include <QTimer>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <typeinfo>

using namespace listavo;

using UpdateLock = TreeUpdateLock;

namespace {

bool sameList(LPCITEMIDLIST a, LPCITEMIDLIST b) {
    if (!a || !b)
        return a == b;
    const size_t size = PidlSize(a);
    return size == PidlSize(b) && std::memcmp(a, b, size) == 0;
}

} // namespace

namespace {

// A folder with this many children has its column measured in a pass of its own.
constexpr int kLargeFolder = 4096;

std::vector<LPCITEMIDLIST> childItems(TShellnode* node) {
    std::vector<LPCITEMIDLIST> items;
    items.reserve(static_cast<size_t>(node->Count()));
    for (int i = 0; i < node->Count(); ++i)
        items.push_back(node->Item(i)->FNodeInfo.RelativePidl.get());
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
    // The node's own row may have changed between two slices of filing.
    void NewSlice() { parentKnown_ = false; }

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

// One reading under way. A growing reading (the node had no children) files each batch as
// it comes: the new children join the node in one insertion at most every 100 ms (the view
// lays the node out again for each insertion), and at the end they go into their order. Any
// other reading is set against the node's children when it has ended, so that what the
// view shows stays whole meanwhile, in slices of FilingSlice with the event loop running in
// between; the new children join in the last one.
struct TShellTree::Reading {
    TShellnode* node = nullptr;
    uint64_t serial = 0;
    bool whole = true; // all children; else a probe for a first child
    bool growing = false;
    bool stalled = false;
    bool again = false; // a refresh or a reload came meanwhile: read once more at the end
    std::shared_ptr<FolderRead> read;
    std::shared_ptr<ChildPreparation> prep;
    ComPtr<IShellFolder> folder;
    std::vector<std::vector<ReadItem>> batches; // not growing: everything until the end
    std::unique_ptr<ChildIndex> index;          // growing: the sync over no children
    std::vector<QTreeWidgetItem*> added;        // the new children, by their numbers
    std::vector<size_t> addedNumbers;           // ... and their places in the enumeration
    size_t joined = 0;                          // ... the first `joined` of them are the node's
    std::chrono::steady_clock::time_point lastJoin{};
    std::vector<std::function<void()>> then;
    // Filing a reading that has ended (not growing), slice by slice.
    bool filing = false;
    bool ordered = false; // the items carry their order classes
    FolderReadOutcome outcome = FolderReadOutcome::Done;
    size_t batch = 0, filed = 0; // the next item to file: batches[batch][filed]
    uint64_t childEdits = 0;     // the node's FChildEdits when the last slice ended
    int childCount = 0;          // ... and its number of children

    ~Reading() {
        if (read)
            read->Cancel();
    }
};

void TShellTree::ReadingDeleter::operator()(Reading* reading) const {
    delete reading;
}

void TShellTree::ReadChildren(TShellnode* node, bool all) {
    if (!node || node->IsPlaceholder())
        return;
    std::vector<std::function<void()>> then;
    if (auto it = FReadings.find(node); it != FReadings.end()) {
        Reading& r = *it->second;
        if (!r.stalled && (r.whole || !all)) {
            // The one under way answers; a refresh reads once more after it, for the
            // changes it may have missed.
            if (all)
                r.again = true;
            return;
        }
        // A folder that did not answer is asked anew (its old reading is left to end
        // alone), and a probe gives way to a whole reading.
        CancelReading(node, &then);
    }
    const ComPtr<IShellFolder> folder = node->GetFolder();
    if (!folder) {
        for (auto& f : then)
            f();
        return;
    }
    ReadingPtr reading(new Reading);
    Reading& r = *reading;
    r.node = node;
    r.serial = node->FSerial;
    r.whole = all;
    r.folder = folder;
    r.then = std::move(then);
    r.growing = all && node->Count() == 0;
    FolderReadRequest request;
    request.owner = MessageOwner();
    request.flags = EnumerationFlags();
    if (!node->FNodeInfo.RelativePidl.get())
        request.flags |= SHCONTF_FOLDERS;
    request.attributeMask = kTreeAttributeMask | SFGAO_ISSLOW;
    request.fileNames = FOptions.Contains(TF_NONFOLDERS);
    if (all) {
        // The worker works out what the children need: the window's thread only files the
        // results.
        auto prep = std::make_shared<ChildPreparation>();
        prep->folder = folder;
        prep->parentAbsolute = ScopedPidl::Copy(node->FNodeInfo.AbsolutePidl.get());
        prep->fileColumn = static_cast<uint32_t>(FFileSortType);
        prep->filesDescending = FFileSortOrder == so_Descending;
        request.prepare = [prep](std::vector<ReadItem>& items) { prep->Prepare(items); };
        request.finish = [prep] { prep->Finish(); };
        r.prep = std::move(prep);
    } else {
        request.batchItems = 1; // a probe stops at the first child it takes
        request.background = true;
    }
    if (r.growing)
        r.index = std::make_unique<ChildIndex>(this, node);
    const uint64_t serial = node->FSerial;
    r.read = FolderRead::Start(folder, std::move(request), this,
                               [this, node, serial] { ReadArrived(node, serial); });
    FReadings[node] = std::move(reading);
    ++FReadingsStarted;
    node->FReadState = TReadState::Reading;
    if (r.growing)
        AddPlaceholder(node);
    if (!FStallTimer->isActive())
        FStallTimer->start();
}

void TShellTree::AddPlaceholder(TShellnode* node) {
    if (node->Count() > 0)
        return;
    auto* placeholder = new TShellnode(this);
    placeholder->FPlaceholder = true;
    placeholder->setFlags(placeholder->flags() & ~Qt::ItemIsEditable);
    placeholder->SetText(ReadingCaption().toStdString());
    node->addChild(placeholder);
}

void TShellTree::RemovePlaceholder(TShellnode* node) {
    if (node->Count() > 0 && node->Item(0)->IsPlaceholder())
        delete node->takeChild(0);
}

void TShellTree::CancelReading(TShellnode* node, std::vector<std::function<void()>>* keepThen) {
    auto it = FReadings.find(node);
    if (it == FReadings.end())
        return;
    ReadingPtr reading = std::move(it->second);
    FReadings.erase(it);
    if (keepThen)
        *keepThen = std::move(reading->then);
    // Children that joined already stay; the stand-in goes, and so do the ones made but not
    // joined yet.
    const std::vector<QTreeWidgetItem*> unjoined = TakeUnjoined(*reading);
    reading.reset();
    qDeleteAll(unjoined);
    if (NodeExists(node) && node->Count() > 0 && node->Item(0)->IsPlaceholder())
        RemovePlaceholder(node);
    if (NodeExists(node) && node->FReadState != TReadState::Read)
        node->FReadState = TReadState::NotRead;
}

std::vector<QTreeWidgetItem*> TShellTree::TakeUnjoined(Reading& r) {
    std::vector<QTreeWidgetItem*> unjoined;
    if (r.added.size() > r.joined)
        unjoined.assign(r.added.begin() + std::ptrdiff_t(r.joined), r.added.end());
    r.added.resize(r.joined);
    return unjoined;
}

void TShellTree::UnregisterNode(TShellnode* node) {
    FLiveNodes.erase(node);
    ++FChanges;
    // A parent that is itself going is no node any more (its children go in its base's
    // destructor).
    if (auto* parent = dynamic_cast<TShellnode*>(node->parent());
        parent && FLiveNodes.count(parent))
        ++parent->FChildEdits;
    if (auto it = FReadings.find(node); it != FReadings.end()) {
        // Nothing of the node may be touched now: the reading only goes, with the children
        // it made that never joined the node.
        ReadingPtr reading = std::move(it->second);
        FReadings.erase(it);
        const std::vector<QTreeWidgetItem*> unjoined = TakeUnjoined(*reading);
        reading.reset();
        qDeleteAll(unjoined);
    }
}

void TShellTree::ReadArrived(TShellnode* node, uint64_t serial) {
    auto it = FReadings.find(node);
    if (it == FReadings.end() || !NodeExists(node) || node->FSerial != serial)
        return;
    Reading& r = *it->second;
    std::vector<std::vector<ReadItem>> batches;
    bool ended = r.read->TakeBatches(batches);
    if (r.stalled && (ended || !batches.empty())) {
        r.stalled = false;
        node->FReadState = TReadState::Reading;
        node->ShowStateChange();
        qCDebug(logTree, "folder %s answers again", node->NodePath().c_str());
        Q_EMIT FolderAnswered(QString::fromStdString(node->NodePath()));
    }
    FolderReadOutcome outcome = ended ? r.read->Outcome() : FolderReadOutcome::Done;
    if (!r.whole) {
        // A probe: everything until the first child the filters take.
        const ChildFilter filter = ChildFilterNow();
        for (std::vector<ReadItem>& batch : batches) {
            const bool taken = std::any_of(batch.begin(), batch.end(), [&](const ReadItem& item) {
                return filter.Accepts(item);
            });
            r.batches.push_back(std::move(batch));
            if (taken) {
                ended = true;
                outcome = FolderReadOutcome::Stopped;
                break;
            }
        }
    } else if (r.growing) {
        for (std::vector<ReadItem>& batch : batches)
            FileGrowing(r, batch);
    } else {
        // Kept as the worker made them: a large folder's items are not moved again.
        for (std::vector<ReadItem>& batch : batches)
            r.batches.push_back(std::move(batch));
    }
    if (ended)
        EndReading(node, outcome);
}

void TShellTree::FileGrowing(Reading& r, std::vector<ReadItem>& items) {
    TShellnode* node = r.node;
    const size_t before = r.added.size();
    try {
        for (ReadItem& item : items) {
            const size_t count = r.added.size();
            AddChildItem(node, item, *r.index, r.added);
            if (r.added.size() > count)
                r.addedNumbers.push_back(item.number);
            item.absolute.reset();
        }
    } catch (...) {
        for (size_t i = before; i < r.added.size(); ++i)
            delete r.added[i];
        r.added.resize(before);
        throw;
    }
    if (r.added.size() == before)
        return;
    // The first children replace the stand-in at once; later ones join now and then.
    if (r.joined == 0 ||
        std::chrono::steady_clock::now() - r.lastJoin >= FJoinTimer->intervalAsDuration())
        JoinGrowing(r);
    else if (!FJoinTimer->isActive())
        FJoinTimer->start();
}

void TShellTree::JoinGrowing(Reading& r) {
    if (r.added.size() == r.joined)
        return;
    TShellnode* node = r.node;
    RemovePlaceholder(node);
    node->addChildren(
        QList<QTreeWidgetItem*>(r.added.begin() + qsizetype(r.joined), r.added.end()));
    for (size_t i = r.joined; i < r.added.size(); ++i)
        static_cast<TShellnode*>(r.added[i])->FPendingParent = nullptr;
    r.joined = r.added.size();
    r.lastJoin = std::chrono::steady_clock::now();
    ++FChanges;
    FitColumnSoon();
}

void TShellTree::JoinAllGrowing() {
    // A join may change the current item (the stand-in goes), and whoever hears of that may
    // start readings: the nodes are gathered first.
    std::vector<const TShellnode*> growing;
    for (auto& [node, reading] : FReadings)
        if (reading->growing)
            growing.push_back(node);
    for (const TShellnode* node : growing)
        if (auto it = FReadings.find(node); it != FReadings.end())
            JoinGrowing(*it->second);
}

void TShellTree::EndGrowing(Reading& r, FolderReadOutcome outcome) {
    TShellnode* node = r.node;
    RemovePlaceholder(node);
    ++FChanges;
    if (outcome == FolderReadOutcome::EnumFailed)
        qCDebug(logTree, "folder %s could not be read: shown without children",
                node->NodePath().c_str());
    qCDebug(logTree, "read %s: %zu added", node->NodePath().c_str(), r.added.size());
    // The children joined as they came (the last ones join now); then each goes to its place
    // by what the worker worked out, or the view sorts them.
    const ChildPreparation* prep = r.prep.get();
    bool ordered = prep && prep->ordered && outcome == FolderReadOutcome::Done &&
                   node->Count() == static_cast<int>(r.joined);
    for (size_t i = 0; ordered && i < r.joined; ++i)
        ordered = node->child(int(i)) == r.added[i];
    for (size_t i = 0; ordered && i < r.added.size(); ++i)
        ordered = r.addedNumbers[i] < prep->classes.size();
    if (!ordered) {
        JoinGrowing(r);
        SortChildren(node, false);
        return;
    }
    JoinGrowing(r);
    bool inOrder = true;
    for (size_t i = 0; i < r.added.size(); ++i) {
        auto* child = static_cast<TShellnode*>(r.added[i]);
        child->FOrderClass = prep->classes[r.addedNumbers[i]];
        inOrder = inOrder && (i == 0 || child->FOrderClass >=
                                            static_cast<TShellnode*>(r.added[i - 1])->FOrderClass);
    }
    if (!inOrder)
        OrderByClass(node);
}

bool TShellTree::FileWhole(Reading& r) {
    TShellnode* node = r.node;
    if (!r.filing) {
        r.filing = true;
        // What the worker prepared was built on the node's list as it was when the read
        // began.
        const ChildPreparation* prep = r.prep.get();
        const bool prepared =
            prep && sameList(prep->parentAbsolute.get(), node->FNodeInfo.AbsolutePidl.get()) &&
            node->GetFolder().Get() == r.folder.Get();
        const bool classes = prepared && prep->ordered && r.outcome == FolderReadOutcome::Done;
        for (std::vector<ReadItem>& batch : r.batches)
            for (ReadItem& item : batch) {
                if (!prepared)
                    item.prepared = false;
                else if (classes && item.number < prep->classes.size())
                    item.order = prep->classes[item.number];
            }
        r.ordered = classes && r.whole;
        r.index = std::make_unique<ChildIndex>(this, node);
    } else {
        r.index->NewSlice();
    }
    const auto began = std::chrono::steady_clock::now();
    for (size_t n = 1; r.batch < r.batches.size(); ++n) {
        std::vector<ReadItem>& batch = r.batches[r.batch];
        if (r.filed == batch.size()) {
            std::vector<ReadItem>().swap(batch); // its remaining lists go now, a batch at a time
            ++r.batch;
            r.filed = 0;
            continue;
        }
        const bool taken = AddChildItem(node, batch[r.filed++], *r.index, r.added);
        if (!r.whole && taken)
            break; // a probe: the first child is enough
        if (n % 256 == 0 && std::chrono::steady_clock::now() - began >= FilingSlice) {
            r.childEdits = node->FChildEdits;
            r.childCount = node->Count();
            return false;
        }
    }
    r.batch = r.batches.size();
    FinishRead(node, r.outcome, *r.index, r.added, r.ordered);
    r.joined = r.added.size();
    if (!r.ordered)
        SortChildren(node, false);
    return true;
}

void TShellTree::EndReading(TShellnode* node, FolderReadOutcome outcome) {
    Reading& r = *FReadings.at(node);
    r.read->Cancel(); // a probe that stops early: the worker ends alone
    r.outcome = outcome;
    EndSlice(node);
}

void TShellTree::ContinueFiling(TShellnode* node, uint64_t serial) {
    auto it = FReadings.find(node);
    if (it == FReadings.end() || !NodeExists(node) || node->FSerial != serial ||
        !it->second->filing)
        return;
    Reading& r = *it->second;
    if (node->FChildEdits != r.childEdits || node->Count() != r.childCount) {
        // The node's children changed between two slices (one went, was renamed or moved):
        // what was matched no longer fits, and the folder is read anew.
        qCDebug(logTree, "children of %s changed while a reading was filed: read again",
                node->NodePath().c_str());
        std::vector<std::function<void()>> then;
        CancelReading(node, &then);
        ReadChildren(node, true);
        if (auto again = FReadings.find(node); again != FReadings.end()) {
            again->second->then.insert(again->second->then.end(), then.begin(), then.end());
            return;
        }
        for (auto& f : then)
            f();
        return;
    }
    EndSlice(node);
}

void TShellTree::EndSlice(TShellnode* node) {
    Reading& r = *FReadings.at(node);
    bool done = true;
    {
        UpdateLock lock(this);
        try {
            if (r.growing)
                EndGrowing(r, r.outcome);
            else
                done = FileWhole(r);
        } catch (...) {
            CancelReading(node);
            throw;
        }
        if (done) {
            node->SetHasChildren(node->Count() > 0);
            // A folder opened that has nothing to show closes again; its watcher tells when
            // it gets something.
            if (node->Count() == 0) {
                if (node->isExpanded())
                    SetExpandedQuietly(node, false);
                node->StartMonitor();
            }
        }
        // The column is measured once the last slice is filed; a large folder's a little
        // later, after the view has laid it out (each takes a while).
        if (!done)
            lock.Fit(TFitColumn::Not);
        else if (node->Count() >= kLargeFolder)
            lock.Fit(TFitColumn::Later);
    }
    if (!done) {
        const uint64_t serial = node->FSerial;
        QMetaObject::invokeMethod(
            this, [this, node, serial] { ContinueFiling(node, serial); }, Qt::QueuedConnection);
        return;
    }
    auto it = FReadings.find(node);
    if (it == FReadings.end())
        return;
    ReadingPtr reading = std::move(it->second);
    FReadings.erase(it);
    if (!NodeExists(node))
        return;
    node->FReadState = TReadState::Read;
    if (reading->again) {
        ReadChildren(node, reading->whole);
        if (auto again = FReadings.find(node); again != FReadings.end()) {
            again->second->then = std::move(reading->then);
            return;
        }
    }
    for (auto& then : reading->then)
        then();
}

void TShellTree::ReadAgainAfterReading(TShellnode* node) {
    if (auto it = FReadings.find(node); it != FReadings.end())
        it->second->again = true;
}

void TShellTree::WhenRead(TShellnode* node, std::function<void()> then) {
    if (auto it = FReadings.find(node); it != FReadings.end()) {
        it->second->then.push_back(std::move(then));
        return;
    }
    then();
}

void TShellTree::CheckStalls() {
    if (FReadings.empty()) {
        FStallTimer->stop();
        return;
    }
    // Readings stuck in a mount leave their threads to the ones that wait.
    FolderRead::NudgePool();
    const auto now = FolderRead::Clock::now();
    for (auto& [n, reading] : FReadings) {
        Reading& r = *reading;
        if (r.stalled || !r.whole || r.filing || now - r.read->LastProgress() < ReadStallTimeout)
            continue;
        // Shown as not answering, never as empty; the reading goes on and fills the node in
        // once the folder answers.
        r.stalled = true;
        r.node->FReadState = TReadState::NotAnswering;
        r.node->ShowStateChange();
        const std::string path = r.node->NodePath().empty() ? r.node->Text() : r.node->NodePath();
        qCDebug(logTree, "folder %s did not answer within %lld ms: shown as not answering",
                path.c_str(), static_cast<long long>(ReadStallTimeout.count()));
        Q_EMIT FolderNotAnswering(QString::fromStdString(path));
    }
}

bool TShellTree::Idle() const {
    if (!FReadings.empty() || FNavigationsWaiting > 0 || FExpandsWaiting > 0 || FReloadsWaiting > 0)
        return false;
    return !FWatchesStarted || InotifyHub::Instance()->Settled();
}

void TShellTree::FinishRead(TShellnode* node, FolderReadOutcome outcome, ChildIndex& index,
                            std::vector<QTreeWidgetItem*>& added, bool ordered) {
    ++FChanges;
    if (outcome == FolderReadOutcome::EnumFailed)
        qCDebug(logTree, "folder %s could not be read: shown without children",
                node->NodePath().c_str());
    std::vector<TShellnode*> gone;
    for (int row : index.Sync().Gone())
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

bool TShellTree::AddChildItem(TShellnode* node, ReadItem& read, ChildIndex& index,
                              std::vector<QTreeWidgetItem*>& added) {
    const ChildSync::Taken taken = index.Sync().Take(read);
    if (!taken.taken) {
        read.item.reset();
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
    AssignItem(child, folder, read.item.release(), false, node,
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
    // A folder whose has-subfolder answer did not come in time (a mount that does not answer)
    // has the arrow for now; so has a folder that may hold files the tree shows.
    const bool unsettled = (attributes & SFGAO_ISSLOW) && child->HasAttributes(SFGAO_FOLDER);
    const bool filesToLookFor =
        FOptions.Contains(TF_NONFOLDERS) && !hasChildren && child->HasAttributes(SFGAO_FOLDER);
    if ((unsettled || filesToLookFor) && child->GetFolder()) {
        // Whether it holds anything the tree shows is found out in the background: the arrow
        // shows meanwhile and goes if the answer is no, once the folder answers. A child
        // whose answer did not come keeps the children it shows until it is read whole.
        const bool open = existing && index.Expanded(taken.row);
        const bool keep = !filesToLookFor && existing && existing->Count() > 0;
        if (!open && !keep)
            ReadChildren(child, false);
        hasChildren = true;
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
