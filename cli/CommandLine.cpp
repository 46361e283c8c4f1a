// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of listavo-cli as a whole: its description, its own flags, its commands.

#include "CliCommand.h"

namespace listavo::cli {

// Builds the root of the command line: describeProgram gives the CLI::App its texts, version flag
// and one-command rule, and registerCommands adds the commands through a Registry. The program
// that writes the shell completions calls both too, so a change here also reaches the generated
// scripts.
void describeProgram(CLI::App& app) {
    app.description("Listavo on the command line: lists folders as plain text, one line per "
                    "entry,\nthe same lines the Listavo window writes into its text pane.");
    // Exactly one command: none or two is a parse error. compare and export store their work in
    // the same r.chosen, so a second command would replace the first one's.
    app.require_subcommand(1, 1);
    app.set_help_all_flag("--help-all", "describe every command and its options");
    app.footer("Exit codes:\n"
               "  0    done\n"
               "  1    the folder or standard input cannot be read, or the output cannot be\n"
               "       written (a full disk, a closed output, a reader gone)\n"
               "  2    wrong usage\n"
               "  3    listed, but some folders below could not be read: each is named on\n"
               "       standard error and lists as empty; or some files' details could not\n"
               "       be read (a folder that may be read but not searched): they are left\n"
               "       out and counted on standard error\n"
               "  130  interrupted by Ctrl-C (128 + the signal's number for SIGTERM, SIGHUP)\n"
               "compare answers as diff does: 0 nothing changed, 1 something changed, 2 trouble.\n"
               "catalogue answers 2 on bad input; catalogue search as grep does: 0 hits, 1 none.\n"
               "Whatever ends a command, standard output holds whole lines only.\n");
    app.set_version_flag("--version", std::string("listavo-cli ") + LISTAVO_VERSION,
                         "print the version and exit");
}

// The order of the calls is kept by CLI11, and so is the order of the commands in the completion
// scripts.
void registerCommands(Registry& r) {
    registerSingleFolderCommands(r);
    registerTextCommands(r);
    registerBranchCommands(r);
    registerExportCommands(r);
    registerCompareCommands(r);
    registerHashCommands(r);
    registerCatalogueCommands(r);
    registerCatalogueCopyCommand(r);
}

} // namespace listavo::cli
