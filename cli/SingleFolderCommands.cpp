// The listings of one folder's files: files, sizes, times, details.

#include "CliCommand.h"

#include "FileList.h"
#include "SingleListings.h"

#include <memory>

namespace listavo::cli {

namespace {

using SingleListing = std::vector<std::string> (*)(const FileList&, const SingleListingOptions&);

struct SingleCommand {
    const char* name;
    const char* help;
    SingleListing run;
};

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
};

} // namespace

void registerSingleFolderCommands(Registry& r) {
    auto opt = std::make_shared<Options>();
    for (const auto& cmd : commands) {
        auto* sub = r.app.add_subcommand(cmd.name, std::string("The folder's files: ") + cmd.help +
                                                       ". Folders are not listed.");
        sub->add_option("--width", opt->width,
                        "width of the name-and-size column, in characters (default 50)")
            ->check(CLI::Range(0, 100000));
        sub->add_flag("--no-header", opt->noHeader, "leave out the path and date header lines");
        sub->add_option("FOLDER", opt->folder, "the folder to list (default: the working folder)");
        sub->callback([&r, opt, &cmd] {
            r.chosen = [opt, &cmd] {
                FileList list;
                std::string error;
                const std::string target =
                    opt->folder.empty() ? FileList::WorkingFolder() : opt->folder;
                if (!list.setFolder(target, &error)) {
                    printError("cannot read folder " + error);
                    return ExitFolder;
                }
                SingleListingOptions o;
                o.width = opt->width;
                o.header = !opt->noHeader;
                LineWriter().writeAll(cmd.run(list, o));
                return ExitOk;
            };
        });
    }
}

} // namespace listavo::cli
