// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrashFolder.h"

#include "DirReader.h"
#include "ItemListEnumerator.h"
#include "PathUtils.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace listavo {

namespace {

// Presents what lies in the trash's files/ folder as namespace items. Enumeration and parsing each
// stat an entry and pack its name, device, inode and folder flag into one item; later calls get
// that item back and go to the disk again by its name. The name for display is read from the
// entry's .trashinfo record, while the parsing name stays the one in files/, so that
// ParseDisplayName can find the entry again.
constexpr size_t kTrashReadBuffer = 32 * 1024;

// Device and inode go along so that childAttributes can tell this entry from another one that has
// since taken its name.
ItemData trashItem(const std::string& name, const struct stat& st) {
    ItemData d;
    d.kind = ItemKind::TrashEntry;
    d.flags = S_ISDIR(st.st_mode) ? kTrashEntryFolder : 0;
    d.dev = static_cast<uint64_t>(st.st_dev);
    d.ino = static_cast<uint64_t>(st.st_ino);
    d.name = name;
    return d;
}

constexpr std::string_view kScheme = "trash:///";

} // namespace

std::string TrashFolder::ownName(uint32_t flags) const {
    return (flags & SHGDN_FORPARSING) ? VirtualItemParsingName(ItemKind::Trash)
                                      : VirtualItemName(ItemKind::Trash);
}

HRESULT TrashFolder::EnumObjects(WindowId, uint32_t flags, ComPtr<IEnumIDList>& out) {
    noteEnumeration(flags);
    std::vector<ItemData> items;
    // Trashed directories count as non-folders too, so a caller that asks for folders alone gets
    // an empty enumerator.
    if (flags & SHCONTF_NONFOLDERS) {
        DirReader reader(kTrashReadBuffer);
        // A trash that cannot be opened gives an empty list and still S_OK.
        if (reader.open(filesDir()) == 0)
            reader.forEach([&](const DirEntry& e) {
                // Hidden is judged by the name in files/ here, whereas childAttributes judges by
                // the name shown.
                if (e.name[0] == '.' && !(flags & SHCONTF_INCLUDEHIDDEN))
                    return;
                struct stat st;
                // An entry that is gone by now is left out. A symbolic link is described itself,
                // not its target.
                if (::fstatat(reader.fd(), e.name, &st, AT_SYMLINK_NOFOLLOW) == 0)
                    items.push_back(trashItem(e.name, st));
            });
    }
    out = MakeCom<ItemListEnumerator>(std::move(items));
    return S_OK;
}

HRESULT TrashFolder::ParseDisplayName(WindowId, const std::string& name, uint32_t* eaten,
                                      LPITEMIDLIST* list, uint32_t* attributes) {
    if (!list)
        return E_POINTER;
    *list = nullptr;
    std::string entry = name;
    if (entry.rfind(kScheme, 0) == 0)
        entry = PercentDecode(entry.substr(kScheme.size()));
    // The name must be one component, or the joined path could leave files/. Checking after the
    // decoding also catches a slash written as %2F.
    if (entry.empty() || entry == "." || entry == ".." || entry.find('/') != std::string::npos)
        return E_INVALIDARG;
    struct stat st;
    if (::lstat(JoinPath(filesDir(), entry).c_str(), &st) != 0)
        return HResultFromErrno(errno);
    *list = EncodeItem(&TaskAllocator::instance(), trashItem(entry, st));
    if (!*list)
        return E_OUTOFMEMORY;
    // The list passes to the caller only on success, so a failure here has to free it.
    const HRESULT hr = parsedAttributes(*list, attributes);
    if (FAILED(hr)) {
        FreePidl(&TaskAllocator::instance(), *list);
        return hr;
    }
    if (eaten)
        *eaten = static_cast<uint32_t>(name.size());
    return S_OK;
}

HRESULT TrashFolder::bindChild(const ItemData&, ComPtr<NamespaceFolder>&) {
    return E_INVALIDARG; // trashed entries are not browsed
}

std::string TrashFolder::originalName(const std::string& entry) const {
    std::ifstream in(context().env.trashDir + "/info/" + entry + ".trashinfo");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Path=", 0) != 0)
            continue;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // "Path=/home/u/a%20b.txt" gives "a b.txt"; the first Path= line decides.
        return std::string(LastComponent(PercentDecode(line.substr(5))));
    }
    return {};
}

std::string TrashFolder::childName(const ItemData& item, uint32_t flags) const {
    if (flags & SHGDN_FORPARSING)
        return (flags & SHGDN_INFOLDER) ? item.name
                                        : std::string(kScheme) + PercentEncode(item.name);
    // Without a usable record the name in files/ is shown instead.
    const std::string original = originalName(item.name);
    return original.empty() || original == "/" ? item.name : original;
}

HRESULT TrashFolder::childAttributes(const ItemData& item, uint32_t requested, uint32_t& out) {
    struct stat st;
    if (::lstat(JoinPath(filesDir(), item.name).c_str(), &st) != 0)
        return HResultFromErrno(errno);
    // The name alone is not enough for validation: a different file under the same name counts as
    // not found.
    if ((requested & SFGAO_VALIDATE) && (static_cast<uint64_t>(st.st_dev) != item.dev ||
                                         static_cast<uint64_t>(st.st_ino) != item.ino))
        return HResultFromErrno(ENOENT);
    out = SFGAO_HASPROPSHEET;
    // Removing an entry takes write and search permission on the folder that holds it, not on the
    // entry; AT_EACCESS asks for the effective user.
    if (::faccessat(AT_FDCWD, filesDir().c_str(), W_OK | X_OK, AT_EACCESS) == 0)
        out |= SFGAO_CANDELETE;
    const std::string shown = childName(item, SHGDN_NORMAL);
    if (!shown.empty() && shown[0] == '.')
        out |= SFGAO_GHOSTED;
    return S_OK;
}

} // namespace listavo
