// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryChecksums.h"

#include "PathText.h"
#include "TextFormat.h"

#include <cstring>
#include <sys/stat.h>

namespace listavo {

// Adds checksums to export records on their way to the next writer and keeps their order. entry()
// queues a record and gives its file to the ChecksumRun, delivered() stores the digest, and
// passHeld() hands on finished records from the front of the queue. Once a record waits, later
// ones queue behind it even if they need no checksum. end() finishes the run before it closes the
// next writer.
std::string ChecksumProblemText(const ChecksumProblem& p) {
    switch (p.outcome) {
    case DigestOutcome::Changed:
        return "file " + DisplayName(p.path) + " changed while it was read";
    case DigestOutcome::NotRegular:
        return "file " + DisplayName(p.path) + " is no longer a regular file";
    default:
        return "cannot read file " + DisplayName(p.path) + ": " + std::strerror(p.error);
    }
}

EntryChecksums::EntryChecksums(EntryWriter& next, const ChecksumSettings& settings, Wanted wanted,
                               Problem problem, Known known)
    : next_(next), wanted_(std::move(wanted)), problem_(std::move(problem)),
      known_(std::move(known)), settings_(settings) {
    // The walk runs ahead of the reading at most this far.
    if (settings_.maxWaiting == 0)
        settings_.maxWaiting = 4096;
    // Takes settings_, not the parameter, so that the default limit set above applies.
    run_ = std::make_unique<ChecksumRun>(settings_,
                                         [this](uint64_t, const FileDigest& d) { delivered(d); });
}

void EntryChecksums::begin(const ExportHeader& header) {
    root_ = header.root;
    ExportHeader h = header;
    // Set on a copy of the header, so that the next writer knows which checksums to expect.
    h.checksum = std::string(ChecksumAlgorithmName(settings_.algorithm));
    next_.begin(h);
}

void EntryChecksums::entry(const ExportEntry& e) {
    // A file whose details could not be read lies in a folder that is reported already.
    const bool regular = e.type == ExportType::File && e.detailsKnown && S_ISREG(e.mode);
    const bool known = regular && known_ && known_(e, knownSum_);
    if (known) {
        ++reused_;
        if (settings_.progress)
            settings_.progress->filesReused.fetch_add(1, std::memory_order_relaxed);
    }
    const bool wanted = !known && (wanted_ ? wanted_(e) : regular);
    // With nothing waiting, a record that needs no checksum goes straight on without being copied.
    if (!wanted && !known && held_.empty()) {
        next_.entry(e);
        return;
    }
    // A copy, since the caller's record is valid only during this call. Records that need no
    // hashing count as hashed from the start.
    Held& h = held_.emplace_back(Held{e, !wanted});
    if (known)
        h.entry.checksum = knownSum_;
    else
        h.entry.checksum.clear();
    if (!wanted) {
        passHeld();
        return;
    }
    run_->add(JoinPath(root_, e.path), e.detailsKnown ? e.size : 0);
}

void EntryChecksums::delivered(const FileDigest& d) {
    // The first record not yet hashed is this file's: deliveries come in the order added.
    Held* h = nullptr;
    for (size_t i = done_; i < held_.size(); ++i)
        if (!held_[i].hashed) {
            h = &held_[i];
            done_ = i + 1;
            break;
        }
    if (!h)
        return;
    h->hashed = true;
    if (d.outcome == DigestOutcome::Ok) {
        h->entry.checksum = d.hex;
    } else if (d.outcome != DigestOutcome::Cancelled) {
        ++problems_;
        if (problem_)
            problem_({h->entry.path, d.outcome, d.error});
    }
    passHeld();
}

void EntryChecksums::passHeld() {
    while (!held_.empty() && held_.front().hashed) {
        next_.entry(held_.front().entry);
        held_.pop_front();
        // A popped record that needed no hashing may not be counted in done_; without the test the
        // unsigned count would wrap below zero.
        if (done_ > 0)
            --done_;
    }
}

void EntryChecksums::end(const ExportClosing& closing) {
    // Comes first, as digests delivered until now still need their records in held_.
    run_->finish();
    passHeld();
    // What is left could not be hashed (a cancel): handed on without checksums.
    for (const Held& h : held_)
        next_.entry(h.entry);
    held_.clear();
    next_.end(closing);
}

} // namespace listavo
