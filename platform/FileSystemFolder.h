// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A folder of the file system, given by its path: its items are its entries.
//
// Threads: a folder object is used by the window's thread and, during a reading, by one
// reading worker at a time (never both at once: the window waits for the worker or leaves
// the object to it). `liveMutex_` guards live_, which the worker sets while it enumerates
// and the window's thread may look at.

#include "FileSystemEntries.h"
#include "NamespaceFolder.h"

#include <mutex>

namespace listavo {

class FileSystemFolder final : public NamespaceFolder {
public:
    FileSystemFolder(std::shared_ptr<const ShellContext> context, std::string path);

    HRESULT ParseDisplayName(WindowId owner, const std::string& name, uint32_t* eaten,
                             LPITEMIDLIST* list, uint32_t* attributes) override;
    HRESULT EnumObjects(WindowId owner, uint32_t flags, ComPtr<IEnumIDList>& out) override;

    std::string ownPath() const override { return path_; }
    std::string ownName(uint32_t flags) const override;
    bool accepts(const ItemData& item) const override { return IsFileSystemEntry(item.kind); }
    HRESULT bindChild(const ItemData& item, ComPtr<NamespaceFolder>& out) override;
    std::string childPath(const ItemData& item) const override;
    std::string childName(const ItemData& item, uint32_t flags) const override;
    HRESULT childAttributes(const ItemData& item, uint32_t requested, uint32_t& out) override;
    HRESULT renameChild(WindowId owner, const ItemData& item, const std::string& name,
                        LPITEMIDLIST* newList) override;

    // Parses a path relative to this folder (components separated by "/"; "." skipped, ".."
    // refused) into a list of one item per component.
    HRESULT parseRelative(const std::string& relative, LPITEMIDLIST* list);

    // The open folder of the running enumeration, or a fresh one (invalid when the folder
    // cannot be opened).
    std::shared_ptr<DirSnapshot> snapshot();
    void setLiveSnapshot(const std::shared_ptr<DirSnapshot>& snapshot);

private:
    std::string path_;
    std::mutex liveMutex_;
    std::weak_ptr<DirSnapshot> live_;
};

} // namespace listavo
