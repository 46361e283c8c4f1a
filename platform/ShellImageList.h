// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The shell image list: one process-wide, append-only list of freedesktop theme icon names.
// SHGetFileInfo answers indexes into it; the tree holds it (its handle is the answer of
// SHGetFileInfo with SHGFI_SYSICONINDEX | SHGFI_SMALLICON) and makes the pictures, looking
// each name up in the icon theme and falling back along the entry's list. Indexes never
// change once given. Threads: used from every thread (the reading workers ask for indexes,
// the window's thread for names); `mutex_` guards the list and its index by name.

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace listavo {

struct ImageListEntry {
    std::string iconName;               // the theme name to try first
    std::vector<std::string> fallbacks; // further theme names, in order
};

class ShellImageList {
public:
    static ShellImageList& instance();
    // The list's handle as SHGetFileInfo answers it (never 0).
    uintptr_t handle() { return reinterpret_cast<uintptr_t>(this); }
    // The list behind a handle, or null for a value that is not one.
    static ShellImageList* fromHandle(uintptr_t handle);

    // The index of an icon name (added when new). Fallbacks are kept from the first request.
    int indexOf(const std::string& iconName, const std::vector<std::string>& fallbacks = {});
    size_t count() const;
    ImageListEntry entry(int index) const;

    // Overlay n (1 the shared-folder emblem, 2 the link arrow) as a theme name; empty for
    // other values.
    static std::string overlayIconName(int overlay);

    // Fixed entries, present from the start.
    enum : int {
        FileIndex = 0,
        FolderIndex = 1,
        FolderOpenIndex = 2,
        HomeIndex = 3,
        ComputerIndex = 4,
        DriveIndex = 5,
        RemovableDriveIndex = 6,
        NetworkIndex = 7,
        TrashIndex = 8,
        TrashFullIndex = 9,
        DesktopIndex = 10,
        NetworkDriveIndex = 11,
        BookmarksIndex = 12,
    };

private:
    ShellImageList();
    mutable std::mutex mutex_;
    std::vector<ImageListEntry> entries_;
    std::unordered_map<std::string, int> byName_;
};

} // namespace listavo
