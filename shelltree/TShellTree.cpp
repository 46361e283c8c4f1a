// SPDX-License-Identifier: GPL-3.0-or-later
#include "TShellTree.h"

#include "InotifyHub.h"
#include "ItemProp.h"
#include "MountWatcher.h"
#include "TDiscMonitorThread.h"
#include "TreeCommandHost.h"
#include "TreeLog.h"

#include "BackgroundWork.h"
#include "FileMask.h"
#include "FolderReader.h"
#include "PathUtils.h"
#include "TextFormat.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <thread>
#include <unordered_map>

using namespace listavo;

using UpdateLock = TreeUpdateLock;

// ---- Construction and destruction ---------------------------------------------------------

TShellTree::TShellTree(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    setAnimated(false);
    setExpandsOnDoubleClick(true);
    // F2 and the item menu rename; a click on the selected folder does not (it left an edit
    // field open that took the next right-click for its own menu).
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    // Long captions scroll sideways. The column is measured after each batch of changes
    // (measuring it on every change would cost a layout of many rows each time).
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Interactive);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The measured width depends on the rows near the view, so scrolling can bring in a longer
    // caption and the column is fitted again.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { FitColumn(); });
    connect(this, &QTreeWidget::itemCollapsed, this, [this] { FitColumn(); });
    setIconSize(QSize(16, 16));
    resize(170, 270);
    SetHideSelection(false);
    FFileMasks = {"*.*"};

    connect(this, &QTreeWidget::itemExpanded, this, &TShellTree::OnItemExpanded);
    FStallTimer = new QTimer(this);
    FStallTimer->setInterval(250);
    connect(FStallTimer, &QTimer::timeout, this, [this] { CheckStalls(); });
    FJoinTimer = new QTimer(this);
    FJoinTimer->setSingleShot(true);
    FJoinTimer->setInterval(100);
    connect(FJoinTimer, &QTimer::timeout, this, [this] { JoinAllGrowing(); });
    // Measuring the column lays out the view and shapes the captions of a thousand rows:
    // while a large folder fills in, that is done now and then, not for every batch.
    FFitTimer = new QTimer(this);
    FFitTimer->setSingleShot(true);
    connect(FFitTimer, &QTimer::timeout, this, [this] { FitColumn(); });
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
                // OnChange stays silent during destruction and while FQuietChange is above zero.
                // current can be null when no item is left, and the handler then receives null.
                if (!FDestroying && FQuietChange == 0)
                    Change(static_cast<TShellnode*>(current));
            });

    // Later code such as SetUserRootPidl() and AssignItem() uses both pointers without testing
    // them, so a tree that lacks either one is not constructed.
    if (SHGetMalloc(FMalloc) != S_OK || SHGetDesktopFolder(FDesktopFolder) != S_OK || !FMalloc ||
        !FDesktopFolder)
        throw std::bad_alloc();

    // The menu commands that need the user interface, unless the program has its own.
    if (!CurrentShellContext()->host)
        SetShellCommandHost(std::make_shared<TreeCommandHost>());

    FNotifyWindow = std::make_unique<MountWatcher>(CurrentShellContext()->env);
    FNotifyWindow->OnChange = [this](const MountChange& change) { NotifyWndProc(change); };
}

TShellTree::~TShellTree() {
    // Set first, because the handlers for current item and expansion as well as FitColumn() test
    // this flag and do nothing while the items are taken away.
    FDestroying = true;
    // Every reading is cancelled before anything goes: their workers post nothing more.
    std::vector<QTreeWidgetItem*> unjoined;
    // Items read but not yet joined to the tree have no parent that would delete them. They are
    // collected while their readings still exist and deleted once the readings are gone.
    for (auto& [node, reading] : FReadings) {
        std::vector<QTreeWidgetItem*> more = TakeUnjoined(*reading);
        unjoined.insert(unjoined.end(), more.begin(), more.end());
    }
    FReadings.clear();
    qDeleteAll(unjoined);
    FNotifyWindow.reset();
    FFileMasks.clear();
    FDesktopPidl.reset();
    FUserRootPidl.reset();
    FDrivesPidl.reset();
    FDrivesFolder.Reset();
    FDesktopFolder.Reset();
    // Every node goes (and frees its lists) while the tree is still whole.
    FRootNode = nullptr;
    // Left to the QTreeWidget destructor, the items would go only after the members of this class
    // had been destroyed.
    clear();
}

// ---- Properties ---------------------------------------------------------------------------

void TShellTree::SetShowVirtualFolders(bool value) {
    if (value == FShowVirtualFolders)
        return;
    FShowVirtualFolders = value;
    if (!FLoading)
        RefreshTree();
}

void TShellTree::SetShowSharedOverlay(bool value) {
    if (value == FShowSharedOverlay)
        return;
    FShowSharedOverlay = value;
    RefreshTree();
}

void TShellTree::SetShowLinkOverlay(bool value) {
    if (value == FShowLinkOverlay)
        return;
    FShowLinkOverlay = value;
    RefreshTree();
}

void TShellTree::SetRootUsePIDL(bool value) {
    if (value == FRootUsePIDL)
        return;
    FRootUsePIDL = value;
    // Without a window the value is only stored; CreateWnd() or Loaded() builds the tree from it
    // later.
    if (FHandleCreated)
        Rebuild(0);
}

void TShellTree::SetRootPIDL(TPidls value) {
    if (value == FRootPIDL)
        return;
    FRootPIDL = value;
    if (FHandleCreated && FRootUsePIDL)
        Rebuild(1);
}

void TShellTree::SetRootDir(const std::string& value) {
    const std::string normalized = NormalizePath(value);
    // A path that normalizes to nothing, or to the present root, changes nothing. The comparison
    // also ends the round trip from Rebuild(), which hands the old directory back to this method.
    if (normalized.empty() || normalized == FRootDir)
        return;
    FRootDir = normalized;
    if (FHandleCreated && !FRootUsePIDL)
        Rebuild(2);
}

void TShellTree::SetOptions(TVisOptions value) {
    // The filter is compared apart from the options, since not every option affects it. Going from
    // folders to folders plus hidden items leaves it at 6: the tree is refreshed, but the watchers
    // keep their filter.
    const uint32_t filter = NotifyFilterOf(value);
    if (filter != FNotifyFilter) {
        FNotifyFilter = filter;
        ApplyNotifyFilter();
    }
    if (value == FOptions)
        return;
    FOptions = value;
    if (FHandleCreated)
        RefreshTree();
}

void TShellTree::SetShowIcons(bool value) {
    if (value == FShowIcons)
        return;
    FShowIcons = value;
    if (FLoading)
        return;
    // Creating the window runs Rebuild() and with it InitImageList(), which sets FSysImageList.
    // The next line needs that value, so this call comes first.
    HandleNeeded();
    FImagesShown = FShowIcons && FSysImageList != 0;
    viewport()->update();
}

std::string TShellTree::FileMask() const {
    return JoinFileMask(FFileMasks);
}

void TShellTree::SetFileMask(const std::string& value) {
    // Every assignment rebuilds the list, also when it is the same.
    FFileMasks = ParseFileMask(value);
    if (FOptions.Contains(TF_NONFOLDERS))
        RefreshTree();
}

void TShellTree::SetFileMaskUse(bool value) {
    if (value == FFileMaskUse)
        return;
    FFileMaskUse = value;
    if (FOptions.Contains(TF_NONFOLDERS))
        RefreshTree();
}

void TShellTree::SetFileSortType(TFileSortType value) {
    if (value == FFileSortType)
        return;
    FFileSortType = value;
    // CompareNodes() reads the setting each time, so the nodes already there can be put in order
    // without reading a folder again. A null root is accepted and ends the call at once.
    SortChildren(FRootNode, true);
}

void TShellTree::SetFileSortOrder(TFileSortOrder value) {
    if (value == FFileSortOrder)
        return;
    FFileSortOrder = value;
    SortChildren(FRootNode, true);
}

void TShellTree::SetPopupMenu(QMenu* menu) {
    if (menu == FPopupMenu)
        return;
    // A guarded pointer: a menu that is freed leaves no dangling reference.
    FPopupMenu = menu;
}

void TShellTree::SetToolTips(bool value) {
    if (value == FToolTips)
        return;
    FToolTips = value;
    if (!FToolTips)
        QToolTip::hideText();
}

void TShellTree::SetReadOnly(bool value) {
    FReadOnly = value;
}

void TShellTree::SetHideSelection(bool value) {
    FHideSelection = value;
    // Without focus the selection either keeps its colour or is not shown.
    QPalette p = palette();
    // The colours come from the application's palette, not from p, which an earlier call may have
    // changed. Switching back therefore finds the original highlight again.
    const QPalette base = QApplication::palette(this);
    if (value) {
        p.setColor(QPalette::Inactive, QPalette::Highlight,
                   base.color(QPalette::Inactive, QPalette::Base));
        p.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   base.color(QPalette::Inactive, QPalette::Text));
    } else {
        p.setColor(QPalette::Inactive, QPalette::Highlight,
                   base.color(QPalette::Active, QPalette::Highlight));
        p.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   base.color(QPalette::Active, QPalette::HighlightedText));
    }
    setPalette(p);
}

// ---- Loading, window, owner ----------------------------------------------------------------

void TShellTree::Loaded() {
    // Cleared before the call, because Rebuild() stops short of making nodes while the flag is
    // set.
    FLoading = false;
    Rebuild(0);
}

void TShellTree::HandleNeeded() {
    if (!FHandleCreated)
        CreateWnd();
}

void TShellTree::CreateWnd() {
    // Set before anything else: Rebuild() and InitImageList() call HandleNeeded() or test this
    // flag, and would come back here without end if it were still false.
    FHandleCreated = true;
    InitSpecialFolders();
    UpdateOwnerWindow();
    if (!FLoading)
        Rebuild(0);
    // A path assigned before the window existed is opened once the nodes are there.
    if (!FPendingPath.empty()) {
        // The path and its callback are taken out before SetPath() runs, so nothing is left
        // pending during that call. A moved-from string has unspecified content, hence the
        // explicit clear().
        const std::string pending = std::move(FPendingPath);
        FPendingPath.clear();
        SetPath(pending, std::exchange(FPendingDone, nullptr));
    }
}

void TShellTree::UpdateOwnerWindow() {
    // window() returns the tree itself when it is a window of its own. If it still has a parent
    // widget, that one is taken as the owner.
    QWidget* owner = window();
    if (owner == this && parentWidget())
        owner = parentWidget();
    // The identifier is the widget's address, not a handle of the window system.
    FOwnerWindow = reinterpret_cast<WindowId>(owner);
}

void TShellTree::InitSpecialFolders() {
    FDrivesFolder.Reset();
    SHGetSpecialFolderLocation(reinterpret_cast<WindowId>(this), CSIDL_DESKTOP,
                               &FDesktopPidl.out());
    SHGetSpecialFolderLocation(reinterpret_cast<WindowId>(this), CSIDL_DRIVES, &FDrivesPidl.out());
    if (FDrivesPidl)
        FDesktopFolder->BindToObject(FDrivesPidl.get(), FDrivesFolder);
    SetUserRootPidl(FDesktopPidl.get());
}

void TShellTree::SetUserRootPidl(LPCITEMIDLIST list) {
    // Null stands for the desktop. A list that compares equal to the present one ends the call
    // below, which saves a rebuild.
    if (!list)
        list = FDesktopPidl.get();
    if (FUserRootPidl && list && FDesktopFolder->CompareIDs(0, list, FUserRootPidl.get()) == 0)
        return;
    FUserRootPidl = ScopedPidl::Copy(list);
    if (FRootPIDL == PIDL_USERDEFINED && FRootUsePIDL)
        Rebuild(1);
}

// ---- Building the tree --------------------------------------------------------------------

void TShellTree::EnsureImages() {
    if (FImagesReady)
        return;
    // Set before the work, since InitImageList() may create the window, whose Rebuild() comes
    // through here again.
    FImagesReady = true;
    InitImageList();
}

void TShellTree::InitImageList() {
    ScopedPidl list;
    SHGetSpecialFolderLocation(MessageOwner(), CSIDL_DESKTOP, &list.out());
    SHFILEINFO info;
    FSysImageList =
        SHGetFileInfo(list.get(), 0, &info, SHGFI_SYSICONINDEX | SHGFI_PIDL | SHGFI_SMALLICON);
    if (FShowIcons) {
        HandleNeeded();
        FImagesShown = FSysImageList != 0;
        viewport()->update();
    }
}

void TShellTree::Rebuild(int mode) {
    // The window comes before any root node; its creation builds the tree.
    if (!FHandleCreated) {
        if (FLoading)
            EnsureImages();
        else
            HandleNeeded();
        return;
    }
    UpdateLock lock(this);
    EnsureImages();
    if (FLoading)
        return;
    // Both are copied now: clear() deletes the node that Path() reads from, and AddRootNode() may
    // overwrite FRootDir.
    const std::string keptPath = Path();
    const std::string keptRootDir = FRootDir;
    // No pointer to the old root may remain while clear() deletes it; with null here,
    // RefreshTree() simply returns.
    FRootNode = nullptr;
    clear();
    CreateRoot();
    // Mode 2 comes from SetRootDir() and restores the selected path; modes 0 and 1 restore the
    // root directory instead. If CreateRoot() had to fall back to "/", SetRootDir() sees a
    // difference and asks for Rebuild(2). That takes this branch, so the two methods do not call
    // each other endlessly.
    if (mode == 2)
        SetPath(keptPath);
    else if (keptRootDir.size() > 1)
        SetRootDir(keptRootDir);
}

void TShellTree::CreateRoot() {
    ScopedPidl list;
    // PIDL_USERDEFINED is handled apart because CsidlOf() has no folder value for it and returns
    // -1.
    if (FRootUsePIDL) {
        if (FRootPIDL == PIDL_USERDEFINED) {
            // Before the first window there is no user-defined list: the desktop then.
            if (FUserRootPidl)
                list = ScopedPidl::Copy(FUserRootPidl.get());
            else
                SHGetSpecialFolderLocation(MessageOwner(), CSIDL_DESKTOP, &list.out());
        } else if (!SUCCEEDED(SHGetSpecialFolderLocation(MessageOwner(), CsidlOf(FRootPIDL),
                                                         &list.out()))) {
            // A special folder that cannot be found is replaced by the desktop, and further down a
            // directory that cannot be parsed by "/", so that the tree still gets a root.
            SHGetSpecialFolderLocation(MessageOwner(), CSIDL_DESKTOP, &list.out());
        }
    } else if (!ParsePath(FDesktopFolder.Get(), FRootDir, list.out(), true)) {
        ParsePath(FDesktopFolder.Get(), "/", list.out(), true);
    }
    // Ownership passes on with release(): AssignItem() puts the list into the new root node.
    AddRootNode(list.release());
}

TShellnode* TShellTree::CreateNode() {
    return new TShellnode(this);
}

void TShellTree::AddRootNode(LPITEMIDLIST list) {
    // Stays null until the root has been opened and selected. An OnExpanding or OnChange handler
    // that changes a setting meanwhile finds no root, and RefreshTree() or SortChildren() does
    // nothing.
    FRootNode = nullptr;
    TShellnode* node = CreateNode();
    addTopLevelItem(node);
    AssignItem(node, FDesktopFolder, list, false, nullptr);
    node->UpdateText();
    // Expand() turns away a node that has neither an expand button nor children, and the root has
    // no children yet.
    node->SetHasChildren(true);
    node->UpdateIcons();
    // CanExpand() starts from this flag, so the first opening of the root would be refused if it
    // were set after Expand().
    FRootCreated = true;
    Expand(node);
    Select(node);
    FRootNode = node;
    // The node owns the list by now, but the pointer is still good for reading. FRootDir thus
    // names the root really in use, for example "/" after the fallback in CreateRoot().
    if (!FRootUsePIDL)
        FRootDir = PidlToPath(list);
}

// ---- Nodes --------------------------------------------------------------------------------

void TShellTree::AssignItem(TShellnode* node, const ComPtr<IShellFolder>& parentFolder,
                            LPITEMIDLIST list, bool recursive, TShellnode* parentNode,
                            ScopedPidl* absolute) {
    // The node takes over a list given here. A null list keeps the relative list it already has
    // and renews only the parent folder and the absolute list.
    TNodeInfo& info = node->FNodeInfo;
    info.ParentFolder = parentFolder;
    if (list) {
        // A reading of the parent being filed matched its children by their lists.
        if (auto* parent = static_cast<TShellnode*>(node->parent()))
            ++parent->FChildEdits;
        // The node's bound folder belongs to the old list, so it is let go before that list is
        // replaced.
        node->ReleaseFolder();
        info.RelativePidl.reset(list);
    }
    info.AbsolutePidl.reset();
    if (absolute && *absolute) {
        info.AbsolutePidl = std::move(*absolute); // built the same way already
    } else if (parentNode) {
        // The parent's own folder is bound first; an unbound parent counts as empty.
        const LPCITEMIDLIST base =
            parentNode->GetFolder() ? parentNode->FNodeInfo.AbsolutePidl.get() : nullptr;
        // The absolute list is the parent's absolute list followed by this node's relative one. It
        // therefore has to be built anew whenever either part changes.
        info.AbsolutePidl.reset(ConcatPidls(FMalloc.Get(), base, info.RelativePidl.get()));
    } else {
        info.AbsolutePidl = ScopedPidl::Copy(info.RelativePidl.get());
    }
    if (!recursive)
        return;
    // The whole branch gets fresh lists and drops its bound folders.
    std::vector<TShellnode*> todo{node};
    // Parents come before their children, because each child's absolute list is built from the one
    // its parent has just received. A stack of its own spares the walk deep recursion.
    while (!todo.empty()) {
        TShellnode* n = todo.back();
        todo.pop_back();
        const ComPtr<IShellFolder> folder = n->GetFolder();
        for (int i = 0; i < n->Count(); ++i) {
            TShellnode* c = n->Item(i);
            AssignItem(c, folder, c->FNodeInfo.RelativePidl.get(), false, n);
            todo.push_back(c);
        }
    }
}

// The results count from 0, with -1 for no overlay. Each is one lower than the number
// ShellIcons::icon() takes for the same picture, where 1 is the share and 2 the link.
int TShellTree::OverlayOf(uint32_t attributes) const {
    // The share overlay wins over the link overlay.
    if (FShowSharedOverlay && (attributes & SFGAO_SHARE))
        return 0;
    if (FShowLinkOverlay && (attributes & SFGAO_LINK))
        return 1;
    return -1;
}

// ---- Expansion and refresh ----------------------------------------------------------------

void TShellTree::Expand(TShellnode* node) {
    if (!node || node->Expanded())
        return;
    // A node without an expand button cannot be opened.
    if (!node->HasChildren() && node->Count() == 0)
        return;
    // Qt reports an expansion only when the state changes, so an item that is already open has to
    // be closed first, without OnItemExpanded() acting on it.
    if (node->isExpanded())
        SetExpandedQuietly(node, false); // open but empty: opening it again reads it
    node->setExpanded(true);
}

void TShellTree::OnItemExpanded(QTreeWidgetItem* item) {
    if (FDestroying || FQuietExpansion > 0)
        return;
    auto* node = static_cast<TShellnode*>(item);
    const bool allow = CanExpand(node);
    // The OnExpanding handler or the refresh may have removed the node, so it is looked up before
    // it is touched again.
    if (!NodeExists(node))
        return;
    // A refused expansion, or one that found nothing to show, leaves the node closed.
    if ((!allow || node->Count() == 0) && node->isExpanded())
        SetExpandedQuietly(node, false);
}

bool TShellTree::CanExpand(TShellnode* node) {
    bool result = FRootCreated;
    if (OnExpanding)
        OnExpanding(this, node, result);
    // With UpdAuto on, each permitted opening reads the folder again. With it off, only a node not
    // yet marked Populated is read, such as a collapsed one that RefreshBranch() has marked stale.
    if (result && (UpdAuto || !node->FNodeInfo.Populated)) {
        RefreshBranch(node, UpdAutoRec);
        if (NodeExists(node))
            node->FNodeInfo.Populated = true;
    }
    return result;
}

void TShellTree::RefreshBranch(TShellnode* node, bool recursive) {
    if (!node)
        return;
    qCDebug(logTree, "refresh of %s%s", node->NodePath().c_str(),
            recursive ? " and its open subfolders" : "");
    ReadChildren(node, true);
    if (!recursive) {
        // The callback is registered only while debug logging is on. It asks NodeExists() because
        // the node may be gone by the time the reading ends.
        if (logTree().isDebugEnabled())
            WhenRead(node, [this, node] {
                qCDebug(logTree, "refresh done: %d children", NodeExists(node) ? node->Count() : 0);
            });
        return;
    }
    // Depth first in child order, without recursion: expanded folders are read again,
    // collapsed ones marked stale.
    std::vector<TShellnode*> todo;
    auto pushChildren = [&todo](TShellnode* n) {
        // Pushed from last to first, so that the first child is on top and is handled first.
        for (int i = n->Count() - 1; i >= 0; --i)
            todo.push_back(n->Item(i));
    };
    pushChildren(node);
    while (!todo.empty()) {
        TShellnode* child = todo.back();
        todo.pop_back();
        // Reading a folder can remove nodes that are already waiting on the stack, so each pointer
        // is checked before it is used.
        if (!NodeExists(child))
            continue;
        if (child->Expanded()) {
            ReadChildren(child, true);
            pushChildren(child);
        } else {
            child->FNodeInfo.Populated = false;
        }
    }
    qCDebug(logTree, "refresh done");
}

void TShellTree::RefreshTree() {
    if (!FRootNode)
        return;
    UpdateLock lock(this);
    RefreshBranch(FRootNode, true);
}

void TShellTree::RefreshNode(TShellnode* node) {
    if (node && node->Count() > 0)
        RefreshBranch(node, false);
}

void TShellTree::ReloadNode(TShellnode* node) {
    if (!node)
        return;
    // Parsing the path looks at every folder on the way, which may be a volume that does not
    // answer: it runs on a thread of its own, and the node takes the item from its answer if
    // it is still there.
    const std::string path = node->NodePath();
    const ComPtr<IShellFolder> parent = node->FNodeInfo.ParentFolder;
    // A new node can be given the address of a deleted one. The serial number tells them apart
    // when the answer arrives, since the thread carries the pointer only to compare it.
    const uint64_t serial = node->FSerial;
    const WindowId owner = MessageOwner();
    ++FReloadsWaiting;
    QPointer<TShellTree> self(this);
    std::thread([self = std::move(self), parent, path, owner, node, serial]() mutable {
        const BackgroundWork work;
        LPITEMIDLIST parsed = nullptr;
        listavo::ParsePath(parent.Get(), path, parsed, false, owner);
        // Shared ownership lets the list travel inside the callback. If the tree or the node is
        // gone, nobody takes the list and it goes with the last copy.
        auto list = std::make_shared<ScopedPidl>(parsed);
        // The answer is posted to the application object because the tree may be deleted while the
        // thread runs. The QPointer is then tested on the interface thread, where the tree lives.
        QMetaObject::invokeMethod(
            qApp,
            [self = std::move(self), node, serial, list] {
                if (!self)
                    return;
                // Counted down before the node is looked up, so that a vanished node does not hold
                // back RefreshDrivesAfterReloads(), which waits for the last answer.
                --self->FReloadsWaiting;
                if (self->NodeExists(node) && node->FSerial == serial) {
                    UpdateLock lock(self);
                    // If parsing left the list null, AssignItem() keeps the present relative list
                    // and the node stays usable.
                    self->AssignItem(node, node->FNodeInfo.ParentFolder, list->release(), false,
                                     node->Parent());
                    node->UpdateText();
                    node->UpdateIcons();
                    // A reading under way began with the folder as it was before the volume
                    // changed (it may have listed the empty mount point): it reads once more.
                    self->ReadAgainAfterReading(node);
                }
                if (self->FReloadsWaiting == 0)
                    self->RefreshDrivesAfterReloads();
            },
            Qt::QueuedConnection);
    }).detach();
}

// ---- Paths --------------------------------------------------------------------------------

bool TShellTree::ParsePath(IShellFolder* folder, const std::string& path, LPITEMIDLIST& list,
                           bool normalize) const {
    return listavo::ParsePath(folder, path, list, normalize, MessageOwner());
}

std::string TShellTree::Path() const {
    const TShellnode* node = Selected();
    return node ? node->NodePath() : std::string();
}

// ---- Order --------------------------------------------------------------------------------

void TShellTree::SortOne(TShellnode* node) {
    const int count = node->Count();
    if (count < 2)
        return;
    // A reading that changed nothing leaves the children in order: one pass tells.
    bool sorted = true;
    // Only a strictly smaller right neighbour breaks the order; equal neighbours count as sorted.
    // For a, c, b the pass stops at i = 2, where b is less than c.
    for (int i = 1; i < count && sorted; ++i)
        sorted = !(*node->child(i) < *node->child(i - 1));
    if (sorted)
        return;
    ++FChanges;
    ++node->FChildEdits;
    SortChildren(node);
}

void TShellTree::SortChildren(TShellnode* node, bool recursive) {
    if (!node)
        return;
    std::vector<TShellnode*> todo{node};
    while (!todo.empty()) {
        TShellnode* n = todo.back();
        todo.pop_back();
        SortOne(n);
        if (recursive)
            for (int i = n->Count() - 1; i >= 0; --i)
                todo.push_back(n->Item(i));
    }
}

int TShellTree::CompareNodes(const TShellnode* node1, const TShellnode* node2) const {
    // Two files follow the sort settings; everything else the shell's order of names.
    const bool files = node1->IsFile() && node2->IsFile();
    // The values of TFileSortType are passed on as the column numbers of CompareIDs(), so
    // renumbering that enumeration would change the order of files. A pair that includes a folder
    // is compared by column 0.
    const uint32_t column = files ? static_cast<uint32_t>(FFileSortType) : 0;
    const ComPtr<IShellFolder>& folder = node1->FNodeInfo.ParentFolder;
    if (!folder)
        return 0;
    const HRESULT r = folder->CompareIDs(column, node1->FNodeInfo.RelativePidl.get(),
                                         node2->FNodeInfo.RelativePidl.get());
    // Reduced to -1, 0 or 1, with any result other than 0 and 1 counting as "before". For two
    // files in descending order a 1 then becomes -1; folders keep their ascending order.
    int v = r == 0 ? 0 : (r == 1 ? 1 : -1);
    if (files && FFileSortOrder == so_Descending)
        v = -v;
    return v;
}

// ---- Selection, whole-tree operations -----------------------------------------------------

TShellnode* TShellTree::Selected() const {
    QTreeWidgetItem* item = currentItem();
    // Qt keeps the current item and the selection apart: an item can be current without being
    // selected, and then the answer is null.
    return item && item->isSelected() ? static_cast<TShellnode*>(item) : nullptr;
}

void TShellTree::Select(TShellnode* node) {
    if (node)
        setCurrentItem(node);
}

std::vector<std::string> TShellTree::NodeCaptions() const {
    std::vector<std::string> lines;
    std::vector<std::pair<const TShellnode*, int>> todo;
    for (int i = topLevelItemCount() - 1; i >= 0; --i)
        todo.emplace_back(static_cast<const TShellnode*>(topLevelItem(i)), 0);
    while (!todo.empty()) {
        const auto [node, level] = todo.back();
        todo.pop_back();
        // The caption is indented by one tab for each level, so the root has none and its children
        // have one. Pushing children in reverse makes the lines follow the order on screen.
        lines.push_back(std::string(static_cast<size_t>(level), '\t') + DisplayName(node->Text()));
        for (int i = node->Count() - 1; i >= 0; --i)
            todo.emplace_back(node->Item(i), level + 1);
    }
    return lines;
}

void TShellTree::BeginUpdate() {
    if (FUpdateCount++ == 0)
        setUpdatesEnabled(false);
}

void TShellTree::EndUpdate(TFitColumn fit) {
    // Calls nest: after two BeginUpdate() calls only the second EndUpdate() turns painting on
    // again. A surplus call is ignored. The count is zero before FitColumn() runs, which would
    // otherwise return without measuring.
    if (FUpdateCount > 0 && --FUpdateCount == 0) {
        setUpdatesEnabled(true);
        if (fit == TFitColumn::Now)
            FitColumn();
        else if (fit == TFitColumn::Later)
            FitColumnSoon(std::chrono::milliseconds(20));
    }
}

void TShellTree::FitColumn() {
    if (FUpdateCount > 0 || FDestroying || !isVisible())
        return;
    // Measuring now also settles a fit that was still waiting on the timer.
    FFitTimer->stop();
    // The column is at least as wide as the view: with a view of 170 pixels and a longest caption
    // of 240 it becomes 240, and the scroll bar covers the rest.
    const int wanted = std::max(viewport()->width(), sizeHintForColumn(0));
    if (wanted != columnWidth(0))
        setColumnWidth(0, wanted);
}

void TShellTree::FitColumnSoon(std::chrono::milliseconds delay) {
    // A waiting fit can be brought forward but not put off. With 200 ms left, a request for 20
    // restarts the timer; with 15 left it runs on. A steady stream of batches therefore cannot
    // postpone measuring forever.
    if (!FFitTimer->isActive() || FFitTimer->remainingTimeAsDuration() > delay)
        FFitTimer->start(delay);
}

void TShellTree::resizeEvent(QResizeEvent* event) {
    QTreeWidget::resizeEvent(event);
    FitColumn();
}

// ---- Label editing ------------------------------------------------------------------------

void TShellTree::EditText(TShellnode* node) {
    // The base class method is named outright to pass by the override below, which would ask
    // CanEdit(), and with it the OnEditing handler, a second time.
    if (node && NodeExists(node) && CanEdit(node))
        QTreeWidget::edit(indexFromItem(node, 0), AllEditTriggers, nullptr);
}

bool TShellTree::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // Qt also calls this method for clicks and keys that are not enabled as edit triggers. The
    // test keeps OnEditing from being asked when no editor would open.
    const bool editing = trigger == AllEditTriggers || (editTriggers() & trigger);
    if (editing && index.isValid() && !FDestroying) {
        auto* node = static_cast<TShellnode*>(itemFromIndex(index));
        if (!node || !CanEdit(node))
            return false;
    }
    return QTreeWidget::edit(index, trigger, event);
}

bool TShellTree::CanEdit(TShellnode* node) {
    bool allow = !FReadOnly;
    // A read-only tree does not ask the handler at all. The handler can refuse, but it cannot
    // permit an item that lacks SFGAO_CANRENAME, as that is tested last.
    if (allow && OnEditing)
        OnEditing(this, node, allow);
    return allow && node->HasAttributes(SFGAO_CANRENAME);
}

void TShellTree::Edit(TShellnode* node, const std::string& text) {
    // A copy, because the OnEdited handler receives it by reference and may replace the name
    // before it is used.
    std::string name = text;
    if (OnEdited)
        OnEdited(this, node, name);
    // The handler may have removed the node, so it is looked up first. The caption changes only
    // after Rename() succeeds; a failed rename leaves the old one in place.
    if (node && NodeExists(node) && node->Rename(name))
        node->SetText(name);
}

void TShellTree::Change(TShellnode* node) {
    if (OnChange)
        OnChange(this, node);
}
