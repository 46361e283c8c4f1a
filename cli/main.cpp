// listavo-cli: the listings of Listavo on standard output, without a window.

#include "CliCommand.h"

#include <clocale>
#include <iostream>

int main(int argc, char** argv) {
    using namespace listavo::cli;
    std::setlocale(LC_ALL, "");

    CLI::App app{"Listavo on the command line: lists folders as plain text, one line per entry,\n"
                 "the same lines the Listavo window writes into its text pane."};
    app.require_subcommand(1, 1);
    app.set_help_all_flag("--help-all", "describe every command and its options");

    Work chosen;
    Registry registry{app, chosen};
    registerSingleFolderCommands(registry);
    registerTextCommands(registry);
    registerBranchCommands(registry);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "listavo-cli: " << e.what() << "\n"
                  << "Run 'listavo-cli --help-all' for the commands.\n";
        return ExitUsage;
    }
    return chosen ? chosen() : ExitUsage;
}
