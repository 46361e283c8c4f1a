// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileDigest.h"

#include "DeviceKinds.h"
#include "UniqueFd.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace listavo {

namespace {

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool cancelled(const DigestReading& r) {
    return r.cancel && r.cancel->load(std::memory_order_relaxed);
}

} // namespace

FileDigest DigestFile(const std::string& path, Digester& digester, std::vector<char>& buffer,
                      const DigestReading& reading) {
    FileDigest d;
    // The type first: what is no regular file is never opened.
    struct stat before {};
    const int statted =
        reading.followLinks ? stat(path.c_str(), &before) : lstat(path.c_str(), &before);
    if (statted != 0) {
        d.outcome = DigestOutcome::Unreadable;
        d.error = errno;
        return d;
    }
    if (!S_ISREG(before.st_mode)) {
        d.outcome = DigestOutcome::NotRegular;
        d.error = S_ISDIR(before.st_mode) ? EISDIR : 0;
        return d;
    }
    const int flags =
        O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (reading.followLinks ? 0 : O_NOFOLLOW);
    UniqueFd fd(::open(path.c_str(), flags));
    if (!fd) {
        const int error = errno;
        // ELOOP: it became a link meanwhile, which is not followed.
        d.outcome = error == ELOOP && !reading.followLinks ? DigestOutcome::NotRegular
                                                           : DigestOutcome::Unreadable;
        d.error = error;
        return d;
    }
    // What was opened is what counts: it may have been replaced since the look above.
    if (fstat(fd.get(), &before) != 0) {
        d.outcome = DigestOutcome::Unreadable;
        d.error = errno;
        return d;
    }
    if (!S_ISREG(before.st_mode)) {
        d.outcome = DigestOutcome::NotRegular;
        return d;
    }
    d.size = uint64_t(before.st_size);
    d.mtime = before.st_mtim;
    posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);

    std::unique_lock<std::mutex> turn;
    if (reading.turns)
        turn = reading.turns->take(before.st_dev);
    digester.reset();
    for (;;) {
        if (cancelled(reading)) {
            d.outcome = DigestOutcome::Cancelled;
            return d;
        }
        const ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            d.outcome = DigestOutcome::Unreadable;
            d.error = errno;
            digester.reset();
            return d;
        }
        if (n == 0)
            break;
        digester.update(buffer.data(), size_t(n));
        d.bytes += uint64_t(n);
        if (reading.bytesDone)
            reading.bytesDone->fetch_add(uint64_t(n), std::memory_order_relaxed);
        if (reading.afterRead)
            reading.afterRead();
    }
    if (turn.owns_lock())
        turn.unlock();
    d.hex = digester.hex();

    struct stat after {};
    // Fewer bytes than its size: it shrank. More with the same status are files whose size
    // says nothing (as in /proc); a change of size or of either time is a change.
    if (fstat(fd.get(), &after) != 0 || after.st_size != before.st_size ||
        !sameTime(after.st_mtim, before.st_mtim) || !sameTime(after.st_ctim, before.st_ctim) ||
        d.bytes < d.size)
        d.outcome = DigestOutcome::Changed;
    return d;
}

} // namespace listavo
