// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileList.h"
#include "FolderSearch.h"

#include <ctime>
#include <string>
#include <vector>

namespace listavo {

struct SingleListingOptions {
    int width = 50;     // the "1.Tab bei" width of the name-and-size column
    bool header = true; // the path and date lines ("Zeit und Pfad eintragen")
    time_t now = 0;     // the moment of the date line; 0 = now
    // When given, counts the files left out because their details could not be looked up.
    LookupFailures* failures = nullptr;
};

// The single-folder listings of the current folder, as the lines of the text pane from
// top to bottom. Files that vanished since the folder was read are left out, and so are
// files whose details cannot be looked up (counted in opt.failures).
std::vector<std::string> ListNames(const FileList& list, const SingleListingOptions& opt);
std::vector<std::string> ListNamesSizes(const FileList& list, const SingleListingOptions& opt);
std::vector<std::string> ListNamesSizesTimes(const FileList& list, const SingleListingOptions& opt);
std::vector<std::string> ListDetails(const FileList& list, const SingleListingOptions& opt);

} // namespace listavo
