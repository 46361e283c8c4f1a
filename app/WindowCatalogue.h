// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window's catalogue as the namespace's "Catalogue" folder shows it (CatalogueProvider),
// and the snapshots' folders as the listings read them (FolderSource).
//
// Threads: the tree's reading workers call Snapshots and ReadFolder, several at once; the
// window's thread sets the location, asks what a reading told (known) and hands sources to
// the listings' workers, which open the snapshot on their first read. The location, what the
// last reading of the snapshots told and the opened snapshots are guarded by one mutex; no
// disk is read under it but in opening a snapshot (once per snapshot).

#include "Catalogue.h"
#include "CatalogueProvider.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class SnapshotSource;

class WindowCatalogue final : public listavo::CatalogueProvider {
public:
    explicit WindowCatalogue(std::string location);

    // The catalogue file; a new one forgets what the old one told.
    void setLocation(const std::string& location);
    std::string location() const;
    // After a change of the catalogue (an add, a remove): what was told is read anew.
    void forget();

    int Snapshots(std::vector<listavo::CatalogueSnapshotItem>& out) override;
    int ReadFolder(int64_t snapshot, const std::string& inside,
                   std::vector<listavo::CatalogueFolderItem>& out) override;
    listavo::HRESULT AddFolder(listavo::WindowId owner, const std::string& path) override;
    listavo::HRESULT RemoveSnapshot(listavo::WindowId owner, int64_t snapshot,
                                    const std::string& caption) override;

    // The window's handlers of the items' menu (window's thread).
    std::function<void(const std::string& path)> onAddFolder;
    std::function<void(int64_t snapshot, const std::string& caption)> onRemove;

    // What the last reading of the snapshots told of `snapshot`, without reading: false when
    // it told nothing of it.
    bool known(int64_t snapshot, listavo::SnapshotInfo& out) const;
    // The snapshot's folders for a listing; opened by the first read, on the reader's thread.
    // Null when the snapshot is not known.
    std::shared_ptr<const listavo::SnapshotFolders> source(int64_t snapshot);

private:
    std::shared_ptr<SnapshotSource> sourceLocked(int64_t snapshot);
    mutable std::mutex mutex_;
    std::string location_;
    uint64_t generation_ = 0; // counts the locations and changes
    std::map<int64_t, listavo::SnapshotInfo> known_;
    std::map<int64_t, std::shared_ptr<SnapshotSource>> sources_;
};
