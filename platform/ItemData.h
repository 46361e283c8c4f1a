// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The data bytes of the namespace's items. Every item starts with a kind byte and a flags
// byte; the rest depends on the kind. File-system entries carry device and inode (so an
// entry replaced under the same name gets new bytes) and their name; files also carry size
// and modification time (the shell's order by size and date reads them from the item, and a
// changed file is a changed item). Folders carry neither, so a folder whose contents change
// keeps its bytes. All numbers are little-endian; strings end in a zero byte inside the item.

#include "ItemIdList.h"

#include <cstdint>
#include <string>

namespace listavo {

enum class ItemKind : uint8_t {
    Home = 0x11,              // the user's home folder, on the desktop
    Computer = 0x12,          // the volumes
    Trash = 0x13,             // the freedesktop trash
    Network = 0x14,           // the mounted network file systems
    Bookmarks = 0x15,         // the file manager's bookmarks (a special folder, not on the desktop)
    Volume = 0x21,            // one mounted file system
    Folder = 0x31,            // file-system entries: a real folder,
    File = 0x32,              // a regular file,
    Link = 0x33,              // a symbolic link (never followed),
    Special = 0x34,           // a device, FIFO or socket
    TrashEntry = 0x41,        // one entry of the trash
    Bookmark = 0x51,          // one bookmarked folder
    Catalogue = 0x16,         // the catalogued snapshots (when the program has a catalogue)
    CatalogueSnapshot = 0x61, // one snapshot: ino its id, mtime its time, name its name
    CatalogueEntry = 0x62,    // an entry inside a snapshot: name, size, time, flags below
};

enum : uint8_t {
    kVolumeNetwork = 0x01,       // Volume: a network file system
    kTrashEntryFolder = 0x01,    // TrashEntry: the trashed entry is a folder
    kCatalogueFolder = 0x01,     // CatalogueEntry: a folder that was read
    kCatalogueHasFolders = 0x02, // CatalogueEntry: that folder holds folders
};

inline bool IsFileSystemEntry(ItemKind k) {
    return k == ItemKind::Folder || k == ItemKind::File || k == ItemKind::Link ||
           k == ItemKind::Special;
}

struct ItemData {
    ItemKind kind = ItemKind::File;
    uint8_t flags = 0;
    uint64_t dev = 0; // Home, file-system entries, TrashEntry, Bookmark
    uint64_t ino = 0;
    uint64_t size = 0;    // files, links and specials
    int64_t mtimeSec = 0; // files, links and specials
    uint32_t mtimeNsec = 0;
    uint32_t major = 0; // Volume: device numbers of the mount
    uint32_t minor = 0;
    std::string name;  // entry name; Volume: mount point; Bookmark: target path
    std::string label; // Bookmark: the bookmark's own label (may be empty)
};

// Reads the first item of `list`. False for the terminator and for bytes that are not an
// item of this namespace. `nameOffset` receives the offset of `name`'s first byte from the
// start of the item (a zero-terminated text there).
bool DecodeItem(LPCITEMIDLIST list, ItemData& out, uint32_t* nameOffset = nullptr);

// A new one-item list; null when the allocator has no memory or the data is too long.
LPITEMIDLIST EncodeItem(IMalloc* malloc, const ItemData& data);

// Encoded size of one item, with its count bytes.
size_t EncodedItemSize(const ItemData& data);
// Writes one item (count bytes included) at `dest`, which holds EncodedItemSize bytes.
void WriteItem(const ItemData& data, uint8_t* dest);

} // namespace listavo
