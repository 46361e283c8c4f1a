// SPDX-License-Identifier: GPL-3.0-or-later
#include "NamespaceFolder.h"

#include "DirReader.h"
#include "FileSystemFolder.h"
#include "ItemContextMenu.h"
#include "ListOrder.h"
#include "MountTable.h"
#include "NamespaceTexts.h"
#include "PathUtils.h"
#include "ShellImageList.h"

#include <QMimeDatabase>

#include <sys/stat.h>
#include <vector>

namespace listavo {

namespace {

// Groups of items in the order they are listed.
int rank(const ItemData& d) {
    // Lower ranks are listed first. CompareItems treats rank 8 as "files" and applies the column
    // only there, so a kind moved to or from 8 also changes how it is sorted by size, type and
    // date.
    switch (d.kind) {
    case ItemKind::Home:
        return 0;
    case ItemKind::Computer:
        return 1;
    case ItemKind::Trash:
        return 2;
    case ItemKind::Network:
        return 3;
    case ItemKind::Bookmarks:
        return 4;
    case ItemKind::Catalogue:
        return 5; // after Network, before the volumes and the desktop's entries
    case ItemKind::CatalogueSnapshot:
        return 6;
    case ItemKind::CatalogueEntry:
        // A catalogue entry has one kind for files and folders; the flag puts its folders level
        // with real folders (7) and the rest with files (8).
        return (d.flags & kCatalogueFolder) ? 7 : 8;
    case ItemKind::Volume:
        return 5;
    case ItemKind::Bookmark:
        return 6;
    case ItemKind::Folder:
        return 7;
    case ItemKind::TrashEntry:
        return (d.flags & kTrashEntryFolder) ? 7 : 8;
    case ItemKind::File:
    case ItemKind::Link:
    case ItemKind::Special:
        return 8;
    }
    return 9;
}

// "a.tar.gz" gives "gz"; ".profile", "README" and "name." give an empty view, so a leading dot
// does not start an extension. The result points into `name` and is valid only as long as its
// characters are.
std::string_view extensionOf(std::string_view name) {
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? std::string_view() : name.substr(dot + 1);
}

int sign(long double v) {
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

// A trash folder that cannot be opened, for example because it does not exist yet, counts as
// empty.
bool trashHasEntries(const ShellEnvironment& env) {
    DirReader reader(4096);
    if (reader.open(env.trashDir + "/files") != 0)
        return false;
    bool any = false;
    reader.forEach([&](const DirEntry&) {
        any = true;
        return false; // one entry is enough
    });
    return any;
}

// Unknown types and the database's default type get the plain file icon. For the others the type's
// own icon name comes first, with its generic name and "text-x-generic" as fallbacks.
int mimeIcon(const QMimeType& type) {
    if (!type.isValid() || type.isDefault())
        return ShellImageList::FileIndex;
    return ShellImageList::instance().indexOf(
        type.iconName().toStdString(), {type.genericIconName().toStdString(), "text-x-generic"});
}

// MatchExtension decides by the name alone: the file is not opened, so listing a folder costs no
// reads of its files, and names of entries that exist nowhere on disk work as well.
int fileIcon(const std::string& name) {
    static const QMimeDatabase db;
    return mimeIcon(db.mimeTypeForFile(QString::fromUtf8(name.data(), qsizetype(name.size())),
                                       QMimeDatabase::MatchExtension));
}

// `fileType` is the file type part of st_mode shifted down by 12 bits, the form readdir uses: 2
// becomes 0020000, which is S_IFCHR. Other values keep the default MIME type, for which mimeIcon
// returns the plain file icon.
int specialIcon(uint8_t fileType) {
    static const QMimeDatabase db;
    const char* mime = "application/octet-stream";
    switch (static_cast<mode_t>(fileType) << 12) {
    case S_IFCHR:
        mime = "inode/chardevice";
        break;
    case S_IFBLK:
        mime = "inode/blockdevice";
        break;
    case S_IFIFO:
        mime = "inode/fifo";
        break;
    case S_IFSOCK:
        mime = "inode/socket";
        break;
    default:
        break;
    }
    return mimeIcon(db.mimeTypeForName(QString::fromLatin1(mime)));
}

} // namespace

// Rank decides before anything else, whatever the column. Equal rank does not mean equal kind: a
// File and a Link both have rank 8 and are sorted among each other.
int CompareItems(uint32_t column, const ItemData& a, const ItemData& b) {
    const int ra = rank(a), rb = rank(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    const auto& order = ListOrder::instance();
    switch (a.kind) {
    case ItemKind::Volume:
        if ((a.name == "/") != (b.name == "/"))
            return a.name == "/" ? -1 : 1;
        return order.compare(a.name, b.name);
    case ItemKind::CatalogueSnapshot: {
        // A name's snapshots oldest first, as the catalogue lists them.
        const int r = order.compare(a.name, b.name);
        return r ? r : (a.ino < b.ino ? -1 : (a.ino > b.ino ? 1 : 0));
    }
    case ItemKind::Bookmark: {
        // A bookmark without a label is sorted by the last component of its path. "/a/docs" and
        // "/b/docs" therefore tie as "docs" and are then ordered by their full paths.
        const std::string na = a.label.empty() ? std::string(LastComponent(a.name)) : a.label;
        const std::string nb = b.label.empty() ? std::string(LastComponent(b.name)) : b.label;
        const int r = order.compare(na, nb);
        return r ? r : order.compare(a.name, b.name);
    }
    default:
        break;
    }
    if (ra == 8) { // files: the column's value first
        // Columns other than 1 to 3 leave r at 0 and fall through to the name. Dates are compared
        // as one difference in nanoseconds: 11 s + 0 ns against 10 s + 999999999 ns gives 1e9 -
        // 999999999 = 1, so the first is later. The conversion to long double comes before the
        // subtraction, which keeps the sign whatever integer types the fields have.
        int r = 0;
        if (column == 1)
            r = a.size < b.size ? -1 : (a.size > b.size ? 1 : 0);
        else if (column == 2)
            r = order.compare(extensionOf(a.name), extensionOf(b.name));
        else if (column == 3)
            r = sign((static_cast<long double>(a.mtimeSec) - b.mtimeSec) * 1e9L +
                     (static_cast<long double>(a.mtimeNsec) - b.mtimeNsec));
        if (r)
            return r;
    }
    return order.compare(a.name, b.name);
}

// QT_TRANSLATE_NOOP only marks the literal for the translation tools; the lookup happens in
// NamespaceText on each call. Kinds that are not virtual items give an empty string.
std::string VirtualItemName(ItemKind kind) {
    switch (kind) {
    case ItemKind::Home:
        return NamespaceText(QT_TRANSLATE_NOOP("Namespace", "Persönlicher Ordner"));
    case ItemKind::Computer:
        return NamespaceText(QT_TRANSLATE_NOOP("Namespace", "Computer"));
    case ItemKind::Trash:
        return NamespaceText(QT_TRANSLATE_NOOP("Namespace", "Papierkorb"));
    case ItemKind::Network:
        return NamespaceText(QT_TRANSLATE_NOOP("Namespace", "Netzwerk"));
    case ItemKind::Bookmarks:
        return NamespaceText(QT_TRANSLATE_NOOP("Namespace", "Lesezeichen"));
    case ItemKind::Catalogue:
        return NamespaceText(QT_TRANSLATE_NOOP("Namespace", "Katalog"));
    default:
        return {};
    }
}

// Home has no parsing name of this form and gives an empty string, as do all kinds not listed
// here.
std::string VirtualItemParsingName(ItemKind kind) {
    switch (kind) {
    case ItemKind::Computer:
        return "computer:///";
    case ItemKind::Trash:
        return "trash:///";
    case ItemKind::Network:
        return "network:///";
    case ItemKind::Bookmarks:
        return "bookmarks:///";
    case ItemKind::Catalogue:
        return "catalogue:///";
    default:
        return {};
    }
}

// Not every answer is a plain table lookup: the trash icon opens the trash folder on each call,
// and a local volume other than "/" asks for the device's removable flag. `open` matters only for
// folders, catalogue folders and bookmarks.
int ItemIconIndex(const ShellContext& context, const ItemData& item, bool open) {
    switch (item.kind) {
    case ItemKind::Home:
        return ShellImageList::HomeIndex;
    case ItemKind::Computer:
        return ShellImageList::ComputerIndex;
    case ItemKind::Network:
        return ShellImageList::NetworkIndex;
    case ItemKind::Bookmarks:
        return ShellImageList::BookmarksIndex;
    case ItemKind::Catalogue:
        return ShellImageList::BookmarksIndex;
    case ItemKind::CatalogueSnapshot:
        return ShellImageList::DriveIndex;
    case ItemKind::CatalogueEntry:
        if (item.flags & kCatalogueFolder)
            return open ? ShellImageList::FolderOpenIndex : ShellImageList::FolderIndex;
        return fileIcon(item.name);
    case ItemKind::Trash:
        return trashHasEntries(context.env) ? ShellImageList::TrashFullIndex
                                            : ShellImageList::TrashIndex;
    case ItemKind::Volume:
        // "/" and network volumes are settled first, so the removable flag is queried only for the
        // remaining volumes.
        if (item.name == "/")
            return ShellImageList::DriveIndex;
        if (item.flags & kVolumeNetwork)
            return ShellImageList::NetworkDriveIndex;
        return IsRemovableDevice(context.env, item.major, item.minor)
                   ? ShellImageList::RemovableDriveIndex
                   : ShellImageList::DriveIndex;
    case ItemKind::Folder:
    case ItemKind::Bookmark:
        return open ? ShellImageList::FolderOpenIndex : ShellImageList::FolderIndex;
    case ItemKind::TrashEntry:
        return (item.flags & kTrashEntryFolder) ? ShellImageList::FolderIndex : fileIcon(item.name);
    case ItemKind::File:
    case ItemKind::Link:
        return fileIcon(item.name);
    case ItemKind::Special:
        // For a Special item `flags` holds the file type that specialIcon expects, not a set of
        // bits.
        return specialIcon(item.flags);
    }
    return ShellImageList::FileIndex;
}

// ---- NamespaceFolder -----------------------------------------------------------------------

HRESULT NamespaceFolder::bindList(LPCITEMIDLIST list, ComPtr<NamespaceFolder>& out) {
    out.Reset();
    // End of the recursion: each level takes one item off the list, and the folder reached with
    // nothing left is the result. The new reference in `out` keeps that folder alive after the
    // `child` pointers of the levels above are released.
    if (IsEmptyPidl(list)) {
        out = ComPtr<NamespaceFolder>(this);
        return S_OK;
    }
    ItemData d;
    if (!DecodeItem(list, d) || !accepts(d))
        return E_INVALIDARG;
    ComPtr<NamespaceFolder> child;
    const HRESULT hr = bindChild(d, child);
    if (FAILED(hr))
        return hr;
    return child->bindList(NextItem(list), out);
}

// Unlike bindList, an empty list is refused here: it names this folder itself, not an object below
// it.
HRESULT NamespaceFolder::BindToObject(LPCITEMIDLIST list, ComPtr<IShellFolder>& out) {
    out.Reset();
    if (IsEmptyPidl(list))
        return E_INVALIDARG;
    ComPtr<NamespaceFolder> folder;
    const HRESULT hr = bindList(list, folder);
    if (SUCCEEDED(hr))
        out = folder;
    return hr;
}

// Only the items before the last are bound to folders; the last one is answered by childPath, so
// it need not be a folder itself. An empty result can mean a virtual folder as well as a list that
// could not be decoded or bound.
std::string NamespaceFolder::pathOf(LPCITEMIDLIST list) {
    if (IsEmptyPidl(list))
        return ownPath();
    ItemData d;
    if (!DecodeItem(list, d) || !accepts(d))
        return {};
    if (IsEmptyPidl(NextItem(list)))
        return childPath(d);
    ComPtr<NamespaceFolder> child;
    if (FAILED(bindChild(d, child)))
        return {};
    return child->pathOf(NextItem(list));
}

HRESULT NamespaceFolder::parentOf(LPCITEMIDLIST list, ComPtr<NamespaceFolder>& folder,
                                  LPCITEMIDLIST& last) {
    const size_t count = PidlCount(list);
    if (count == 0)
        return E_INVALIDARG;
    // `last` points into the caller's list and is not a copy, so it must not be used after that
    // list is freed.
    last = ItemAt(list, count - 1);
    if (count == 1) {
        folder = ComPtr<NamespaceFolder>(this);
        return S_OK;
    }
    // bindList walks to the end of the list it gets, so the last item has to be cut off in a copy.
    // For a list of three items the copy holds the first two.
    ScopedPidl prefix(ClonePidlPrefix(&TaskAllocator::instance(), list, count - 1));
    if (!prefix)
        return E_OUTOFMEMORY;
    return bindList(prefix.get(), folder);
}

// Compares level by level: the first items decide, and only if they are equal are the rests
// compared by the folder below. An empty list comes before a non-empty one, so a folder is ordered
// ahead of what it contains. A list this folder cannot decode or accept gives an error, not an
// order.
HRESULT NamespaceFolder::CompareIDs(uint32_t column, LPCITEMIDLIST a, LPCITEMIDLIST b) {
    const bool emptyA = IsEmptyPidl(a), emptyB = IsEmptyPidl(b);
    if (emptyA || emptyB)
        return MakeCompareResult(emptyA == emptyB ? 0 : (emptyA ? -1 : 1));
    ItemData da, db;
    if (!DecodeItem(a, da) || !accepts(da) || !DecodeItem(b, db) || !accepts(db))
        return E_INVALIDARG;
    const int r = CompareItems(column, da, db);
    if (r != 0)
        return MakeCompareResult(r);
    const LPCITEMIDLIST restA = NextItem(a), restB = NextItem(b);
    if (IsEmptyPidl(restA) || IsEmptyPidl(restB))
        return MakeCompareResult(
            IsEmptyPidl(restA) == IsEmptyPidl(restB) ? 0 : (IsEmptyPidl(restA) ? -1 : 1));
    // The first items compared equal, so the folder bound from `da` serves for both rests.
    ComPtr<NamespaceFolder> child;
    const HRESULT hr = bindChild(da, child);
    if (FAILED(hr))
        return hr;
    return child->CompareIDs(column, restA, restB);
}

HRESULT NamespaceFolder::GetAttributesOf(uint32_t count, const LPCITEMIDLIST* lists,
                                         uint32_t* attributes) {
    if (!attributes)
        return E_POINTER;
    // `attributes` goes both ways: the caller's wishes come in and the answer replaces them. With
    // no items it is left as it came.
    const uint32_t requested = *attributes;
    if (count == 0)
        return S_OK; // nothing of the items is kept between calls, so nothing to forget
    if (!lists)
        return E_POINTER;
    // Starts with all bits set and loses those that an item lacks. Items with the bits 0110 and
    // 0011 leave 0010, which is then cut down to the requested bits.
    uint32_t common = ~0u;
    for (uint32_t i = 0; i < count; ++i) {
        ComPtr<NamespaceFolder> parent;
        LPCITEMIDLIST last = nullptr;
        // Each list may be several levels deep, so the attributes are asked of the folder that
        // really holds the last item. One failing item fails the whole call with no attributes
        // set.
        HRESULT hr = parentOf(lists[i], parent, last);
        ItemData d;
        if (SUCCEEDED(hr) && (!DecodeItem(last, d) || !parent->accepts(d)))
            hr = E_INVALIDARG;
        uint32_t a = 0;
        if (SUCCEEDED(hr))
            hr = parent->childAttributes(d, requested, a);
        if (FAILED(hr)) {
            *attributes = 0;
            return hr;
        }
        common &= a;
    }
    *attributes = common & requested & ~static_cast<uint32_t>(SFGAO_VALIDATE);
    return S_OK;
}

HRESULT NamespaceFolder::GetDisplayNameOf(LPCITEMIDLIST list, uint32_t flags, STRRET* name) {
    if (!name)
        return E_POINTER;
    if (IsEmptyPidl(list))
        return SetStrRet(*name, ownName(flags));
    ItemData d;
    uint32_t nameOffset = 0;
    if (!DecodeItem(list, d, &nameOffset) || !accepts(d))
        return E_INVALIDARG;
    const LPCITEMIDLIST rest = NextItem(list);
    if (!IsEmptyPidl(rest)) {
        ComPtr<NamespaceFolder> child;
        HRESULT hr = bindChild(d, child);
        if (FAILED(hr))
            return hr;
        hr = child->GetDisplayNameOf(rest, flags, name);
        // The child counts the offset from the start of `rest`, while the caller counts from
        // `list`. Each level adds the size of the item it took off: an offset of 6 behind a first
        // item of 20 bytes becomes 26.
        if (SUCCEEDED(hr) && name->uType == STRRET_OFFSET)
            name->uOffset += FirstItemSize(list);
        return hr;
    }
    // The name of a file-system entry within its folder is in the item itself.
    if (IsFileSystemEntry(d.kind) && (!(flags & SHGDN_FORPARSING) || (flags & SHGDN_INFOLDER))) {
        // No text is copied: the caller reads the name out of its own list at this offset. A full
        // parsing name is not in the item and goes through childName below.
        name->uType = STRRET_OFFSET;
        name->uOffset = nameOffset;
        return S_OK;
    }
    const std::string text = childName(d, flags);
    if (text.empty())
        return E_FAIL;
    return SetStrRet(*name, text);
}

HRESULT NamespaceFolder::SetNameOf(WindowId owner, LPCITEMIDLIST list, const std::string& name,
                                   uint32_t /*flags*/, LPITEMIDLIST* newList) {
    // Set before anything can fail, so the caller finds null on the error paths.
    if (newList)
        *newList = nullptr;
    ComPtr<NamespaceFolder> parent;
    LPCITEMIDLIST last = nullptr;
    HRESULT hr = parentOf(list, parent, last);
    if (FAILED(hr))
        return hr;
    ItemData d;
    if (!DecodeItem(last, d) || !parent->accepts(d))
        return E_INVALIDARG;
    LPITEMIDLIST item = nullptr;
    // The new item is asked for only when the caller wants the new list; otherwise there would be
    // nobody to free it.
    hr = parent->renameChild(owner, d, name, newList ? &item : nullptr);
    if (FAILED(hr) || !newList)
        return hr;
    const size_t count = PidlCount(list);
    if (count == 1) {
        *newList = item;
        return hr;
    }
    // A deeper list gets its new last item behind the unchanged items before it.
    ScopedPidl newItem(item);
    // The renamed item comes from the parent folder and is relative to it, while the caller's list
    // starts at this folder. For "A, B, old" the prefix "A, B" is joined with "new". Both pieces
    // are temporary and are freed on return; by now the rename itself has succeeded, and only
    // building the list can fail.
    ScopedPidl prefix(ClonePidlPrefix(&TaskAllocator::instance(), list, count - 1));
    *newList =
        prefix ? CombinePidls(&TaskAllocator::instance(), prefix.get(), newItem.get()) : nullptr;
    return *newList ? hr : E_OUTOFMEMORY;
}

HRESULT NamespaceFolder::renameChild(WindowId, const ItemData&, const std::string&, LPITEMIDLIST*) {
    return E_ACCESSDENIED; // the items of virtual folders keep their names
}

int NamespaceFolder::childIcon(const ItemData& item, bool open) const {
    return ItemIconIndex(context(), item, open);
}

HRESULT NamespaceFolder::GetUIObjectOf(WindowId /*owner*/, uint32_t count,
                                       const LPCITEMIDLIST* lists, ComPtr<IContextMenu>& out) {
    out.Reset();
    if (count == 0 || !lists)
        return E_INVALIDARG;
    // Both vectors are filled in step: entry i of `infos` describes entry i of `items`.
    std::vector<ScopedPidl> items;
    std::vector<ShellItemInfo> infos;
    for (uint32_t i = 0; i < count; ++i) {
        ComPtr<NamespaceFolder> parent;
        LPCITEMIDLIST last = nullptr;
        HRESULT hr = parentOf(lists[i], parent, last);
        if (FAILED(hr))
            return hr;
        ItemData d;
        if (!DecodeItem(last, d) || !parent->accepts(d))
            return E_INVALIDARG;
        ShellItemInfo info;
        info.displayName = GetItemName(parent.Get(), last, SHGDN_NORMAL);
        info.parsingName = GetItemName(parent.Get(), last, SHGDN_FORPARSING);
        info.path = parent->childPath(d);
        // The has-subfolder bit is not asked for, as it can be expensive. The field then serves as
        // request and as result of childAttributes, which works because the request is passed by
        // value.
        info.attributes = kTreeAttributeMask & ~static_cast<uint32_t>(SFGAO_HASSUBFOLDER);
        hr = parent->childAttributes(d, info.attributes, info.attributes);
        if (FAILED(hr))
            return hr;
        info.attributes &= kTreeAttributeMask;
        // Combining with null serves as a plain copy. The menu gets its own lists, still relative
        // to this folder, so it does not depend on the caller's.
        ScopedPidl copy(CombinePidls(&TaskAllocator::instance(), lists[i], nullptr));
        if (!copy)
            return E_OUTOFMEMORY;
        items.push_back(std::move(copy));
        infos.push_back(std::move(info));
    }
    out = MakeCom<ItemContextMenu>(contextPtr(), ComPtr<IShellFolder>(this), std::move(items),
                                   std::move(infos));
    return S_OK;
}

HRESULT NamespaceFolder::parsedAttributes(LPCITEMIDLIST list, uint32_t* attributes) {
    if (!attributes || *attributes == 0)
        return S_OK;
    if (IsEmptyPidl(list)) { // the desktop itself
        *attributes &= SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER;
        return S_OK;
    }
    return GetAttributesOf(1, &list, attributes);
}

// On failure `*list` is freed even if `hr` had failed before the call, so it must be initialised
// by then. `eaten` is written only on success.
HRESULT NamespaceFolder::finishParse(HRESULT hr, LPITEMIDLIST* list, uint32_t* attributes,
                                     uint32_t* eaten, size_t nameSize) {
    if (SUCCEEDED(hr))
        hr = parsedAttributes(*list, attributes);
    if (FAILED(hr)) {
        FreePidl(&TaskAllocator::instance(), *list);
        return hr;
    }
    if (eaten)
        *eaten = static_cast<uint32_t>(nameSize);
    return S_OK;
}

// With base "/mnt/usb" and path "/mnt/usb/a/b", the result is the volume's item followed by the
// items for "a" and "b". The caller must have checked that `path` is `base` or lies below it;
// nothing here does.
HRESULT NamespaceFolder::parseBelowItem(const ItemData& item, const std::string& base,
                                        const std::string& path, size_t nameSize, uint32_t* eaten,
                                        LPITEMIDLIST* list, uint32_t* attributes) {
    ScopedPidl head(EncodeItem(&TaskAllocator::instance(), item));
    if (!head)
        return E_OUTOFMEMORY;
    HRESULT hr = S_OK;
    if (path == base) {
        *list = head.release();
    } else {
        ScopedPidl rest;
        // A temporary file-system folder at `base` parses the remainder, so its items come out
        // relative to `base` and fit directly behind `head`.
        auto folder = MakeCom<FileSystemFolder>(contextPtr(), base);
        hr = folder->parseRelative(PathRemainder(path, base), &rest.out());
        if (SUCCEEDED(hr)) {
            *list = CombinePidls(&TaskAllocator::instance(), head.get(), rest.get());
            if (!*list)
                hr = E_OUTOFMEMORY;
        }
    }
    return finishParse(hr, list, attributes, eaten, nameSize);
}

} // namespace listavo
