// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The status of one entry of an open folder (statx, never following a link), with only
// the fields a caller asks for, and the target of a link.

#include "DirReader.h"

#include <cstdint>
#include <ctime>
#include <string>

namespace listavo {

// The fields a status call is asked for. The type always comes with any of them.
enum StatusField : unsigned {
    kStatusType = 0x01,
    kStatusMode = 0x02, // permission bits (with the type)
    kStatusSize = 0x04,
    kStatusMtime = 0x08, // last write, with nanoseconds
    kStatusOwner = 0x10, // uid and gid
    kStatusInode = 0x20, // inode, device and link count
};

struct EntryStatus {
    EntryType type = EntryType::Unknown;
    uint32_t mode = 0; // st_mode: type and permission bits
    uint32_t uid = 0;
    uint32_t gid = 0;
    uint64_t size = 0;
    timespec mtime{};
    uint64_t inode = 0;
    uint64_t device = 0;
    uint32_t links = 0;
};

// The status of `name` in the open folder `dirfd` (AT_FDCWD for a path), not following a
// link. 0, or the errno (ENOENT when it is gone).
int StatusAt(int dirfd, const char* name, unsigned fields, EntryStatus& out);

// The status of the open file `fd` itself.
int StatusOf(int fd, unsigned fields, EntryStatus& out);

// The target of the link `name` in the open folder `dirfd`, whole however long. 0, or the
// errno (EINVAL when it is no link).
int ReadLinkAt(int dirfd, const char* name, std::string& target);

} // namespace listavo
