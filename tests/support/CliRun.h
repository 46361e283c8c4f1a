// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs listavo-cli (or any shell command line around it) for the command-line tests and
// captures its exit code, standard output and standard error apart.

#include "TempTree.h"

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

struct CliResult {
    int code = -1; // the exit code; -1 when the shell was ended by a signal
    std::string out;
    std::string err;
};

// `s` as one word of a shell command line, whatever it contains.
std::string ShellQuote(const std::string& s);

// Runs a shell command line.
CliResult RunShell(const std::string& line);

// Runs a shell command line with `input` on its standard input: from a file, or with
// `throughPipe`, through a pipe (a reader that cannot seek and gets it in pieces).
CliResult RunShell(const std::string& line, const std::string& input, bool throughPipe = false);

// Runs this test program once more as the user nobody (through setpriv), with `args`;
// standard error comes with standard output. For tests of permissions, which root passes.
CliResult RunSelfAsNobody(const std::string& args, const std::string& environment = {});

// "setpriv ... " that makes a command line run as the user nobody when the tests run as
// root, else nothing.
std::string AsNobodyPrefix();

#ifdef LISTAVO_CLI
// Runs "listavo-cli <args>", the arguments as a shell would split them.
inline CliResult RunCli(const std::string& args) {
    return RunShell(std::string(LISTAVO_CLI) + " " + args);
}
inline CliResult RunCli(const std::string& args, const std::string& input,
                        bool throughPipe = false) {
    return RunShell(std::string(LISTAVO_CLI) + " " + args, input, throughPipe);
}
#endif
