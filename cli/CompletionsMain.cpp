// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the shell completions of listavo-cli (bash, zsh, fish) into a folder, from the
// same command line the program parses with. Run by the build; not installed.

#include "CliCommand.h"
#include "CompletionScripts.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    using namespace listavo::cli;
    if (argc != 2) {
        std::cerr << "usage: listavo-cli-completions FOLDER\n";
        return 2;
    }
    CLI::App app;
    describeProgram(app);
    Work chosen;
    Registry registry{app, chosen};
    registerCommands(registry);
    const CompletionModel model = ReadCompletionModel(app, "listavo-cli");

    const std::string folder = argv[1];
    const std::pair<const char*, std::string> files[] = {
        {"listavo-cli", BashCompletion(model)},
        {"_listavo-cli", ZshCompletion(model)},
        {"listavo-cli.fish", FishCompletion(model)},
    };
    for (const auto& [name, text] : files) {
        const std::string path = folder + "/" + name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            std::cerr << "listavo-cli-completions: cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
