// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Compare of a branch with a snapshot, as the command line and the window run it: reads the
// snapshot (SnapshotReader.h), walks the branch with the export's walk (ExportWalk.h),
// comparing each entry as it comes (no document in between), and writes the difference
// lines and the totals (SnapshotCompare.h) into a LineSink. Runs on the calling thread
// (the walk's writing thread) with the walk's reading threads.

#include "BranchWalk.h"
#include "EntryChecksums.h"
#include "SnapshotCompare.h"

#include <functional>
#include <string>
#include <vector>

namespace listavo {

class FolderSource;

// The two sides of a compare, known once the snapshot has been read.
struct CompareSides {
    std::string snapshot;     // the snapshot file
    std::string snapshotRoot; // the folder it was taken of
    std::string walkStarted;  // when, as the snapshot writes it (may be empty)
    std::string folder;       // the folder compared with it now
};

// A recorded state read through a FolderSource (a catalogued snapshot) as the snapshot side.
struct RecordedSnapshot {
    const FolderSource* source = nullptr;
    std::string root;        // the folder it was recorded of, absolute
    std::string mask = "*";  // what it recorded of the files
    std::string walkStarted; // when, as a snapshot writes it
    std::string checksum;    // the algorithm of the files' recorded checksums; empty: none
};

struct CompareRequest {
    std::string snapshot;      // the snapshot file (with `recorded`: how the sides line names it)
    RecordedSnapshot recorded; // used instead of the file when its source is set
    std::string folder;        // the branch to compare: absolute; empty = the snapshot's root
    // Also write a line for each folder not compared, after the totals (for the pane; the
    // command line names them on standard error).
    bool notComparedLines = false;
    // When set, its line (without "\n") goes first, above the differences: the pane names
    // what was compared with what. Called on the comparing thread.
    std::function<std::string(const CompareSides&)> sidesLine;
    // The words of the lines (English unless the window gives its language's).
    CompareWords words;
    // Read again every file whose snapshot entry has a checksum and whose size and time
    // are unchanged, and report one whose content differs ("!"): Required (the command
    // line's --content) fails on a snapshot without checksums, WhereKnown (the window)
    // compares the content only when the snapshot has them.
    enum class Content { Off, WhereKnown, Required };
    Content content = Content::Off;
    ChecksumProgress* checksumProgress = nullptr;
    // When the branch is a recorded state too (WalkControl::source): the algorithm of its
    // recorded checksums, which then stand for the content (empty: none).
    std::string sourceChecksum{};
};

struct NotComparedFolder {
    std::string path; // relative to the root, as on disk
    std::string reason;
    bool inSnapshot = false; // unreadable when the snapshot was taken (else: now)
};

enum class CompareStatus {
    Compared,
    Failed,    // `error` says why (the snapshot cannot be used, or the folder not read)
    Cancelled, // the cancel flag was raised: nothing more was written
};

struct CompareResult {
    CompareStatus status = CompareStatus::Compared;
    std::string error; // Failed: one message that names the file and place, or the folder
    std::string root;  // the branch compared
    CompareTotals totals;
    std::vector<NotComparedFolder> notCompared; // the snapshot's first, then today's walk's
    uint64_t notComparedEntries = 0;            // differences left out below them
    uint64_t lines = 0;                         // lines written
    WalkResult walk;
    // content: files whose content could not be compared (not readable now, or changed
    // while they were read), in walk order.
    std::vector<ChecksumProblem> contentNotCompared{};
};

// The line written for a folder not compared: "not compared: PATH: REASON" (with " (in the
// snapshot)" for one the snapshot's walk could not read), ending in "\n".
std::string NotComparedLine(const NotComparedFolder& folder, const CompareWords& words = {});

CompareResult CompareBranch(const CompareRequest& request, LineSink& out,
                            const WalkControl& control = {});

} // namespace listavo
