// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChecksumCheck.h"

#include "ChecksumLines.h"
#include "ChecksumRun.h"

#include <cerrno>
#include <cstring>
#include <deque>
#include <memory>

namespace listavo {

namespace {

// Checks files against a checksum list and reports the results in the list's order. Each parsed
// line puts its name and digest in a queue and its name in a ChecksumRun; deliver() takes the
// front of the queue for each result, prints it and counts it. This pairing needs the run to
// deliver once for each added file, in the order added. After the last run the counts become
// warnings, and exitCode() turns the report into the exit status.
std::string counted(uint64_t n, const char* one, const char* many) {
    return "WARNING: " + std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

int CheckReport::exitCode() const {
    const bool verified = matched + mismatched > 0;
    // Malformed lines and ignored missing files do not fail the check by themselves, but at least
    // one digest must have been compared: a list whose files are all missing gives 1.
    return !listUnreadable && !cancelled && verified && !mismatched && !unreadable ? 0 : 1;
}

CheckReport CheckChecksumList(std::istream& list, const std::string& listName,
                              const CheckOptions& options,
                              const std::function<void(std::string_view)>& out,
                              const std::function<void(std::string_view)>& err) {
    CheckReport report;
    // What each file added to the run expects, in the run's order.
    struct Expected {
        std::string name;
        std::string hex;
    };
    // No lock guards this queue, so deliver() must not run at the same time as the loop that fills
    // it.
    std::deque<Expected> expected;
    auto deliver = [&](uint64_t, const FileDigest& d) {
        const Expected e = std::move(expected.front());
        expected.pop_front();
        bool escaped = false;
        const std::string shown = CheckedName(e.name, escaped);
        const std::string lead = escaped ? "\\" : "";
        switch (d.outcome) {
        case DigestOutcome::Ok:
            // The texts are compared exactly, and computed digests are lower-case, so the expected
            // hex must be lower-case too.
            if (d.hex == e.hex) {
                ++report.matched;
                if (!options.quiet)
                    out(lead + shown + ": OK");
            } else {
                ++report.mismatched;
                out(lead + shown + ": FAILED");
            }
            break;
        case DigestOutcome::Unreadable:
            // Only ENOENT is passed over; a file that exists but cannot be read still counts as
            // unreadable.
            if (options.ignoreMissing && d.error == ENOENT) {
                ++report.missing;
                break;
            }
            err(QuotedName(e.name) + ": " + std::strerror(d.error));
            ++report.unreadable;
            out(lead + shown + ": FAILED open or read");
            break;
        case DigestOutcome::NotRegular:
        case DigestOutcome::Changed:
            err(QuotedName(e.name) + ": " +
                (d.outcome == DigestOutcome::Changed ? "changed while it was read"
                 : d.error == EISDIR
                     ? std::strerror(EISDIR)
                     : "not a regular file (a FIFO, socket or device is not opened)"));
            ++report.unreadable;
            out(lead + shown + ": FAILED open or read");
            break;
        case DigestOutcome::Cancelled:
            // A cancelled file is neither printed nor counted, but its queue entry is already
            // gone, so later results still pair up.
            report.cancelled = true;
            break;
        }
    };

    ChecksumSettings settings;
    settings.algorithm = options.algorithm;
    settings.readers = options.readers;
    settings.followLinks = true;
    settings.cancel = options.cancel;
    settings.progress = options.progress;
    settings.maxWaiting = 4096;

    // A run hashes with one algorithm. A BSD line of another one than the run's ends the
    // run (what it holds is delivered first, so the report keeps the list's order) and
    // starts a new one.
    std::unique_ptr<ChecksumRun> run;
    ChecksumAlgorithm runAlgorithm = options.algorithm;
    auto flushRun = [&] {
        if (run)
            run->finish();
        run.reset();
    };

    std::string line;
    uint64_t lineNumber = 0;
    ParsedChecksumLine parsed;
    while (std::getline(list, line)) {
        ++lineNumber;
        // Relaxed order is enough for a flag that guards no other data. The break still leads to
        // flushRun(), so the run is finished.
        if (options.cancel && options.cancel->load(std::memory_order_relaxed)) {
            report.cancelled = true;
            break;
        }
        if (ChecksumLineIgnored(line))
            continue;
        if (!ParseChecksumLine(line, options.algorithm, parsed)) {
            ++report.malformed;
            continue;
        }
        // An untagged line takes the algorithm from the options. Tagged lines in the order SHA256,
        // MD5, SHA256 therefore make three runs.
        const ChecksumAlgorithm a = parsed.tagged.value_or(options.algorithm);
        if (run && a != runAlgorithm)
            flushRun();
        if (!run) {
            runAlgorithm = a;
            settings.algorithm = a;
            run = std::make_unique<ChecksumRun>(settings, deliver);
        }
        // Queued before add(), so that the entry is there if add() delivers a result at once.
        expected.push_back({parsed.name, parsed.hex});
        run->add(parsed.name);
    }
    // getline() stops both at the end of the list and on a failure; bad() marks the read error.
    // The files added before it are still checked.
    if (list.bad()) {
        report.listUnreadable = true;
        err(QuotedName(listName) + ": " + std::strerror(errno));
    }
    // Results may still be outstanding, so the counts below are final only after this. deliver()
    // can also set `cancelled` here.
    flushRun();
    if (report.cancelled)
        return report;

    // Missing files count as proper lines, so a list of absent files is not called badly
    // formatted. With malformed lines alone, the single message below replaces the count of them.
    const bool anyProper =
        report.matched + report.mismatched + report.unreadable + report.missing > 0;
    if (!anyProper) {
        if (!report.listUnreadable)
            err(QuotedName(listName) + ": no properly formatted checksum lines found");
        return report;
    }
    if (report.malformed)
        err(counted(report.malformed, "line is improperly formatted",
                    "lines are improperly formatted"));
    if (report.unreadable)
        err(counted(report.unreadable, "listed file could not be read",
                    "listed files could not be read"));
    if (report.mismatched)
        err(counted(report.mismatched, "computed checksum did NOT match",
                    "computed checksums did NOT match"));
    // With ignoreMissing and three listed files that are all absent, missing is 3 and nothing was
    // compared; this message explains the exit status of 1.
    if (options.ignoreMissing && report.matched + report.mismatched == 0)
        err(QuotedName(listName) + ": no file was verified");
    return report;
}

} // namespace listavo
