// SPDX-License-Identifier: GPL-3.0-or-later
#include "TreeMaker.h"

#include "CliRun.h"

// Runs the Python tree maker through the shell, drops its normal output and turns a non-zero exit
// code into a message with its error output.
std::string MakeTree(const std::string& root, const std::string& profile) {
    const CliResult r = RunShell("python3 " + ShellQuote(LISTAVO_MKTREE) + " --profile " +
                                 ShellQuote(profile) + " " + ShellQuote(root) + " >/dev/null");
    if (r.code == 0)
        return "";
    return "mktree.py --profile " + profile + " failed with " + std::to_string(r.code) + ": " +
           r.err;
}
