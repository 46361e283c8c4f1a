// SPDX-License-Identifier: GPL-3.0-or-later
// compare: what changed in a branch since a snapshot (the JSON export) was taken, one line
// per difference. Exit codes as diff has them: 0 nothing changed, 1 something did, 2
// trouble.

#include "CliCommand.h"

#include "CompareBranch.h"
#include "FileList.h"
#include "StandardOutput.h"
#include "TextFormat.h"

#include <memory>

namespace listavo::cli {

namespace {

constexpr int ExitSame = 0;
constexpr int ExitDifferent = 1;
constexpr int ExitTrouble = 2;

struct Options {
    std::string snapshot;
    std::string folder;
    int threads = -1;
    bool content = false;
};

int runCompare(const Options& o) {
    CompareRequest request;
    request.snapshot = o.snapshot;
    request.content = o.content ? CompareRequest::Content::Required : CompareRequest::Content::Off;
    if (!o.folder.empty())
        request.folder = FileList::CanonicalFolder(o.folder);
    WalkControl control;
    control.cancel = &CancelRequested();
    control.threads = o.threads;
    StdoutSink out;
    const CompareResult result = CompareBranch(request, out, control);
    if (result.status == CompareStatus::Failed) {
        printError(result.error);
        return ExitTrouble;
    }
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
        out.finish("the differences");
        return ExitTrouble;
    }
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
    sub->add_option("SNAPSHOT", opt->snapshot, "the JSON export to compare with")
        ->required()
        ->type_name("FILE");
    addIntegerOption(sub, "--threads", opt->threads, 0, 64,
                     "reading threads beside the writing one (default: one per processor; "
                     "0 reads and writes in one thread)");
    sub->add_flag("--content", opt->content,
                  "also read every file whose size and time are unchanged and whose snapshot "
                  "entry has a checksum (export --checksum), and report one whose content "
                  "differs as \"! path\" (a silent change)");
    sub->add_option("FOLDER", opt->folder, "the folder to compare (default: the snapshot's root)")
        ->check(CLI::Validator(
            [](const std::string& text) {
                return text.empty() ? std::string("the folder is empty (leave FOLDER out to "
                                                  "compare the snapshot's root)")
                                    : std::string();
            },
            ""));
    sub->callback([&r, opt] { r.chosen = [opt] { return runCompare(*opt); }; });
}

} // namespace listavo::cli
