// SPDX-License-Identifier: GPL-3.0-or-later
#include "VolumeLookup.h"

#include "DirReader.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <vector>

namespace listavo {

namespace {

// The mount table writes blanks, tabs, line breaks and "\" as octal escapes ("\040").
std::string unescapeOctal(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        auto octal = [&](size_t k) { return s[k] >= '0' && s[k] <= '7'; };
        if (s[i] == '\\' && i + 3 < s.size() && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
            out += char(((s[i + 1] - '0') << 6) | ((s[i + 2] - '0') << 3) | (s[i + 3] - '0'));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

// udev writes unsafe bytes of a label as "\xHH".
std::string unescapeHex(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x' &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 3]))) {
            out += char(std::stoi(s.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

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
        if (found.empty() && ::fstatat(reader.fd(), e.name, &st, 0) == 0 && S_ISBLK(st.st_mode) &&
            st.st_rdev == dev)
            found = unescapeHex(e.name);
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
    std::ifstream in(mountTable);
    std::string line;
    std::string bestSource;
    size_t bestLength = 0;
    bool found = false;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        std::string id, parent, numbers, root, mountPoint;
        if (!(f >> id >> parent >> numbers >> root >> mountPoint))
            continue;
        std::string word;
        while (f >> word && word != "-") {
        }
        std::string type, source;
        f >> type >> source;
        unsigned major = 0, minor = 0;
        if (std::sscanf(numbers.c_str(), "%u:%u", &major, &minor) != 2 ||
            makedev(major, minor) != st.st_dev)
            continue;
        mountPoint = unescapeOctal(mountPoint);
        // The deepest mount of this device above the folder (a device may be mounted twice).
        if (!within(folder, mountPoint) && found)
            continue;
        if (found && within(folder, mountPoint) && mountPoint.size() < bestLength)
            continue;
        found = true;
        bestLength = within(folder, mountPoint) ? mountPoint.size() : 0;
        volume.mountPoint = mountPoint;
        volume.type = type;
        bestSource = unescapeOctal(source);
    }
    if (!found)
        return volume;
    volume.uuid = deviceName(diskFolder + "/by-uuid", st.st_dev);
    volume.label = deviceName(diskFolder + "/by-label", st.st_dev);
    return volume;
}

} // namespace listavo
