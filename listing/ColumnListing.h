// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One detail of the current folder's files per line, a different detail on each use
// (the column button): 1 names, 2 sizes, 3 date-times, 4 attributes.

#include "FileList.h"
#include "FolderSearch.h"

#include <string>
#include <vector>

namespace listavo {

// The lines of `mode` for the files of `list`, top to bottom: each file's line is put on
// top, so the names come in descending list order. No filling, no header. Any mode other
// than 2, 3 and 4 lists names. Files that vanished since the list was read are left out
// in every mode, so that the columns of one folder line up; so are files whose details
// cannot be looked up (counted in *failures when given).
std::vector<std::string> ColumnLines(const FileList& list, int mode,
                                     LookupFailures* failures = nullptr);

// The mode after `mode`: 1, 2, 3, 4, then 1 again. The button's caption shows it.
int NextColumnMode(int mode);

} // namespace listavo
