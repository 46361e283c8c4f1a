// SPDX-License-Identifier: GPL-3.0-or-later
#include "OwnerNames.h"

#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace listavo {

namespace {

// Calls lookup(buffer) with a growing buffer while it answers ERANGE; the name or "".
template <typename Entry, typename Lookup> std::string lookUp(Lookup lookup, char* Entry::*name) {
    // The entry's strings lie inside this buffer, so the name has to be copied into the returned
    // string before the buffer goes.
    std::vector<char> buf(1024);
    for (;;) {
        Entry entry;
        Entry* found = nullptr;
        const int err = lookup(&entry, buf.data(), buf.size(), &found);
        // The buffer grows fourfold from 1024 bytes, to 4096, 16384 and so on up to 1 MiB. At that
        // size ERANGE is no longer retried but ends in the failure branch below, so the loop
        // always finishes.
        if (err == ERANGE && buf.size() < (size_t(1) << 20)) {
            buf.resize(buf.size() * 4);
            continue;
        }
        if (err != 0 || !found || !(found->*name))
            return {};
        return found->*name;
    }
}

} // namespace

const std::string& OwnerNames::user(uint32_t uid) {
    // The pointer is tested first because lastUid_ starts as 0, which is a real uid, before
    // anything has been looked up.
    if (lastUser_ && lastUid_ == uid)
        return *lastUser_;
    auto it = users_.find(uid);
    if (it == users_.end()) {
        std::string name = lookUp<passwd>(
            [uid](passwd* e, char* b, size_t n, passwd** r) { return getpwuid_r(uid, e, b, n, r); },
            &passwd::pw_name);
        // The number's text is stored like a name, so a failed lookup isn't repeated either.
        if (name.empty())
            name = std::to_string(uid);
        it = users_.emplace(uid, std::move(name)).first;
    }
    lastUid_ = uid;
    // Growing an unordered_map doesn't move its elements, so this pointer and the references
    // handed out earlier stay good.
    lastUser_ = &it->second;
    return it->second;
}

const std::string& OwnerNames::group(uint32_t gid) {
    if (lastGroup_ && lastGid_ == gid)
        return *lastGroup_;
    auto it = groups_.find(gid);
    if (it == groups_.end()) {
        std::string name =
            lookUp<struct group>([gid](struct group* e, char* b, size_t n,
                                       struct group** r) { return getgrgid_r(gid, e, b, n, r); },
                                 &::group::gr_name);
        if (name.empty())
            name = std::to_string(gid);
        it = groups_.emplace(gid, std::move(name)).first;
    }
    lastGid_ = gid;
    lastGroup_ = &it->second;
    return it->second;
}

} // namespace listavo
