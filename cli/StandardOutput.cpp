// SPDX-License-Identifier: GPL-3.0-or-later
#include "StandardOutput.h"

#include "CliCommand.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace listavo::cli {

namespace {

// Standard output is written in pieces of whole lines under this lock. A signal raises
// `cancel` (which also stops the walk and further pieces) and takes the lock before it
// ends the program, so no line is ever cut in half.
std::timed_mutex outputLock;
std::atomic<bool> cancel{false};
std::atomic<int> signalled{0};      // the signal that ends the program, once one came
std::atomic<bool> finishing{false}; // FinishOutputOnInterrupt
std::mutex removeLock;              // guards toRemove
std::string toRemove;               // RemoveOnInterrupt

// A signal that came while the signal thread has not run yet (a busy machine) counts as
// come: the work stops at the next block, and the program ends as the signal says even
// when the work ends first.
void noticePendingSignal() {
    if (signalled.load())
        return;
    sigset_t pending;
    if (::sigpending(&pending) != 0)
        return;
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        if (sigismember(&pending, sig)) {
            int none = 0;
            signalled.compare_exchange_strong(none, sig);
            cancel = true;
            return;
        }
    }
}

dev_t nullDevice() {
    struct stat st;
    return ::stat("/dev/null", &st) == 0 ? st.st_rdev : dev_t(-1);
}

} // namespace

void GuardStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        // Opened the other way round, /dev/null refuses every transfer with EBADF, just as
        // the closed descriptor did. open() takes the lowest free number: this one.
        const int stand = ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
        if (stand >= 0 && stand != fd)
            ::close(stand);
    }
}

void CatchInterrupts() {
    static std::once_flag once;
    std::call_once(once, [] {
        sigset_t set;
        sigemptyset(&set);
        for (int sig : {SIGINT, SIGTERM, SIGHUP})
            sigaddset(&set, sig);
        if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0)
            return;
        std::thread([set] {
            int sig = 0;
            while (sigwait(&set, &sig) != 0) {
            }
            signalled = sig;
            cancel = true;
            // The command ends its output itself and then the program; only a second
            // signal cuts it short.
            if (finishing) {
                int again = 0;
                while (sigwait(&set, &again) != 0) {
                }
            }
            // A writer stuck on a full pipe must not hold the end up for long: its piece
            // goes through whole or not at all.
            (void)outputLock.try_lock_for(std::chrono::milliseconds(500));
            {
                std::lock_guard<std::mutex> lk(removeLock);
                if (!toRemove.empty())
                    ::unlink(toRemove.c_str());
            }
            _exit(128 + sig);
        }).detach();
    });
}

const std::atomic<bool>& CancelRequested() {
    return cancel;
}

void RequestCancel() {
    cancel = true;
}

void FinishOutputOnInterrupt() {
    finishing = true;
}

void RemoveOnInterrupt(const std::string& path) {
    std::lock_guard<std::mutex> lk(removeLock);
    toRemove = path;
}

int SignalExitCode() {
    noticePendingSignal();
    const int sig = signalled.load();
    return sig ? 128 + sig : 0;
}

StdoutSink::StdoutSink() {
    // A pipe or terminal gets pieces of whole lines no longer than PIPE_BUF: such a write
    // goes through whole or not at all, so a reader never sees half a line, even when the
    // program ends while the write waits for room.
    struct stat st;
    if (::fstat(STDOUT_FILENO, &st) == 0)
        piecewise_ = !S_ISREG(st.st_mode) && !(S_ISCHR(st.st_mode) && st.st_rdev == nullDevice());
}

void StdoutSink::write(std::string_view lines) {
    if (failed_)
        return;
    noticePendingSignal();
    std::lock_guard<std::timed_mutex> lk(outputLock);
    while (!lines.empty() && !failed_ && (!signalled || finishing)) {
        size_t n = lines.size();
        if (piecewise_ && n > PIPE_BUF) {
            const size_t end = lines.rfind('\n', PIPE_BUF - 1);
            // A line longer than a piece goes alone, as one write.
            n = end != std::string_view::npos ? end + 1 : lines.find('\n') + 1;
            if (n == 0) // no line end at all: the rest goes as it is
                n = lines.size();
        }
        writeAll(lines.substr(0, n));
        lines.remove_prefix(n);
        // A write that waited for room is where a signal most often comes: seen here, it
        // stops the walk before the next entry even when the signal thread has not run.
        noticePendingSignal();
    }
}

void StdoutSink::writeLines(const std::vector<std::string>& lines) {
    std::string block;
    for (const auto& l : lines) {
        block += l;
        block += '\n';
        if (block.size() >= (size_t(1) << 16)) {
            write(block);
            block.clear();
        }
    }
    if (!block.empty())
        write(block);
}

void StdoutSink::writeAll(std::string_view piece) {
    while (!piece.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, piece.data(), piece.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failed_ = n < 0 && errno ? errno : EIO;
            cancel = true; // no point in working on
            return;
        }
        piece.remove_prefix(size_t(n));
    }
}

int StdoutSink::finish(std::string_view what) const {
    if (!failed_)
        return ExitOk;
    printError("cannot write " + std::string(what) + ": " + std::strerror(failed_));
    return ExitFolder;
}

} // namespace listavo::cli
