// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whether a file system lies on a rotating disk, where several readers at once would make
// the heads seek between files: the block device's queue/rotational in sysfs. A file
// system without a block device of its own (btrfs, overlay, NFS, tmpfs: device major 0)
// is looked up by its mount source in /proc/self/mountinfo; what cannot be found counts as
// not rotating. Answers are kept per device; safe to call from any thread.

#include <sys/types.h>

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace listavo {

class DeviceKinds {
public:
    bool rotational(dev_t device);

    // The answer for a block device number (st_rdev), from the sysfs tree at `sysRoot`.
    static bool BlockDeviceRotational(dev_t block, const std::string& sysRoot = "/sys");
    // The mount source (a /dev path) of the file system numbered `device`, from a
    // mountinfo text; empty when it is not found.
    static std::string MountSource(const std::string& mountinfo, dev_t device);

private:
    std::mutex mutex_;
    std::unordered_map<dev_t, bool> known_;
};

} // namespace listavo

namespace listavo {

// Turns for reading: one reader at a time on a rotating device, any number elsewhere.
// Shared by the readers of one run.
class DeviceTurns {
public:
    explicit DeviceTurns(DeviceKinds& kinds) : kinds_(kinds) {}
    // Held while a file of `device` is read; an empty lock where the device does not rotate.
    std::unique_lock<std::mutex> take(dev_t device);

private:
    DeviceKinds& kinds_;
    std::mutex mutex_;
    std::unordered_map<dev_t, std::unique_ptr<std::mutex>> turns_;
};

} // namespace listavo
