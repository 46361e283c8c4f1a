// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Catalogue" and the folders below it: the snapshots the program's catalogue holds, and
// the recorded folders inside each, read through the CatalogueProvider. Virtual folders:
// they have no path on disk, nothing to watch and nothing to rename.

#include "CatalogueProvider.h"
#include "NamespaceFolder.h"

namespace listavo {

class CatalogueFolder final : public NamespaceFolder {
public:
    // The root (snapshot 0), or the folder `inside` of a snapshot.
    CatalogueFolder(std::shared_ptr<const ShellContext> context, int64_t snapshot = 0,
                    std::string snapshotName = {}, std::string inside = "/");

    HRESULT ParseDisplayName(WindowId owner, const std::string& name, uint32_t* eaten,
                             LPITEMIDLIST* list, uint32_t* attributes) override;
    HRESULT EnumObjects(WindowId owner, uint32_t flags, ComPtr<IEnumIDList>& out) override;

    std::string ownPath() const override { return {}; }
    std::string ownName(uint32_t flags) const override;
    bool accepts(const ItemData& item) const override;
    HRESULT bindChild(const ItemData& item, ComPtr<NamespaceFolder>& out) override;
    std::string childPath(const ItemData&) const override { return {}; }
    std::string childName(const ItemData& item, uint32_t flags) const override;
    HRESULT childAttributes(const ItemData& item, uint32_t requested, uint32_t& out) override;

    // The caption of a snapshot in the tree: its name and when it was taken.
    static std::string SnapshotCaption(const std::string& name, int64_t time);

private:
    std::string parsingName() const;
    int64_t snapshot_;
    std::string snapshotName_;
    std::string inside_;
};

} // namespace listavo
