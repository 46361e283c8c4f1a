// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopFolder.h"

#include "BookmarksFolder.h"
#include "CatalogueFolder.h"
#include "ComputerFolder.h"
#include "FileSystemEntries.h"
#include "ItemListEnumerator.h"
#include "NamespaceTexts.h"
#include "PathUtils.h"
#include "TrashFolder.h"

#include <cerrno>
#include <sys/stat.h>

namespace listavo {

namespace {

// Builds the top of the namespace from virtual items, which carry little more than their kind, and
// the entries of the user's desktop directory. The methods branch on the item's kind: virtual
// items are answered here, while file system entries go to the one FileSystemFolder that entries()
// creates on first use. ParseDisplayName turns text into a first virtual item and a rest parsed by
// the folder behind it, then joins the two. Without a desktop directory the virtual items still
// work and the file system branches fall back to an empty or failing answer.
ItemData virtualData(ItemKind kind) {
    ItemData d;
    d.kind = kind;
    return d;
}

struct Scheme {
    std::string_view prefix;
    ItemKind kind;
};
constexpr Scheme kSchemes[] = {
    {"computer:///", ItemKind::Computer},   {"trash:///", ItemKind::Trash},
    {"network:///", ItemKind::Network},     {"bookmarks:///", ItemKind::Bookmarks},
    {"catalogue:///", ItemKind::Catalogue},
};
constexpr std::string_view kDesktopScheme = "desktop:///";

} // namespace

DesktopFolder::DesktopFolder(std::shared_ptr<const ShellContext> context)
    : NamespaceFolder(std::move(context)) {}

FileSystemFolder* DesktopFolder::entries() const {
    // The flag is separate from the pointer because null is a valid result: a missing desktop
    // directory is looked up once, not on every call. A later change of the setting is not noticed
    // by this object.
    if (!entriesLookedUp_) {
        entriesLookedUp_ = true;
        desktopDir_ = XdgUserDir(context().env, "DESKTOP");
        if (!desktopDir_.empty())
            desktopFs_ = MakeCom<FileSystemFolder>(contextPtr(), desktopDir_);
    }
    return desktopFs_.Get();
}

LPITEMIDLIST DesktopFolder::VirtualItem(ItemKind kind) {
    return EncodeItem(&TaskAllocator::instance(), virtualData(kind));
}

bool DesktopFolder::homeItem(ItemData& out) const {
    struct stat st;
    // Device and inode are stored so that childAttributes can tell whether the home path still
    // leads to the same directory. Fails when home is unset, cannot be read or is no directory.
    const std::string& home = context().env.home;
    if (home.empty() || ::stat(home.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    out = virtualData(ItemKind::Home);
    out.dev = static_cast<uint64_t>(st.st_dev);
    out.ino = static_cast<uint64_t>(st.st_ino);
    return true;
}

std::string DesktopFolder::ownPath() const {
    // Called for its side effect of filling desktopDir_. Existence is checked on each call, so the
    // path turns empty when the directory disappears later.
    entries();
    return FolderExists(desktopDir_) ? TrimTrailingSlashes(desktopDir_) : std::string();
}

std::string DesktopFolder::ownName(uint32_t flags) const {
    if (!(flags & SHGDN_FORPARSING))
        return NamespaceText(QT_TRANSLATE_NOOP("Namespace", "Schreibtisch"));
    const std::string path = ownPath();
    // The scheme stands in when there is no directory; ParseDisplayName turns it back into the
    // empty list, which means the desktop itself.
    return path.empty() ? std::string(kDesktopScheme) : path;
}

bool DesktopFolder::accepts(const ItemData& item) const {
    switch (item.kind) {
    case ItemKind::Home:
    case ItemKind::Computer:
    case ItemKind::Trash:
    case ItemKind::Network:
    case ItemKind::Bookmarks:
        return true;
    case ItemKind::Catalogue:
        return CurrentCatalogueProvider() != nullptr;
    default:
        // File system entries belong here only while there is a folder to resolve them against.
        return entries() && IsFileSystemEntry(item.kind);
    }
}

HRESULT DesktopFolder::EnumObjects(WindowId owner, uint32_t flags, ComPtr<IEnumIDList>& out) {
    noteEnumeration(flags);
    std::vector<ItemData> items;
    if (flags & SHCONTF_FOLDERS) {
        ItemData home;
        if (homeItem(home))
            items.push_back(home);
        // Computer, Trash and Network are listed without checking whether they hold anything; Home
        // appears only if its directory exists.
        items.push_back(virtualData(ItemKind::Computer));
        items.push_back(virtualData(ItemKind::Trash));
        items.push_back(virtualData(ItemKind::Network));
        // The catalogue's snapshots beside the file system's roots, when the program has one.
        if (CurrentCatalogueProvider())
            items.push_back(virtualData(ItemKind::Catalogue));
    }
    // Stays null without a desktop directory, and the enumerator then has the virtual items alone.
    // The folder gets the caller's flags unchanged and so does its own filtering, also when no
    // folders are asked for.
    ComPtr<IEnumIDList> fromFolder;
    if (entries())
        entries()->EnumObjects(owner, flags, fromFolder);
    out = MakeCom<ItemListEnumerator>(std::move(items), std::move(fromFolder));
    return S_OK;
}

HRESULT DesktopFolder::ParseDisplayName(WindowId owner, const std::string& name, uint32_t* eaten,
                                        LPITEMIDLIST* list, uint32_t* attributes) {
    if (!list)
        return E_POINTER;
    *list = nullptr;
    if (name.empty())
        return E_INVALIDARG;
    std::string text = name;
    if (text.rfind("file://", 0) == 0) {
        text = PercentDecode(text.substr(7));
        if (text.rfind("localhost/", 0) == 0)
            text = text.substr(9);
    }
    HRESULT hr = E_INVALIDARG;
    // Owners of the two partial lists, so that every way out of the branches below frees them.
    ScopedPidl first, rest;
    if (text == kDesktopScheme) {
        *list = AllocEmptyPidl(&TaskAllocator::instance());
        hr = *list ? S_OK : E_OUTOFMEMORY;
    } else if (text[0] == '/') {
        // Absolute paths lead through Computer, even those inside the home or desktop directory.
        // The inner parse gets null for eaten and attributes, since finishParse deals with both
        // for the whole list.
        first.reset(VirtualItem(ItemKind::Computer));
        hr = first ? S_OK : E_OUTOFMEMORY;
        if (SUCCEEDED(hr)) {
            hr = MakeCom<ComputerFolder>(contextPtr(), false)
                     ->ParseDisplayName(owner, text, nullptr, &rest.out(), nullptr);
        }
    } else {
        for (const auto& s : kSchemes) {
            if (text.rfind(s.prefix, 0) != 0)
                continue;
            first.reset(VirtualItem(s.kind));
            hr = first ? S_OK : E_OUTOFMEMORY;
            const std::string inner = text.substr(s.prefix.size());
            if (SUCCEEDED(hr) && !inner.empty()) {
                if (s.kind == ItemKind::Trash)
                    hr = MakeCom<TrashFolder>(contextPtr())
                             ->ParseDisplayName(owner, inner, nullptr, &rest.out(), nullptr);
                else
                    hr = E_INVALIDARG;
            }
            break;
        }
        // Reached with E_INVALIDARG and no first item only if no scheme matched. A known scheme
        // with a bad inner part must not be retried as a file name, and `first` being set prevents
        // that.
        if (!first && hr == E_INVALIDARG && entries())
            hr = entries()->parseRelative(text, &rest.out());
    }
    // The desktop's own empty list is already in place; the other successes are joined here. For a
    // name in the desktop directory `first` is null and the result is `rest` alone.
    if (SUCCEEDED(hr) && !*list) {
        *list = CombinePidls(&TaskAllocator::instance(), first.get(), rest.get());
        if (!*list)
            hr = E_OUTOFMEMORY;
    }
    // Passes the length of the original name, not of `text`, which decoding may have shortened.
    return finishParse(hr, list, attributes, eaten, name.size());
}

HRESULT DesktopFolder::bindChild(const ItemData& item, ComPtr<NamespaceFolder>& out) {
    switch (item.kind) {
    case ItemKind::Home:
        out = MakeCom<FileSystemFolder>(contextPtr(), context().env.home);
        return S_OK;
    case ItemKind::Computer:
        out = MakeCom<ComputerFolder>(contextPtr(), false);
        return S_OK;
    case ItemKind::Network:
        out = MakeCom<ComputerFolder>(contextPtr(), true);
        return S_OK;
    case ItemKind::Trash:
        out = MakeCom<TrashFolder>(contextPtr());
        return S_OK;
    case ItemKind::Bookmarks:
        out = MakeCom<BookmarksFolder>(contextPtr());
        return S_OK;
    case ItemKind::Catalogue:
        out = MakeCom<CatalogueFolder>(contextPtr());
        return S_OK;
    default:
        return entries() ? entries()->bindChild(item, out) : E_INVALIDARG;
    }
}

std::string DesktopFolder::childPath(const ItemData& item) const {
    // Home is the only virtual item with a path here; for the others the empty string tells
    // callers that there is none.
    if (item.kind == ItemKind::Home)
        return TrimTrailingSlashes(context().env.home);
    if (IsFileSystemEntry(item.kind) && entries())
        return entries()->childPath(item);
    return {};
}

std::string DesktopFolder::childName(const ItemData& item, uint32_t flags) const {
    if (IsFileSystemEntry(item.kind))
        return entries() ? entries()->childName(item, flags) : std::string();
    if (!(flags & SHGDN_FORPARSING))
        return VirtualItemName(item.kind);
    // Home is named by its real path, which parses through Computer and so gives a different list
    // than the Home item.
    if (item.kind == ItemKind::Home)
        return childPath(item);
    return VirtualItemParsingName(item.kind);
}

HRESULT DesktopFolder::childAttributes(const ItemData& item, uint32_t requested, uint32_t& out) {
    const ShellEnvironment& env = context().env;
    switch (item.kind) {
    case ItemKind::Home: {
        ItemData now;
        if (!homeItem(now))
            return HResultFromErrno(ENOENT);
        // The directory may have been replaced under the same path; then device or inode differ
        // and the old item counts as gone.
        if ((requested & SFGAO_VALIDATE) && (now.dev != item.dev || now.ino != item.ino))
            return HResultFromErrno(ENOENT);
        // Home is not shown as hidden, even if its path would earn the ghosted bit.
        out = FolderPathAttributes(env, env.home, requested, hiddenCounted()) &
              ~static_cast<uint32_t>(SFGAO_GHOSTED);
        return S_OK;
    }
    case ItemKind::Computer:
        out = SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER;
        return S_OK;
    case ItemKind::Network:
        out = SFGAO_FOLDER | SFGAO_FILESYSANCESTOR;
        // Listing the network volumes costs a read of the mounts, so it is done only if the caller
        // asks for this bit. Bookmarks below follow the same rule.
        if ((requested & SFGAO_HASSUBFOLDER) &&
            !MakeCom<ComputerFolder>(contextPtr(), true)->volumes().empty())
            out |= SFGAO_HASSUBFOLDER;
        return S_OK;
    case ItemKind::Trash:
        out = SFGAO_FOLDER | SFGAO_DROPTARGET | SFGAO_HASPROPSHEET;
        return S_OK;
    case ItemKind::Bookmarks:
        out = SFGAO_FOLDER | SFGAO_FILESYSANCESTOR;
        if ((requested & SFGAO_HASSUBFOLDER) && !ReadBookmarks(env).empty())
            out |= SFGAO_HASSUBFOLDER;
        return S_OK;
    case ItemKind::Catalogue:
        // Whether it holds snapshots is the catalogue's to say, on the reading's worker.
        out = SFGAO_FOLDER | SFGAO_HASSUBFOLDER;
        return S_OK;
    default:
        return entries() ? entries()->childAttributes(item, requested, out) : E_INVALIDARG;
    }
}

HRESULT DesktopFolder::renameChild(WindowId owner, const ItemData& item, const std::string& name,
                                   LPITEMIDLIST* newList) {
    // Only entries of the desktop directory are renamed there; virtual items get the base class's
    // answer.
    if (IsFileSystemEntry(item.kind) && entries())
        return entries()->renameChild(owner, item, name, newList);
    return NamespaceFolder::renameChild(owner, item, name, newList);
}

} // namespace listavo
