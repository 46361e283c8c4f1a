// SPDX-License-Identifier: GPL-3.0-or-later
#include "TShellnode.h"

#include "ShellIcons.h"
#include "TShellTree.h"

using namespace listavo;

// A node registers with its tree here and unregisters in the destructor. The editable flag lets
// the view open an editor on the label; what is typed there comes back through setData().
TShellnode::TShellnode(TShellTree* tree) : QTreeWidgetItem(NodeType), FTree(tree) {
    setFlags(flags() | Qt::ItemIsEditable);
    setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    ReleaseFolder();
    if (FTree)
        FTree->RegisterNode(this);
}

// FMonitorThread can be null even when FMonitorChecked is set, because StartMonitor() also ticks
// off nodes without a usable path. The children are freed after this body has run, so they
// unregister later than their parent.
TShellnode::~TShellnode() {
    // The watcher first, so that no report reaches a half-destroyed node.
    if (FMonitorChecked && FMonitorThread) {
        FMonitorThread->ClearNode();
        FMonitorThread.reset();
    }
    FNodeInfo.RelativePidl.reset();
    FNodeInfo.AbsolutePidl.reset();
    ReleaseFolder();
    FNodeInfo.ParentFolder.Reset();
    if (FTree)
        FTree->UnregisterNode(this);
    // The base destructor frees the children.
}

// Counts the ancestors: a top-level node gives 0, a grandchild of it 2.
int TShellnode::Level() const {
    int level = 0;
    for (const TShellnode* p = Parent(); p; p = p->Parent())
        ++level;
    return level;
}

// The null test lets a first, empty text through: it equals the initial FText, yet nothing is
// stored for the view. The base class is asked directly because data() here may return the caption
// of a folder that does not answer instead of the plain name.
void TShellnode::SetText(const std::string& text) {
    // Every change makes the view measure rows again: an unchanged name is left alone.
    if (text == FText && !QTreeWidgetItem::data(0, Qt::DisplayRole).isNull())
        return;
    FText = text;
    QTreeWidgetItem::setData(0, Qt::DisplayRole,
                             QString::fromUtf8(text.data(), qsizetype(text.size())));
}

std::string TShellnode::GetDisplayName() const {
    // The root shows its parsing name when that is a path; other nodes, and a root outside the
    // file system (a desktop without a folder of its own, Computer), their normal names, which
    // a person can read and which follow the interface language ("desktop:///" is neither).
    IShellFolder* folder = FNodeInfo.ParentFolder.Get();
    if (!Parent()) {
        std::string parsing = GetItemName(folder, FNodeInfo.RelativePidl.get(), SHGDN_FORPARSING);
        if (!parsing.empty() && parsing[0] == '/')
            return parsing;
    }
    return GetItemName(folder, FNodeInfo.RelativePidl.get(), SHGDN_NORMAL);
}

void TShellnode::UpdateText() {
    if (!FPlaceholder)
        SetText(GetDisplayName());
}

// A placeholder stands for no shell item, so there is nothing to look up. Items that are not
// folders use one image for both states; folders get a second, open image for when they are
// selected.
void TShellnode::UpdateIcons() {
    if (FPlaceholder)
        return;
    SHFILEINFO info;
    SHGetFileInfo(FNodeInfo.AbsolutePidl.get(), 0, &info, SHGFI_SYSICONINDEX | SHGFI_PIDL);
    const int image = info.iIcon;
    int selected = image;
    if (HasAttributes(SFGAO_FOLDER)) {
        SHFILEINFO open;
        SHGetFileInfo(FNodeInfo.AbsolutePidl.get(), 0, &open,
                      SHGFI_SYSICONINDEX | SHGFI_PIDL | SHGFI_OPENICON);
        selected = open.iIcon;
    }
    SetIcons(image, selected, FTree ? FTree->OverlayOf(FNodeInfo.Attributes) : -1);
}

// Stores the indices that data() reads when the view paints, and asks for a repaint only if one of
// them differs.
void TShellnode::SetIcons(int image, int selected, int overlay) {
    if (image == FImageIndex && selected == FSelectedIndex && overlay == FOverlayIndex)
        return;
    FImageIndex = image;
    FSelectedIndex = selected;
    FOverlayIndex = overlay;
    emitDataChanged();
}

// With true the node can be expanded before any child has been read. With false the indicator
// still appears as long as the node has child items.
void TShellnode::SetHasChildren(bool value) {
    FHasChildren = value;
    setChildIndicatorPolicy(value ? QTreeWidgetItem::ShowIndicator
                                  : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void TShellnode::ReleaseFolder() {
    FFolderBound = false;
    FNodeInfo.Folder.Reset();
}

// Binds on first use and keeps the result until ReleaseFolder(). The result can be null, when
// there is no parent folder or the binding fails, so callers have to test it.
ComPtr<IShellFolder> TShellnode::GetFolder() {
    if (FFolderBound && !FNodeInfo.Folder)
        FFolderBound = false; // a failed binding is tried again
    if (!FFolderBound) {
        FFolderBound = true;
        // An empty relative list names no item below the parent folder, so there is nothing to
        // bind and the parent itself is taken.
        if (PidlCount(FNodeInfo.RelativePidl.get()) > 0) {
            if (FNodeInfo.ParentFolder)
                FNodeInfo.ParentFolder->BindToObject(FNodeInfo.RelativePidl.get(),
                                                     FNodeInfo.Folder);
        } else {
            FNodeInfo.Folder = FNodeInfo.ParentFolder; // the desktop
        }
    }
    return FNodeInfo.Folder;
}

// True only if every bit of the mask is set: with attributes 0101, mask 0100 gives true, but mask
// 0110 gives 0111 and so false. An empty mask is always true.
bool TShellnode::HasAttributes(uint32_t mask) const {
    return (FNodeInfo.Attributes | mask) == FNodeInfo.Attributes;
}

bool TShellnode::IsFile() const {
    return HasAttributes(SFGAO_FILESYSTEM) && !HasAttributes(SFGAO_FOLDER);
}

// A path the tree already knows is preferred; otherwise it is worked out from the absolute item
// list.
std::string TShellnode::NodePath() const {
    if (FTree)
        if (const std::string* known = FTree->KnownPath(this))
            return *known;
    return PidlToPath(FNodeInfo.AbsolutePidl.get());
}

// Works once per node. A path that is empty or only spaces gets no watcher, but the node still
// counts as checked and is not tried again.
void TShellnode::StartMonitor() {
    if (FMonitorChecked)
        return;
    std::string path = NodePath();
    const size_t first = path.find_first_not_of(' ');
    if (first != std::string::npos && FTree)
        FMonitorThread = FTree->CreateMonitor(this);
    FMonitorChecked = true;
}

// Returns true only if the shell took the name and handed back a new item list. The length is
// counted in UTF-16 units, not bytes: 200 umlauts are 400 bytes in UTF-8 but pass as 200.
bool TShellnode::Rename(const std::string& newName) {
    if (newName == FText || !FTree)
        return false;
    // The shell takes names of up to 259 characters.
    if (QString::fromUtf8(newName.data(), qsizetype(newName.size())).size() > 259)
        return false;
    if (!FNodeInfo.ParentFolder)
        return false;
    ScopedPidl newList;
    const HRESULT hr = FNodeInfo.ParentFolder->SetNameOf(
        FTree->MessageOwner(), FNodeInfo.RelativePidl.get(), newName,
        SHGDN_INFOLDER | SHGDN_FOREDITING, &newList.out());
    if (hr != S_OK || !newList)
        return false;
    // release() gives up ownership of the new list. The item must be assigned before the siblings
    // are sorted, so that they are ordered by the new name.
    FTree->AssignItem(this, FNodeInfo.ParentFolder, newList.release(), true, Parent());
    if (Parent())
        FTree->SortChildren(Parent(), false);
    FTree->Change(this);
    return true;
}

// The note on a silent folder is added only while reading, so the stored name stays plain: the
// edit role falls through to the base class and the editor opens with the real name.
QVariant TShellnode::data(int column, int role) const {
    const bool silent = FReadState == TReadState::NotAnswering;
    if (column == 0 && silent && FTree &&
        (role == Qt::DisplayRole || role == Qt::AccessibleTextRole))
        return FTree->NotAnsweringCaption(QTreeWidgetItem::data(0, Qt::DisplayRole).toString());
    if (column == 0 && role == Qt::DecorationRole) {
        if (!FTree || !FTree->ImagesShown() || FPlaceholder)
            return {};
        if (silent)
            return FTree->NotAnsweringIcon();
        const int index = isSelected() ? FSelectedIndex : FImageIndex;
        if (index < 0)
            return {};
        // Overlay index n is image n + 1 of the overlays.
        return ShellIcons::instance().icon(index, FOverlayIndex >= 0 ? FOverlayIndex + 1 : 0);
    }
    return QTreeWidgetItem::data(column, role);
}

void TShellnode::setData(int column, int role, const QVariant& value) {
    // The editor commits the edited label: that renames the item (or not).
    if (column == 0 && role == Qt::EditRole && FTree && !FPlaceholder) {
        // The typed text is not stored here, so a refused rename leaves the old label in place.
        FTree->Edit(this, value.toString().toStdString());
        return;
    }
    QTreeWidgetItem::setData(column, role, value);
}

// The type check comes first because the casts below are valid only for shell nodes. Equal nodes
// give false both ways, as sorting requires.
bool TShellnode::operator<(const QTreeWidgetItem& other) const {
    if (!FTree || other.type() != NodeType)
        return QTreeWidgetItem::operator<(other);
    if (FTree->FOrderByClass)
        return FOrderClass < static_cast<const TShellnode&>(other).FOrderClass;
    return FTree->CompareNodes(this, static_cast<const TShellnode*>(&other)) < 0;
}
