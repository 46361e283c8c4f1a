// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The common part of the namespace's folders: everything that only walks lists (binding
// through several levels, names, comparison, attributes of several items, context menus)
// is done here once; each folder class says what its own items are.
// A folder object is used by one thread at a time.

#include "ItemData.h"
#include "ShellEnvironment.h"
#include "ShellFolder.h"

#include <memory>
#include <string>

namespace listavo {

class NamespaceFolder : public IShellFolder {
public:
    explicit NamespaceFolder(std::shared_ptr<const ShellContext> context)
        : context_(std::move(context)) {}

    HRESULT BindToObject(LPCITEMIDLIST list, ComPtr<IShellFolder>& out) override;
    HRESULT CompareIDs(uint32_t column, LPCITEMIDLIST a, LPCITEMIDLIST b) override;
    HRESULT GetAttributesOf(uint32_t count, const LPCITEMIDLIST* lists,
                            uint32_t* attributes) override;
    HRESULT GetUIObjectOf(WindowId owner, uint32_t count, const LPCITEMIDLIST* lists,
                          ComPtr<IContextMenu>& out) override;
    HRESULT GetDisplayNameOf(LPCITEMIDLIST list, uint32_t flags, STRRET* name) override;
    HRESULT SetNameOf(WindowId owner, LPCITEMIDLIST list, const std::string& name, uint32_t flags,
                      LPITEMIDLIST* newList) override;

    // The folder that a relative list of this namespace names.
    HRESULT bindList(LPCITEMIDLIST list, ComPtr<NamespaceFolder>& out);
    // The file-system path of a relative list (the folder's own for the empty list).
    std::string pathOf(LPCITEMIDLIST list);
    // The folder that holds the last item of a relative list (this one for a single item),
    // and that item.
    HRESULT parentOf(LPCITEMIDLIST list, ComPtr<NamespaceFolder>& folder, LPCITEMIDLIST& last);

    const ShellContext& context() const { return *context_; }
    const std::shared_ptr<const ShellContext>& contextPtr() const { return context_; }

    // ---- What each folder says about itself and its items -----------------------------
    // The folder's own file-system path, or "" for a virtual folder.
    virtual std::string ownPath() const = 0;
    // The folder's own name (SHGDN flags).
    virtual std::string ownName(uint32_t flags) const = 0;
    // Whether an item of this kind can be one of the folder's items.
    virtual bool accepts(const ItemData& item) const = 0;
    virtual HRESULT bindChild(const ItemData& item, ComPtr<NamespaceFolder>& out) = 0;
    virtual std::string childPath(const ItemData& item) const = 0;
    virtual std::string childName(const ItemData& item, uint32_t flags) const = 0;
    // The SFGAO bits of one item, out of `requested` (expensive bits only when asked for).
    virtual HRESULT childAttributes(const ItemData& item, uint32_t requested, uint32_t& out) = 0;
    virtual HRESULT renameChild(WindowId owner, const ItemData& item, const std::string& name,
                                LPITEMIDLIST* newList);
    // Index of the item's icon in the shell image list.
    virtual int childIcon(const ItemData& item, bool open) const;

protected:
    // Whether hidden folders count for an item's has-subfolder bit: as the folder's last
    // enumeration asked (SHCONTF_INCLUDEHIDDEN), so an item shows an expand button only when
    // an enumeration like the one that listed it would find something below it. Until the
    // folder is enumerated they do not count, as a view without hidden items shows it.
    // Every enumeration notes its flags.
    bool hiddenCounted() const { return hiddenCounted_; }
    void noteEnumeration(uint32_t flags) { hiddenCounted_ = flags & SHCONTF_INCLUDEHIDDEN; }

    // Answers `attributes` (when given and not 0) for the list just parsed.
    HRESULT parsedAttributes(LPCITEMIDLIST list, uint32_t* attributes);
    // Ends a parse that gave `hr`: the attributes of the parsed list and `eaten`, or the
    // list freed on failure.
    HRESULT finishParse(HRESULT hr, LPITEMIDLIST* list, uint32_t* attributes, uint32_t* eaten,
                        size_t nameSize);
    // Parses `path` as the item `item`, whose folder on disk is `base`, or as a path below
    // it: the item's list followed by the list of the rest. For the virtual folders whose
    // items are file-system folders (volumes, bookmarks). `eaten` gets `nameSize`.
    HRESULT parseBelowItem(const ItemData& item, const std::string& base, const std::string& path,
                           size_t nameSize, uint32_t* eaten, LPITEMIDLIST* list,
                           uint32_t* attributes);

private:
    std::shared_ptr<const ShellContext> context_;
    bool hiddenCounted_ = false;
};

// Order of two items of the same folder: virtual items in a fixed order, volumes ("/"
// first) by mount point, folders before files, names in list order; column 1 size,
// 2 type (the name's extension), 3 date order files. Ties are broken by name.
int CompareItems(uint32_t column, const ItemData& a, const ItemData& b);

// The icon of an item (theme names through the shell image list).
int ItemIconIndex(const ShellContext& context, const ItemData& item, bool open);

// The display name of the virtual items (Home, Computer, Trash, Network, Bookmarks), in the
// language in force now.
std::string VirtualItemName(ItemKind kind);
// The parsing name of a virtual item ("computer:///", ...).
std::string VirtualItemParsingName(ItemKind kind);

} // namespace listavo
