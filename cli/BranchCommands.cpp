// SPDX-License-Identifier: GPL-3.0-or-later
// The listings of a whole branch (a folder and everything below it): dirs, names, all,
// summary, outline; and the one-column listing of a folder's files.

#include "CliCommand.h"

#include "BranchListings.h"
#include "ColumnListing.h"
#include "FileList.h"
#include "SnapshotOption.h"
#include "StandardOutput.h"
#include "TextFormat.h"

#include <cstring>
#include <memory>

namespace listavo::cli {

namespace {

// Defines the branch and column subcommands and runs the one that was chosen. Registration binds
// the command line options to one shared Options object and gives each subcommand a callback,
// which stores the work to be done in the registry instead of doing it at once. The work then
// picks the folder, from the disk or from an opened snapshot, writes the listing to standard
// output and turns the outcome into an exit code.
struct Options {
    int width = 50;
    bool noHeader = false;
    std::string mask = "*.*";
    bool relative = false;
    int mode = 1;
    int threads = -1;
    std::string folder;
    SnapshotChoice snapshot;
};

constexpr const char* kFolderInside = "FOLDER is then a path inside it (default: its root)";

// An empty folder means none was given, and the working folder stands in. With a snapshot the
// callers replace this result by a path inside the snapshot.
std::string targetFolder(const Options& o) {
    return o.folder.empty() ? FileList::WorkingFolder() : FileList::CanonicalFolder(o.folder);
}

// Sets up the walk, runs it and maps its result to an exit code. A snapshot that cannot be opened
// ends the command before anything is listed.
int runBranch(BranchCommand command, const Options& o) {
    BranchListingOptions options;
    options.root = targetFolder(o);
    options.mask = o.mask;
    options.relative = o.relative;
    options.header = !o.noHeader;
    WalkControl control;
    // Declared outside the block below because the walk gets a plain pointer to its folders; it
    // has to live until RunBranchListing has returned.
    OpenedSnapshot snapshot;
    if (!o.snapshot.snapshot.empty()) {
        if (!OpenChosenSnapshot(o.snapshot.snapshot, o.snapshot.catalogue, snapshot))
            return ExitUsage;
        // Built from the folder as it was typed, not from targetFolder's result, which would turn
        // an empty argument into the working folder of the disk.
        options.root = SnapshotFolderPath(snapshot, o.folder);
        // The header's date is the snapshot's: when the listing's state was the disk's.
        options.now = snapshot.folders->info().walkStarted.tv_sec;
        control.source = snapshot.folders.get();
    }
    control.cancel = &CancelRequested();
    control.threads = o.threads;
    // Each folder missing from the listing is named as the listing comes to it.
    control.onUnreadable = [](const UnreadableFolder& f) {
        printError("cannot read folder " + DisplayName(f.path) + ": " + std::strerror(f.error));
    };
    StdoutSink out;
    const BranchOutcome outcome = RunBranchListing(command, options, out, control);
    // The root itself could not be read, so there is no listing. This differs from unreadable
    // folders further down, which are reported during the walk and lead to ExitIncomplete at the
    // end.
    if (outcome.walk.status == WalkStatus::Unreadable) {
        printError("cannot read folder " + DisplayName(options.root) + ": " +
                   std::strerror(outcome.walk.error));
        return ExitFolder;
    }
    // A failed output is looked at before the unreadable folders, so its exit code wins over
    // ExitIncomplete.
    if (out.failed())
        return out.finish();
    return outcome.walk.unreadable.empty() ? ExitOk : ExitIncomplete;
}

// Lists a single folder through FileList, without a walk, so neither the thread count nor the mask
// is used here.
int runColumn(const Options& o) {
    FileList list;
    std::string error;
    OpenedSnapshot snapshot;
    std::string folder = targetFolder(o);
    if (!o.snapshot.snapshot.empty()) {
        if (!OpenChosenSnapshot(o.snapshot.snapshot, o.snapshot.catalogue, snapshot))
            return ExitUsage;
        // The source has to be set before setFolder, which is what reads the folder; set later,
        // the path inside the snapshot would be looked up on the disk.
        list.setSource(snapshot.folders.get());
        folder = SnapshotFolderPath(snapshot, o.folder);
    }
    if (!list.setFolder(folder, &error)) {
        printError("cannot read folder " + DisplayName(error));
        return ExitFolder;
    }
    LookupFailures failures;
    StdoutSink out;
    // ColumnLines also collects the files whose details could not be looked up, and listingOutcome
    // weighs them together with the result of the output.
    out.writeLines(ColumnLines(list, o.mode, &failures));
    return listingOutcome(out.finish(), failures, list.folder());
}

// One row of the table from which the subcommands are made. A further branch listing needs a row
// here and a BranchCommand value that RunBranchListing handles.
struct BranchCommandInfo {
    const char* name;
    BranchCommand command;
    const char* help;
    bool takesMask; // --mask and --relative
};

// The callbacks keep references to these rows, so the table must have static storage and not be
// local to the registering function.
const BranchCommandInfo branchCommands[] = {
    {"dirs", BranchCommand::Dirs,
     "The paths of the folder and of every folder below it, each ending in \"/\": a folder "
     "above its subfolders, subfolders in descending list order. Folders whose names begin "
     "with \".\" are neither listed nor entered; the root \"/\" itself is not listed.",
     false},
    {"names", BranchCommand::Names,
     "The paths of all files of the folder and of every folder below it: a folder's own "
     "files first (descending list order), then its subfolders' files. Begins with the date "
     "and path lines unless --no-header is given.",
     true},
    {"all", BranchCommand::All,
     "All files of the folder and below with size, date, time and attributes, the path and "
     "size in a 255-character column; every line in list order, the header lines included.",
     true},
    {"summary", BranchCommand::Summary,
     "One line per folder (as dirs) with the bytes and the number of its own files, under "
     "a column header, followed by the totals \"Files: \" and \"Bytes: \".",
     false},
    {"outline", BranchCommand::Outline,
     "The folder tree below the folder, fully expanded: the folder's path, then every "
     "folder's name indented by one tab per level, subfolders in list order.",
     false},
};

} // namespace

void registerBranchCommands(Registry& r) {
    // The parser writes into these fields and the stored work reads them after this function has
    // returned; the copies of the pointer held by the callbacks keep the object alive until then.
    auto opt = std::make_shared<Options>();
    auto common = [&opt](CLI::App* sub) {
        addIntegerOption(sub, "--width", opt->width, 0, 100000,
                         "accepted as by the other listings; these columns have fixed widths");
        sub->add_flag("--no-header", opt->noHeader,
                      "leave out the path and date header lines (names and all have them)");
        addFolderArgument(sub, opt->folder);
        addSnapshotOptions(sub, opt->snapshot, kFolderInside);
    };
    for (const auto& info : branchCommands) {
        auto* sub = r.app.add_subcommand(info.name, info.help);
        common(sub);
        // The default of -1 lies outside the accepted range of 0 to 64, so it can only mean that
        // the option was not given.
        addIntegerOption(sub, "--threads", opt->threads, 0, 64,
                         "reading threads beside the writing one (default: one per processor; "
                         "0 reads and writes in one thread)");
        // Commands without these options keep the defaults, the mask "*.*" and full paths, so
        // runBranch can pass both on without asking which command it runs.
        if (info.takesMask) {
            sub->add_option("--mask", opt->mask,
                            "list only files whose names match (\"*\" any run, \"?\" one "
                            "character, letter case ignored; default \"*.*\" = all); every "
                            "folder is still walked");
            sub->add_flag("--relative", opt->relative,
                          "paths relative to FOLDER instead of full paths");
        }
        // Parsing only records the choice. The inner function holds its own copy of the options
        // pointer and does not depend on the callback's lifetime.
        sub->callback([&r, opt, &info] {
            r.chosen = [opt, &info] { return runBranch(info.command, *opt); };
        });
    }
    auto* column = r.app.add_subcommand(
        "column", "One detail of the folder's files, one line per file in descending list "
                  "order: --mode 1 names, 2 sizes, 3 date and time, 4 attributes.");
    // Shares the same Options object and folder and snapshot arguments, but adds no thread option,
    // as runColumn would not use it.
    common(column);
    addIntegerOption(column, "--mode", opt->mode, 1, 4,
                     "1 names, 2 sizes, 3 date-times, 4 attributes");
    column->callback([&r, opt] { r.chosen = [opt] { return runColumn(*opt); }; });
}

} // namespace listavo::cli
