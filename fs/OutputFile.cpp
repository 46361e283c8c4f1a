// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputFile.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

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

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Where a chain of symbolic links that ends at nothing ends: the name ">" makes the file
// under. `path` itself when it is no link.
bool endOfLinks(std::string path, std::string& end) {
    for (int hops = 0; hops <= 40; ++hops) {
        struct stat st;
        const bool there = ::lstat(path.c_str(), &st) == 0;
        if (!there && errno != ENOENT)
            return false;
        if (!there || !S_ISLNK(st.st_mode)) {
            end = path;
            return true;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0)
            return false;
        target.resize(size_t(n));
        path = !target.empty() && target[0] == '/' ? target : folderOf(path) + target;
    }
    errno = ELOOP;
    return false;
}

// Whether a new file can be given the owner and group of `st`: as root always, else only a
// file of the user's own with one of the user's groups.
bool canGiveOwner(const struct stat& st) {
    const uid_t uid = ::geteuid();
    if (uid == 0)
        return true;
    if (st.st_uid != uid)
        return false;
    if (st.st_gid == ::getegid())
        return true;
    const int n = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(size_t(n > 0 ? n : 0));
    if (n > 0 && ::getgroups(n, groups.data()) == n)
        for (gid_t g : groups)
            if (g == st.st_gid)
                return true;
    return false;
}

bool folderWritable(const std::string& path) {
    const std::string folder = folderOf(path);
    return ::faccessat(AT_FDCWD, folder.empty() ? "." : folder.c_str(), W_OK | X_OK, AT_EACCESS) ==
           0;
}

// The descriptor a name of one of the process's own descriptors stands for ("/dev/stdout",
// "/dev/fd/3", "/proc/self/fd/3"); -1 for any other name.
int ownDescriptor(const std::string& name) {
    if (name == "/dev/stdout")
        return STDOUT_FILENO;
    if (name == "/dev/stderr")
        return STDERR_FILENO;
    for (const char* folder : {"/dev/fd/", "/proc/self/fd/", "/proc/thread-self/fd/"}) {
        const std::string_view prefix(folder);
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0) {
            const std::string digits = name.substr(prefix.size());
            if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
                return -1;
            return std::stoi(digits);
        }
    }
    return -1;
}

bool writeAll(int fd, std::string_view data, int& err) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            err = n < 0 ? errno : EIO;
            return false;
        }
        data.remove_prefix(size_t(n));
    }
    return true;
}

} // namespace

OutputFile::~OutputFile() {
    discard();
}

bool OutputFile::open(const std::string& name, Options options) {
    discard();
    failed_ = 0;
    pipeSignal_ = options.pipeSignal;
    if (name.empty()) {
        errno = ENOENT;
        return false;
    }
    // One of the program's own descriptors, standard output above all: written through
    // that descriptor, where it stands and as it was opened (to append, say), as the
    // shell's tools write there; never a file made anew in its place.
    if (const int own = ownDescriptor(name); own >= 0) {
        const int fd = ::fcntl(own, F_DUPFD_CLOEXEC, 3);
        if (fd < 0)
            return false;
        if ((::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY) {
            ::close(fd);
            errno = EBADF;
            return false;
        }
        fd_ = fd;
        way_ = Way::Stream;
        return true;
    }
    struct stat st;
    if (::stat(name.c_str(), &st) != 0) {
        if (errno != ENOENT)
            return false;
        std::string end;
        return endOfLinks(name, end) && openNew(end);
    }
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return false;
    }
    if (!S_ISREG(st.st_mode))
        return openStream(name, options);
    if (::faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) != 0)
        return false;
    // The file itself, past any links: a new file is made in its folder.
    std::string path;
    if (char* real = ::realpath(name.c_str(), nullptr)) {
        path = real;
        std::free(real);
    }
    if (!path.empty() && st.st_nlink == 1 && canGiveOwner(st) && folderWritable(path) &&
        openReplace(path, st))
        return true;
    return openCopy(name, st);
}

bool OutputFile::openNew(const std::string& path) {
    if (!makeBeside(path))
        return false;
    (void)::fchmod(fd_, 0666 & ~currentUmask());
    path_ = path;
    way_ = Way::NewFile;
    return true;
}

bool OutputFile::openReplace(const std::string& path, const struct stat& st) {
    if (!makeBeside(path))
        return false;
    struct stat made;
    // The owner first: a change of owner clears the set-user and set-group bits.
    if (::fstat(fd_, &made) != 0 ||
        ((made.st_uid != st.st_uid || made.st_gid != st.st_gid) &&
         ::fchown(fd_, st.st_uid, st.st_gid) != 0) ||
        ::fchmod(fd_, st.st_mode & 07777) != 0) {
        discard();
        return false;
    }
    path_ = path;
    way_ = Way::Replace;
    return true;
}

bool OutputFile::openCopy(const std::string& name, const struct stat&) {
    const int target = ::open(name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (target < 0)
        return false;
    if (!makeElsewhere()) {
        const int err = errno;
        ::close(target);
        errno = err;
        return false;
    }
    target_ = target;
    way_ = Way::CopyInto;
    return true;
}

bool OutputFile::openStream(const std::string& name, const Options& options) {
    const int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY | (options.waitForReader ? 0 : O_NONBLOCK);
    const int fd = ::open(name.c_str(), flags);
    if (fd < 0)
        return false;
    if (!options.waitForReader)
        (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
    way_ = Way::Stream;
    return true;
}

// A file without a name in the folder of `path` where the system makes one (O_TMPFILE):
// nothing half-written ever shows in the folder, not even to a walk of it, and whatever
// ends the program takes it away. Else a hidden temporary file beside `path`.
bool OutputFile::makeBeside(const std::string& path) {
    const std::string folder = folderOf(path);
    const std::string name = path.substr(folder.size());
    if (name.empty()) {
        errno = EISDIR;
        return false;
    }
    prefix_ = folder + "." + name.substr(0, 200) + ".part-";
    int fd = -1;
    if (::access("/proc/self/fd", X_OK) == 0)
        fd = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::string temp = prefix_ + "XXXXXX";
        fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0)
            return false;
        temp_ = temp;
    }
    fd_ = fd;
    return true;
}

// The temporary file for a copy: without a name in $TMPDIR or /tmp, else in memory, else
// with a name there.
bool OutputFile::makeElsewhere() {
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder = tmp && *tmp ? tmp : "/tmp";
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        fd = ::memfd_create("listavo-output", MFD_CLOEXEC);
    if (fd < 0) {
        std::string temp = folder + "/listavo-output-XXXXXX";
        fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0)
            return false;
        temp_ = temp;
    }
    fd_ = fd;
    return true;
}

bool OutputFile::write(std::string_view data) {
    if (fd_ < 0 || failed_)
        return false;
    if (way_ != Way::Stream || pipeSignal_)
        return writeAll(fd_, data, failed_);
    // A reader that left makes the write fail with EPIPE, not end the program: SIGPIPE is
    // held back on this thread, and the one the write raised is taken away again.
    sigset_t pipe, old;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, &old);
    const bool ok = writeAll(fd_, data, failed_);
    if (!ok && failed_ == EPIPE) {
        const timespec none{};
        (void)::sigtimedwait(&pipe, nullptr, &none);
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return ok;
}

bool OutputFile::overwrite(uint64_t offset, std::string_view text) {
    if (fd_ < 0 || failed_)
        return false;
    if (!rewritable())
        return fail(ESPIPE);
    const ssize_t n = ::pwrite(fd_, text.data(), text.size(), off_t(offset));
    if (n != ssize_t(text.size()))
        return fail(n < 0 ? errno : EIO);
    return true;
}

bool OutputFile::fail(int err) {
    if (!failed_)
        failed_ = err;
    errno = err;
    return false;
}

bool OutputFile::commit() {
    if (way_ == Way::None) {
        errno = EBADF;
        return false;
    }
    bool ok = false;
    if (failed_) {
        errno = failed_;
    } else if (way_ == Way::Stream) {
        ok = ::close(fd_) == 0;
        fd_ = -1;
    } else if (way_ == Way::CopyInto) {
        ok = copyIntoPlace();
    } else {
        ok = renameIntoPlace();
    }
    const int err = errno;
    discard();
    errno = err;
    return ok;
}

bool OutputFile::renameIntoPlace() {
    if (::fsync(fd_) != 0 || (temp_.empty() && !nameUnnamed()))
        return false;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        return false;
    // What took the name since open() is replaced only when it is a file again.
    struct stat now;
    if (::lstat(path_.c_str(), &now) == 0 && !S_ISREG(now.st_mode)) {
        errno = EEXIST;
        return false;
    }
    if (::rename(temp_.c_str(), path_.c_str()) != 0)
        return false;
    temp_.clear();
    // The rename made durable; the output is in place whether or not this succeeds.
    const std::string folder = folderOf(path_);
    const int dir =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return true;
}

// Gives the unnamed file a temporary name beside the target (rename then moves it over the
// target, which a link cannot replace).
bool OutputFile::nameUnnamed() {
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

// Copies the completed output into the file, which stays the same file (its links, owner,
// mode and everything else it has). The room is asked for first, so a full disk leaves the
// old content whole.
bool OutputFile::copyIntoPlace() {
    struct stat st;
    if (::fstat(fd_, &st) != 0)
        return false;
    const off_t size = st.st_size;
    if (size > 0 && ::fallocate(target_, FALLOC_FL_KEEP_SIZE, 0, size) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS)
        return false;
    off_t in = 0;
    off_t out = 0;
    while (in < size) {
        const ssize_t n = ::copy_file_range(fd_, &in, target_, &out, size_t(size - in), 0);
        if (n > 0)
            continue;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP &&
            errno != EBADF)
            return false;
        break; // the system cannot copy between these two: read and write
    }
    std::vector<char> block(size_t(1) << 20);
    while (in < size) {
        const ssize_t n = ::pread(fd_, block.data(), block.size(), in);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        int err = 0;
        if (::lseek(target_, in, SEEK_SET) != in ||
            !writeAll(target_, std::string_view(block.data(), size_t(n)), err)) {
            if (err)
                errno = err;
            return false;
        }
        in += n;
    }
    if (::ftruncate(target_, size) != 0 || ::fsync(target_) != 0)
        return false;
    const int fd = target_;
    target_ = -1;
    return ::close(fd) == 0;
}

void OutputFile::discard() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (target_ >= 0)
        ::close(target_);
    target_ = -1;
    if (!temp_.empty())
        ::unlink(temp_.c_str());
    temp_.clear();
    way_ = Way::None;
}

} // namespace listavo
