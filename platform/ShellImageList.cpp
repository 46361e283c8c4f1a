// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellImageList.h"

namespace listavo {

// Hands out small integers for icon names and turns them back into names with their fallbacks. The
// constructor seeds a vector with the fixed names, indexOf appends names it has not met, and entry
// reads them by position; a map from name to position keeps a name from being added twice. One
// mutex guards both containers.
ShellImageList& ShellImageList::instance() {
    static ShellImageList* const list = new ShellImageList; // lives as long as the process
    return *list;
}

// Compares the value and never dereferences it, so an arbitrary number just gives null.
ShellImageList* ShellImageList::fromHandle(uintptr_t handle) {
    return handle == instance().handle() ? &instance() : nullptr;
}

ShellImageList::ShellImageList() {
    // The order must match the fixed index constants in the header: "computer" is fifth here, so
    // it gets 4, ComputerIndex.
    const std::pair<const char*, std::vector<std::string>> fixed[] = {
        {"text-x-generic", {"unknown"}},
        {"folder", {"inode-directory"}},
        {"folder-open", {"folder"}},
        {"user-home", {"folder-home", "folder"}},
        {"computer", {"system"}},
        {"drive-harddisk", {"drive", "folder"}},
        {"drive-removable-media", {"drive-harddisk", "folder"}},
        {"network-workgroup", {"network", "folder-remote"}},
        {"user-trash", {"trashcan_empty"}},
        {"user-trash-full", {"user-trash"}},
        {"user-desktop", {"desktop", "folder"}},
        {"folder-remote", {"network-server", "folder"}},
        {"user-bookmarks", {"bookmarks", "folder"}},
    };
    for (const auto& [name, fallbacks] : fixed) {
        byName_.emplace(name, static_cast<int>(entries_.size()));
        entries_.push_back({name, fallbacks});
    }
}

int ShellImageList::indexOf(const std::string& iconName,
                            const std::vector<std::string>& fallbacks) {
    // Held over both lookup and append; otherwise two threads could add the same new name under
    // two indexes.
    std::lock_guard lock(mutex_);
    const auto it = byName_.find(iconName);
    if (it != byName_.end())
        return it->second;
    const int index = static_cast<int>(entries_.size());
    entries_.push_back({iconName, fallbacks});
    byName_.emplace(iconName, index);
    return index;
}

size_t ShellImageList::count() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

ImageListEntry ShellImageList::entry(int index) const {
    std::lock_guard lock(mutex_);
    if (index < 0 || static_cast<size_t>(index) >= entries_.size())
        return {};
    // Copied under the lock, since a later append may move the vector's storage.
    return entries_[static_cast<size_t>(index)];
}

std::string ShellImageList::overlayIconName(int overlay) {
    switch (overlay) {
    case 1:
        return "emblem-shared";
    case 2:
        return "emblem-symbolic-link";
    default:
        return {};
    }
}

} // namespace listavo
