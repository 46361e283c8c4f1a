// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowCatalogue.h"

#include <cerrno>
#include <sys/stat.h>

using namespace listavo;

// A snapshot that is opened when it is first read, on the thread that reads it: the window's
// thread only hands it on. A snapshot that cannot be opened answers EIO to every read.
class SnapshotSource final : public SnapshotFolders {
public:
    SnapshotSource(std::string location, SnapshotInfo info)
        : location_(std::move(location)), info_(std::move(info)) {}

    const SnapshotInfo& info() const override { return info_; }
    int locate(std::string_view path, uint64_t& key) const override {
        const SnapshotFolders* f = open();
        return f ? f->locate(path, key) : EIO;
    }
    int read(uint64_t key, SourceFolder& out) const override {
        const SnapshotFolders* f = open();
        return f ? f->read(key, out) : EIO;
    }
    bool userName(uint32_t id, std::string& name) const override {
        const SnapshotFolders* f = open();
        return f && f->userName(id, name);
    }
    bool groupName(uint32_t id, std::string& name) const override {
        const SnapshotFolders* f = open();
        return f && f->groupName(id, name);
    }

private:
    const SnapshotFolders* open() const {
        std::call_once(once_, [this] {
            try {
                auto catalogue = OpenCatalogue(location_, CatalogueAccess::ReadOnly);
                folders_ = catalogue->openSnapshot(info_);
            } catch (const CatalogueError&) {
                folders_.reset();
            }
        });
        return folders_.get();
    }

    std::string location_;
    SnapshotInfo info_;
    mutable std::once_flag once_;
    mutable std::unique_ptr<SnapshotFolders> folders_;
};

WindowCatalogue::WindowCatalogue(std::string location) : location_(std::move(location)) {}

void WindowCatalogue::setLocation(const std::string& location) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (location == location_)
        return;
    location_ = location;
    ++generation_;
    known_.clear();
    sources_.clear();
}

std::string WindowCatalogue::location() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return location_;
}

void WindowCatalogue::forget() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++generation_;
    known_.clear();
    sources_.clear();
}

int WindowCatalogue::Snapshots(std::vector<CatalogueSnapshotItem>& out) {
    out.clear();
    std::string location;
    uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        location = location_;
        generation = generation_;
    }
    // No catalogue yet is an empty one; nothing is made by looking.
    struct stat st;
    if (::stat(location.c_str(), &st) != 0)
        return errno == ENOENT ? 0 : errno;
    std::vector<SnapshotInfo> list;
    try {
        list = OpenCatalogue(location, CatalogueAccess::ReadOnly)->list();
    } catch (const CatalogueError&) {
        return EIO;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    for (SnapshotInfo& s : list) {
        out.push_back({s.id, s.name, int64_t(s.walkStarted.tv_sec)});
        if (generation == generation_)
            known_[s.id] = std::move(s);
    }
    return 0;
}

std::shared_ptr<SnapshotSource> WindowCatalogue::sourceLocked(int64_t snapshot) {
    auto found = sources_.find(snapshot);
    if (found != sources_.end())
        return found->second;
    auto info = known_.find(snapshot);
    if (info == known_.end())
        return nullptr;
    auto made = std::make_shared<SnapshotSource>(location_, info->second);
    sources_[snapshot] = made;
    return made;
}

int WindowCatalogue::ReadFolder(int64_t snapshot, const std::string& inside,
                                std::vector<CatalogueFolderItem>& out) {
    out.clear();
    std::shared_ptr<SnapshotSource> source;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        source = sourceLocked(snapshot);
    }
    if (!source)
        return ENOENT; // removed, or another catalogue now
    SourceFolder folder;
    if (const int err = source->readFolder(inside, folder))
        return err;
    SourceFolder below;
    for (const SourceEntry& e : folder.entries) {
        CatalogueFolderItem item;
        item.name = std::string(e.name);
        item.folder = e.status.type == EntryType::Folder;
        // The expand button only where the folder holds folders, as the disk's tree shows.
        if (item.folder && e.folder) {
            below.clear();
            if (source->read(e.folder, below) == 0)
                for (const SourceEntry& b : below.entries)
                    if (b.status.type == EntryType::Folder) {
                        item.hasFolders = true;
                        break;
                    }
        }
        if (e.detailsKnown) {
            item.size = e.status.size;
            item.mtimeSec = int64_t(e.status.mtime.tv_sec);
            item.mtimeNsec = uint32_t(e.status.mtime.tv_nsec);
        }
        out.push_back(std::move(item));
    }
    return 0;
}

HRESULT WindowCatalogue::AddFolder(WindowId, const std::string& path) {
    if (!onAddFolder)
        return E_NOTIMPL;
    onAddFolder(path);
    return S_OK;
}

HRESULT WindowCatalogue::RemoveSnapshot(WindowId, int64_t snapshot, const std::string& caption) {
    if (!onRemove)
        return E_NOTIMPL;
    onRemove(snapshot, caption);
    return S_OK;
}

bool WindowCatalogue::known(int64_t snapshot, SnapshotInfo& out) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = known_.find(snapshot);
    if (found == known_.end())
        return false;
    out = found->second;
    return true;
}

std::shared_ptr<const SnapshotFolders> WindowCatalogue::source(int64_t snapshot) {
    std::lock_guard<std::mutex> lock(mutex_);
    return sourceLocked(snapshot);
}
