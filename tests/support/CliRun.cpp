// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRun.h"

#include "Files.h"
#include "TempTree.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Command lines go through popen in Capture, which collects standard output alone. RunShell wraps
// that with a scratch file for standard error, while RunSelfAsNobody merges both streams into one.
const char* const kAsNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";

// Tests -1 first because it is pclose's failure, not a wait status; death by signal gives -1 too.
int ExitCode(int status) {
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs `line` through popen and reads all it writes on standard output.
CliResult Capture(const std::string& line) {
    CliResult r;
    FILE* p = ::popen(line.c_str(), "r");
    if (!p) {
        r.err = "cannot start the shell";
        return r;
    }
    std::array<char, 4096> buf;
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0)
        r.out.append(buf.data(), n);
    // Closed only after end of file, so the shell never writes into a closed pipe.
    r.code = ExitCode(::pclose(p));
    return r;
}

} // namespace

std::string ShellQuote(const std::string& s) {
    std::string quoted = "'";
    // A quote cannot be escaped inside single quotes, so the word is closed and reopened around
    // it: a'b becomes 'a'\''b'.
    for (char c : s)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

CliResult RunShell(const std::string& line) {
    TempTree scratch;
    const std::string errFile = scratch.path("stderr");
    // The braces make the redirection cover every command in the line, and the newline ends the
    // last one even after a trailing comment.
    CliResult r = Capture("{ " + line + "\n} 2>" + ShellQuote(errFile));
    r.err += ReadFile(errFile);
    return r;
}

CliResult RunShell(const std::string& line, const std::string& input, bool throughPipe) {
    TempTree scratch;
    const std::string in = ShellQuote(scratch.path("stdin"));
    WriteFile(scratch.path("stdin"), input);
    return RunShell(throughPipe ? "cat " + in + " | " + line : line + " <" + in);
}

std::string AsNobodyPrefix() {
    return ::geteuid() == 0 ? kAsNobody : "";
}

CliResult RunSelfAsNobody(const std::string& args, const std::string& environment) {
    // Resolved here, since within the command line /proc/self would be another process.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    return Capture(environment + (environment.empty() ? "" : " ") + kAsNobody + ShellQuote(self) +
                   " " + args + " 2>&1");
}
