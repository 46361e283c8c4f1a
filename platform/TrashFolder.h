// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Trash": the entries of the freedesktop trash (its files/ folder), shown under the names
// they had before they were trashed. Trashed entries are items, not folders to browse.

#include "NamespaceFolder.h"

namespace listavo {

class TrashFolder final : public NamespaceFolder {
public:
    explicit TrashFolder(std::shared_ptr<const ShellContext> context)
        : NamespaceFolder(std::move(context)) {}

    // A name in the trash's files/ folder, or "trash:///" followed by one.
    HRESULT ParseDisplayName(WindowId owner, const std::string& name, uint32_t* eaten,
                             LPITEMIDLIST* list, uint32_t* attributes) override;
    HRESULT EnumObjects(WindowId owner, uint32_t flags, ComPtr<IEnumIDList>& out) override;

    std::string ownPath() const override { return {}; }
    std::string ownName(uint32_t flags) const override;
    bool accepts(const ItemData& item) const override { return item.kind == ItemKind::TrashEntry; }
    HRESULT bindChild(const ItemData& item, ComPtr<NamespaceFolder>& out) override;
    std::string childPath(const ItemData&) const override { return {}; }
    std::string childName(const ItemData& item, uint32_t flags) const override;
    HRESULT childAttributes(const ItemData& item, uint32_t requested, uint32_t& out) override;

    // The name an entry had before it was trashed (from its .trashinfo), or empty.
    std::string originalName(const std::string& entry) const;

private:
    std::string filesDir() const { return context().env.trashDir + "/files"; }
};

} // namespace listavo
