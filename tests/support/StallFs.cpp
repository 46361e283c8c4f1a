// SPDX-License-Identifier: GPL-3.0-or-later
#include "StallFs.h"

#include "Files.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Runs a FUSE file system in a Python child process and steers it through a control folder beside
// the mount point. The constructor checks what FUSE needs, starts the child and waits for the
// mount; when a step fails, mounted_ stays false and why_ holds the reason. Hold() and Release()
// change the list of held calls, which is written as a whole to one file in the control folder.
// The destructor lifts the holds before it unmounts and ends the child.
extern char** environ;

namespace {

// A mounted file system has a device number of its own, so the folder and its parent differ once
// the mount is up. A failing stat counts as not mounted.
bool isMountPoint(const std::string& path) {
    struct stat self {
    }, parent{};
    if (::stat(path.c_str(), &self) != 0 || ::stat((path + "/..").c_str(), &parent) != 0)
        return false;
    return self.st_dev != parent.st_dev;
}

// Waits for a child without blocking forever; true when it ended.
bool reap(pid_t pid, std::chrono::milliseconds patience) {
    const auto end = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < end) {
        // WNOHANG answers 0 while the child still runs. A match also collects its exit status, so
        // the pid must not be used afterwards.
        if (::waitpid(pid, nullptr, WNOHANG) == pid)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace

StallFs::StallFs(std::string mountPoint, const std::vector<std::string>& dirs)
    : mountPoint_(std::move(mountPoint)), control_(mountPoint_ + ".control") {
    // The control folder lies beside the mount point, since the mount would cover anything below
    // it.
    std::filesystem::create_directories(mountPoint_);
    std::filesystem::create_directories(control_);
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        why_ = "/dev/fuse is not there or not usable";
        return;
    }
    if (std::system("/usr/bin/python3 -c 'import fusepy' 2>/dev/null") != 0) {
        why_ = "python3-fusepy is not installed (scripts/deps --test)";
        return;
    }
    std::vector<std::string> args = {"/usr/bin/python3", LISTAVO_STALLFS, mountPoint_, control_};
    args.insert(args.end(), dirs.begin(), dirs.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must not change until the spawn is done.
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    if (::posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        pid_ = -1;
        why_ = "the FUSE file system could not be started";
        return;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        if (isMountPoint(mountPoint_)) {
            mounted_ = true;
            return;
        }
        // A child that ended early has been collected here, so pid_ is reset to keep the
        // destructor from signalling that number.
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            why_ = "FUSE could not be mounted here";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // pid_ is kept, so the destructor still ends the child that was too slow.
    why_ = "the FUSE file system did not come up";
}

StallFs::~StallFs() {
    Release();
    if (mounted_) {
        // Lazily: a reading of the tree may still hold a folder of it.
        const std::string command = "fusermount -u -z '" + mountPoint_ + "' 2>/dev/null";
        if (std::system(command.c_str()) != 0)
            std::fprintf(stderr, "StallFs: %s failed\n", command.c_str());
    }
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        // Five seconds to end by itself, then SIGKILL, and a second wait to collect the child.
        if (!reap(pid_, std::chrono::seconds(5))) {
            ::kill(pid_, SIGKILL);
            reap(pid_, std::chrono::seconds(5));
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(control_, ec);
}

void StallFs::Hold(const std::string& line) {
    holds_.push_back(line);
    WriteHolds();
}

void StallFs::Release() {
    holds_.clear();
    WriteHolds();
}

void StallFs::WriteHolds() {
    const std::string file = control_ + "/hold";
    // No file stands for no holds.
    if (holds_.empty()) {
        ::unlink(file.c_str());
        return;
    }
    std::string text;
    for (const std::string& h : holds_)
        text += h + "\n";
    // Whole at once: the file system reads it while it is written.
    WriteFile(file + ".new", text);
    // A rename within one folder replaces the old file in one step, so a reader finds either the
    // old list or the new one.
    std::filesystem::rename(file + ".new", file);
}
