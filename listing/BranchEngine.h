// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The parallel walk behind every branch listing (internal to the listing library).

#include "BranchWalk.h"

#include <string>
#include <vector>

namespace listavo::detail {

enum class WalkKind {
    Dirs,     // folder paths, by "." entry
    Names,    // file paths
    All,      // detail lines in list order
    Summary,  // bytes and files per folder
    Captions, // folder names indented by depth
};

struct WalkRequest {
    WalkKind kind = WalkKind::Dirs;
    std::string root;    // the branch root: "/" or a path without trailing "/"
    std::string pattern; // folder part and name part, as the listing passes it
    bool relative = false;
    bool honourStop = false;             // stop entering folders while control.stopFlag is up
    std::vector<std::string> alsoSorted; // All: further lines sorted in with the file lines
};

WalkResult RunWalk(const WalkRequest& request, LineSink& out, const WalkControl& control,
                   SummaryTotals* totals);

} // namespace listavo::detail
