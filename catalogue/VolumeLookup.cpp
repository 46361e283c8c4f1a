// SPDX-License-Identifier: GPL-3.0-or-later
#include "VolumeLookup.h"

#include "DirReader.h"
#include "MountInfo.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <vector>

namespace listavo {

namespace {

// Finds the mount that holds a folder and the names of its file system. LookUpVolume() matches the
// folder's device number against the mount table, then has deviceName() look for that device among
// the links in the disk folder. The path test compares whole components, so "/mnt/a" does not hold
// "/mnt/ab".
bool within(const std::string& path, const std::string& mount) {
    if (mount == "/")
        return true;
    return path.compare(0, mount.size(), mount) == 0 &&
           (path.size() == mount.size() || path[mount.size()] == '/');
}

// The name in `folder` whose link leads to the block device `dev`.
std::string deviceName(const std::string& folder, dev_t dev) {
    DirReader reader(16 * 1024);
    if (reader.open(folder) != 0)
        return {};
    std::string found;
    reader.forEach([&](const DirEntry& e) {
        struct stat st {};
        // Flags of 0 follow the link to the device node; st_rdev is the device that node stands
        // for, while st_dev would be the file system the node lies on.
        if (found.empty() && ::fstatat(reader.fd(), e.name, &st, 0) == 0 && S_ISBLK(st.st_mode) &&
            st.st_rdev == dev)
            found = UnescapeUdevName(e.name);
    });
    return found;
}

} // namespace

SnapshotVolume LookUpVolume(const std::string& folder, const std::string& mountTable,
                            const std::string& diskFolder) {
    SnapshotVolume volume;
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        return volume;
    size_t bestLength = 0;
    bool found = false;
    for (const MountEntry& m : ReadMountTable(mountTable)) {
        if (makedev(m.major, m.minor) != st.st_dev)
            continue;
        // The deepest mount of this device above the folder (a device may be mounted twice).
        if (!within(folder, m.mountPoint) && found)
            continue;
        if (found && within(folder, m.mountPoint) && m.mountPoint.size() < bestLength)
            continue;
        found = true;
        // A mount of the device that is not above the folder counts as length 0, so one that is
        // above it replaces it later.
        bestLength = within(folder, m.mountPoint) ? m.mountPoint.size() : 0;
        volume.mountPoint = m.mountPoint;
        volume.type = m.fsType;
    }
    if (!found)
        return volume;
    volume.uuid = deviceName(diskFolder + "/by-uuid", st.st_dev);
    volume.label = deviceName(diskFolder + "/by-label", st.st_dev);
    return volume;
}

} // namespace listavo
