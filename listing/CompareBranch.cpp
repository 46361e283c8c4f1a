// SPDX-License-Identifier: GPL-3.0-or-later
#include "CompareBranch.h"

#include "ExportWalk.h"
#include "JsonExportWriter.h"
#include "SnapshotReader.h"
#include "TextFormat.h"

#include <cstring>

namespace listavo {

namespace {

// Compares a branch with an earlier snapshot and writes the differences as text lines. The
// snapshot's table is filled first, from a file or by walking a recorded state through
// TableWriter. The branch is then walked, and CompareWriter feeds each record to the
// SnapshotComparer. Only after that walk does finish() give the differences, which Lines gathers
// into blocks for the sink. A failed or cancelled compare returns before Lines exists, so it
// writes nothing.
SnapshotType snapshotType(ExportType type) {
    switch (type) {
    case ExportType::File:
        return SnapshotType::File;
    case ExportType::Folder:
        return SnapshotType::Folder;
    case ExportType::Link:
        return SnapshotType::Link;
    case ExportType::Other:
        break;
    }
    return SnapshotType::Other;
}

// Both walks convert their records here, as does the question whether a file's content is wanted,
// so a recorded state and a disk are compared in the same form.
CompareEntry compareEntry(const ExportEntry& e) {
    CompareEntry now;
    now.path = e.path;
    now.type = snapshotType(e.type);
    now.size = e.size;
    now.mtime.seconds = e.mtime.tv_sec;
    now.mtime.nanoseconds = static_cast<uint32_t>(e.mtime.tv_nsec);
    // One flag covers both, as a record's size and time are known or unknown together. Without it
    // the comparer would take meaningless fields for real values.
    now.sizeKnown = now.timeKnown = e.detailsKnown;
    // Other types keep the defaults of CompareEntry for the target.
    if (e.type == ExportType::Link) {
        now.target = e.target;
        now.targetKnown = e.targetKnown;
    }
    now.checksum = e.checksum;
    return now;
}

// Takes the export's records as they are walked and compares each with the snapshot.
class CompareWriter final : public EntryWriter {
public:
    explicit CompareWriter(SnapshotComparer& comparer) : comparer_(comparer) {}

    void begin(const ExportHeader&) override {}
    void entry(const ExportEntry& e) override { comparer_.add(compareEntry(e)); }
    // Copied, because CompareBranch needs the list after the walk has returned, when it works out
    // which folders to leave out.
    void end(const ExportClosing& closing) override { unreadable = closing.unreadable; }

    std::vector<ExportUnreadable> unreadable;

private:
    SnapshotComparer& comparer_;
};

// Gathers lines into blocks for the sink.
class Lines {
public:
    explicit Lines(LineSink& out) : out_(out) {}
    // Writes the last block, which is mostly below the size limit. After an explicit flush() the
    // block is empty and nothing is written twice.
    ~Lines() { flush(); }
    void add(const std::string& line) {
        block_ += line;
        ++count;
        // Checked after a whole line is added, so a block passes 65536 bytes by at most the rest
        // of one line and no line is split between two writes.
        if (block_.size() >= (1u << 16))
            flush();
    }
    void flush() {
        if (!block_.empty())
            out_.write(block_);
        block_.clear();
    }
    uint64_t count = 0;

private:
    LineSink& out_;
    std::string block_;
};

// Fills the snapshot's table from a recorded state, walked as the export walks a disk.
class TableWriter final : public EntryWriter {
public:
    explicit TableWriter(Snapshot& out) : out_(out) {}
    void begin(const ExportHeader&) override {}
    void entry(const ExportEntry& e) override { out_.entries.add(compareEntry(e)); }
    void end(const ExportClosing& closing) override {
        // Both the text and the number are kept: CompareBranch words the reason from the number
        // when the caller has words of its own, and else uses the text.
        for (const ExportUnreadable& u : closing.unreadable)
            out_.header.unreadable.push_back({u.path, ErrorText(u.error), u.error});
    }

private:
    Snapshot& out_;
};

// Fills the same Snapshot that ReadSnapshot would fill from a file, so the rest of the compare
// need not know where the snapshot came from. The header is copied from the record, the entries
// come from the walk.
SnapshotReadResult readRecorded(const RecordedSnapshot& recorded, Snapshot& out,
                                const WalkControl& control) {
    SnapshotReadResult result;
    out.header.root = recorded.root;
    out.header.mask = recorded.mask;
    out.header.walkStarted = recorded.walkStarted;
    out.header.checksumAlgorithm = recorded.checksum;
    out.header.status = "completed";
    // A control of its own: the caller's cancel flag and thread count apply, but the source must
    // be the recorded one, as the caller's source belongs to the branch on the other side.
    WalkControl walk;
    walk.cancel = control.cancel;
    walk.threads = control.threads;
    walk.source = recorded.source;
    TableWriter writer(out);
    ExportRequest request;
    request.root = recorded.root;
    request.mask = recorded.mask;
    request.recordedChecksum = recorded.checksum;
    const ExportOutcome outcome = ExportBranch(request, writer, walk);
    // Any status but these two counts as read. Folders that could not be read inside the branch do
    // not fail the snapshot; TableWriter has listed them in the header.
    if (outcome.walk.status == WalkStatus::Cancelled) {
        result.cancelled = true;
    } else if (outcome.walk.status == WalkStatus::Unreadable) {
        result.error = "cannot read the snapshot's root " + DisplayName(recorded.root) + ": " +
                       std::strerror(outcome.walk.error);
    } else {
        result.ok = true;
    }
    return result;
}

} // namespace

std::string NotComparedLine(const NotComparedFolder& f, const CompareWords& words) {
    return words.notCompared + ": " + DisplayName(f.path) + ": " + f.reason +
           (f.inSnapshot ? " (" + words.inSnapshot + ")\n" : "\n");
}

CompareResult CompareBranch(const CompareRequest& request, LineSink& out,
                            const WalkControl& control) {
    CompareResult result;
    Snapshot snapshot;
    // A recorded source takes precedence, and request.snapshot then serves only as a name in
    // messages and the sides line.
    const SnapshotReadResult read = request.recorded.source
                                        ? readRecorded(request.recorded, snapshot, control)
                                        : ReadSnapshot(request.snapshot, snapshot, control.cancel);
    if (read.cancelled) {
        result.status = CompareStatus::Cancelled;
        return result;
    }
    if (!read.ok) {
        result.status = CompareStatus::Failed;
        result.error = read.error;
        return result;
    }
    // Can be settled only now, since an empty folder means the root that the snapshot names.
    result.root = request.folder.empty() ? snapshot.header.root : request.folder;

    SnapshotComparer comparer(snapshot.entries, request.words);
    CompareWriter writer(comparer);
    ExportRequest walk;
    walk.root = result.root;
    // The snapshot's own mask, so that both sides hold the same kinds of entries.
    walk.mask = snapshot.header.mask;
    // Empty when the content is not to be compared, or when the snapshot's algorithm name yields
    // none. WhereKnown then goes on without the content, while Required fails below.
    const auto algorithm = request.content == CompareRequest::Content::Off
                               ? std::nullopt
                               : ChecksumAlgorithmNamed(snapshot.header.checksumAlgorithm);
    if (request.content == CompareRequest::Content::Required && !algorithm) {
        result.status = CompareStatus::Failed;
        result.error = request.snapshot + ": the snapshot holds no checksums (export it with "
                                          "--checksum to compare the content)";
        return result;
    }
    // This also fails a WhereKnown request: with "sha256" in the snapshot and an empty
    // sourceChecksum there is nothing to set against the snapshot's digests.
    if (algorithm && control.source) {
        // Two recorded states: the content is what each recorded, of the same algorithm.
        if (request.sourceChecksum != snapshot.header.checksumAlgorithm) {
            result.status = CompareStatus::Failed;
            result.error = "the snapshot compared against holds no " +
                           snapshot.header.checksumAlgorithm +
                           " checksums: the content cannot be compared";
            return result;
        }
        walk.recordedChecksum = request.sourceChecksum;
    } else if (algorithm) {
        walk.checksum = algorithm;
        // The comparer decides from the snapshot's entry, so files that need no content check are
        // not read. It is captured by reference, as is the result below; both outlive the walk.
        walk.checksumWanted = [&comparer](const ExportEntry& e) {
            return comparer.wantsContent(compareEntry(e));
        };
        walk.onChecksumProblem = [&result](const ChecksumProblem& p) {
            result.contentNotCompared.push_back(p);
        };
        walk.checksumProgress = request.checksumProgress;
    }
    const ExportOutcome outcome = ExportBranch(walk, writer, control);
    // Copied before the status is looked at, so that the caller has the walk's result on failure
    // and cancel too.
    result.walk = outcome.walk;
    if (outcome.walk.status == WalkStatus::Unreadable) {
        result.status = CompareStatus::Failed;
        result.error = request.words.cannotRead + " " + DisplayName(result.root) + ": " +
                       (request.words.reason ? request.words.reason(outcome.walk.error)
                                             : std::string(std::strerror(outcome.walk.error)));
        return result;
    }
    // Must come before finish(): the comparer has seen only part of the branch, and entries not
    // reached yet would look as if they were gone.
    if (outcome.walk.status == WalkStatus::Cancelled) {
        result.status = CompareStatus::Cancelled;
        return result;
    }

    // Gives the caller's wording of an error number if there is one, else the system's.
    auto reason = [&request](int error) {
        return request.words.reason ? request.words.reason(error)
                                    : std::string(std::strerror(error));
    };
    // Folders unreadable on either side. Entries below them are missing from one side for that
    // reason alone, so finish() leaves their differences out and counts them.
    std::vector<std::string> folders;
    for (const SnapshotUnreadable& u : snapshot.header.unreadable) {
        folders.push_back(u.path);
        // In the caller's words where the error number is known, else the snapshot's.
        result.notCompared.push_back({u.path,
                                      u.error.empty() || (request.words.reason && u.errorNumber)
                                          ? reason(u.errorNumber)
                                          : u.error,
                                      true});
    }
    // These come after the snapshot's. A folder unreadable both then and now is listed twice, told
    // apart by the flag.
    for (const ExportUnreadable& u : writer.unreadable) {
        folders.push_back(u.path);
        result.notCompared.push_back({u.path, reason(u.error), false});
    }
    const CompareOutcome compared = comparer.finish(folders);
    result.totals = compared.totals;
    // Set after the assignment above, which replaces the totals as a whole. It is true also when
    // recorded checksums stood for the content.
    result.totals.contentCompared = algorithm.has_value();
    result.notComparedEntries = compared.notCompared;

    // From here on nothing fails or is cancelled, so the sink gets the full list with its totals.
    Lines lines(out);
    if (request.sidesLine)
        lines.add(request.sidesLine({request.snapshot, snapshot.header.root,
                                     snapshot.header.walkStarted, result.root}) +
                  "\n");
    for (const Difference& d : compared.differences)
        lines.add(DifferenceLine(d));
    lines.add(CompareTotalsLine(result.totals, request.words));
    if (request.notComparedLines) {
        for (const NotComparedFolder& f : result.notCompared)
            lines.add(NotComparedLine(f, request.words));
        // A file that changed while it was read gets words of its own; the other outcomes are
        // worded from the error number.
        for (const ChecksumProblem& p : result.contentNotCompared)
            lines.add(request.words.notCompared + ": " + DisplayName(p.path) + ": " +
                      (p.outcome == DigestOutcome::Changed ? request.words.changedWhileRead
                       : request.words.reason              ? request.words.reason(p.error)
                                                           : std::string(std::strerror(p.error))) +
                      "\n");
    }
    lines.flush();
    // Counts calls of add(), each of which passes one line: a sides line, two differences and the
    // totals make 4.
    result.lines = lines.count;
    return result;
}

} // namespace listavo
