// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoredSnapshot.h"

#include "StoreParts.h"

#include <cerrno>

namespace listavo {

// Answers path and name questions from a recorded snapshot. The constructor decodes both name
// blobs once; locate() then starts at the root folder and calls the store's read() once for each
// path component, taking the next key from the entry found. It returns 0 or an errno value, and
// the key is a result only on 0, as it moves along during the descent.
StoredSnapshot::StoredSnapshot(const SnapshotInfo& info, std::string_view owners,
                               std::string_view groups)
    : info_(info), owners_(ReadNamesBlob(owners)), groups_(ReadNamesBlob(groups)) {}

int StoredSnapshot::locate(std::string_view path, uint64_t& key) const {
    const std::string_view root = info_.root;
    std::string_view rest;
    if (path == root) {
        rest = {};
    } else if (root == "/" && !path.empty() && path[0] == '/') {
        // The general case below expects a slash right after the root, which "/a" does not have
        // when the root is "/".
        rest = path.substr(1);
    } else if (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
               path[root.size()] == '/') {
        rest = path.substr(root.size() + 1);
    } else {
        return ENOENT; // outside the snapshot's root
    }
    key = 1;
    SourceFolder folder;
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string_view name = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        // Doubled slashes give empty names, which are passed over.
        if (name.empty())
            continue;
        folder.clear();
        if (const int err = read(key, folder))
            return err;
        // A folder that was not entered has no entries to search, so its recorded error answers
        // instead.
        if (!folder.entered)
            return folder.error ? folder.error : EACCES;
        const SourceEntry* found = nullptr;
        for (const SourceEntry& e : folder.entries)
            if (e.name == name)
                found = &e;
        if (!found)
            return ENOENT;
        // Links are not followed, and the last component must be a folder too.
        if (found->status.type != EntryType::Folder)
            return ENOTDIR;
        if (found->folder == 0)
            return ENOENT; // a folder the walk did not enter ("." names): not recorded
        key = found->folder;
    }
    return 0;
}

bool StoredSnapshot::userName(uint32_t uid, std::string& name) const {
    const auto it = owners_.find(uid);
    if (it == owners_.end())
        return false;
    name = it->second;
    return true;
}

bool StoredSnapshot::groupName(uint32_t gid, std::string& name) const {
    const auto it = groups_.find(gid);
    if (it == groups_.end())
        return false;
    name = it->second;
    return true;
}

} // namespace listavo
