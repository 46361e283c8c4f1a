// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The volumes of "Computer": read from a mount table in the format of /proc/self/mountinfo
// (ReadMountTable, fs/MountInfo.h).

#include "MountInfo.h"
#include "ShellEnvironment.h"

#include <cstdint>
#include <string>
#include <vector>

namespace listavo {

struct VolumeInfo {
    std::string mountPoint;
    uint32_t major = 0;
    uint32_t minor = 0;
    std::string fsType;
    std::string source;
    bool network = false;
};

// The volumes a file manager shows: "/" first (always, even when the table lacks it), then
// every whole block-device or network file system, in table order; a mount point mounted
// over again counts once, with its last mount. Pseudo file systems, tmpfs, squashfs images,
// overlay layers and bind mounts of subfolders are left out.
std::vector<VolumeInfo> ShownVolumes(const std::vector<MountEntry>& table);
std::vector<VolumeInfo> ReadVolumes(const ShellEnvironment& env);

bool IsNetworkFileSystem(const std::string& fsType);

// The label of the block device (from the by-label folder), or empty.
std::string VolumeLabel(const ShellEnvironment& env, uint32_t major, uint32_t minor);

// The device's removable flag from sysfs (a partition answers for its disk).
bool IsRemovableDevice(const ShellEnvironment& env, uint32_t major, uint32_t minor);

} // namespace listavo
