// SPDX-License-Identifier: GPL-3.0-or-later
#include "TempTree.h"

#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Removes everything below an open folder with openat, so paths of any length and folders
// without permissions go too. The folders still to empty wait on a list of their own, not
// on the call stack, so a chain of any depth goes as well.
void removeContents(int top) {
    // One entry for each open folder on the way from the top to the one being emptied. Only the
    // last entry is worked on, and the pending name of an entry is the folder of the entry after
    // it.
    struct Level {
        int fd;
        std::vector<std::string> names;
        std::string pending; // the subfolder being emptied, removed once it is
    };
    auto namesIn = [](int fd) {
        std::vector<std::string> names;
        // closedir closes the descriptor it was given, so it gets a duplicate and fd stays open
        // for the unlinkat calls.
        DIR* d = ::fdopendir(::dup(fd));
        if (!d)
            return names;
        while (dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        ::closedir(d);
        return names;
    };
    std::vector<Level> stack;
    // The loop closes the descriptor of each level, so the caller's own is duplicated.
    stack.push_back({::dup(top), namesIn(top), {}});
    while (!stack.empty()) {
        Level& level = stack.back();
        // Reached again once the subfolder's level is gone. For a/b, b is emptied and popped, then
        // the level of a removes b, and then the top removes a.
        if (!level.pending.empty()) {
            ::unlinkat(level.fd, level.pending.c_str(), AT_REMOVEDIR);
            level.pending.clear();
        }
        if (level.names.empty()) {
            ::close(level.fd);
            stack.pop_back();
            continue;
        }
        const std::string name = std::move(level.names.back());
        level.names.pop_back();
        // Takes files and symbolic links at once; a folder makes it fail and is opened below
        // instead.
        if (::unlinkat(level.fd, name.c_str(), 0) == 0)
            continue;
        ::fchmodat(level.fd, name.c_str(), 0700, 0);
        // O_NOFOLLOW keeps the walk from entering another tree through a link. What cannot be
        // opened is left in place.
        const int sub = ::openat(level.fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
        if (sub < 0)
            continue;
        // Set before the push, which may move the stack's entries and leave level dangling.
        level.pending = name;
        stack.push_back({sub, namesIn(sub), {}});
    }
}

} // namespace

TempTree::TempTree() {
    std::string templ = (std::filesystem::temp_directory_path() / "listavo-test-XXXXXX").string();
    if (!::mkdtemp(templ.data()))
        throw std::runtime_error("mkdtemp failed");
    root_ = templ;
}

// A test may have taken the permissions of the root itself, as mode() with an empty path does, so
// they come back before it is opened. Errors are ignored.
TempTree::~TempTree() {
    ::chmod(root_.c_str(), 0700);
    const int fd = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        removeContents(fd);
        ::close(fd);
    }
    ::rmdir(root_.c_str());
}

std::string TempTree::dir(const std::string& rel) const {
    std::filesystem::create_directories(path(rel));
    return path(rel);
}

std::string TempTree::file(const std::string& rel, uint64_t size, time_t mtime) const {
    const std::string p = path(rel);
    std::filesystem::create_directories(std::filesystem::path(p).parent_path());
    // An existing file is emptied first, so growing it again gives only zeros.
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot create " + p);
    if (size > 0 && ::ftruncate(fd, static_cast<off_t>(size)) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot size " + p);
    }
    ::close(fd);
    // Last of all, since setting the size would update the time again.
    if (mtime)
        setTime(rel, mtime);
    return p;
}

void TempTree::setTime(const std::string& rel, time_t mtime, long nsec) const {
    // Sets access and modification time alike; on a symbolic link the link's own times change, not
    // its target's.
    timespec ts[2] = {{mtime, nsec}, {mtime, nsec}};
    ::utimensat(AT_FDCWD, path(rel).c_str(), ts, AT_SYMLINK_NOFOLLOW);
}

void TempTree::link(const std::string& target, const std::string& rel) const {
    if (::symlink(target.c_str(), path(rel).c_str()) != 0)
        throw std::runtime_error("cannot link " + rel);
}

void TempTree::mode(const std::string& rel, mode_t m) const {
    ::chmod(path(rel).c_str(), m);
}

time_t LocalTime(int year, int month, int day, int hour, int min, int sec) {
    struct tm t {};
    // tm counts years from 1900 and months from 0, so March 2024 becomes 124 and 2.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = min;
    t.tm_sec = sec;
    // A negative value lets mktime find out whether summer time holds on that date.
    t.tm_isdst = -1;
    return ::mktime(&t);
}
