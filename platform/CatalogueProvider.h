// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The catalogue as the namespace sees it: a "Catalogue" item on the desktop whose folders
// are the catalogued snapshots, browsed folder by folder as a disk. The namespace knows no
// catalogue store; the program plugs one in through this interface (SetCatalogueProvider),
// and without one the desktop shows no such item.
//
// Threads: Snapshots and ReadFolder are called by whoever enumerates (the tree's reading
// workers, several at once) and must be safe to call concurrently; they may read the disk.
// AddFolder and RemoveSnapshot run the items' menu commands on the window's thread and
// must return at once (their work goes to a worker of the program).

#include "ItemIdList.h"
#include "ShellTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace listavo {

struct CatalogueSnapshotItem {
    int64_t id = 0;
    std::string name;
    int64_t time = 0; // when it was taken (seconds since the epoch)
};

struct CatalogueFolderItem {
    std::string name;
    bool folder = false;     // a folder that was read (it can be opened)
    bool hasFolders = false; // and holds folders
    uint64_t size = 0;
    int64_t mtimeSec = 0;
    uint32_t mtimeNsec = 0;
};

class CatalogueProvider {
public:
    virtual ~CatalogueProvider() = default;
    // The snapshots: 0, or the errno of a failure to read the catalogue.
    virtual int Snapshots(std::vector<CatalogueSnapshotItem>& out) = 0;
    // The entries of the folder at `inside` ("/", "/Photos") of a snapshot: 0 or an errno.
    virtual int ReadFolder(int64_t snapshot, const std::string& inside,
                           std::vector<CatalogueFolderItem>& out) = 0;
    // The items' menu: "Add folder to catalogue" on a folder of the file system, "Remove
    // from catalogue" on a snapshot.
    virtual HRESULT AddFolder(WindowId owner, const std::string& path) = 0;
    virtual HRESULT RemoveSnapshot(WindowId owner, int64_t snapshot, const std::string& name) = 0;
};

// The provider of new namespace objects (null: no catalogue). Safe on any thread.
void SetCatalogueProvider(std::shared_ptr<CatalogueProvider> provider);
std::shared_ptr<CatalogueProvider> CurrentCatalogueProvider();

// Where an absolute list points inside the catalogue.
struct CataloguePlace {
    bool root = false;    // the "Catalogue" item itself
    int64_t snapshot = 0; // else the snapshot (its id and name)
    std::string snapshotName;
    int64_t snapshotTime = 0;
    std::string inside = "/"; // and the folder inside it
};
// False for lists that do not lead into the catalogue. Reads only the list's bytes.
bool CataloguePlaceOf(LPCITEMIDLIST absolute, CataloguePlace& out);

} // namespace listavo
