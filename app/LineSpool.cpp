// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineSpool.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <new>
#include <unistd.h>

namespace {

// Written and read in blocks of this size: few system calls, little memory.
constexpr size_t kBlock = size_t(4) << 20;

// A write may take only part of the block, so the loop moves on by what was taken and repeats a
// call that a signal interrupted. A result of 0 counts as failure, or the loop could spin for
// ever. After false, part of the block may already be in the file.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

} // namespace

LineSpool::~LineSpool() {
    if (fd_ >= 0)
        ::close(fd_);
}

// Runs once, on the first append: opened_ is set whatever the outcome, so a failed attempt is not
// repeated. fd_ then stays -1 and flush() keeps each block in memory.
void LineSpool::open() {
    opened_ = true;
    const QByteArray folder = QFile::encodeName(QDir::tempPath());
    fd_ = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
}

void LineSpool::flush() {
    if (buffer_.empty())
        return;
    if (fd_ >= 0 && !fileFull_) {
        const off_t before = off_t(fileBytes_);
        if (writeAll(fd_, buffer_.data(), buffer_.size())) {
            fileBytes_ += buffer_.size();
            buffer_.clear();
            return;
        }
        // What a failed write left behind is not part of the spool.
        fileFull_ = true;
        // fileBytes_ has not moved, so drain() does not read the partial block in any case; the
        // whole block goes to memory_ instead.
        if (::ftruncate(fd_, before) != 0)
            (void)::lseek(fd_, before, SEEK_SET);
    }
    // Once a block lands here the file gets no more, so the file's bytes come before those in
    // memory_, and these before buffer_. drain() relies on that order.
    memory_.push_back(std::move(buffer_));
    buffer_ = std::string();
}

bool LineSpool::append(std::string_view bytes) {
    if (!opened_)
        open();
    try {
        while (!bytes.empty()) {
            // A block written to the file leaves its capacity behind, so this allocates only for
            // the first block and after one was moved to memory_.
            if (buffer_.capacity() < kBlock)
                buffer_.reserve(kBlock);
            // With 3 MiB buffered and 6 MiB arriving, this takes 1 MiB and flushes, takes 4 MiB
            // and flushes, then leaves 1 MiB in the buffer.
            const size_t n = std::min(bytes.size(), kBlock - buffer_.size());
            buffer_.append(bytes.substr(0, n));
            bytes.remove_prefix(n);
            size_ += n;
            if (buffer_.size() == kBlock)
                flush();
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool LineSpool::drain(const std::function<bool(std::string_view)>& take) {
    bool ok = true;
    if (fd_ >= 0 && fileBytes_ > 0) {
        std::string piece;
        try {
            piece.resize(size_t(std::min<uint64_t>(kBlock, fileBytes_)));
        } catch (const std::bad_alloc&) {
            ok = false;
        }
        for (uint64_t at = 0; ok && at < fileBytes_;) {
            const size_t want = size_t(std::min<uint64_t>(piece.size(), fileBytes_ - at));
            // Reads at an explicit offset, since the descriptor's own stands where the writes
            // ended. A short read is fine: the next round goes on from the new `at`.
            const ssize_t n = ::pread(fd_, piece.data(), want, off_t(at));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ok = false;
                break;
            }
            at += uint64_t(n);
            ok = take(std::string_view(piece.data(), size_t(n)));
        }
    }
    // The file's space is given back before the blocks in memory are handed over, also after a
    // failed read. opened_ stays true, so bytes appended later are kept in memory.
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    for (std::string& block : memory_) {
        if (ok)
            ok = take(block);
        // After a failure the remaining blocks are still freed, just not handed over. The swap
        // releases the string's storage, which clear() need not do.
        std::string().swap(block);
    }
    memory_.clear();
    if (ok && !buffer_.empty())
        ok = take(buffer_);
    std::string().swap(buffer_);
    fileBytes_ = size_ = 0;
    return ok;
}
