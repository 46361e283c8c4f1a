// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The interfaces of the shell namespace: folders, their enumerators and the functions that
// give the desktop, special folders, paths and icons. Every call answers a result code
// (S_OK 0, failures negative) and never raises, except where a line says so.

#include "ComPtr.h"
#include "ItemIdList.h"
#include "ShellTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace listavo {

class IContextMenu;

// The items of one folder, one at a time.
class IEnumIDList : public IUnknown {
public:
    // Up to `count` items into `items` (each a one-item list relative to the folder, owned by
    // the caller). S_OK when `count` items came, S_FALSE when fewer (none at the end).
    // `fetched` may be null when `count` is 1.
    virtual HRESULT Next(uint32_t count, LPITEMIDLIST* items, uint32_t* fetched) = 0;
    // Starts again at the first item.
    virtual HRESULT Reset() = 0;
    virtual HRESULT Skip(uint32_t count) = 0;
};

class IShellFolder : public IUnknown {
public:
    // Turns a name into a list relative to this folder (several items for a path of several
    // components). File-system folders take a path relative to themselves or an absolute path
    // below them; the desktop takes absolute paths and the parsing names of its virtual items
    // ("computer:///", "trash:///", ...). `eaten` (optional) gets the bytes used. When
    // `attributes` is given, its SFGAO bits ask for attributes of the item and get them back.
    virtual HRESULT ParseDisplayName(WindowId owner, const std::string& name, uint32_t* eaten,
                                     LPITEMIDLIST* list, uint32_t* attributes) = 0;
    // An enumerator over the items that `flags` (SHCONTF) asks for. A folder that cannot be
    // read enumerates as empty.
    virtual HRESULT EnumObjects(WindowId owner, uint32_t flags, ComPtr<IEnumIDList>& out) = 0;
    // The folder that a relative list names.
    virtual HRESULT BindToObject(LPCITEMIDLIST list, ComPtr<IShellFolder>& out) = 0;
    // Order of two relative lists: column 0 name (folders before files), 1 size, 2 type,
    // 3 date. The answer carries -1, 0 or 1 in its low 16 bits (CompareResultCode); 0 means
    // the same item.
    virtual HRESULT CompareIDs(uint32_t column, LPCITEMIDLIST a, LPCITEMIDLIST b) = 0;
    // The SFGAO bits that all `count` items have, out of those asked for in `attributes`.
    // With count 0 and SFGAO_VALIDATE the folder forgets what it keeps of its items.
    virtual HRESULT GetAttributesOf(uint32_t count, const LPCITEMIDLIST* lists,
                                    uint32_t* attributes) = 0;
    // The context-menu handler of `count` items of this folder.
    virtual HRESULT GetUIObjectOf(WindowId owner, uint32_t count, const LPCITEMIDLIST* lists,
                                  ComPtr<IContextMenu>& out) = 0;
    // The name of an item (SHGDN flags); an empty list names the folder itself.
    virtual HRESULT GetDisplayNameOf(LPCITEMIDLIST list, uint32_t flags, STRRET* name) = 0;
    // Renames an item on disk. A name with "/", an empty name or one of an existing entry is
    // refused. On success `newList` (optional) gets the item's new relative list.
    virtual HRESULT SetNameOf(WindowId owner, LPCITEMIDLIST list, const std::string& name,
                              uint32_t flags, LPITEMIDLIST* newList) = 0;
};

// The desktop folder, root of the namespace.
HRESULT SHGetDesktopFolder(ComPtr<IShellFolder>& out);

// The absolute list of a special folder (CSIDL value), owned by the caller. Fails for a
// folder that this system does not have; the caller then uses the desktop.
HRESULT SHGetSpecialFolderLocation(WindowId owner, int csidl, LPITEMIDLIST* list);

// The file-system path of an absolute list ("/" for the root, no trailing "/" otherwise).
// False, with an empty path, for items without one (Computer, Trash, ...).
bool SHGetPathFromIDList(LPCITEMIDLIST list, std::string& path);

// Icon and other information about the item of an absolute list (`flags` must hold
// SHGFI_PIDL). With SHGFI_SYSICONINDEX `info.iIcon` is an index into the shell image list and
// the answer is that list's handle (see ShellImageList); SHGFI_OPENICON gives the open-state
// icon. Answers 0 on failure, else non-zero.
uintptr_t SHGetFileInfo(LPCITEMIDLIST list, uint32_t attributes, SHFILEINFO* info, uint32_t flags);

// What SHGetFileInfo (SHGFI_SYSICONINDEX, without and with SHGFI_OPENICON) and
// SHGetPathFromIDList answer for the absolute list of each of many items of one folder, that
// list being `parent` followed by the item (`parent` null or empty: the desktop). The folder
// is bound once for all of them. Safe to call on any thread.
struct ChildItemFacts {
    int icon = -1;     // -1 where SHGetFileInfo fails
    int openIcon = -1; // only with `openIcons`
    std::string path;  // only with `paths`; "" outside the file system
};
std::vector<ChildItemFacts> GetChildItemFacts(LPCITEMIDLIST parent,
                                              const std::vector<LPCITEMIDLIST>& items,
                                              bool openIcons, bool paths);

// Compares single-item lists of one folder many times as that folder's CompareIDs does,
// reading each item once: for the namespace's own folders without a call per comparison.
class ItemComparer {
public:
    ItemComparer(IShellFolder* folder, const std::vector<LPCITEMIDLIST>& items);
    ~ItemComparer();
    ItemComparer(const ItemComparer&) = delete;
    ItemComparer& operator=(const ItemComparer&) = delete;
    // What CompareIDs(column, items[a], items[b]) answers.
    HRESULT Compare(uint32_t column, size_t a, size_t b) const;

private:
    struct Decoded;
    IShellFolder* folder_;
    const std::vector<LPCITEMIDLIST>& items_;
    std::unique_ptr<Decoded> decoded_;
};

// ---- Routines of the tree over the interfaces ---------------------------------------------

// The path of an absolute list (SHGetPathFromIDList), empty for items outside the file system.
std::string PidlToPath(LPCITEMIDLIST list);

// The name of `list` in `folder`. When the folder gives no name for SHGDN_NORMAL the parsing
// name is asked for once; any other failure gives an empty text.
std::string GetItemName(IShellFolder* folder, LPCITEMIDLIST list, uint32_t flags);

// The text a STRRET carries (`list` is the list it was asked about, for STRRET_OFFSET);
// frees a STRRET_WSTR text. `ok` tells whether the record held a text.
std::string StrRetToString(STRRET& strret, LPCITEMIDLIST list, bool* ok = nullptr);

// Fills `strret` with `text` (STRRET_CSTR when it fits, STRRET_WSTR otherwise). Answers
// E_OUTOFMEMORY when the allocator fails.
HRESULT SetStrRet(STRRET& strret, const std::string& text);

// Parses `path` with `folder` into `list` (relative to that folder; owned by the caller).
// With `normalize` the path first goes through NormalizePath; an empty path fails without a
// call to the folder. True only for S_OK; on failure `list` is null.
bool ParsePath(IShellFolder* folder, const std::string& path, LPITEMIDLIST& list, bool normalize,
               WindowId owner = 0);

} // namespace listavo
