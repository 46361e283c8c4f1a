// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderEntry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace listavo {

enum class SearchFilter {
    AllEntries,      // every entry, "." and ".." first (the file-system root has neither)
    Files,           // every entry that is not a folder
    FoldersAndPlain, // every entry without the hidden, system or volume bits
};

// Attribute bits of an entry named `name` with the (not followed) status `st`, or its mode.
uint32_t AttributesOf(std::string_view name, uint32_t mode);
inline uint32_t AttributesOf(std::string_view name, const struct stat& st) {
    return AttributesOf(name, uint32_t(st.st_mode));
}

// "*" (any run) and "?" (any one character), letters compared without regard to case.
// "*.*" and "*" match every name, with or without a dot.
bool MatchesPattern(std::string_view name, std::string_view pattern);

// The folder search: the entries of one folder that match `pattern` and pass `filter`, in
// list order. A folder that cannot be read yields nothing (and *readable = false).
// Entries that vanish between reading the folder and looking them up are left out.
std::vector<FolderEntry> FindEntries(const std::string& folder, std::string_view pattern,
                                     SearchFilter filter, bool* readable = nullptr);

// The same on an open folder. `folderName` is the folder's own last path component (for
// the attributes of its "." entry); `isFsRoot` leaves out "." and "..".
std::vector<FolderEntry> FindEntriesAt(int dirfd, std::string_view folderName, bool isFsRoot,
                                       std::string_view pattern, SearchFilter filter);

// The names of a folder's files (every entry that is not a folder), in list order. Reads
// the entry types the folder gives, so most entries need no look-up. A folder that cannot
// be read yields nothing (and *readable = false).
std::vector<std::string> FindFileNames(const std::string& folder, bool* readable = nullptr);

// Looks one entry of an open folder up by name. False when it cannot be looked up, with
// errno saying why (ENOENT: it no longer exists).
bool LookupEntryAt(int dirfd, const std::string& name, FolderEntry& out);

// The files a listing left out although they still exist: their details could not be looked
// up (in a folder that may be read but not searched, mode r--, every file). Files that
// vanished since the folder was read are not counted.
struct LookupFailures {
    uint64_t files = 0;
    std::string first; // the name of the first one
    int error = 0;     // and the errno it gave
    // Counts `name` unless `err` says it has vanished.
    void add(const std::string& name, int err);
    // Counts every one of `names` (the folder itself could not be opened).
    void addAll(const std::vector<std::string>& names, int err);
};

// Looks each of `names` up in `folder` (on the disk, or in `source` when given), in their
// order, and hands every entry found to `each`. The names that cannot be looked up are
// counted in *failures (when given): all of them when the folder cannot be opened.
class FolderSource;
void LookUpEach(const std::string& folder, const FolderSource* source,
                const std::vector<std::string>& names,
                const std::function<void(const FolderEntry&)>& each,
                LookupFailures* failures = nullptr);

} // namespace listavo
