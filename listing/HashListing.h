// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The checksum listing of a branch: one line per regular file of the folder and of every
// folder below it, in list order of path, in the form of GNU coreutils' sha256sum (and its
// kin), so that `sha256sum -c` verifies the text as it stands (ChecksumLines.h). The walk
// is the export's (links are never followed, folders whose names begin with "." are not
// entered, FIFOs, sockets and devices are passed over unopened); it gathers the files and
// their sizes first, so that the reading knows its total, then ChecksumRun reads them.

#include "BranchWalk.h"
#include "ChecksumAlgorithm.h"
#include "EntryChecksums.h"

#include <atomic>
#include <functional>
#include <string>

namespace listavo {

struct ChecksumProgress;

struct HashListingOptions {
    std::string root;       // "/" or an absolute path without trailing "/"
    std::string mask = "*"; // name pattern of the files
    bool relative = false;  // paths relative to the root instead of full paths
    ChecksumAlgorithm algorithm = ChecksumAlgorithm::Sha256;
    int readers = -1; // ChecksumSettings::readers
};

struct HashListingControl {
    const std::atomic<bool>* cancel = nullptr;
    WalkProgress* walkProgress = nullptr; // while the branch is walked
    ChecksumProgress* progress = nullptr; // its totals are set when the walk has ended
    std::atomic<bool>* walked = nullptr;  // raised when the walk has ended
    int threads = -1;                     // the walk's reading threads (WalkControl)
    std::function<void()> afterFolder;    // WalkControl::afterFolder
    // On the calling thread, as they are met: folders that could not be read, files whose
    // checksum could not be made (ChecksumProblem::path as the listing writes it).
    std::function<void(const UnreadableFolder&)> onUnreadable;
    std::function<void(const ChecksumProblem&)> onProblem;
};

struct HashListingOutcome {
    WalkResult walk;       // Unreadable: the root cannot be read (nothing written)
    uint64_t files = 0;    // lines written
    uint64_t bytes = 0;    // bytes read for them
    uint64_t problems = 0; // files left out: not readable, or changed while read
};

// Writes the lines into `out` on the calling thread. A cancel ends it with what was written.
HashListingOutcome RunHashListing(const HashListingOptions& options, LineSink& out,
                                  const HashListingControl& control = {});

} // namespace listavo
