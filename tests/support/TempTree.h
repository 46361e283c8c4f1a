// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A temporary folder tree for tests: files with chosen sizes, times and modes, removed
// again (permissions restored first) when the object goes.

// Fixtures go on with the system calls and std::filesystem: their headers come along.
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

class TempTree {
public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& root() const { return root_; }
    std::string path(const std::string& rel) const {
        return rel.empty() ? root_ : root_ + "/" + rel;
    }

    // The folder `rel` with every folder above it; answers its path.
    std::string dir(const std::string& rel) const;

    // A file of `size` bytes (sparse beyond the first bytes), last written at `mtime`
    // (seconds since the epoch; 0 keeps the current time).
    std::string file(const std::string& rel, uint64_t size = 0, time_t mtime = 0) const;

    void setTime(const std::string& rel, time_t mtime, long nsec = 0) const;
    void link(const std::string& target, const std::string& rel) const;
    void mode(const std::string& rel, mode_t m) const;

private:
    std::string root_;
};

// Local time as seconds since the epoch, for fixtures that want a given wall-clock time.
time_t LocalTime(int year, int month, int day, int hour, int min, int sec);
