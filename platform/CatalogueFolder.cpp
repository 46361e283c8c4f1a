// SPDX-License-Identifier: GPL-3.0-or-later
#include "CatalogueFolder.h"

#include "ItemListEnumerator.h"
#include "NamespaceTexts.h"

#include <cerrno>
#include <ctime>
#include <mutex>

namespace listavo {

namespace {

// Shows the catalogue as a tree of virtual folders: the root lists snapshots, and below each one
// come its folders and files. One class serves every level: a snapshot_ of 0 means the root,
// otherwise inside_ is the path within that snapshot, "/" at its top. The contents come from a
// shared provider, guarded by the mutex, which must be set before enumeration can succeed. A
// snapshot's id travels in its item's ino field and its time in mtimeSec, where bindChild(),
// childName() and CataloguePlaceOf() read them back.
std::mutex providerMutex;
std::shared_ptr<CatalogueProvider> provider;

constexpr std::string_view kScheme = "catalogue:///";

// The top is the one path that ends in a slash, so it is treated apart to avoid "//docs": "/" and
// "docs" give "/docs", then "2020" gives "/docs/2020".
std::string joinInside(const std::string& inside, const std::string& name) {
    return inside == "/" ? "/" + name : inside + "/" + name;
}

} // namespace

void SetCatalogueProvider(std::shared_ptr<CatalogueProvider> p) {
    std::lock_guard<std::mutex> lock(providerMutex);
    provider = std::move(p);
}

// Hands out a shared reference, so a reading under way keeps its provider alive when another one
// is set. The lock covers just the copy and is not held while the provider works.
std::shared_ptr<CatalogueProvider> CurrentCatalogueProvider() {
    std::lock_guard<std::mutex> lock(providerMutex);
    return provider;
}

// Rebuilds a place from the item list alone, without asking the provider whether it still exists.
// On false, `out` may already hold the snapshot's fields, so use it only after true.
bool CataloguePlaceOf(LPCITEMIDLIST absolute, CataloguePlace& out) {
    out = CataloguePlace{};
    ItemData d;
    // The catalogue's item stands on the desktop: the first item of an absolute list.
    if (!absolute || !DecodeItem(absolute, d) || d.kind != ItemKind::Catalogue)
        return false;
    LPCITEMIDLIST rest = NextItem(absolute);
    if (IsEmptyPidl(rest)) {
        out.root = true;
        return true;
    }
    if (!DecodeItem(rest, d) || d.kind != ItemKind::CatalogueSnapshot)
        return false;
    out.snapshot = int64_t(d.ino);
    out.snapshotName = d.name;
    out.snapshotTime = d.mtimeSec;
    // Each item below the snapshot must be a folder entry; a file anywhere in the list makes the
    // whole list no place. The items "docs" and "2020" add up to "/docs/2020".
    for (rest = NextItem(rest); !IsEmptyPidl(rest); rest = NextItem(rest)) {
        if (!DecodeItem(rest, d) || d.kind != ItemKind::CatalogueEntry ||
            !(d.flags & kCatalogueFolder))
            return false;
        out.inside = joinInside(out.inside, d.name);
    }
    return true;
}

CatalogueFolder::CatalogueFolder(std::shared_ptr<const ShellContext> context, int64_t snapshot,
                                 std::string snapshotName, std::string inside)
    : NamespaceFolder(std::move(context)), snapshot_(snapshot),
      snapshotName_(std::move(snapshotName)), inside_(std::move(inside)) {}

std::string CatalogueFolder::SnapshotCaption(const std::string& name, int64_t time) {
    const time_t t = time_t(time);
    tm local{};
    char when[32] = "";
    // If the time cannot be converted, the buffer stays empty and the caption ends in " ()".
    if (localtime_r(&t, &local))
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
    return name + " (" + when + ")";
}

std::string CatalogueFolder::parsingName() const {
    if (snapshot_ == 0)
        return std::string(kScheme);
    return std::string(kScheme) + std::to_string(snapshot_) + (inside_ == "/" ? "" : inside_);
}

std::string CatalogueFolder::ownName(uint32_t flags) const {
    if (flags & SHGDN_FORPARSING)
        return parsingName();
    if (snapshot_ == 0)
        return VirtualItemName(ItemKind::Catalogue);
    if (inside_ == "/")
        return snapshotName_;
    return inside_.substr(inside_.rfind('/') + 1);
}

bool CatalogueFolder::accepts(const ItemData& item) const {
    return item.kind == (snapshot_ == 0 ? ItemKind::CatalogueSnapshot : ItemKind::CatalogueEntry);
}

HRESULT CatalogueFolder::ParseDisplayName(WindowId, const std::string& name, uint32_t* eaten,
                                          LPITEMIDLIST* list, uint32_t* attributes) {
    if (!list)
        return E_POINTER;
    *list = nullptr;
    // The catalogue's folders are reached by opening them, not by a typed path: they hold
    // what the catalogue holds now, which only a reading knows.
    if (!name.empty())
        return E_INVALIDARG;
    *list = AllocEmptyPidl(&TaskAllocator::instance());
    // An empty name stands for this folder itself, hence the empty list.
    return finishParse(*list ? S_OK : E_OUTOFMEMORY, list, attributes, eaten, name.size());
}

HRESULT CatalogueFolder::EnumObjects(WindowId, uint32_t flags, ComPtr<IEnumIDList>& out) {
    noteEnumeration(flags);
    const std::shared_ptr<CatalogueProvider> catalogue = CurrentCatalogueProvider();
    if (!catalogue)
        return HResultFromErrno(ENOENT);
    std::vector<ItemData> items;
    if (snapshot_ == 0) {
        std::vector<CatalogueSnapshotItem> snapshots;
        // The snapshots are read even when no folders were asked for, so a provider's error is
        // reported either way.
        if (const int err = catalogue->Snapshots(snapshots))
            return HResultFromErrno(err);
        if (flags & SHCONTF_FOLDERS)
            for (const CatalogueSnapshotItem& s : snapshots) {
                ItemData d;
                d.kind = ItemKind::CatalogueSnapshot;
                d.ino = uint64_t(s.id);
                d.mtimeSec = s.time;
                d.name = s.name;
                items.push_back(std::move(d));
            }
    } else {
        std::vector<CatalogueFolderItem> entries;
        if (const int err = catalogue->ReadFolder(snapshot_, inside_, entries))
            return HResultFromErrno(err);
        for (const CatalogueFolderItem& e : entries) {
            // An entry is kept only if the flag for its own kind is set, so a caller can ask for
            // folders, files or both.
            if (!(flags & (e.folder ? SHCONTF_FOLDERS : SHCONTF_NONFOLDERS)))
                continue;
            if (!(flags & SHCONTF_INCLUDEHIDDEN) && !e.name.empty() && e.name[0] == '.')
                continue;
            ItemData d;
            d.kind = ItemKind::CatalogueEntry;
            // Both facts are stored in the item, which lets childAttributes() answer without the
            // provider; they stay as they were at this reading.
            d.flags = uint8_t((e.folder ? kCatalogueFolder : 0) |
                              (e.hasFolders ? kCatalogueHasFolders : 0));
            d.size = e.size;
            d.mtimeSec = e.mtimeSec;
            d.mtimeNsec = e.mtimeNsec;
            d.name = e.name;
            items.push_back(std::move(d));
        }
    }
    out = MakeCom<ItemListEnumerator>(std::move(items));
    return S_OK;
}

HRESULT CatalogueFolder::bindChild(const ItemData& item, ComPtr<NamespaceFolder>& out) {
    if (item.kind == ItemKind::CatalogueSnapshot) {
        out = MakeCom<CatalogueFolder>(contextPtr(), int64_t(item.ino), item.name, "/");
        return S_OK;
    }
    // Refuses files, and entries given to the root, where no snapshot is known to look them up in.
    if (item.kind == ItemKind::CatalogueEntry && (item.flags & kCatalogueFolder) && snapshot_) {
        out = MakeCom<CatalogueFolder>(contextPtr(), snapshot_, snapshotName_,
                                       joinInside(inside_, item.name));
        return S_OK;
    }
    return E_INVALIDARG;
}

std::string CatalogueFolder::childName(const ItemData& item, uint32_t flags) const {
    if (flags & SHGDN_FORPARSING) {
        if (item.kind == ItemKind::CatalogueSnapshot)
            return std::string(kScheme) + std::to_string(item.ino);
        return parsingName() + "/" + item.name;
    }
    if (item.kind == ItemKind::CatalogueSnapshot)
        return SnapshotCaption(item.name, item.mtimeSec);
    return item.name;
}

HRESULT CatalogueFolder::childAttributes(const ItemData& item, uint32_t requested, uint32_t& out) {
    // Sets the full answer whatever was requested, so callers must pick out the bits they want.
    out = 0;
    // A snapshot is reported as having subfolders without a look inside, so one that holds only
    // files is too.
    if (item.kind == ItemKind::CatalogueSnapshot)
        out = SFGAO_FOLDER | SFGAO_HASSUBFOLDER;
    else if (item.flags & kCatalogueFolder)
        out = SFGAO_FOLDER |
              ((item.flags & kCatalogueHasFolders) ? uint32_t(SFGAO_HASSUBFOLDER) : 0u);
    // Limited to entries, as in EnumObjects(): a snapshot whose name starts with a dot is neither
    // ghosted nor left out.
    if (item.kind == ItemKind::CatalogueEntry && !item.name.empty() && item.name[0] == '.')
        out |= SFGAO_GHOSTED; // hidden, as the file system's folders show it
    (void)requested;
    return S_OK;
}

} // namespace listavo
