// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace listavo::cli {

// What a shell needs to complete a command line: the commands, their options and what
// each option's value or the command's argument is.
struct CompletionOption {
    std::vector<std::string> names; // "--width", "-h"
    std::string help;
    bool takesValue = false;
    std::vector<std::string> choices; // the values to offer, when there are few
};

struct CompletionCommand {
    std::string name;
    std::string help;
    std::vector<CompletionOption> options;
    // The command's argument: "folder", "file" or "" (reads standard input).
    std::string argument;
    // A command of commands (catalogue add, ...): their names, offered as its first word;
    // its options are all of theirs.
    std::vector<std::string> words;
};

struct CompletionModel {
    std::string program;
    std::vector<CompletionOption> options; // the program's own, before a command
    std::vector<CompletionCommand> commands;
};

// Reads the model from the command line the program parses with.
CompletionModel ReadCompletionModel(const CLI::App& app, const std::string& program);

// The completion scripts, each in the form its shell loads from its completions folder.
std::string BashCompletion(const CompletionModel& model);
std::string ZshCompletion(const CompletionModel& model);
std::string FishCompletion(const CompletionModel& model);

} // namespace listavo::cli
