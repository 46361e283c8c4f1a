// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The branch listings as the text pane shows them after each command: the walkers' lines
// with the headers, totals and clean-ups of the command around them.

#include "BranchWalk.h"

#include <ctime>
#include <string>

namespace listavo {

enum class BranchCommand {
    Dirs,    // folder paths (DB5Click)
    Names,   // file paths (DB6Click with header, Menu9Click without)
    All,     // detail lines in list order (DB6aClick)
    Summary, // bytes and files per folder with totals (DB20Click)
    Outline, // the tree's captions, fully expanded (DB21Click)
};

struct BranchListingOptions {
    std::string root;         // the selected branch: "/" or a path without trailing "/"
    std::string mask = "*.*"; // the file mask of the name and detail listings
    bool relative = false;    // paths relative to the root (the path option off)
    bool header = true;       // the path and date lines of the name and detail listings
    std::string headerFolder; // the folder the path line names (the current folder); empty = root
    time_t now = 0;           // the moment of the date line; 0 = now
};

struct BranchOutcome {
    WalkResult walk;
    SummaryTotals totals; // Summary only
};

// Writes the command's lines, top to bottom, into `out`. Nothing is written when the root
// cannot be opened (walk.status Unreadable). A cancelled walk stops writing at once.
// Lowering StopFlag before a name listing is the caller's part (control.stopFlag).
BranchOutcome RunBranchListing(BranchCommand command, const BranchListingOptions& options,
                               LineSink& out, const WalkControl& control = {});

} // namespace listavo
