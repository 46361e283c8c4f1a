// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace listavo {

// Attribute bits of a folder entry.
enum FileAttribute : uint32_t {
    faReadOnly = 0x01,
    faHidden = 0x02,
    faSysFile = 0x04,
    faVolumeID = 0x08,
    faDirectory = 0x10,
    faArchive = 0x20,
};

// One entry as the folder search yields it.
struct FolderEntry {
    std::string name;  // bytes as stored on disk, no path
    uint64_t size = 0; // st_size of the entry itself (links are not followed)
    timespec mtime{};  // last write, universal time
    uint32_t attr = 0; // FileAttribute bits
};

} // namespace listavo
