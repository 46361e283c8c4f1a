// SPDX-License-Identifier: GPL-3.0-or-later
#include "BookmarksFolder.h"

#include "FileSystemEntries.h"
#include "FileSystemFolder.h"
#include "ItemListEnumerator.h"
#include "PathUtils.h"

#include <cerrno>
#include <fstream>
#include <sys/stat.h>

namespace listavo {

// Presents the folders listed in the gtk-3.0 bookmarks file as items of a virtual folder. No
// result is kept between calls: enumeration and parsing both go through items(), which reads the
// file and checks its paths again. The device and inode numbers recorded there travel in the item,
// so that childAttributes() can later tell whether the path still leads to the same directory.
// Binding to an item hands over to a FileSystemFolder at its path.
std::string BookmarksFile(const ShellEnvironment& env) {
    return env.configHome + "/gtk-3.0/bookmarks";
}

std::vector<BookmarkEntry> ReadBookmarks(const ShellEnvironment& env) {
    std::vector<BookmarkEntry> out;
    // If the file cannot be opened, the first getline fails and the result is an empty list, not
    // an error.
    std::ifstream in(BookmarksFile(env));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("file://", 0) != 0)
            continue;
        const size_t space = line.find(' ');
        BookmarkEntry b;
        std::string uri =
            line.substr(7, space == std::string::npos ? std::string::npos : space - 7);
        // "file://host/path": only the local host's paths are folders of this machine.
        if (uri.empty() || uri[0] != '/') {
            if (uri.rfind("localhost/", 0) != 0)
                continue;
            // Drops the nine characters of "localhost" but keeps the slash: "localhost/srv"
            // becomes "/srv".
            uri = uri.substr(9);
        }
        b.path = TrimTrailingSlashes(PercentDecode(uri));
        if (space != std::string::npos)
            b.label = line.substr(space + 1);
        out.push_back(std::move(b));
    }
    return out;
}

std::vector<ItemData> BookmarksFolder::items() const {
    std::vector<ItemData> out;
    for (const auto& b : ReadBookmarks(context().env)) {
        struct stat st;
        // stat follows symbolic links, so a link to a directory counts and the item records its
        // target's numbers.
        if (::stat(b.path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            continue; // a bookmark of a folder that is gone, or of a file
        ItemData d;
        d.kind = ItemKind::Bookmark;
        d.dev = static_cast<uint64_t>(st.st_dev);
        d.ino = static_cast<uint64_t>(st.st_ino);
        d.name = b.path;
        d.label = b.label;
        out.push_back(std::move(d));
    }
    return out;
}

std::string BookmarksFolder::ownName(uint32_t flags) const {
    return (flags & SHGDN_FORPARSING) ? VirtualItemParsingName(ItemKind::Bookmarks)
                                      : VirtualItemName(ItemKind::Bookmarks);
}

HRESULT BookmarksFolder::EnumObjects(WindowId, uint32_t flags, ComPtr<IEnumIDList>& out) {
    noteEnumeration(flags);
    std::vector<ItemData> list;
    // Without SHCONTF_FOLDERS the list stays empty and the call still succeeds.
    if (flags & SHCONTF_FOLDERS)
        for (auto& d : items()) {
            const std::string_view name = LastComponent(d.name);
            if (name[0] == '.' && name != "/" && !(flags & SHCONTF_INCLUDEHIDDEN))
                continue;
            list.push_back(std::move(d));
        }
    out = MakeCom<ItemListEnumerator>(std::move(list));
    return S_OK;
}

HRESULT BookmarksFolder::ParseDisplayName(WindowId, const std::string& name, uint32_t* eaten,
                                          LPITEMIDLIST* list, uint32_t* attributes) {
    if (!list)
        return E_POINTER;
    *list = nullptr;
    if (name.empty() || name[0] != '/')
        return E_INVALIDARG;
    const std::string path = TrimTrailingSlashes(name);
    const ItemData* best = nullptr;
    const std::vector<ItemData> all = items();
    // The longest bookmarked path wins: with /srv and /srv/src bookmarked, /srv/src/a is parsed
    // below /srv/src. Of duplicates the first stays. The winner points into the vector, which must
    // live until parseBelowItem() returns.
    for (const auto& d : all)
        if (PathIsBelow(path, d.name) && (!best || d.name.size() > best->name.size()))
            best = &d;
    if (!best)
        return HResultFromErrno(ENOENT);
    return parseBelowItem(*best, best->name, path, name.size(), eaten, list, attributes);
}

HRESULT BookmarksFolder::bindChild(const ItemData& item, ComPtr<NamespaceFolder>& out) {
    out = MakeCom<FileSystemFolder>(contextPtr(), item.name);
    return S_OK;
}

std::string BookmarksFolder::childName(const ItemData& item, uint32_t flags) const {
    if (flags & SHGDN_FORPARSING)
        return item.name;
    return item.label.empty() ? std::string(LastComponent(item.name)) : item.label;
}

HRESULT BookmarksFolder::childAttributes(const ItemData& item, uint32_t requested, uint32_t& out) {
    struct stat st;
    if (::stat(item.name.c_str(), &st) != 0)
        return HResultFromErrno(errno);
    if (!S_ISDIR(st.st_mode))
        return HResultFromErrno(ENOTDIR);
    // Another directory now at the same path counts as gone, but only when the caller asks for
    // validation.
    if ((requested & SFGAO_VALIDATE) && (static_cast<uint64_t>(st.st_dev) != item.dev ||
                                         static_cast<uint64_t>(st.st_ino) != item.ino))
        return HResultFromErrno(ENOENT);
    out = FolderPathAttributes(context().env, item.name, requested, hiddenCounted());
    return S_OK;
}

} // namespace listavo
