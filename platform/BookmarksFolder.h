// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Bookmarks": the folders bookmarked in the file manager (gtk-3.0/bookmarks), the special
// folder of favourites. Each bookmark leads to its folder.

#include "NamespaceFolder.h"

namespace listavo {

struct BookmarkEntry {
    std::string path;
    std::string label;
};

// The local folders of a bookmarks file, in its order (other URIs are left out).
std::vector<BookmarkEntry> ReadBookmarks(const ShellEnvironment& env);
std::string BookmarksFile(const ShellEnvironment& env);

class BookmarksFolder final : public NamespaceFolder {
public:
    explicit BookmarksFolder(std::shared_ptr<const ShellContext> context)
        : NamespaceFolder(std::move(context)) {}

    // A bookmarked folder's path, or a path below one.
    HRESULT ParseDisplayName(WindowId owner, const std::string& name, uint32_t* eaten,
                             LPITEMIDLIST* list, uint32_t* attributes) override;
    HRESULT EnumObjects(WindowId owner, uint32_t flags, ComPtr<IEnumIDList>& out) override;

    std::string ownPath() const override { return {}; }
    std::string ownName(uint32_t flags) const override;
    bool accepts(const ItemData& item) const override { return item.kind == ItemKind::Bookmark; }
    HRESULT bindChild(const ItemData& item, ComPtr<NamespaceFolder>& out) override;
    std::string childPath(const ItemData& item) const override { return item.name; }
    std::string childName(const ItemData& item, uint32_t flags) const override;
    HRESULT childAttributes(const ItemData& item, uint32_t requested, uint32_t& out) override;

private:
    std::vector<ItemData> items() const;
};

} // namespace listavo
