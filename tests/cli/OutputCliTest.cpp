// SPDX-License-Identifier: GPL-3.0-or-later
// Standard output of every command: a write that fails is an error with exit code 1, and a
// command ended by a signal leaves whole lines only.

#include "CliRun.h"
#include "Files.h"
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

// Starts listavo-cli with `args`, standard output the write end of a pipe whose read end
// is answered, standard error into `errFile`.
pid_t SpawnIntoPipe(std::vector<std::string> args, const std::string& errFile, int& readEnd) {
    int pipefd[2];
    if (::pipe(pipefd) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipefd[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipefd[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    args.insert(args.begin(), LISTAVO_CLI);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, LISTAVO_CLI, &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipefd[1]);
    readEnd = pipefd[0];
    return pid;
}

// Waits until `bytes` wait in the pipe unread: the program is well under way and, with a
// pipe that holds less than its output, waits for room.
bool WaitForQueued(int fd, int bytes) {
    pollfd pfd{fd, POLLIN, 0};
    if (::poll(&pfd, 1, 10000) != 1)
        return false;
    int queued = 0;
    for (int i = 0; i < 2000 && queued < bytes; ++i) {
        ::poll(nullptr, 0, 5);
        ::ioctl(fd, FIONREAD, &queued);
    }
    return queued >= bytes;
}

std::string ReadToEnd(int fd) {
    std::string got;
    std::array<char, 4096> buf;
    ssize_t n;
    while ((n = ::read(fd, buf.data(), buf.size())) > 0)
        got.append(buf.data(), size_t(n));
    ::close(fd);
    return got;
}

} // namespace

// A reader that leaves early (`| head -1`) ends the program as it ends the system's own
// tools: by SIGPIPE, without a word on standard error (where the caller ignores SIGPIPE, the
// write fails instead and says so, as WriteFailuresAreErrors shows).
TEST(CliOutput, AReaderThatLeftEndsTheProgramQuietly) {
    TempTree t;
    for (int d = 0; d < 20; ++d)
        for (int f = 0; f < 100; ++f)
            t.file("Branch/F" + std::to_string(d) + "/a-rather-long-file-name-to-fill-the-pipe-" +
                   std::to_string(f));
    for (int f = 0; f < 3000; ++f)
        t.file("One/a-rather-long-file-name-to-fill-the-pipe-" + std::to_string(f));
    const std::string branch = ShellQuote(t.path("Branch"));
    const std::string one = ShellQuote(t.path("One"));
    for (const std::string& command :
         {"all " + branch, "names " + branch, "sizes " + one, "export --format json " + branch,
          "export --format html " + branch}) {
        SCOPED_TRACE(command);
        const std::string status = t.path("status");
        const std::string err = t.path("err");
        // The shell starts the pipeline with SIGPIPE as it found it: at its default here.
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t pipeOnly;
        sigemptyset(&pipeOnly);
        sigaddset(&pipeOnly, SIGPIPE);
        posix_spawnattr_setsigdefault(&attr, &pipeOnly);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
        std::string line = "{ " + std::string(LISTAVO_CLI) + " " + command + " 2>" +
                           ShellQuote(err) + "; echo $? >" + ShellQuote(status) +
                           "; } | head -1 >/dev/null";
        char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), line.data(), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(::posix_spawn(&pid, "/bin/sh", nullptr, &attr, argv, environ), 0);
        posix_spawnattr_destroy(&attr);
        int wstatus = 0;
        ::waitpid(pid, &wstatus, 0);
        EXPECT_EQ(ReadFile(status), std::to_string(128 + SIGPIPE) + "\n");
        EXPECT_EQ(ReadFile(err), "");
    }
}

// Ctrl-C while an export writes its document to standard output: the document still ends
// whole, its status "cancelled", as a reader of a file would find it; the program ends with
// 130 all the same.
TEST(CliOutput, AnInterruptedExportEndsItsDocument) {
    TempTree t;
    for (int d = 0; d < 100; ++d)
        for (int f = 0; f < 50; ++f)
            t.file("Branch/F" + std::to_string(d) + "/a-rather-long-file-name-" +
                   std::to_string(f));
    for (const std::string format : {"json", "html"}) {
        SCOPED_TRACE(format);
        int readEnd = -1;
        const pid_t pid =
            SpawnIntoPipe({"export", "--format", format, "--threads", "0", t.path("Branch")},
                          t.path("err"), readEnd);
        ASSERT_GT(pid, 0);
        // The program waits for room in the pipe when the signal comes; the rest of the
        // document is read only afterwards.
        ASSERT_TRUE(WaitForQueued(readEnd, 32768));
        ::kill(pid, SIGINT);
        const std::string got = ReadToEnd(readEnd);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 130);
        EXPECT_EQ(ReadFile(t.path("err")), "");
        const std::string doc = t.path("doc." + format);
        WriteFile(doc, got);
        if (format == "json") {
            const CliResult parsed =
                RunShell("python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); "
                         "print(d[\"status\"], len(d[\"entries\"]) < 5100)' " +
                         ShellQuote(doc));
            EXPECT_EQ(parsed.out, "cancelled True\n") << parsed.err;
        } else {
            EXPECT_EQ(got.substr(got.size() - 8), "</html>\n");
            EXPECT_NE(got.find("\"status\":\"cancelled\""), std::string::npos);
        }
    }
}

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
