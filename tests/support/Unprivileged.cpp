// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unprivileged.h"

#include <grp.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// In a child: gives up root for the user nobody; false when that fails.
bool becomeNobody() {
    // The order matters: changing the groups needs root, which setuid gives up for good, so it
    // comes last.
    return ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
}

} // namespace

std::string RunInChild(const std::function<std::string()>& f, bool dropRoot) {
    int fds[2];
    if (::pipe(fds) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::close(fds[0]);
        if (dropRoot && ::geteuid() == 0 && !becomeNobody())
            ::_exit(3);
        const std::string out = f();
        size_t done = 0;
        // A pipe may take only part of the text at a time, so the rest is offered again.
        while (done < out.size()) {
            const ssize_t n = ::write(fds[1], out.data() + done, out.size() - done);
            if (n <= 0)
                ::_exit(4);
            done += static_cast<size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string out;
    char buf[4096];
    ssize_t n;
    // Ends when the last write end is closed, which is why the parent closed its own above.
    // Reading comes before waitpid, as a child with more text than the pipe holds would otherwise
    // wait forever.
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
        out.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the unprivileged child failed");
    return out;
}

bool AsOrdinaryUser(const std::string& treeRoot, const std::function<bool()>& check) {
    if (::geteuid() != 0)
        return check();
    ::chmod(treeRoot.c_str(), 0755);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The exit code carries the answer: 0 for true, 1 for false and 2 when root could not be
        // given up.
        if (!becomeNobody())
            ::_exit(2);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    // Everything but a clean exit with 0 answers false, a failed fork or a child ended by a signal
    // included.
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}
