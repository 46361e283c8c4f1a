// listavo-cli: the listings of Listavo on standard output, without a window.

#include "FileList.h"
#include "SingleListings.h"

#include <CLI/CLI.hpp>

#include <clocale>
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace listavo;

constexpr int ExitFolder = 1;
constexpr int ExitUsage = 2;

void writeLines(const std::vector<std::string>& lines) {
    std::string buf;
    buf.reserve(1 << 16);
    for (const auto& l : lines) {
        buf += l;
        buf += '\n';
        if (buf.size() >= (1 << 16)) {
            std::fwrite(buf.data(), 1, buf.size(), stdout);
            buf.clear();
        }
    }
    std::fwrite(buf.data(), 1, buf.size(), stdout);
    std::fflush(stdout);
}

using SingleListing = std::vector<std::string> (*)(const FileList&, const SingleListingOptions&);

struct SingleCommand {
    const char* name;
    const char* help;
    SingleListing run;
};

const SingleCommand singleCommands[] = {
    {"files", "names of the folder's files", ListNames},
    {"sizes", "names and sizes (the name filled to --width, the size ending one column before)",
     ListNamesSizes},
    {"times", "names, sizes, date and time", ListNamesSizesTimes},
    {"details", "names, sizes, date and time, attributes (header at the end)", ListDetails},
};

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");

    CLI::App app{"Listavo on the command line: lists folders as plain text, one line per entry,\n"
                 "the same lines the Listavo window writes into its text pane."};
    app.require_subcommand(1, 1);
    app.set_help_all_flag("--help-all", "describe every command and its options");

    int width = 50;
    bool noHeader = false;
    std::string folder;
    const SingleCommand* chosen = nullptr;

    for (const auto& cmd : singleCommands) {
        auto* sub = app.add_subcommand(cmd.name, std::string("The current folder's files: ") +
                                                     cmd.help + ".");
        sub->add_option("--width", width,
                        "width of the name-and-size column, in characters (default 50)")
            ->check(CLI::Range(0, 100000));
        sub->add_flag("--no-header", noHeader, "leave out the path and date header lines");
        sub->add_option("FOLDER", folder, "the folder to list (default: the working folder)");
        sub->callback([&chosen, &cmd] { chosen = &cmd; });
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "listavo-cli: " << e.what() << "\n"
                  << "Run 'listavo-cli --help' for the commands.\n";
        return ExitUsage;
    }

    FileList list;
    std::string error;
    const std::string target = folder.empty() ? FileList::WorkingFolder() : folder;
    if (!list.setFolder(target, &error)) {
        std::cerr << "listavo-cli: cannot read folder " << error << "\n";
        return ExitFolder;
    }
    SingleListingOptions opt;
    opt.width = width;
    opt.header = !noHeader;
    writeLines(chosen->run(list, opt));
    return 0;
}
