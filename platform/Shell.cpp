// SPDX-License-Identifier: GPL-3.0-or-later
// The shell's functions over the namespace: the desktop, special folders, paths, icons, and
// the tree's routines for names and parsing.

#include "BookmarksFolder.h"
#include "DesktopFolder.h"
#include "PathUtils.h"
#include "PlatformLog.h"
#include "ShellFolder.h"
#include "ShellImageList.h"

#include <QMimeDatabase>

#include <cerrno>
#include <cstring>

namespace listavo {

namespace {

// Answers questions about item lists by making a desktop folder from the current context and
// letting it parse, bind or decode. SHGetFileInfo and SHGetPathFromIDList do this afresh on each
// call; GetChildItemFacts binds the parent once for many items, and ItemComparer decodes its items
// before the first comparison. Names travel in a STRRET, which SetStrRet fills and StrRetToString
// empties; a text too long for the record itself is allocated by the first and freed by the
// second. ParsePath goes the other way, from a path to a list.
ComPtr<DesktopFolder> desktop() {
    return MakeCom<DesktopFolder>(CurrentShellContext());
}

// The folder of the special folder's path, or "" when this system has none.
std::string specialFolderPath(const ShellEnvironment& env, int csidl) {
    switch (csidl) {
    case CSIDL_PERSONAL:
        return XdgUserDir(env, "DOCUMENTS");
    case CSIDL_DESKTOPDIRECTORY:
        return XdgUserDir(env, "DESKTOP");
    case CSIDL_TEMPLATES:
        return XdgUserDir(env, "TEMPLATES");
    case CSIDL_FONTS:
        return env.dataHome + "/fonts";
    case CSIDL_STARTUP:
        return env.configHome + "/autostart";
    case CSIDL_PROGRAMS:
    case CSIDL_STARTMENU:
        return env.dataHome + "/applications";
    default:
        return {};
    }
}

std::string typeName(const ItemData& d) {
    static const QMimeDatabase db;
    switch (d.kind) {
    case ItemKind::Folder:
    case ItemKind::Bookmark:
        return db.mimeTypeForName(QStringLiteral("inode/directory")).comment().toStdString();
    case ItemKind::File:
    case ItemKind::Link:
    case ItemKind::TrashEntry:
        // MatchExtension judges by the name alone, so the file is not opened and need not exist.
        // This matters for trash entries and broken links, for which only the name is at hand.
        return db
            .mimeTypeForFile(QString::fromUtf8(d.name.data(), qsizetype(d.name.size())),
                             QMimeDatabase::MatchExtension)
            .comment()
            .toStdString();
    case ItemKind::Volume:
        return "Volume";
    case ItemKind::Special:
        return "Special file";
    default:
        return "System folder";
    }
}

} // namespace

HRESULT SHGetDesktopFolder(ComPtr<IShellFolder>& out) {
    out = desktop();
    return S_OK;
}

HRESULT SHGetSpecialFolderLocation(WindowId owner, int csidl, LPITEMIDLIST* list) {
    if (!list)
        return E_POINTER;
    *list = nullptr;
    // The virtual folders have no path, so their lists are built directly. The other values are
    // looked up as a path and then parsed like one a person typed.
    switch (csidl) {
    case CSIDL_DESKTOP:
        *list = AllocEmptyPidl(&TaskAllocator::instance());
        return *list ? S_OK : E_OUTOFMEMORY;
    case CSIDL_DRIVES:
        *list = DesktopFolder::VirtualItem(ItemKind::Computer);
        return *list ? S_OK : E_OUTOFMEMORY;
    case CSIDL_NETWORK:
        *list = DesktopFolder::VirtualItem(ItemKind::Network);
        return *list ? S_OK : E_OUTOFMEMORY;
    case CSIDL_BITBUCKET:
        *list = DesktopFolder::VirtualItem(ItemKind::Trash);
        return *list ? S_OK : E_OUTOFMEMORY;
    case CSIDL_FAVORITES:
        *list = DesktopFolder::VirtualItem(ItemKind::Bookmarks);
        return *list ? S_OK : E_OUTOFMEMORY;
    default:
        break;
    }
    // One context serves both the lookup and the desktop folder that parses the result. Fetching
    // it twice could mix two environments if SetShellEnvironment ran in between.
    const auto context = CurrentShellContext();
    const std::string path = specialFolderPath(context->env, csidl);
    if (path.empty())
        return E_INVALIDARG; // no such folder on this system
    // A folder that is configured but missing on disk answers ENOENT, which a caller can tell from
    // E_INVALIDARG for a value without a path.
    if (!FolderExists(path))
        return HResultFromErrno(ENOENT);
    return MakeCom<DesktopFolder>(context)->ParseDisplayName(owner, path, nullptr, list, nullptr);
}

bool SHGetPathFromIDList(LPCITEMIDLIST list, std::string& path) {
    path = list ? desktop()->pathOf(list) : std::string();
    return !path.empty();
}

std::string PidlToPath(LPCITEMIDLIST list) {
    std::string path;
    SHGetPathFromIDList(list, path);
    return path;
}

uintptr_t SHGetFileInfo(LPCITEMIDLIST list, uint32_t /*attributes*/, SHFILEINFO* info,
                        uint32_t flags) {
    if (!list || !info || !(flags & SHGFI_PIDL))
        return 0;
    ComPtr<DesktopFolder> root = desktop();
    const bool open = flags & SHGFI_OPENICON;
    ComPtr<NamespaceFolder> parent;
    LPCITEMIDLIST last = nullptr;
    ItemData d;
    const bool isDesktop = IsEmptyPidl(list);
    // The order of the tests matters: parentOf supplies parent and last, DecodeItem fills d from
    // last, and accepts needs both. The desktop's empty list has no last item, so for it parent
    // stays null and each branch below must test isDesktop before using it. A failure returns
    // before info is written.
    if (!isDesktop &&
        (FAILED(root->parentOf(list, parent, last)) || !DecodeItem(last, d) || !parent->accepts(d)))
        return 0;
    if (flags & SHGFI_SYSICONINDEX)
        info->iIcon = isDesktop ? ShellImageList::DesktopIndex : parent->childIcon(d, open);
    if (flags & SHGFI_DISPLAYNAME)
        info->szDisplayName =
            isDesktop ? root->ownName(SHGDN_NORMAL) : GetItemName(parent.Get(), last, SHGDN_NORMAL);
    if (flags & SHGFI_TYPENAME)
        info->szTypeName = isDesktop ? std::string("System folder") : typeName(d);
    if (flags & SHGFI_ATTRIBUTES) {
        // GetAttributesOf takes the mask as its question and overwrites it with the answer, so the
        // mask must be set first. On failure it is cleared, or the bits asked for would read as
        // bits the item has.
        info->dwAttributes = kTreeAttributeMask;
        if (isDesktop)
            info->dwAttributes &= SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER;
        else if (FAILED(parent->GetAttributesOf(1, &last, &info->dwAttributes)))
            info->dwAttributes = 0;
    }
    // Without an icon request there is no handle to give, so 1 stands for success.
    return (flags & SHGFI_SYSICONINDEX) ? ShellImageList::instance().handle() : 1;
}

std::vector<ChildItemFacts> GetChildItemFacts(LPCITEMIDLIST parent,
                                              const std::vector<LPCITEMIDLIST>& items,
                                              bool openIcons, bool paths) {
    // The entries start with icon -1 and an empty path. An item skipped below keeps these values,
    // and the result stays parallel to items.
    std::vector<ChildItemFacts> facts(items.size());
    ComPtr<DesktopFolder> root = desktop();
    // The folder that SHGetFileInfo and SHGetPathFromIDList reach for every item's list.
    ComPtr<NamespaceFolder> folder;
    if (IsEmptyPidl(parent))
        folder = root;
    else if (FAILED(root->bindList(parent, folder)))
        folder.Reset();
    for (size_t i = 0; i < items.size(); ++i) {
        ChildItemFacts& f = facts[i];
        // An empty child list has nothing for DecodeItem to read. Joined to parent it names the
        // parent itself, which may be the desktop or a virtual folder.
        if (FirstItemSize(items[i]) == 0) {
            // No item: the list is the parent's own; asked the ordinary way.
            ScopedPidl list(ConcatPidls(&TaskAllocator::instance(), parent, items[i]));
            SHFILEINFO info;
            SHGetFileInfo(list.get(), 0, &info, SHGFI_SYSICONINDEX | SHGFI_PIDL);
            f.icon = info.iIcon;
            if (openIcons) {
                SHFILEINFO open;
                SHGetFileInfo(list.get(), 0, &open,
                              SHGFI_SYSICONINDEX | SHGFI_PIDL | SHGFI_OPENICON);
                f.openIcon = open.iIcon;
            }
            if (paths)
                f.path = PidlToPath(list.get());
            continue;
        }
        ItemData d;
        // A null folder means that the parent could not be bound; its items then keep their preset
        // values instead of ending the whole call.
        if (!folder || !DecodeItem(items[i], d) || !folder->accepts(d))
            continue;
        f.icon = folder->childIcon(d, false);
        if (openIcons)
            f.openIcon = folder->childIcon(d, true);
        if (paths)
            f.path = folder->childPath(d);
    }
    return facts;
}

// Both vectors share their index with items_, so the positions given to Compare select the decoded
// data directly.
struct ItemComparer::Decoded {
    std::vector<ItemData> data;
    std::vector<bool> ok; // decoded and accepted by the folder
};

ItemComparer::ItemComparer(IShellFolder* folder, const std::vector<LPCITEMIDLIST>& items)
    : folder_(folder), items_(items) {
    // A folder of another implementation gives null here. decoded_ then stays empty and Compare
    // hands each pair to CompareIDs. The folder pointer and the reference to items are kept
    // without ownership, so both must outlive the comparer.
    auto* own = dynamic_cast<NamespaceFolder*>(folder);
    if (!own)
        return;
    decoded_ = std::make_unique<Decoded>();
    decoded_->data.resize(items.size());
    decoded_->ok.resize(items.size());
    // Only lists of exactly one item qualify, because CompareItems sees the data of a single level
    // and would miss what follows in a longer list.
    for (size_t i = 0; i < items.size(); ++i)
        decoded_->ok[i] = IsEmptyPidl(NextItem(items[i])) && !IsEmptyPidl(items[i]) &&
                          DecodeItem(items[i], decoded_->data[i]) &&
                          own->accepts(decoded_->data[i]);
}

// Defined here because unique_ptr needs the complete Decoded type to delete it, and the header
// only declares that type.
ItemComparer::~ItemComparer() = default;

// Both positions must be below the size of items; they are not checked. One item that did not
// decode is enough to send the pair to the folder.
HRESULT ItemComparer::Compare(uint32_t column, size_t a, size_t b) const {
    // Two single items of one of the namespace's folders compare by their data alone.
    if (decoded_ && decoded_->ok[a] && decoded_->ok[b])
        return MakeCompareResult(CompareItems(column, decoded_->data[a], decoded_->data[b]));
    return folder_ ? folder_->CompareIDs(column, items_[a], items_[b]) : E_INVALIDARG;
}

HRESULT SetStrRet(STRRET& strret, const std::string& text) {
    // The old content is overwritten without being freed, so a record that still holds an
    // allocated text must go through StrRetToString first.
    strret = STRRET{};
    // The terminating zero is written at index size, so a text of MAX_PATH bytes already takes the
    // allocated form while one byte less still fits.
    if (text.size() < MAX_PATH && text.find('\0') == std::string::npos) {
        strret.uType = STRRET_CSTR;
        std::memcpy(strret.cStr, text.data(), text.size());
        strret.cStr[text.size()] = 0;
        return S_OK;
    }
    auto* p = static_cast<char*>(TaskAllocator::instance().Alloc(text.size() + 1));
    if (!p)
        return E_OUTOFMEMORY;
    std::memcpy(p, text.data(), text.size());
    p[text.size()] = 0;
    strret.uType = STRRET_WSTR;
    strret.pOleStr = p;
    return S_OK;
}

std::string StrRetToString(STRRET& strret, LPCITEMIDLIST list, bool* ok) {
    std::string text;
    bool has = false;
    switch (strret.uType) {
    case STRRET_WSTR:
        if (strret.pOleStr) {
            text = strret.pOleStr;
            has = true;
            // Only memory that the task allocator recognises as its own is freed; a text from
            // elsewhere is copied and left alone.
            if (TaskAllocator::instance().DidAlloc(strret.pOleStr) > 0)
                TaskAllocator::instance().Free(strret.pOleStr);
            // Clearing the pointer keeps a second call on the same record from freeing twice; that
            // call reports no text.
            strret.pOleStr = nullptr;
        }
        break;
    case STRRET_OFFSET: {
        // The text lies inside the list: read no further than the list's own bytes.
        const size_t size = list ? PidlSize(list) : 0;
        if (list && strret.uOffset < size) {
            const char* start = reinterpret_cast<const char*>(list) + strret.uOffset;
            text.assign(start, ::strnlen(start, size - strret.uOffset));
            has = true;
        }
        break;
    }
    case STRRET_CSTR:
        // The length is bounded by the array, since a record filled by another folder may lack the
        // terminating zero.
        text.assign(strret.cStr, ::strnlen(strret.cStr, sizeof strret.cStr));
        has = true;
        break;
    default:
        break;
    }
    if (ok)
        *ok = has;
    return text;
}

std::string GetItemName(IShellFolder* folder, LPCITEMIDLIST list, uint32_t flags) {
    if (!folder)
        return {};
    STRRET name;
    // The result code is not looked at: whether the record holds a text decides. An empty text
    // that is present counts as an answer and does not lead to the second request.
    folder->GetDisplayNameOf(list, flags, &name);
    bool ok = false;
    std::string text = StrRetToString(name, list, &ok);
    if (ok || flags != SHGDN_NORMAL)
        return text;
    STRRET parsing;
    folder->GetDisplayNameOf(list, SHGDN_FORPARSING, &parsing);
    return StrRetToString(parsing, list);
}

bool ParsePath(IShellFolder* folder, const std::string& path, LPITEMIDLIST& list, bool normalize,
               WindowId owner) {
    list = nullptr;
    const std::string text = normalize ? NormalizePath(path) : path;
    if (text.empty() || !folder)
        return false;
    uint32_t eaten = 0;
    uint32_t attributes = SFGAO_VALIDATE;
    LPITEMIDLIST parsed = nullptr;
    const HRESULT hr = folder->ParseDisplayName(owner, text, &eaten, &parsed, &attributes);
    // S_FALSE is a success code but is refused here too. Since a list may have been delivered with
    // it, parsed is freed and the caller's list stays null.
    if (hr != S_OK) {
        qCDebug(logNamespace, "\"%s\" did not parse (0x%08x)", text.c_str(),
                static_cast<unsigned>(hr));
        FreePidl(&TaskAllocator::instance(), parsed);
        return false;
    }
    list = parsed;
    return true;
}

} // namespace listavo
