// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a snapshot of either store is beside reading one folder by its key: its facts, a
// folder found by its path (folder by folder down from the root, by the recorded names),
// and the owners' and groups' names as recorded. A store's snapshot adds read(), which
// the walk calls from several threads at once; this part holds nothing that changes.

#include "Catalogue.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace listavo {

class StoredSnapshot : public SnapshotFolders {
public:
    // `owners`, `groups`: the row's blobs (NamesBlob, StoreParts.h).
    StoredSnapshot(const SnapshotInfo& info, std::string_view owners, std::string_view groups);

    const SnapshotInfo& info() const override { return info_; }
    int locate(std::string_view path, uint64_t& key) const override;
    bool userName(uint32_t uid, std::string& name) const override;
    bool groupName(uint32_t gid, std::string& name) const override;

private:
    SnapshotInfo info_;
    std::unordered_map<uint32_t, std::string> owners_, groups_;
};

} // namespace listavo
