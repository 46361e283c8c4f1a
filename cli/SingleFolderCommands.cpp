// SPDX-License-Identifier: GPL-3.0-or-later
// The listings of one folder's files: files, sizes, times, details.

#include "CliCommand.h"

#include "FileList.h"
#include "SingleListings.h"
#include "SnapshotOption.h"
#include "StandardOutput.h"
#include "TextFormat.h"

#include <memory>

namespace listavo::cli {

namespace {

using SingleListing = std::vector<std::string> (*)(const FileList&, const SingleListingOptions&);

// One row per command: the three texts and functions differ, everything else is common to the
// registration loop. The help text is set between "The folder's files: " and a closing period, so
// it begins in lower case and ends without one.
struct SingleCommand {
    const char* name;
    const char* help;
    SingleListing run;
};

// The callbacks keep references to these rows long after the loop has ended, which works because
// the array lives as long as the program.
const SingleCommand commands[] = {
    {"files", "names of the folder's files", ListNames},
    {"sizes", "names and sizes (the name filled to --width, the size ending one column before)",
     ListNamesSizes},
    {"times", "names, sizes, date and time", ListNamesSizesTimes},
    {"details", "names, sizes, date and time, attributes (the header comes last)", ListDetails},
};

struct Options {
    int width = 50;
    bool noHeader = false;
    std::string folder;
    SnapshotChoice snapshot;
};

} // namespace

void registerSingleFolderCommands(Registry& r) {
    // One object serves all the commands of the table, so each of them binds its options to the
    // same fields and defaults.
    auto opt = std::make_shared<Options>();
    for (const auto& cmd : commands) {
        auto* sub = r.app.add_subcommand(cmd.name, std::string("The folder's files: ") + cmd.help +
                                                       ". Folders are not listed.");
        addIntegerOption(sub, "--width", opt->width, 0, 100000,
                         "width of the name-and-size column, in characters (default 50)");
        sub->add_flag("--no-header", opt->noHeader, "leave out the path and date header lines");
        addFolderArgument(sub, opt->folder);
        addSnapshotOptions(sub, opt->snapshot,
                           "FOLDER is then a path inside it (default: its root)");
        sub->callback([&r, opt, &cmd] {
            r.chosen = [opt, &cmd] {
                FileList list;
                std::string error;
                std::string target = opt->folder.empty() ? FileList::WorkingFolder() : opt->folder;
                OpenedSnapshot snapshot;
                // Stays 0 for a listing of the disk; a snapshot puts the start of its walk here,
                // so that the listing is given the time of the recording.
                time_t now = 0;
                if (!opt->snapshot.snapshot.empty()) {
                    if (!OpenChosenSnapshot(opt->snapshot.snapshot, opt->snapshot.catalogue,
                                            snapshot))
                        return ExitUsage;
                    // The source has to be set before setFolder(), which would otherwise look for
                    // the snapshot's path on the disk. The list gets a plain pointer, so the
                    // snapshot must stay open while the listing runs.
                    list.setSource(snapshot.folders.get());
                    // Replaces the working folder chosen above: without FOLDER a snapshot is
                    // listed from its root.
                    target = SnapshotFolderPath(snapshot, opt->folder);
                    now = snapshot.folders->info().walkStarted.tv_sec;
                }
                if (!list.setFolder(target, &error)) {
                    printError("cannot read folder " + DisplayName(error));
                    return ExitFolder;
                }
                SingleListingOptions o;
                o.width = opt->width;
                o.header = !opt->noHeader;
                o.now = now;
                // The listing function notes its failed lookups here through the pointer in the
                // options; listingOutcome() weighs them only after the output's own result is
                // known.
                LookupFailures failures;
                o.failures = &failures;
                StdoutSink out;
                out.writeLines(cmd.run(list, o));
                return listingOutcome(out.finish(), failures, list.folder());
            };
        });
    }
}

} // namespace listavo::cli
