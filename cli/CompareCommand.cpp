// SPDX-License-Identifier: GPL-3.0-or-later
// compare: what changed in a branch since a snapshot (the JSON export) was taken, one line
// per difference. Exit codes as diff has them: 0 nothing changed, 1 something did, 2
// trouble.

#include "CliCommand.h"

#include "CompareBranch.h"
#include "FileList.h"
#include "SnapshotOption.h"
#include "SnapshotTime.h"
#include "StandardOutput.h"
#include "TextFormat.h"

#include <memory>

namespace listavo::cli {

namespace {

// Compares a recorded state with a later one and turns the outcome into an exit code. The parser
// fills an Options, and its callback stores runCompare as the work to do later. runCompare settles
// the two sides: before is a JSON file or a catalogued snapshot, after is the disk or a second
// catalogued snapshot. CompareBranch then writes the differences to standard output, and what
// could not be compared is reported once it has returned.
constexpr int ExitSame = 0;
constexpr int ExitDifferent = 1;
// Also the answer when nothing differed but something was left uncompared. An interrupt has its
// own code, ExitInterrupted.
constexpr int ExitTrouble = 2;

struct Options {
    // The first positional argument. With --snapshot it holds the folder instead, see runCompare.
    std::string snapshot;
    std::string folder;
    // -1 stands for "not given", as 0 is a valid choice (one thread) and the option's range starts
    // there.
    int threads = -1;
    bool content = false;
    SnapshotChoice catalogued; // --snapshot, --catalogue
    std::string against;       // --against
};

// A catalogued snapshot as compare's snapshot side.
RecordedSnapshot recordedSide(const OpenedSnapshot& s) {
    const SnapshotInfo& info = s.folders->info();
    // The folders pointer is borrowed, so the OpenedSnapshot has to stay alive as long as the
    // result is used.
    return {s.folders.get(), info.root, info.mask,
            SnapshotTimeText(
                LocalSnapshotTime(info.walkStarted.tv_sec, uint32_t(info.walkStarted.tv_nsec))),
            info.checksum};
}

// Checks the combination of arguments before it opens a snapshot, so wrong usage is reported
// without touching the catalogue. Every path returns one of the three codes above or
// ExitInterrupted.
int runCompare(const Options& o) {
    CompareRequest request;
    request.snapshot = o.snapshot;
    request.content = o.content ? CompareRequest::Content::Required : CompareRequest::Content::Off;
    std::string folder = o.folder;
    WalkControl control;
    control.cancel = &CancelRequested();
    control.threads = o.threads;
    // Declared at function level because request and control keep plain pointers into them: inside
    // the branches below they would be gone before CompareBranch runs.
    OpenedSnapshot before, after;
    if (!o.catalogued.snapshot.empty()) {
        // The one argument given is the folder: the snapshot is named by --snapshot.
        if (!o.snapshot.empty() && !o.folder.empty()) {
            printError("compare --snapshot takes FOLDER alone, not a snapshot file as well");
            return ExitTrouble;
        }
        // The parser puts a lone argument into SNAPSHOT: "compare --snapshot old /data" gives
        // o.snapshot "/data" and an empty o.folder, so folder becomes "/data" here. With no
        // argument it stays empty.
        if (folder.empty())
            folder = o.snapshot;
        // Tested after the shift above, so that a folder which arrived as SNAPSHOT is refused too.
        if (!o.against.empty() && !folder.empty()) {
            printError("compare --against compares two snapshots and takes no FOLDER");
            return ExitTrouble;
        }
        if (!OpenChosenSnapshot(o.catalogued.snapshot, o.catalogued.catalogue, before))
            return ExitTrouble;
        request.recorded = recordedSide(before);
        // Replaces the value set at the top, which in this branch can be the folder.
        request.snapshot = o.catalogued.snapshot;
        if (!o.against.empty()) {
            if (!OpenChosenSnapshot(o.against, o.catalogued.catalogue, after))
                return ExitTrouble;
            // The second snapshot takes the disk's place: its root is the folder and
            // control.source supplies its entries. A filled request.folder also skips the
            // canonicalising below.
            request.folder = after.folders->info().root;
            request.sourceChecksum = after.folders->info().checksum;
            control.source = after.folders.get();
        }
    } else if (!o.against.empty()) {
        // Comes before the test for a missing SNAPSHOT, so --against on its own gets the message
        // that names it.
        printError("--against needs --snapshot: it compares two catalogued snapshots");
        return ExitTrouble;
    } else if (o.snapshot.empty()) {
        printError("SNAPSHOT is required (or --snapshot NAME from the catalogue)");
        return ExitTrouble;
    }
    // A folder left out stays empty in the request, which stands for the snapshot's root.
    if (!folder.empty() && request.folder.empty())
        request.folder = FileList::CanonicalFolder(folder);
    StdoutSink out;
    const CompareResult result = CompareBranch(request, out, control);
    if (result.status == CompareStatus::Failed) {
        printError(result.error);
        return ExitTrouble;
    }
    // A cancelled comparison is not always an interrupt: if the output failed as well, that
    // decides and the code is 2.
    if (result.status == CompareStatus::Cancelled)
        return out.failed() ? ExitTrouble : ExitInterrupted;
    for (const NotComparedFolder& f : result.notCompared)
        printError((f.inSnapshot
                        ? "folder " + DisplayName(f.path) +
                              " could not be read when the snapshot was taken (" + f.reason + ")"
                        : "cannot read folder " + DisplayName(f.path) + ": " + f.reason) +
                   "; not compared");
    for (const ChecksumProblem& p : result.contentNotCompared)
        printError(ChecksumProblemText(p) + "; content not compared");
    if (out.failed()) {
        // export returns the value of finish as its exit code; here it is dropped, since trouble
        // is 2 for compare.
        out.finish("the differences");
        return ExitTrouble;
    }
    // A difference found outweighs gaps: one changed file and one unreadable folder give 1, the
    // unreadable folder alone gives 2.
    if (result.totals.any())
        return ExitDifferent;
    // "Nothing changed" cannot be said of folders or files that were not compared.
    return result.notCompared.empty() && result.contentNotCompared.empty() ? ExitSame : ExitTrouble;
}

} // namespace

void registerCompareCommands(Registry& r) {
    auto opt = std::make_shared<Options>();
    auto* sub = r.app.add_subcommand(
        "compare",
        "What changed in FOLDER since SNAPSHOT (a JSON export) was taken, in list order of "
        "path: \"+ path\" new, \"- path\" gone, \"~ path\" with what changed (type, size, "
        "time, link target), then the totals. Folders count only as there or not. Exit "
        "code 0 when nothing changed, 1 when something did, 2 on trouble (a bad snapshot, "
        "an unreadable FOLDER, folders not compared and nothing else found). With --content, "
        "also \"! path\": a file whose content changed while its size and time did not.");
    // Not marked required, because --snapshot can replace it; runCompare checks for it. It has to
    // be added before FOLDER, as positionals are filled in the order they are added.
    sub->add_option("SNAPSHOT", opt->snapshot,
                    "the JSON export to compare with (left out with --snapshot)")
        ->type_name("FILE");
    addSnapshotOptions(sub, opt->catalogued,
                       "compare FOLDER (default: the snapshot's root) with that snapshot");
    sub->add_option("--against", opt->against,
                    "with --snapshot: compare that snapshot (before) with this one (after) "
                    "instead of the disk")
        ->type_name("NAME[@ID]");
    addIntegerOption(sub, "--threads", opt->threads, 0, 64,
                     "reading threads beside the writing one (default: one per processor; "
                     "0 reads and writes in one thread)");
    sub->add_flag("--content", opt->content,
                  "also read every file whose size and time are unchanged and whose snapshot "
                  "entry has a checksum (export --checksum, catalogue add --checksum), and "
                  "report one whose content differs as \"! path\" (a silent change); with "
                  "--against, the checksums both snapshots hold");
    sub->add_option("FOLDER", opt->folder, "the folder to compare (default: the snapshot's root)")
        ->check(CLI::Validator(
            [](const std::string& text) {
                // runCompare reads an empty folder as "left out", so an empty argument, say from
                // an unset shell variable, would otherwise quietly compare the snapshot's root.
                return text.empty() ? std::string("the folder is empty (leave FOLDER out to "
                                                  "compare the snapshot's root)")
                                    : std::string();
            },
            ""));
    // Parsing only stores the work. The lambdas share ownership of opt, so the parsed values
    // outlive this function; r is held by reference and must still exist when the callback runs.
    sub->callback([&r, opt] { r.chosen = [opt] { return runCompare(*opt); }; });
}

} // namespace listavo::cli
