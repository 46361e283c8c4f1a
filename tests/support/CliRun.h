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
    int code = -1;
    std::string out;
    std::string err;
};

inline std::string ShellQuote(const std::string& s) {
    return "'" + s + "'";
}

inline CliResult RunShell(const std::string& line) {
    TempTree scratch;
    const std::string errFile = scratch.path("stderr");
    CliResult r;
    FILE* p = ::popen((line + " 2>" + errFile).c_str(), "r");
    std::array<char, 4096> buf;
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0)
        r.out.append(buf.data(), n);
    const int status = ::pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (FILE* e = std::fopen(errFile.c_str(), "r")) {
        while ((n = std::fread(buf.data(), 1, buf.size(), e)) > 0)
            r.err.append(buf.data(), n);
        std::fclose(e);
    }
    return r;
}
