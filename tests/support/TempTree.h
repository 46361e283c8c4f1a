// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A temporary folder tree for tests: files with chosen sizes, times and modes, removed
// again (permissions restored first) when the object goes.

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

class TempTree {
public:
    TempTree() {
        std::string templ =
            (std::filesystem::temp_directory_path() / "listavo-test-XXXXXX").string();
        if (!::mkdtemp(templ.data()))
            throw std::runtime_error("mkdtemp failed");
        root_ = templ;
    }
    ~TempTree() {
        ::chmod(root_.c_str(), 0700);
        const int fd = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd >= 0) {
            removeContents(fd);
            ::close(fd);
        }
        ::rmdir(root_.c_str());
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& root() const { return root_; }
    std::string path(const std::string& rel) const {
        return rel.empty() ? root_ : root_ + "/" + rel;
    }

    std::string dir(const std::string& rel) const {
        std::filesystem::create_directories(path(rel));
        return path(rel);
    }

    // A file of `size` bytes (sparse beyond the first bytes), last written at `mtime`
    // (seconds since the epoch; 0 keeps the current time).
    std::string file(const std::string& rel, uint64_t size = 0, time_t mtime = 0) const {
        const std::string p = path(rel);
        std::filesystem::create_directories(std::filesystem::path(p).parent_path());
        const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            throw std::runtime_error("cannot create " + p);
        if (size > 0 && ::ftruncate(fd, static_cast<off_t>(size)) != 0) {
            ::close(fd);
            throw std::runtime_error("cannot size " + p);
        }
        ::close(fd);
        if (mtime)
            setTime(rel, mtime);
        return p;
    }

    void setTime(const std::string& rel, time_t mtime, long nsec = 0) const {
        timespec ts[2] = {{mtime, nsec}, {mtime, nsec}};
        ::utimensat(AT_FDCWD, path(rel).c_str(), ts, AT_SYMLINK_NOFOLLOW);
    }

    void link(const std::string& target, const std::string& rel) const {
        if (::symlink(target.c_str(), path(rel).c_str()) != 0)
            throw std::runtime_error("cannot link " + rel);
    }

    void mode(const std::string& rel, mode_t m) const { ::chmod(path(rel).c_str(), m); }

private:
    // Removes everything below an open folder with openat, so paths of any length and
    // folders without permissions go too. Deep chains recurse on the heap-sized stack of
    // a test only as far as fixtures build them (a few thousand levels at most).
    static void removeContents(int fd) {
        DIR* d = ::fdopendir(::dup(fd));
        if (!d)
            return;
        std::vector<std::string> names;
        while (dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        ::closedir(d);
        for (const auto& n : names) {
            if (::unlinkat(fd, n.c_str(), 0) == 0)
                continue;
            ::fchmodat(fd, n.c_str(), 0700, 0);
            const int sub = ::openat(fd, n.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
            if (sub >= 0) {
                removeContents(sub);
                ::close(sub);
            }
            ::unlinkat(fd, n.c_str(), AT_REMOVEDIR);
        }
    }

    std::string root_;
};

// Local time as seconds since the epoch, for fixtures that want a given wall-clock time.
inline time_t LocalTime(int year, int month, int day, int hour, int min, int sec) {
    struct tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = min;
    t.tm_sec = sec;
    t.tm_isdst = -1;
    return ::mktime(&t);
}
