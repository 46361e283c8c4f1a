// SPDX-License-Identifier: GPL-3.0-or-later
#include "ComputerFolder.h"

#include "FileSystemEntries.h"
#include "FileSystemFolder.h"
#include "ItemListEnumerator.h"
#include "PathUtils.h"

#include <cerrno>

namespace listavo {

// Presents mounted volumes as a folder, either all of them or only the network ones. Enumeration,
// parsing and validation start from volumes(), which asks for the mount table anew, so nothing
// here remembers what was mounted before. A volume's item holds its mount point as name plus the
// device numbers; the path, the name and the bound folder derive from that item alone. Parsing
// picks the volume a path lies on and leaves the components below it to parseBelowItem.
ItemData VolumeItem(const VolumeInfo& volume) {
    ItemData d;
    d.kind = ItemKind::Volume;
    d.flags = volume.network ? kVolumeNetwork : 0;
    d.major = volume.major;
    d.minor = volume.minor;
    d.name = volume.mountPoint;
    return d;
}

ComputerFolder::ComputerFolder(std::shared_ptr<const ShellContext> context, bool networkOnly)
    : NamespaceFolder(std::move(context)), networkOnly_(networkOnly) {}

std::vector<VolumeInfo> ComputerFolder::volumes() const {
    std::vector<VolumeInfo> all = ReadVolumes(context().env);
    if (!networkOnly_)
        return all;
    std::vector<VolumeInfo> network;
    for (auto& v : all)
        if (v.network)
            network.push_back(std::move(v));
    return network;
}

std::string ComputerFolder::ownName(uint32_t flags) const {
    const ItemKind kind = networkOnly_ ? ItemKind::Network : ItemKind::Computer;
    return (flags & SHGDN_FORPARSING) ? VirtualItemParsingName(kind) : VirtualItemName(kind);
}

HRESULT ComputerFolder::EnumObjects(WindowId, uint32_t flags, ComPtr<IEnumIDList>& out) {
    noteEnumeration(flags);
    std::vector<ItemData> items;
    if (flags & SHCONTF_FOLDERS) {
        for (const auto& v : volumes()) {
            // The hidden test looks at the last component only: a volume at /mnt/.cache is left
            // out unless SHCONTF_INCLUDEHIDDEN is set.
            const std::string_view name = LastComponent(v.mountPoint);
            if (name[0] == '.' && name != "/" && !(flags & SHCONTF_INCLUDEHIDDEN))
                continue;
            items.push_back(VolumeItem(v));
        }
    }
    out = MakeCom<ItemListEnumerator>(std::move(items));
    return S_OK;
}

HRESULT ComputerFolder::ParseDisplayName(WindowId, const std::string& name, uint32_t* eaten,
                                         LPITEMIDLIST* list, uint32_t* attributes) {
    if (!list)
        return E_POINTER;
    *list = nullptr;
    if (name.empty() || name[0] != '/')
        return E_INVALIDARG;
    const std::string path = ResolveFolderPart(name);
    if (path.empty())
        return HResultFromErrno(errno);
    // Points into `all`, so that vector must outlive the last use of `best`.
    const VolumeInfo* best = nullptr;
    const std::vector<VolumeInfo> all = volumes();
    // The longest mount point wins: with volumes at / and /home, /home/docs goes to /home. On
    // equal lengths the first one listed stays.
    for (const auto& v : all)
        if (PathIsBelow(path, v.mountPoint) &&
            (!best || v.mountPoint.size() > best->mountPoint.size()))
            best = &v;
    // With networkOnly_ this also refuses existing paths that lie on local volumes.
    if (!best)
        return HResultFromErrno(ENOENT);
    struct stat st;
    // lstat looks at the entry itself, so a symbolic link with a missing target still passes.
    if (::lstat(path.c_str(), &st) != 0)
        return HResultFromErrno(errno);
    return parseBelowItem(VolumeItem(*best), best->mountPoint, path, name.size(), eaten, list,
                          attributes);
}

HRESULT ComputerFolder::bindChild(const ItemData& item, ComPtr<NamespaceFolder>& out) {
    out = MakeCom<FileSystemFolder>(contextPtr(), item.name);
    return S_OK;
}

std::string ComputerFolder::childName(const ItemData& item, uint32_t flags) const {
    if (flags & SHGDN_FORPARSING)
        return item.name;
    // Only local volumes are asked for a label. Without one, as for network volumes, the last
    // component serves: /media/backup shows as "backup".
    if (!(item.flags & kVolumeNetwork)) {
        const std::string label = VolumeLabel(context().env, item.major, item.minor);
        if (!label.empty())
            return label;
    }
    return std::string(LastComponent(item.name));
}

HRESULT ComputerFolder::childAttributes(const ItemData& item, uint32_t requested, uint32_t& out) {
    if (requested & SFGAO_VALIDATE) {
        bool mounted = false;
        // Mount point and device numbers must all match, so another volume mounted at the same
        // place makes the old item invalid.
        for (const auto& v : volumes())
            mounted |= v.mountPoint == item.name && v.major == item.major && v.minor == item.minor;
        if (!mounted)
            return HResultFromErrno(ENOENT);
    }
    const bool network = item.flags & kVolumeNetwork;
    // A network volume is not read for its expand button: the server may be slow or gone.
    out = FolderPathAttributes(context().env, item.name,
                               network ? requested & ~static_cast<uint32_t>(SFGAO_HASSUBFOLDER)
                                       : requested,
                               hiddenCounted());
    // Set without looking and even when not requested, so an empty network volume reports
    // subfolders too.
    if (network)
        out |= SFGAO_HASSUBFOLDER;
    if (item.name == "/")
        out &= ~static_cast<uint32_t>(SFGAO_GHOSTED);
    if ((requested & SFGAO_REMOVABLE) && !network &&
        IsRemovableDevice(context().env, item.major, item.minor))
        out |= SFGAO_REMOVABLE;
    return S_OK;
}

} // namespace listavo
