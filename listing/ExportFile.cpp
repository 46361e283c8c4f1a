// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace listavo {

namespace {

// The process's file-creation mask, read without changing it (umask() would, for a moment,
// for every thread).
mode_t currentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0)
            return mode_t(std::strtoul(line.c_str() + 6, nullptr, 8));
    return 022;
}

} // namespace

ExportFile::~ExportFile() {
    discard();
}

bool ExportFile::open(const std::string& target) {
    discard();
    failed_ = 0;
    target_ = target;
    struct stat st;
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return false;
    }
    if (exists && ::access(target.c_str(), W_OK) != 0)
        return false;
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.empty()) {
        errno = EISDIR;
        return false;
    }
    prefix_ = (slash == std::string::npos ? std::string() : folder) + "." + name + ".part-";
    // A file without a name where the system makes one (O_TMPFILE): nothing half-written
    // ever shows in the folder, not even to a walk of it (an export into the branch it
    // exports), and whatever ends the program, killed or not, takes it away. Its name comes
    // at commit(), through /proc. Else a hidden temporary file beside the target.
    int fd = -1;
    if (::access("/proc/self/fd", X_OK) == 0)
        fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::string temp = prefix_ + "XXXXXX";
        fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0)
            return false;
        temp_ = temp;
    }
    // The mode a new file would get, or the one the file it replaces had.
    const mode_t mode = exists ? (st.st_mode & 07777) : (0666 & ~currentUmask());
    (void)::fchmod(fd, mode);
    fd_ = fd;
    return true;
}

void ExportFile::write(std::string_view lines) {
    if (fd_ < 0 || failed_)
        return;
    while (!lines.empty()) {
        const ssize_t n = ::write(fd_, lines.data(), lines.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failed_ = n < 0 ? errno : EIO;
            return;
        }
        lines.remove_prefix(size_t(n));
    }
}

bool ExportFile::overwrite(uint64_t offset, std::string_view text) {
    if (fd_ < 0 || failed_)
        return false;
    const ssize_t n = ::pwrite(fd_, text.data(), text.size(), off_t(offset));
    if (n != ssize_t(text.size())) {
        failed_ = n < 0 ? errno : EIO;
        return false;
    }
    return true;
}

bool ExportFile::commit() {
    if (fd_ < 0) {
        errno = EBADF;
        return false;
    }
    if (failed_) {
        const int err = failed_;
        discard();
        errno = err;
        return false;
    }
    if (::fsync(fd_) != 0 || (temp_.empty() && !nameUnnamed())) {
        const int err = errno;
        discard();
        errno = err;
        return false;
    }
    if (::close(fd_) != 0) {
        const int err = errno;
        fd_ = -1;
        discard();
        errno = err;
        return false;
    }
    fd_ = -1;
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        const int err = errno;
        discard();
        errno = err;
        return false;
    }
    temp_.clear();
    return true;
}

// Gives the unnamed file a temporary name beside the target (rename then moves it over the
// target, which a link cannot replace).
bool ExportFile::nameUnnamed() {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // A unique name, made and given up again for the link to take.
        std::string temp = prefix_ + "XXXXXX";
        const int probe = ::mkostemp(temp.data(), O_CLOEXEC);
        if (probe < 0)
            return false;
        ::close(probe);
        ::unlink(temp.c_str());
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            temp_ = temp;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    errno = EEXIST;
    return false;
}

void ExportFile::discard() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temp_.empty())
        ::unlink(temp_.c_str());
    temp_.clear();
}

} // namespace listavo
