// listavo-cli: the listings of Listavo on standard output, without a window.

#include "CliCommand.h"
#include "StandardOutput.h"

#include <clocale>
#include <cstring>
#include <iostream>

namespace {

using namespace listavo::cli;

// What CLI11 reports as "A subcommand is required" when the command is missing or unknown,
// said plainly.
std::string commandProblem(const CLI::App& app, int argc, char** argv) {
    std::string names;
    for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
        names += (names.empty() ? "" : ", ") + sub->get_name();
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] != '-')
            return "unknown command '" + std::string(argv[i]) + "' (the commands: " + names + ")";
    return "a command is required: " + names;
}

} // namespace

int main(int argc, char** argv) {
    GuardStandardStreams();
    std::setlocale(LC_ALL, "");

    CLI::App app{"Listavo on the command line: lists folders as plain text, one line per entry,\n"
                 "the same lines the Listavo window writes into its text pane."};
    app.require_subcommand(1, 1);
    app.set_help_all_flag("--help-all", "describe every command and its options");
    app.footer("Exit codes: 0 done; 1 the folder or standard input cannot be read, or the "
               "output cannot be written; 2 wrong usage; 3 listed, but some folders below "
               "could not be read (each is named on standard error and lists as empty); 130 "
               "interrupted (Ctrl-C), 128 + the signal's number for other signals that end "
               "it. Only whole lines are ever written.");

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
        const bool noCommand =
            app.get_subcommands().empty() && dynamic_cast<const CLI::RequiredError*>(&e) != nullptr;
        printError(noCommand ? commandProblem(app, argc, argv) : std::string(e.what()));
        std::cerr << "Run 'listavo-cli --help-all' for the commands.\n";
        return ExitUsage;
    }
    if (!chosen)
        return ExitUsage;
    // Signals end the program between two blocks of lines (threads started from now on
    // inherit the blocked signals).
    CatchInterrupts();
    const int code = chosen();
    // A command cut short by a signal ends as the signal says, not as the cut work did.
    const int signalled = SignalExitCode();
    return signalled ? signalled : code;
}
