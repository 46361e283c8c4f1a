// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// User and group names by number, each looked up once (getpwuid_r, getgrgid_r) and kept.
// A number without a name is its own decimal text. Not shared between threads: each
// thread that needs names keeps its own.

#include <cstdint>
#include <string>
#include <unordered_map>

namespace listavo {

class OwnerNames {
public:
    const std::string& user(uint32_t uid);
    const std::string& group(uint32_t gid);

private:
    std::unordered_map<uint32_t, std::string> users_;
    std::unordered_map<uint32_t, std::string> groups_;
    // The last answer of each: most entries of a branch share their owner.
    uint32_t lastUid_ = 0, lastGid_ = 0;
    const std::string* lastUser_ = nullptr;
    const std::string* lastGroup_ = nullptr;
};

} // namespace listavo
