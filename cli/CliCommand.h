// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderSearch.h"

#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <vector>

namespace listavo::cli {

constexpr int ExitOk = 0;
constexpr int ExitFolder = 1; // the folder cannot be read, or the output cannot be written
constexpr int ExitUsage = 2;
constexpr int ExitIncomplete = 3; // listed, but some folders or files could not be read
constexpr int ExitInterrupted = 130;

// What a command group registers: the subcommands on the app, each with a callback that
// records the work to run once parsing succeeded. The work returns the exit code.
using Work = std::function<int()>;

struct Registry {
    CLI::App& app;
    Work& chosen;
};

void registerSingleFolderCommands(Registry& r);
void registerTextCommands(Registry& r);
void registerBranchCommands(Registry& r);
void registerExportCommands(Registry& r);
void registerCompareCommands(Registry& r);
void registerHashCommands(Registry& r);
void registerCatalogueCommands(Registry& r);
void registerCatalogueCopyCommand(Registry& r); // after registerCatalogueCommands

// Adds an integer option read as decimal digits with an optional sign, as the window reads
// its numbers: "010" is ten, "+20" twenty, "0x10" no number. A value that is no whole
// number or lies outside [min, max] is a usage error that says so.
CLI::Option* addIntegerOption(CLI::App* command, const std::string& name, int& value, int min,
                              int max, const std::string& help);

// The program's description, its own flags (help, version) and its exit codes; then every
// command. The program parses with them, and the shell completions are generated from them.
void describeProgram(CLI::App& app);
void registerCommands(Registry& r);

// Adds the FOLDER argument. An empty FOLDER (as an unset shell variable gives) is a usage
// error, not the working folder, which is the default only when FOLDER is left out.
CLI::Option* addFolderArgument(CLI::App* command, std::string& folder);

// Prints "listavo-cli: <message>" on standard error.
void printError(const std::string& message);

// The exit code of a listing of one folder's files that wrote its lines and ended with
// `written` (the output's own code): ExitIncomplete, with a message, when files were left
// out because their details could not be looked up.
int listingOutcome(int written, const LookupFailures& failures, const std::string& folder);

} // namespace listavo::cli
