// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The shell tree control: a tree view over the shell namespace below a chosen root (the
// desktop or another special folder, a folder given by path, or a list set by code). Nodes
// read their children when they expand, merge later readings into the existing nodes, and
// rename their items through label editing.
//
// Threads: the control and its nodes live on the window's thread alone. Folders are read on
// workers (FolderReader), whose batches arrive as queued calls and are filed as they come;
// nothing here waits for a folder. A watcher's report arrives as a queued call
// (TDiscMonitorThread). Whatever needs a folder's children (opening a path, a command that
// selects a new folder) goes on from the end of its reading (WhenRead).
//
// The control "has a window" once it was shown or asked for one (HandleNeeded): a root node
// only exists from then on. Property writes before that only store their values.

#include "FolderMonitor.h"
#include "ShellTreeTypes.h"
#include "TShellnode.h"

#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QTreeWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace listavo {
struct ReadItem;
struct FolderReadRequest;
class FolderRead;
enum class FolderReadOutcome;
struct ChildFilter;
struct ChildPlacement;
struct MountChange;
class MountWatcher;
} // namespace listavo

// Device events of a volume change.
enum : uint32_t {
    DBT_DEVICEARRIVAL = 0x8000,
    DBT_DEVICEREMOVECOMPLETE = 0x8004,
};

class QTimer;

class TShellTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit TShellTree(QWidget* parent = nullptr);
    ~TShellTree() override;

    // ---- Published properties ------------------------------------------------------------
    bool ShowVirtualFolders() const { return FShowVirtualFolders; }
    void SetShowVirtualFolders(bool value);
    bool ShowSharedOverlay() const { return FShowSharedOverlay; }
    void SetShowSharedOverlay(bool value);
    bool ShowLinkOverlay() const { return FShowLinkOverlay; }
    void SetShowLinkOverlay(bool value);
    bool RootUsePIDL() const { return FRootUsePIDL; }
    void SetRootUsePIDL(bool value);
    TPidls RootPIDL() const { return FRootPIDL; }
    void SetRootPIDL(TPidls value);
    const std::string& RootDir() const { return FRootDir; }
    void SetRootDir(const std::string& value);
    TVisOptions Options() const { return FOptions; }
    void SetOptions(TVisOptions value);
    // The file-system path of the selected node ("/" for the root folder, no trailing "/"
    // otherwise, "" for items outside the file system or without a selection).
    std::string Path() const;
    // The folder a path still on its way goes to ("" when none waits): what a person who
    // quits now asked for last.
    std::string PendingPath() const;
    // Opens the tree down to a folder (or its deepest existing ancestor) and selects it.
    // The readings it needs go on in the background; `done` runs once the folder is selected
    // (not when a person's action or a later path came first).
    void SetPath(const std::string& value, std::function<void()> done = {});
    bool UpdAutoThread = true; // a folder monitor's report re-reads the folder
    bool UpdAuto = true;       // every expansion re-reads the node
    bool UpdAutoRec = false;   // ... and its expanded descendants
    bool ShowIcons() const { return FShowIcons; }
    void SetShowIcons(bool value);
    std::string FileMask() const;
    void SetFileMask(const std::string& value);
    bool FileMaskUse() const { return FFileMaskUse; }
    void SetFileMaskUse(bool value);
    TFileSortType FileSortType() const { return FFileSortType; }
    void SetFileSortType(TFileSortType value);
    TFileSortOrder FileSortOrder() const { return FFileSortOrder; }
    void SetFileSortOrder(TFileSortOrder value);
    TOnFileAddEvent OnFileAdd;
    TPopupMenuMode PopupMenuMode = pmm_System;
    QMenu* PopupMenu() const { return FPopupMenu.data(); }
    void SetPopupMenu(QMenu* menu);
    // Whether shell calls may show messages; takes effect at the next call.
    bool ShowMessages = true;
    TOnPopupMenuEvent OnPopupMenu;
    TSysCMenuPopupEvent OnSystemContextMenu;
    bool ToolTips() const { return FToolTips; }
    void SetToolTips(bool value);

    // Of the base tree view.
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool value);
    bool RightClickSelect = false;
    int Indent() const { return indentation(); }
    void SetIndent(int value) { setIndentation(value); }
    TNotifyEvent OnClick; // a mouse click (not a keyboard selection)
    TTVChangedEvent OnChange;
    TTVExpandingEvent OnExpanding;
    TTVEditingEvent OnEditing;
    TTVEditedEvent OnEdited;

    // How long a folder may deliver nothing before it is shown as not answering (its
    // reading goes on).
    std::chrono::milliseconds ReadStallTimeout{10000};
    // How long the window's thread files a large reading before the event loop runs again.
    std::chrono::milliseconds FilingSlice{20};

    // ---- Loading and window --------------------------------------------------------------
    // Between BeginLoad and Loaded, property writes only store their values (the form
    // setting the control up); Loaded then builds the tree.
    void BeginLoad() { FLoading = true; }
    void Loaded();
    bool IsLoading() const { return FLoading; }
    bool HandleAllocated() const { return FHandleCreated; }
    void HandleNeeded();

    // ---- Operations ----------------------------------------------------------------------
    // Builds the tree anew: 0 and 1 select the root, 2 keeps the selected path.
    void Rebuild(int mode);
    void SetUserRootPidl(listavo::LPCITEMIDLIST list);
    void RefreshTree();
    void RefreshNode(TShellnode* node);
    // Re-reads a node's children (and with `recursive` those of its expanded descendants).
    void RefreshBranch(TShellnode* node, bool recursive);
    // Takes the node's item anew from its path (parsed in the background).
    void ReloadNode(TShellnode* node);
    // Among the nodes there now; with `expand`, the nodes on the way are opened (their
    // readings start, the search does not wait for them).
    TShellnode* FindNodeByPidl(listavo::LPCITEMIDLIST list, bool expand, bool exact);
    void SelectPath(const std::string& path, std::function<void()> done = {});
    bool ParsePath(listavo::IShellFolder* folder, const std::string& path,
                   listavo::LPITEMIDLIST& list, bool normalize) const;
    listavo::WindowId MessageOwner() const { return ShowMessages ? FOwnerWindow : 0; }
    void UpdateOwnerWindow();
    void SortChildren(TShellnode* node, bool recursive);
    // -1, 0 or 1 with the sort settings `order` and `type`.
    int CompareNodes(const TShellnode* node1, const TShellnode* node2) const;

    TShellnode* Selected() const;
    void Select(TShellnode* node);
    TShellnode* RootNode() const { return FRootNode; }
    // Expands a node (not its descendants), reading its children.
    void Expand(TShellnode* node);
    // Expands every node with all its descendants, each once its parent's reading ended;
    // `stop` (optional) ends the walk early, `done` runs at its end.
    void FullExpand(std::function<bool()> stop = {}, std::function<void()> done = {});
    // The caption of every node in tree order, one line each, indented by one tab per level
    // below the root; control characters written as C escapes.
    std::vector<std::string> NodeCaptions() const;
    void BeginUpdate();
    // How EndUpdate measures the column: at once, a little later (after the view's own
    // layout, in a pass of the event loop of its own), or not (more changes follow).
    enum class TFitColumn { Now, Later, Not };
    void EndUpdate(TFitColumn fit = TFitColumn::Now);
    // Starts label editing of a node (when it may be renamed).
    void EditText(TShellnode* node);
    // Reads again the captions that the namespace gives in the interface language: the root
    // and the items of virtual folders (Home, Computer, Trash, ... and the volumes), not the
    // file system below them, whose names never change with the language. Runs when the
    // language changes.
    void UpdateCaptions();

    // The text a tool tip shows at a point of the viewport: the full caption of a node whose
    // caption is cut off, else "".
    QString ToolTipTextAt(const QPoint& viewportPos) const;

    listavo::IMalloc* Malloc() const { return FMalloc.Get(); }
    const listavo::ComPtr<listavo::IShellFolder>& DesktopFolder() const { return FDesktopFolder; }
    uint32_t NotifyFilter() const { return FNotifyFilter; }
    // The drives folder and its list, as the last window creation fetched them.
    const listavo::ComPtr<listavo::IShellFolder>& DrivesFolder() const { return FDrivesFolder; }
    listavo::LPCITEMIDLIST DrivesPidl() const { return FDrivesPidl.get(); }
    // The owner of shell calls; a refresh nobody asked for sets it to 0 meanwhile.
    listavo::WindowId OwnerWindow() const { return FOwnerWindow; }
    void SetOwnerWindow(listavo::WindowId owner) { FOwnerWindow = owner; }
    // How often the reaction to the tree being shown or hidden has run.
    int ShowingChanges() const { return FShowingChanges; }
    // Whether the image list's pictures are shown.
    bool ImagesShown() const { return FImagesShown; }

    // ---- Node population (used by the nodes) ----------------------------------------------
    // `list` (when not null) is taken over; `absolute`, when given and not null, is the
    // node's absolute list as this would build it, and is taken over too.
    void AssignItem(TShellnode* node, const listavo::ComPtr<listavo::IShellFolder>& parentFolder,
                    listavo::LPITEMIDLIST list, bool recursive, TShellnode* parentNode,
                    listavo::ScopedPidl* absolute = nullptr);
    void ReadChildren(TShellnode* node, bool all);
    bool CanExpand(TShellnode* node);
    bool CanEdit(TShellnode* node);
    // Label editing ended with `text` for `node`.
    void Edit(TShellnode* node, const std::string& text);
    void Change(TShellnode* node);
    // Whether a node of this tree still exists.
    bool NodeExists(const TShellnode* node) const { return FLiveNodes.count(node) > 0; }

    // While one of these lives, the tree acts on a person's input: a navigation that still
    // waits for readings (SetPath) gives way to it.
    class Answering {
    public:
        explicit Answering(TShellTree* tree) { ++tree->FNavigation; }
        Answering(const Answering&) = delete;
        Answering& operator=(const Answering&) = delete;
    };
    // Runs `then` once the reading of `node`'s children under way has ended (at once when
    // none is); never when the node goes first.
    void WhenRead(TShellnode* node, std::function<void()> then);
    bool IsReading(const TShellnode* node) const { return FReadings.count(node) > 0; }
    // How many readings were started (refreshes asked for while one runs share one more).
    uint64_t ReadingsStarted() const { return FReadingsStarted; }
    // No reading under way, no navigation waiting for one, the new nodes' watchers made.
    bool Idle() const;
    // What a node that does not answer shows: its caption with the note, and the icon.
    QString NotAnsweringCaption(const QString& caption) const;
    QIcon NotAnsweringIcon() const;
    // What the status bar says of a folder that does not answer.
    QString NotAnsweringMessage(const QString& path) const;
    // The caption of the stand-in child of a folder being read.
    QString ReadingCaption() const;
    // The path of a node that its reading already knows (a folder's watcher asks for it),
    // or null.
    const std::string* KnownPath(const TShellnode* node) const {
        return node == FPathHintNode ? FPathHint : nullptr;
    }

    // A watcher for a node's folder, or none. Folder-change monitoring provides it.
    virtual std::unique_ptr<FolderMonitor> CreateMonitor(TShellnode* node);
    // Hands a changed notification filter to every running watcher.
    void ApplyNotifyFilter();

    // ---- Volume changes (the mount table) -------------------------------------------------
    // A change of the mount table: removals, then arrivals, as device events.
    void NotifyWndProc(const listavo::MountChange& change);
    // A device event for the volumes mounted at `mountPoints`.
    void DeviceChanged(uint32_t event, const std::vector<std::string>& mountPoints);
    // The drives node read again once the volumes' nodes have their new items (or after
    // kDrivesRefreshBound, for a volume that does not answer).
    void RefreshDrivesAfterReloads();
    // Updates the drive nodes of `mountPoints` below `drivesNode`, or the root when it is
    // one of those volumes (no drives node).
    void VolumeChanged(uint32_t event, const std::vector<std::string>& mountPoints,
                       TShellnode* drivesNode);
    // The follower of the mount table (the tree's utility window); none when it failed.
    listavo::MountWatcher* NotifyWindow() const { return FNotifyWindow.get(); }

Q_SIGNALS:
    // A folder has not answered for ReadStallTimeout (shown so; its reading goes on), and
    // one that did not answer has answered.
    void FolderNotAnswering(const QString& path);
    void FolderAnswered(const QString& path);

protected:
    virtual TShellnode* CreateNode();
    virtual void CreateWnd();
    virtual void InitImageList();
    virtual void CreateRoot();
    virtual bool CanPopup(TShellnode* node);
    // Shows the shell's context menu of a node at a screen point (the shell item menu).
    virtual void ShowSystemMenu(TShellnode* node, const QPoint& screenPos);

    void AddRootNode(listavo::LPITEMIDLIST list);
    void InitSpecialFolders();

    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Shift+F10 asks for the context menu as the menu key does (which the window system
    // already turns into a context-menu request).
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

public:
    // Also sideways: a deep folder's caption comes into view, not the column's start.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
private:
    friend class TShellnode;
    class ChildIndex;
    struct Reading;
    struct ReadingDeleter {
        void operator()(Reading* reading) const;
    };
    using ReadingPtr = std::unique_ptr<Reading, ReadingDeleter>;

    void EnsureImages();
    void ShowingChanged();
    void OnItemExpanded(QTreeWidgetItem* item);
    bool AddChildItem(TShellnode* node, listavo::ReadItem& item, ChildIndex& index,
                      std::vector<QTreeWidgetItem*>& added);
    // A batch of a reading arrived (or the reading ended).
    void ReadArrived(TShellnode* node, uint64_t serial);
    // The new children of a growing reading join the node.
    void FileGrowing(Reading& reading, std::vector<listavo::ReadItem>& items);
    // The children a growing reading made join its node (in one insertion), and the view is
    // laid out once for them: at most every 100 ms, so that a large folder is not laid out
    // again for every batch.
    void JoinGrowing(Reading& reading);
    void JoinAllGrowing();
    // Puts a node's children in the order of their FOrderClass, with the view's own sort
    // (which keeps expansion and selection and lays the node out once).
    void OrderByClass(TShellnode* node);
    // Puts a node's children in order (operator<), by the view's sort when it is shown.
    void SortChildren(TShellnode* node);
    // The children made but not joined yet; they go with a reading that is dropped.
    static std::vector<QTreeWidgetItem*> TakeUnjoined(Reading& reading);
    // The column's width is measured again soon (once for many changes), not at once.
    void FitColumnSoon(std::chrono::milliseconds delay = std::chrono::milliseconds(500));
    void EndGrowing(Reading& reading, listavo::FolderReadOutcome outcome);
    // A reading of a node that has children: filed at its end, against them, one slice at a
    // time; true when all of it is.
    bool FileWhole(Reading& reading);
    void EndReading(TShellnode* node, listavo::FolderReadOutcome outcome);
    // One slice of a reading's end; the next one comes through a queued call.
    void EndSlice(TShellnode* node);
    void ContinueFiling(TShellnode* node, uint64_t serial);
    // Drops the reading of a node (its worker ends alone); its continuations go with it
    // unless `keepThen` takes them.
    void CancelReading(TShellnode* node, std::vector<std::function<void()>>* keepThen = nullptr);
    void CheckStalls();
    // A reading of `node` under way reads once more when it ends (its folder changed).
    void ReadAgainAfterReading(TShellnode* node);
    void AddPlaceholder(TShellnode* node);
    void RemovePlaceholder(TShellnode* node);
    // Puts the new children in and takes the ones not seen out; with `ordered`, each child
    // goes to its place by its order class at once.
    void FinishRead(TShellnode* node, listavo::FolderReadOutcome outcome, ChildIndex& index,
                    std::vector<QTreeWidgetItem*>& added, bool ordered);
    // One step of SelectPath: from the root down as far as the nodes are read.
    void ContinueSelect(std::shared_ptr<listavo::ScopedPidl> list, uint64_t token,
                        std::function<void()> done);
    void InsertInOrder(TShellnode* node, std::vector<QTreeWidgetItem*>& added,
                       const std::vector<TShellnode*>& gone,
                       const listavo::ChildPlacement& placement);
    // The tree's filters of the items a reading yields, as they are set now.
    listavo::ChildFilter ChildFilterNow();
    void ReplaceChildren(TShellnode* node, const QList<QTreeWidgetItem*>& children);
    // The overlay of an item with these attributes (-1 none, 0 shared, 1 link).
    int OverlayOf(uint32_t attributes) const;
    void DoFileAdd(const std::string& fileName, uint32_t attributes, bool& allow);
    void CollapseReset(TShellnode* node);
    void RemoveChildren(TShellnode* node, const std::vector<TShellnode*>& gone);
    void SetExpandedQuietly(TShellnode* node, bool expanded);
    uint32_t EnumerationFlags() const;
    void SortOne(TShellnode* node);
    // Makes the column as wide as the rows in view (at least the view's width).
    void FitColumn();
    QRect TextRectOf(const TShellnode* node) const;
    void RegisterNode(TShellnode* node) {
        FLiveNodes.insert(node);
        node->FSerial = ++FNextSerial;
    }
    void UnregisterNode(TShellnode* node);

    // Fields, in the order of the design; the allocator first, so that it goes last.
    listavo::ComPtr<listavo::IMalloc> FMalloc;
    std::string FPendingPath;
    std::function<void()> FPendingDone;
    listavo::ComPtr<listavo::IShellFolder> FDesktopFolder;
    listavo::ScopedPidl FDesktopPidl;
    listavo::ComPtr<listavo::IShellFolder> FDrivesFolder;
    listavo::ScopedPidl FDrivesPidl;
    bool FRootCreated = false;
    bool FImagesReady = false;
    listavo::ScopedPidl FUserRootPidl;
    std::vector<std::string> FFileMasks;
    listavo::WindowId FOwnerWindow = 0;
    uint32_t FNotifyFilter = 6;
    uintptr_t FSysImageList = 0;
    TShellnode* FRootNode = nullptr;

    bool FShowVirtualFolders = true;
    bool FShowSharedOverlay = true;
    bool FShowLinkOverlay = true;
    bool FRootUsePIDL = true;
    TPidls FRootPIDL = PIDL_DESKTOP;
    std::string FRootDir = "/";
    TVisOptions FOptions{TF_FOLDERS};
    bool FShowIcons = true;
    bool FFileMaskUse = false;
    TFileSortType FFileSortType = so_Name;
    TFileSortOrder FFileSortOrder = so_Ascending;
    QPointer<QMenu> FPopupMenu;
    bool FToolTips = true;
    bool FReadOnly = false;
    bool FHideSelection = false;

    bool FLoading = false;
    bool FHandleCreated = false;
    bool FImagesShown = false;
    bool FDestroying = false;
    int FUpdateCount = 0;
    bool FOrderByClass = false; // siblings compare by FOrderClass (OrderByClass)
    int FQuietExpansion = 0;
    int FQuietChange = 0;
    int FWheelRemainder = 0;
    bool FLeftPressed = false;
    bool FShowingChangePending = false;
    int FShowingChanges = 0;
    std::unordered_set<const TShellnode*> FLiveNodes;
    uint64_t FNextSerial = 0;
    // Counts changes of the nodes' children (a node gone, children read, put in order).
    uint64_t FChanges = 0;
    // Readings under way, by node; the timer looks for the ones that stall.
    std::unordered_map<const TShellnode*, ReadingPtr> FReadings;
    QTimer* FStallTimer = nullptr;
    QTimer* FJoinTimer = nullptr; // joins what growing readings made since their last join
    QTimer* FFitTimer = nullptr;  // FitColumnSoon
    uint64_t FReadingsStarted = 0;
    // A person's action or a newer navigation makes an older one's continuation stale.
    uint64_t FNavigation = 0;
    std::string FNavigatingTo; // the path of navigation FNavigatingToken
    uint64_t FNavigatingToken = 0;
    int FNavigationsWaiting = 0;
    int FExpandsWaiting = 0;
    int FReloadsWaiting = 0;            // ReloadNode's paths being parsed
    bool FDrivesRefreshWaiting = false; // RefreshDrivesAfterReloads is due
    bool FWatchesStarted = false;       // new watchers asked for since the tree was last idle
    const TShellnode* FPathHintNode = nullptr;
    const std::string* FPathHint = nullptr;
    // Tells KnownPath for one node for a scope.
    class PathHint {
    public:
        PathHint(TShellTree* tree, const TShellnode* node, const std::string* path) : tree_(tree) {
            if (path) {
                tree_->FPathHintNode = node;
                tree_->FPathHint = path;
            }
        }
        ~PathHint() {
            tree_->FPathHintNode = nullptr;
            tree_->FPathHint = nullptr;
        }
        PathHint(const PathHint&) = delete;
        PathHint& operator=(const PathHint&) = delete;

    private:
        TShellTree* tree_;
    };
    std::unique_ptr<listavo::MountWatcher> FNotifyWindow;
};

// Keeps the tree's update lock (BeginUpdate/EndUpdate) for a scope.
class TreeUpdateLock {
public:
    explicit TreeUpdateLock(TShellTree* tree) : tree_(tree) { tree_->BeginUpdate(); }
    ~TreeUpdateLock() { tree_->EndUpdate(fit_); }
    TreeUpdateLock(const TreeUpdateLock&) = delete;
    TreeUpdateLock& operator=(const TreeUpdateLock&) = delete;
    // How the column is measured when the lock ends (at once unless said otherwise).
    void Fit(TShellTree::TFitColumn fit) { fit_ = fit; }

private:
    TShellTree* tree_;
    TShellTree::TFitColumn fit_ = TShellTree::TFitColumn::Now;
};
