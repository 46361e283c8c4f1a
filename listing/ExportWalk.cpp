// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportWalk.h"

#include "PathText.h"
#include "RecordedFiles.h"
#include "WalkPolicies.h"

namespace listavo {

namespace {

// The export policy writes no text of its own into the walk's output.
class NoLines : public LineSink {
public:
    void write(std::string_view) override {}
    bool gathers() const override { return true; }
};

timespec now() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return t;
}

} // namespace

// Runs the walk with a policy that reports through `run`: it calls begin() at the first folder,
// then entry() for each record, and leaves the root's path and the totals there. This function
// reads them afterwards and calls end(). `run` and the checksum wrappers must therefore outlive
// the walk.
ExportOutcome ExportBranch(const ExportRequest& request, EntryWriter& target,
                           const WalkControl& control) {
    std::unique_ptr<EntryChecksums> checksums;
    std::unique_ptr<RecordedChecksums> recorded;
    // At most one wrapper is made. With a recorded source `request.checksum` is ignored, even when
    // no recorded algorithm is named.
    if (control.source) {
        if (!request.recordedChecksum.empty())
            recorded = std::make_unique<RecordedChecksums>(target, *control.source, request.root,
                                                           request.recordedChecksum);
    } else if (request.checksum) {
        ChecksumSettings settings;
        settings.algorithm = *request.checksum;
        settings.cancel = control.cancel;
        settings.progress = request.checksumProgress;
        settings.readers = request.checksumReaders;
        checksums =
            std::make_unique<EntryChecksums>(target, settings, request.checksumWanted,
                                             request.onChecksumProblem, request.checksumKnown);
    }
    // The policy sees only this writer; a wrapper stands between it and `target`. The casts give
    // the branches one common type.
    EntryWriter& writer = checksums  ? static_cast<EntryWriter&>(*checksums)
                          : recorded ? static_cast<EntryWriter&>(*recorded)
                                     : target;
    ExportRun run;
    run.writer = &writer;
    run.header.program = request.program;
    run.header.version = LISTAVO_VERSION;
    run.header.root = request.root;
    run.header.walkStarted =
        request.walkStarted.tv_sec || request.walkStarted.tv_nsec ? request.walkStarted : now();
    run.source = control.source;
    run.header.mask = request.mask;
    PolicySettings settings;
    settings.exportRun = &run;
    const std::unique_ptr<WalkPolicy> policy = MakeWalkPolicy("export", settings);
    NoLines none;

    ExportOutcome outcome;
    outcome.walk = WalkBranch(request.root, request.mask, *policy, none, control);
    // `outcome.status` still has its default, Completed, so callers must look at `walk.status`
    // first.
    if (outcome.walk.status == WalkStatus::Unreadable)
        return outcome;
    // Keeps begin() ahead of the end() below even when no folder was passed.
    if (!run.begun) // cancelled before the root was written
        writer.begin(run.header);

    ExportClosing closing;
    closing.walkFinished =
        request.walkFinished.tv_sec || request.walkFinished.tv_nsec ? request.walkFinished : now();
    const std::string& root = run.rootPath;
    // Paths are made relative to the root as the walk named it, in the form the entries use, so
    // both can be matched.
    for (const UnreadableFolder& f : outcome.walk.unreadable) {
        ExportUnreadable& u = closing.unreadable.emplace_back();
        u.error = f.error;
        u.path = PathRemainder(f.path, root);
        if (u.path.empty())
            u.path.push_back('.'); // the root itself
    }
    // A cancel outranks unreadable folders: with both, the status is Cancelled and the list is
    // still handed on.
    if (outcome.walk.status == WalkStatus::Cancelled)
        closing.status = ExportStatus::Cancelled;
    else if (!closing.unreadable.empty())
        closing.status = ExportStatus::Incomplete;
    closing.totals = run.totals;
    outcome.status = closing.status;
    outcome.totals = run.totals;
    writer.end(closing);
    // Read after end(), so whatever the wrapper counts during the closing is included.
    if (checksums) {
        outcome.checksumProblems = checksums->problems();
        outcome.checksumsReused = checksums->reused();
    }
    return outcome;
}

} // namespace listavo
