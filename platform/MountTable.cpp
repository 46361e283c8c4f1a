// SPDX-License-Identifier: GPL-3.0-or-later
#include "MountTable.h"

#include "DirReader.h"
#include "PathUtils.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <unordered_map>

namespace listavo {

namespace {

// Selects the mounted file systems to show as volumes and looks up a volume's label and whether
// its device is removable. ReadVolumes passes the mount table to ShownVolumes, which asks the live
// system only about "/" and only when the table lacks it. The other two lookups take a volume's
// device numbers and search the directories named in ShellEnvironment; what cannot be read comes
// out as an empty label or as not removable.
bool readFlag(const std::string& file) {
    std::ifstream in(file);
    char c = 0;
    return in.get(c) && c == '1';
}

} // namespace

// Matches the whole type name: "fuse.sshfs" counts as network, plain "fuse" does not.
bool IsNetworkFileSystem(const std::string& fsType) {
    static const std::set<std::string> types = {
        "nfs",         "nfs4",           "cifs",
        "smb3",        "smbfs",          "ncpfs",
        "afs",         "coda",           "ceph",
        "glusterfs",   "lustre",         "davfs",
        "9p",          "fuse.sshfs",     "fuse.rclone",
        "fuse.s3fs",   "fuse.curlftpfs", "fuse.glusterfs",
        "fuse.davfs2", "fuse.gcsfuse",
    };
    return types.count(fsType) > 0;
}

// The result starts with the root volume, whatever its type; the others follow in table order.
std::vector<VolumeInfo> ShownVolumes(const std::vector<MountEntry>& table) {
    auto toVolume = [](const MountEntry& e) {
        VolumeInfo v;
        v.mountPoint = TrimTrailingSlashes(e.mountPoint);
        v.major = e.major;
        v.minor = e.minor;
        v.fsType = e.fsType;
        v.source = e.source;
        v.network = IsNetworkFileSystem(e.fsType);
        return v;
    };
    // The last mount on each mount point is the one in sight.
    std::unordered_map<std::string, size_t> lastIndex;
    // Later entries overwrite earlier ones: with "/mnt" at indexes 3 and 7, the map holds 7 and
    // the second pass keeps that entry alone. Walking the table again preserves its order, which
    // the unordered map would lose.
    for (size_t i = 0; i < table.size(); ++i)
        lastIndex[TrimTrailingSlashes(table[i].mountPoint)] = i;
    std::vector<const MountEntry*> last;
    for (size_t i = 0; i < table.size(); ++i)
        if (lastIndex[TrimTrailingSlashes(table[i].mountPoint)] == i)
            last.push_back(&table[i]);
    std::vector<VolumeInfo> out;
    VolumeInfo root;
    root.mountPoint = "/";
    bool haveRoot = false;
    for (const MountEntry* e : last) {
        const std::string mp = TrimTrailingSlashes(e->mountPoint);
        if (mp == "/") {
            root = toVolume(*e);
            haveRoot = true;
            continue;
        }
        const bool network = IsNetworkFileSystem(e->fsType);
        // Linux gives major 0 to mounts without a block device of their own. Network mounts are
        // such, hence the separate test for them.
        const bool block = e->source.rfind("/dev/", 0) == 0 && e->major != 0 &&
                           e->fsType != "squashfs" && e->fsType != "overlay";
        if (!(network || block))
            continue;
        if (e->root != "/")
            continue; // a bind mount of a subfolder: reached through its own volume
        out.push_back(toVolume(*e));
    }
    // Only the device numbers are filled in; type and source stay empty.
    if (!haveRoot) {
        struct stat st;
        if (::stat("/", &st) == 0) {
            root.major = major(st.st_dev);
            root.minor = minor(st.st_dev);
        }
    }
    out.insert(out.begin(), root);
    return out;
}

std::vector<VolumeInfo> ReadVolumes(const ShellEnvironment& env) {
    return ShownVolumes(ReadMountTable(env.mountInfo));
}

// Each entry of the directory is a link named after a label and leading to a device node. It
// matches by the node's device number or, failing that, by the last part of its target.
std::string VolumeLabel(const ShellEnvironment& env, uint32_t major, uint32_t minor) {
    DirReader reader(16 * 1024);
    if (reader.open(env.diskByLabel) != 0)
        return {};
    // The kernel's name of the device ("sdb1"), to match the links' targets by name where
    // the device node itself cannot be looked at.
    std::string devName;
    {
        std::ifstream uevent(env.sysDevBlock + "/" + std::to_string(major) + ":" +
                             std::to_string(minor) + "/uevent");
        for (std::string line; std::getline(uevent, line);)
            if (line.rfind("DEVNAME=", 0) == 0)
                devName = line.substr(8);
    }
    std::string label;
    const dev_t want = makedev(major, minor);
    reader.forEach([&](const DirEntry& e) {
        const std::string name(e.view());
        struct stat st;
        // Flags of 0 make fstatat follow the link, so st_rdev is the number of the device itself.
        bool match = ::fstatat(reader.fd(), name.c_str(), &st, 0) == 0 && S_ISBLK(st.st_mode) &&
                     st.st_rdev == want;
        if (!match && !devName.empty()) {
            char target[4096];
            const ssize_t n = ::readlinkat(reader.fd(), name.c_str(), target, sizeof target - 1);
            if (n > 0) {
                // readlinkat adds no zero byte, so the length must come from n. A target
                // "../../sdb1" is cut down to "sdb1" below.
                const std::string t(target, static_cast<size_t>(n));
                const size_t slash = t.rfind('/');
                match = (slash == std::string::npos ? t : t.substr(slash + 1)) == devName;
            }
        }
        if (match)
            label = UnescapeUdevName(name);
        return !match;
    });
    return label;
}

bool IsRemovableDevice(const ShellEnvironment& env, uint32_t major, uint32_t minor) {
    const std::string dev =
        env.sysDevBlock + "/" + std::to_string(major) + ":" + std::to_string(minor);
    struct stat st;
    // Tests for the file first, because readFlag answers false both for "0" and for a missing
    // file. A partition has no such file in sysfs; its directory lies inside that of its disk, so
    // ".." leads to the disk's flag.
    if (::stat((dev + "/removable").c_str(), &st) == 0)
        return readFlag(dev + "/removable");
    return readFlag(dev + "/../removable");
}

} // namespace listavo
