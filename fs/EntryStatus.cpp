// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryStatus.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace listavo {

namespace {

// Asks statx for the status of an entry or an open file, and reads the targets of links. StatusAt
// and StatusOf differ only in the name and flags they give statusCall, which turns the kStatus
// bits into a statx mask and copies the answer out. Each returns 0 or an errno, and the output
// argument is written only on success.
int statusCall(int dirfd, const char* name, int flags, unsigned fields, EntryStatus& out) {
    unsigned mask = STATX_TYPE;
    if (fields & kStatusMode)
        mask |= STATX_MODE;
    if (fields & kStatusSize)
        mask |= STATX_SIZE;
    if (fields & kStatusMtime)
        mask |= STATX_MTIME;
    if (fields & kStatusOwner)
        mask |= STATX_UID | STATX_GID;
    if (fields & kStatusInode)
        mask |= STATX_INO | STATX_NLINK;
    struct statx sx;
    if (::statx(dirfd, name, flags | AT_NO_AUTOMOUNT | AT_STATX_SYNC_AS_STAT, mask, &sx) != 0)
        return errno;
    out.mode = sx.stx_mode;
    out.type = EntryTypeOfMode(sx.stx_mode);
    out.uid = sx.stx_uid;
    out.gid = sx.stx_gid;
    out.size = sx.stx_size;
    out.mtime.tv_sec = sx.stx_mtime.tv_sec;
    out.mtime.tv_nsec = sx.stx_mtime.tv_nsec;
    out.inode = sx.stx_ino;
    // The device comes with every answer: statx has no mask bit for it.
    out.device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    out.links = sx.stx_nlink;
    return 0;
}

} // namespace

int StatusAt(int dirfd, const char* name, unsigned fields, EntryStatus& out) {
    return statusCall(dirfd, name, AT_SYMLINK_NOFOLLOW, fields, out);
}

int StatusOf(int fd, unsigned fields, EntryStatus& out) {
    return statusCall(fd, "", AT_EMPTY_PATH, fields, out);
}

int ReadLinkAt(int dirfd, const char* name, std::string& target) {
    std::string buf(256, '\0');
    for (;;) {
        const ssize_t n = ::readlinkat(dirfd, name, buf.data(), buf.size());
        if (n < 0)
            return errno;
        // readlinkat cuts a long target without an error, so only a result shorter than the buffer
        // is known to be whole: a target of exactly 256 bytes is read again with 512.
        if (size_t(n) < buf.size()) {
            buf.resize(size_t(n));
            target = std::move(buf);
            return 0;
        }
        buf.resize(buf.size() * 2); // cut short: read it again with room to spare
    }
}

} // namespace listavo
