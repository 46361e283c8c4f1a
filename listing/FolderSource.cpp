// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderSource.h"

#include "DirReader.h"
#include "FolderEntry.h"
#include "FolderSearch.h"

#include <cerrno>
#include <unistd.h>

namespace listavo {

bool FolderLookup::open(const std::string& folder, const FolderSource* source) {
    // find() chooses between disk and source by this pointer, so the source must outlive the
    // lookup.
    source_ = source;
    if (!source) {
        fd_ = OpenFolder(folder);
        return fd_ >= 0;
    }
    uint64_t key = 0;
    int err = source->locate(folder, key);
    if (err == 0)
        err = source->read(key, folder_);
    if (err == 0 && !folder_.entered)
        err = folder_.error ? folder_.error : EACCES;
    if (err != 0) {
        errno = err;
        return false;
    }
    // The keys are views of the names held by folder_, which must therefore stay unchanged while
    // index_ is in use. Should a name occur twice, emplace keeps the first entry.
    index_.reserve(folder_.entries.size());
    for (size_t i = 0; i < folder_.entries.size(); ++i)
        index_.emplace(folder_.entries[i].name, i);
    return true;
}

FolderLookup::~FolderLookup() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool FolderLookup::find(const std::string& name, FolderEntry& out) const {
    if (!source_)
        return LookupEntryAt(fd_, name, out);
    const auto it = index_.find(name);
    if (it != index_.end()) {
        const SourceEntry& e = folder_.entries[it->second];
        if (!e.detailsKnown) {
            // The entry exists but its details were not recorded; the folder's error explains why,
            // or EACCES when that is 0.
            errno = folder_.error ? folder_.error : EACCES;
            return false;
        }
        out.name = name;
        out.size = e.status.size;
        out.mtime = e.status.mtime;
        out.attr = AttributesOf(name, e.status.mode);
        return true;
    }
    // LookupFailures::add skips this code, so a name absent from the record is not counted as a
    // failure.
    errno = ENOENT;
    return false;
}

} // namespace listavo
