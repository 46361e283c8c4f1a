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

    EntryChecksums(EntryWriter& next, const ChecksumSettings& settings, Wanted wanted = {},
                   Problem problem = {});

    void begin(const ExportHeader& header) override;
    void entry(const ExportEntry& e) override;
    void end(const ExportClosing& closing) override;

    uint64_t problems() const { return problems_; }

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
    ChecksumSettings settings_;
    std::unique_ptr<ChecksumRun> run_;
    std::string root_;
    std::deque<Held> held_;
    size_t done_ = 0; // records at the front of held_ that are complete
    uint64_t problems_ = 0;
};

} // namespace listavo
