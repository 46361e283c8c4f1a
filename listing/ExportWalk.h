// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Export of a branch: the walk hands every entry, as an ExportEntry record, to an
// EntryWriter (ExportEntry.h), which writes a document or compares. The walk's rules hold:
// links are never followed, folders whose names begin with "." are listed but not entered,
// the mask selects every entry that is no folder (folders are always listed).

#include "BranchWalk.h"
#include "ChecksumAlgorithm.h"
#include "EntryChecksums.h"
#include "ExportEntry.h"

#include <functional>
#include <optional>
#include <string>

namespace listavo {

class FolderSource;

struct ExportRequest {
    std::string root;       // the branch root: "/" or an absolute path without trailing "/"
    std::string mask = "*"; // name pattern (no "/"): "*" any run, "?" one character
    std::string program = "listavo-cli";
    // Each regular file's checksum (EntryChecksums); files that cannot be read are named
    // through onChecksumProblem, on the calling thread, and have none.
    std::optional<ChecksumAlgorithm> checksum{};
    std::function<void(const ChecksumProblem&)> onChecksumProblem{};
    EntryChecksums::Wanted checksumWanted{}; // which files; by default every regular file
    EntryChecksums::Known checksumKnown{};   // files whose checksum is known, not read
    ChecksumProgress* checksumProgress = nullptr;
    int checksumReaders = -1; // files read at once (ChecksumSettings::readers)
    // With WalkControl::source: the algorithm of the checksums the source recorded. Each
    // regular file then carries its recorded checksum and the header names the algorithm;
    // `checksum` is not used then (a recorded state's files are not on the disk).
    std::string recordedChecksum{};
    // The times the header and the closing give; zero: the walk's own (now). A recorded
    // state (WalkControl::source) gives those of its walk.
    timespec walkStarted{};
    timespec walkFinished{};
};

struct ExportOutcome {
    WalkResult walk; // Unreadable: the root could not be opened; the writer was not called
    ExportStatus status = ExportStatus::Completed;
    ExportTotals totals;
    uint64_t checksumProblems = 0; // files without the checksum asked for
    uint64_t checksumsReused = 0;  // files whose checksum was known (checksumKnown)
};

// Walks the branch and calls the writer on the calling thread (see ExportEntry.h).
ExportOutcome ExportBranch(const ExportRequest& request, EntryWriter& writer,
                           const WalkControl& control = {});

// What the export policy shares with ExportBranch (the policy's settings).
struct ExportRun {
    EntryWriter* writer = nullptr;
    ExportHeader header;
    bool begun = false;   // begin() was called (with the first folder)
    std::string rootPath; // the root as the walk names it
    ExportTotals totals;
    const FolderSource* source = nullptr; // the walk's, for the owners' names it recorded
};

} // namespace listavo
