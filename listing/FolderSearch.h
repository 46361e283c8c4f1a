// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderEntry.h"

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

// Attribute bits of an entry named `name` with the (not followed) status `st`.
uint32_t AttributesOf(std::string_view name, const struct stat& st);

// "*" (any run) and "?" (any one character), letters compared without regard to case.
// "*.*" and "*" match every name, with or without a dot.
bool MatchesPattern(std::string_view name, std::string_view pattern);

// Opens a folder for reading entries (O_DIRECTORY, close-on-exec). Paths longer than the
// kernel's path limit are opened one component at a time. Returns -1 with errno set.
int OpenFolder(const std::string& path);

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

// Looks one entry of an open folder up by name. False when it no longer exists.
bool LookupEntryAt(int dirfd, const std::string& name, FolderEntry& out);

// The last component of a path ("/" for the root).
std::string_view LastComponent(std::string_view path);

} // namespace listavo
