// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Checksums for the export's records: an EntryWriter in front of another that has the
// files it is asked for hashed (ChecksumRun, in parallel) and hands every record on in
// the walk's order, each file with its ExportEntry::checksum. Records wait here until
// their file is read; add() holds the walk when too many wait, so memory stays bounded.

#include "ChecksumRun.h"
#include "ExportEntry.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace listavo {

// A file whose checksum could not be made.
struct ChecksumProblem {
    std::string path; // relative to the root, as in the record
    DigestOutcome outcome = DigestOutcome::Unreadable;
    int error = 0; // errno for Unreadable
};

// "cannot read file PATH: REASON" or "file PATH changed while it was read" (PATH as the
// text listings write names).
std::string ChecksumProblemText(const ChecksumProblem& problem);

class EntryChecksums final : public EntryWriter {
public:
    // Which records get a checksum; by default every regular file.
    using Wanted = std::function<bool(const ExportEntry&)>;
    using Problem = std::function<void(const ChecksumProblem&)>;
    // A regular file whose checksum is known without reading it (an earlier snapshot's,
    // for a file whose size and time are unchanged): true with the hex in `checksum`.
    using Known = std::function<bool(const ExportEntry&, std::string& checksum)>;

    EntryChecksums(EntryWriter& next, const ChecksumSettings& settings, Wanted wanted = {},
                   Problem problem = {}, Known known = {});

    void begin(const ExportHeader& header) override;
    void entry(const ExportEntry& e) override;
    void end(const ExportClosing& closing) override;

    uint64_t problems() const { return problems_; }
    uint64_t reused() const { return reused_; } // files whose checksum was known

private:
    struct Held {
        ExportEntry entry;
        bool hashed = false;
    };
    void delivered(const FileDigest& d);
    void passHeld();

    EntryWriter& next_;
    Wanted wanted_;
    Problem problem_;
    Known known_;
    std::string knownSum_;
    ChecksumSettings settings_;
    std::unique_ptr<ChecksumRun> run_;
    std::string root_;
    std::deque<Held> held_;
    size_t done_ = 0; // records at the front of held_ that are complete
    uint64_t problems_ = 0;
    uint64_t reused_ = 0;
};

} // namespace listavo
