// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the process holds in memory, from /proc/self/status: for the tests of large blocks
// and the benchmarks' peak memory.

#include <fstream>
#include <string>

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM"), or -1 where it is missing.
inline long ProcessStatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(key.size()));
    return -1;
}
