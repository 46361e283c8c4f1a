// SPDX-License-Identifier: GPL-3.0-or-later
// Standard output of every command: a write that fails is an error with exit code 1, and a
// command ended by a signal leaves whole lines only.

#include "CliRun.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

const char* const everyCommand[] = {"files", "sizes", "times",   "details", "column", "dirs",
                                    "names", "all",   "summary", "outline", "sort",   "count"};

// Runs a shell command line with standard output a pipe whose reader is gone already and
// SIGPIPE ignored, so each write fails with EPIPE instead of ending the program.
CliResult RunIntoClosedPipe(const std::string& line) {
    TempTree scratch;
    const std::string errFile = scratch.path("stderr");
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    ::close(fds[0]);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(err, STDERR_FILENO);
        ::signal(SIGPIPE, SIG_IGN);
        ::execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    CliResult r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errFile);
    r.err.assign(std::istreambuf_iterator<char>(err), {});
    return r;
}

} // namespace

// A full disk, a closed standard output and a reader that went away: every command says
// so on standard error and ends with 1, whatever it writes.
TEST(CliOutput, WriteFailuresAreErrors) {
    TempTree t;
    for (int i = 0; i < 20; ++i)
        t.file("Data/sub/file-" + std::to_string(i) + ".txt", 10);
    t.file("Data/top.txt", 3);
    const std::string input = t.path("input.txt");
    {
        std::ofstream in(input);
        for (int i = 0; i < 100; ++i)
            in << "line " << i << "\n";
    }

    for (const char* cmd : everyCommand) {
        const std::string line = std::string(LISTAVO_CLI) + " " + cmd + " " +
                                 (cmd == std::string("sort") || cmd == std::string("count")
                                      ? std::string()
                                      : ShellQuote(t.path("Data"))) +
                                 " <" + ShellQuote(input);
        const CliResult full = RunShell(line + " >/dev/full");
        EXPECT_EQ(full.code, 1) << cmd;
        EXPECT_NE(full.err.find("No space left on device"), std::string::npos) << cmd << full.err;

        const CliResult closed = RunShell(line + " >&-");
        EXPECT_EQ(closed.code, 1) << cmd;
        EXPECT_NE(closed.err.find("cannot write"), std::string::npos) << cmd << closed.err;

        const CliResult broken = RunIntoClosedPipe(line);
        EXPECT_EQ(broken.code, 1) << cmd;
        EXPECT_NE(broken.err.find("Broken pipe"), std::string::npos) << cmd << broken.err;
    }
}

// A signal while the command waits for a slow reader: the program ends with 128 + the
// signal's number, and what came out are whole lines, the listing's first ones.
TEST(CliOutput, SignalsEndOnWholeLines) {
    TempTree t;
    // One folder big enough for the single-folder listings, a branch for the walks.
    for (int f = 0; f < 6000; ++f)
        t.file("One/a-rather-long-file-name-to-fill-the-pipe-" + std::to_string(f));
    for (int d = 0; d < 100; ++d)
        for (int f = 0; f < 50; ++f)
            t.file("Branch/F" + std::to_string(d) + "/a-rather-long-file-name-" +
                   std::to_string(f));

    const struct {
        const char* command;
        const char* folder;
        int signal;
    } cases[] = {
        {"names", "Branch", SIGINT},
        {"files", "One", SIGINT},
        {"sizes", "One", SIGTERM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        std::string folder = t.path(c.folder);
        const std::string full = RunShell(std::string(LISTAVO_CLI) + " " + c.command +
                                          " --no-header " + ShellQuote(folder))
                                     .out;
        ASSERT_GT(full.size(), 4 * 65536u);

        int pipefd[2];
        ASSERT_EQ(::pipe(pipefd), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipefd[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipefd[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        char* argv[] = {const_cast<char*>(LISTAVO_CLI), const_cast<char*>(c.command),
                        const_cast<char*>("--no-header"), folder.data(), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(::posix_spawn(&pid, LISTAVO_CLI, &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipefd[1]);

        // Wait until the listing is well under way, then signal it.
        pollfd pfd{pipefd[0], POLLIN, 0};
        ASSERT_EQ(::poll(&pfd, 1, 10000), 1);
        int queued = 0;
        for (int i = 0; i < 2000 && queued < 32768; ++i) {
            ::poll(nullptr, 0, 5);
            ::ioctl(pipefd[0], FIONREAD, &queued);
        }
        ASSERT_GE(queued, 32768);
        // The pipe holds far less than the listing, so the program ends while it waits for
        // room; what it wrote is read only afterwards.
        ::kill(pid, c.signal);
        int status = 0;
        ::waitpid(pid, &status, 0);
        std::string got;
        std::array<char, 4096> buf;
        ssize_t n;
        while ((n = ::read(pipefd[0], buf.data(), buf.size())) > 0)
            got.append(buf.data(), size_t(n));
        ::close(pipefd[0]);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal);
        EXPECT_LT(got.size(), full.size());
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.back(), '\n');
        EXPECT_EQ(full.substr(0, got.size()), got);
    }
}
