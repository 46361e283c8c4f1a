// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the listings read folders from when it is not the disk: a recorded state of a
// branch (a catalogued snapshot). Every listing takes one the same way (WalkControl::source
// for the branch walk, export and compare; FileList::setSource for the listings of one
// folder), and lists it as it lists a disk: the same entries, the same details, the same
// folders that could not be read, so the text is the same as the disk's was.
//
// Paths are absolute, as on the disk the state was recorded from. A source is read from the
// walk's reading threads at once: read() and locate() must be safe to call concurrently.

#include "EntryStatus.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace listavo {

// One entry of a recorded folder.
struct SourceEntry {
    std::string_view name;
    // The type always; with detailsKnown, every other field the walk may ask for (mode,
    // owner, size, time). A source knows no inode numbers.
    EntryStatus status;
    bool detailsKnown = true;
    bool targetKnown = true; // links: the target could be read
    std::string_view target; // links
    uint64_t folder = 0;     // folders that were entered: the key to read them by
    // Regular files whose checksum was recorded: the digest's bytes (not hex); the
    // source says of which algorithm.
    std::string_view checksum{};
};

// One recorded folder, as read() fills it; its entries' strings point into `bytes`.
struct SourceFolder {
    bool entered = true; // read (perhaps not whole, see error)
    // errno when the folder could not be read, at all (not entered) or not whole.
    int error = 0;
    // The error came only from entries whose details could not be read (the folder may
    // be read but not searched): a listing that asks for no details is not hurt by it.
    bool detailsOnly = false;
    bool statusKnown = false; // the folder's own status
    EntryStatus status;
    std::vector<SourceEntry> entries; // in no particular order
    std::string bytes;                // names and targets

    void clear() {
        entered = true;
        error = 0;
        detailsOnly = false;
        statusKnown = false;
        status = EntryStatus{};
        entries.clear();
        bytes.clear();
    }
};

class FolderSource {
public:
    virtual ~FolderSource() = default;

    // The key of the folder at `path` (absolute): 0, or ENOENT (nothing there), ENOTDIR
    // (no folder there) or the errno of a failure to read the source.
    virtual int locate(std::string_view path, uint64_t& key) const = 0;
    // Reads the folder `key` into `out`: 0, or the errno of a failure to read the source.
    virtual int read(uint64_t key, SourceFolder& out) const = 0;
    // The names of owners and groups as recorded; false: not recorded (look them up here).
    virtual bool userName(uint32_t, std::string&) const { return false; }
    virtual bool groupName(uint32_t, std::string&) const { return false; }
};

// The entries of one folder of the disk or of a source, each looked up by name, as the
// listings of one folder need them.
struct FolderEntry;
class FolderLookup {
public:
    FolderLookup() = default;
    FolderLookup(const FolderLookup&) = delete;
    FolderLookup& operator=(const FolderLookup&) = delete;
    // Opens `folder` on the disk, or in `source` when given. false: errno says why.
    bool open(const std::string& folder, const FolderSource* source);
    ~FolderLookup();
    // Looks an entry up by name; false with errno set (ENOENT: not there).
    bool find(const std::string& name, FolderEntry& out) const;

private:
    int fd_ = -1;
    const FolderSource* source_ = nullptr;
    SourceFolder folder_;
    std::unordered_map<std::string_view, size_t> index_;
};

} // namespace listavo
