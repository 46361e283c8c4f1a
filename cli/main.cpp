// SPDX-License-Identifier: GPL-3.0-or-later
// listavo-cli: the listings of Listavo on standard output, without a window.

#include "CliCommand.h"
#include "StandardOutput.h"

#include <clocale>
#include <cstring>
#include <iostream>

namespace {

using namespace listavo::cli;

// What CLI11 reports as "A subcommand is required" when no command was recognised, said
// plainly: the word that is no command, an option the program does not have, or nothing.
std::string commandProblem(const CLI::App& app, int argc, char** argv) {
    std::string names;
    for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
        names += (names.empty() ? "" : ", ") + sub->get_name();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.empty() || arg[0] != '-')
            return "unknown command '" + arg + "' (the commands: " + names + ")";
        if (arg.rfind("--help", 0) != 0 && arg != "-h")
            return "unknown option '" + arg + "': a command comes first (" + names + ")";
    }
    return "a command is required: " + names;
}

} // namespace

int main(int argc, char** argv) {
    GuardStandardStreams();
    std::setlocale(LC_ALL, "");

    CLI::App app;
    describeProgram(app);
    Work chosen;
    Registry registry{app, chosen};
    registerCommands(registry);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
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
