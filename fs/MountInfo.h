// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The mount table in the format of /proc/self/mountinfo, one line per mount:
//
//   id parent major:minor root mount-point options [optional fields...] - type source super
//
// The kernel writes blanks, tabs, line breaks and "\" in its fields as three-digit octal
// escapes ("\040"); they come back decoded. Also udev's escapes in the names of
// /dev/disk/by-label ("\x20"). What the volumes, the catalogue and the disks' kinds share.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace listavo {

struct MountEntry {
    uint32_t major = 0;
    uint32_t minor = 0;
    std::string root;       // the subtree of the file system mounted ("/" for all of it)
    std::string mountPoint; // where it is mounted, escapes decoded
    std::string fsType;
    std::string source; // escapes decoded
};

// Every line of the text that parses, in its order (lines that do not are passed over).
std::vector<MountEntry> ParseMountTable(std::string_view text);
// The same of a file; an unreadable file gives nothing.
std::vector<MountEntry> ReadMountTable(const std::string& file);

// A name of /dev/disk/by-label or by-uuid with udev's "\xHH" escapes decoded.
std::string UnescapeUdevName(std::string_view name);

} // namespace listavo
