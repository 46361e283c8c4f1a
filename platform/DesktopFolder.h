// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The desktop, root of the namespace: Home, Computer, Trash and Network, then the entries of
// the user's desktop folder (the XDG desktop directory), as a desktop shows them.

#include "FileSystemFolder.h"
#include "NamespaceFolder.h"

namespace listavo {

class DesktopFolder final : public NamespaceFolder {
public:
    explicit DesktopFolder(std::shared_ptr<const ShellContext> context);

    // Absolute paths (through Computer and the volume that holds them), "file://" URIs, the
    // parsing names of the virtual items ("computer:///", "trash:///", "trash:///<entry>",
    // "network:///", "bookmarks:///", "desktop:///" for the desktop itself) and names of
    // entries of the desktop folder.
    HRESULT ParseDisplayName(WindowId owner, const std::string& name, uint32_t* eaten,
                             LPITEMIDLIST* list, uint32_t* attributes) override;
    HRESULT EnumObjects(WindowId owner, uint32_t flags, ComPtr<IEnumIDList>& out) override;

    // The desktop folder's path, or "" when the user has none.
    std::string ownPath() const override;
    std::string ownName(uint32_t flags) const override;
    bool accepts(const ItemData& item) const override;
    HRESULT bindChild(const ItemData& item, ComPtr<NamespaceFolder>& out) override;
    std::string childPath(const ItemData& item) const override;
    std::string childName(const ItemData& item, uint32_t flags) const override;
    HRESULT childAttributes(const ItemData& item, uint32_t requested, uint32_t& out) override;
    HRESULT renameChild(WindowId owner, const ItemData& item, const std::string& name,
                        LPITEMIDLIST* newList) override;

    // A one-item list of a virtual item.
    static LPITEMIDLIST VirtualItem(ItemKind kind);

private:
    bool homeItem(ItemData& out) const;
    // The folder of the desktop's entries, or null when the user has none. Looked up on first
    // use: most lists never reach the desktop's own entries.
    FileSystemFolder* entries() const;

    mutable bool entriesLookedUp_ = false;
    mutable std::string desktopDir_;
    mutable ComPtr<FileSystemFolder> desktopFs_;
};

} // namespace listavo
