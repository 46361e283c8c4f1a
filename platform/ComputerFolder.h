// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Computer": the mounted volumes. With `networkOnly` the same folder serves as "Network",
// the mounted network file systems.

#include "MountTable.h"
#include "NamespaceFolder.h"

namespace listavo {

class ComputerFolder final : public NamespaceFolder {
public:
    ComputerFolder(std::shared_ptr<const ShellContext> context, bool networkOnly);

    // Absolute paths: the volume whose mount point is the longest prefix, then the entries
    // below it.
    HRESULT ParseDisplayName(WindowId owner, const std::string& name, uint32_t* eaten,
                             LPITEMIDLIST* list, uint32_t* attributes) override;
    HRESULT EnumObjects(WindowId owner, uint32_t flags, ComPtr<IEnumIDList>& out) override;

    std::string ownPath() const override { return {}; }
    std::string ownName(uint32_t flags) const override;
    bool accepts(const ItemData& item) const override { return item.kind == ItemKind::Volume; }
    HRESULT bindChild(const ItemData& item, ComPtr<NamespaceFolder>& out) override;
    std::string childPath(const ItemData& item) const override { return item.name; }
    std::string childName(const ItemData& item, uint32_t flags) const override;
    HRESULT childAttributes(const ItemData& item, uint32_t requested, uint32_t& out) override;

    // The volumes this folder holds.
    std::vector<VolumeInfo> volumes() const;

private:
    bool networkOnly_;
};

ItemData VolumeItem(const VolumeInfo& volume);

} // namespace listavo
