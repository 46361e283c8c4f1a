// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A node of the shell tree, bound to one item of the namespace.

#include "FolderMonitor.h"
#include "ShellFolder.h"

#include <QTreeWidgetItem>

#include <memory>
#include <string>

class TShellTree;

// Where a node's reading of its children stands. The tree moves a node between them
// (TShellTreeRead.cpp): a reading asked for makes it Reading, its end Read, and a reading
// that gets nothing for the tree's stall time NotAnswering until the folder answers.
enum class TReadState { NotRead, Reading, Read, NotAnswering };

// The node's shell item.
struct TNodeInfo {
    // The item relative to its parent folder (one item); for the root, the root's whole list
    // relative to the desktop. Owned.
    listavo::ScopedPidl RelativePidl;
    // The item's full list from the desktop. Owned.
    listavo::ScopedPidl AbsolutePidl;
    // The folder that holds the item (the desktop for the root).
    listavo::ComPtr<listavo::IShellFolder> ParentFolder;
    // The item as a folder, bound on demand; none for files or until bound.
    listavo::ComPtr<listavo::IShellFolder> Folder;
    // SFGAO bits of the last reading (0 for the root and after a failed query).
    uint32_t Attributes = 0;
    // The children were read since the node was last marked stale.
    bool Populated = false;
};

class TShellnode : public QTreeWidgetItem {
public:
    static constexpr int NodeType = QTreeWidgetItem::UserType + 1;

    explicit TShellnode(TShellTree* tree);
    ~TShellnode() override;
    TShellnode(const TShellnode&) = delete;
    TShellnode& operator=(const TShellnode&) = delete;

    TShellTree* Tree() const { return FTree; }
    // The parent node (also for a new child that is being made before it joins its parent).
    TShellnode* Parent() const {
        return parent() ? static_cast<TShellnode*>(parent()) : FPendingParent;
    }
    TShellnode* Item(int index) const { return static_cast<TShellnode*>(child(index)); }
    int Count() const { return childCount(); }
    // Depth below the top level (0 for the root).
    int Level() const;

    // The caption: the item's display name, as bytes.
    const std::string& Text() const { return FText; }
    void SetText(const std::string& text);

    virtual void UpdateIcons();
    virtual std::string GetDisplayName() const;
    // Renames the item through its folder; false (and nothing changed) when refused.
    virtual bool Rename(const std::string& newName);

    void UpdateText();
    // The item as a folder (bound on first use; a failed binding is tried again next time).
    listavo::ComPtr<listavo::IShellFolder> GetFolder();
    void ReleaseFolder();
    bool HasAttributes(uint32_t mask) const;
    // A file-system item that is not a folder.
    bool IsFile() const;
    // The file-system path of the item, "" outside the file system.
    std::string NodePath() const;
    // Sets up the watcher of the node's folder once.
    void StartMonitor();

    // Where the reading of its children stands.
    TReadState ReadState() const { return FReadState; }
    // The stand-in child of a folder whose children are being read (no item of its own).
    bool IsPlaceholder() const { return FPlaceholder; }
    // The view shows the node anew (its caption and icon follow the reading state).
    void ShowStateChange() { emitDataChanged(); }

    // Whether the node shows an expand button.
    bool HasChildren() const { return FHasChildren; }
    void SetHasChildren(bool value);
    // Expanded and showing children.
    bool Expanded() const { return childCount() > 0 && isExpanded(); }

    // Indexes into the shell image list (-1 none); OverlayIndex 0 shares, 1 links.
    int ImageIndex() const { return FImageIndex; }
    int SelectedIndex() const { return FSelectedIndex; }
    int OverlayIndex() const { return FOverlayIndex; }
    void SetIcons(int image, int selected, int overlay);

    // Pictures come from the tree's image list; a commit of label editing renames.
    QVariant data(int column, int role) const override;
    void setData(int column, int role, const QVariant& value) override;
    // Order of siblings: the tree's comparison of nodes.
    bool operator<(const QTreeWidgetItem& other) const override;

    bool FFolderBound = false;
    bool FMonitorChecked = false;
    TNodeInfo FNodeInfo;
    std::unique_ptr<FolderMonitor> FMonitorThread;
    TShellnode* FPendingParent = nullptr;
    // Tells this node from one made later at the same address.
    uint64_t FSerial = 0;
    TReadState FReadState = TReadState::NotRead;
    bool FPlaceholder = false;
    // Its place among its siblings as a reading worked it out (equal for children that
    // compare equal); the order while the tree puts a read folder's children in order.
    uint32_t FOrderClass = 0;
    // Counts what the tree did to its children outside a reading of this node (one went, one
    // got another list, they were sorted): a reading filed in slices sees whether they
    // changed meanwhile.
    uint64_t FChildEdits = 0;

private:
    TShellTree* FTree;
    std::string FText;
    bool FHasChildren = false;
    int FImageIndex = -1;
    int FSelectedIndex = -1;
    int FOverlayIndex = -1;
};
