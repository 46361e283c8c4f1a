// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A FUSE file system of empty folders that stops answering on command, as a network mount
// does (tests/support/stallfs.py, on python3-fusepy). Where FUSE cannot be mounted (no
// /dev/fuse, no fusepy, no right to mount) Mounted() is false and Why() says why, for the
// test to skip with.
//
//   StallFs fs(tree.path("mnt"), {"fast/x", "stall/s1"});
//   fs.Hold("readdir /stall");   // listing /stall (and below) waits from now on
//   fs.Release();                // every call answers again

#include <string>
#include <sys/types.h>
#include <vector>

class StallFs {
public:
    StallFs(std::string mountPoint, const std::vector<std::string>& dirs);
    ~StallFs(); // answers everything, unmounts and ends the file system
    StallFs(const StallFs&) = delete;
    StallFs& operator=(const StallFs&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }
    const std::string& Path() const { return mountPoint_; }

    // "OP PATH": OP readdir, getattr or any; PATH below the mount's root ("/stall").
    void Hold(const std::string& line);
    void Release();

private:
    void WriteHolds();

    std::string mountPoint_;
    std::string control_;
    std::vector<std::string> holds_;
    pid_t pid_ = -1;
    bool mounted_ = false;
    std::string why_;
};
