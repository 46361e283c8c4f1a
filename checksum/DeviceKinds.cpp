// SPDX-License-Identifier: GPL-3.0-or-later
#include "DeviceKinds.h"

#include "MountInfo.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace listavo {

namespace {

// Finds out whether a device rotates and, if so, makes its readers take turns. The answer comes
// from sysfs, directly for a real block device or through the mount table for a device with major
// 0, and is then cached. A turn is a mutex per rotating device, held by the caller through the
// returned lock.
bool readFlag(const std::string& path, bool& value) {
    std::ifstream in(path);
    int v = 0;
    if (!(in >> v))
        return false;
    value = v != 0;
    return true;
}

std::string readAll(const char* path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

// Device 8:1 is looked up under dev/block/8:1. That entry is a symbolic link, so ".." leads to the
// directory above its target and not back to dev/block.
bool DeviceKinds::BlockDeviceRotational(dev_t block, const std::string& sysRoot) {
    const std::string dev =
        sysRoot + "/dev/block/" + std::to_string(major(block)) + ":" + std::to_string(minor(block));
    bool value = false;
    // A whole disk has its queue; a partition's queue is its disk's, one level up.
    if (readFlag(dev + "/queue/rotational", value) || readFlag(dev + "/../queue/rotational", value))
        return value;
    return false;
}

std::string DeviceKinds::MountSource(const std::string& mountinfo, dev_t device) {
    for (const MountEntry& m : ParseMountTable(mountinfo))
        if (makedev(m.major, m.minor) == device)
            return m.source;
    return {};
}

// The lookup runs without the lock, so slow file access does not hold up other threads. Two
// threads may work out the same device; emplace then keeps the first answer.
bool DeviceKinds::rotational(dev_t device) {
    {
        std::lock_guard lock(mutex_);
        if (auto it = known_.find(device); it != known_.end())
            return it->second;
    }
    bool value = false;
    if (major(device) != 0) {
        value = BlockDeviceRotational(device);
    } else {
        const std::string source = MountSource(readAll("/proc/self/mountinfo"), device);
        struct stat st {};
        if (source.starts_with("/dev/") && stat(source.c_str(), &st) == 0 && S_ISBLK(st.st_mode))
            value = BlockDeviceRotational(st.st_rdev);
    }
    std::lock_guard lock(mutex_);
    known_.emplace(device, value);
    return value;
}

} // namespace listavo

namespace listavo {

std::unique_lock<std::mutex> DeviceTurns::take(dev_t device) {
    if (!kinds_.rotational(device))
        return {};
    std::mutex* turn = nullptr;
    {
        std::lock_guard lock(mutex_);
        std::unique_ptr<std::mutex>& m = turns_[device];
        if (!m)
            m = std::make_unique<std::mutex>();
        // The mutex lives on the heap, so its address holds when the map grows. The map's lock is
        // released before waiting for the turn, or one busy disk would block readers of the
        // others.
        turn = m.get();
    }
    return std::unique_lock(*turn);
}

} // namespace listavo
