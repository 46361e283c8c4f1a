// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The volume a folder lies on, for a snapshot's record: the mount that holds it (from the
// mount table, /proc/self/mountinfo) with its type and mount point, and the file system's
// UUID and label where the system names them (/dev/disk/by-uuid, /dev/disk/by-label).

#include "Catalogue.h"

#include <string>

namespace listavo {

SnapshotVolume LookUpVolume(const std::string& folder,
                            const std::string& mountTable = "/proc/self/mountinfo",
                            const std::string& diskFolder = "/dev/disk");

} // namespace listavo
