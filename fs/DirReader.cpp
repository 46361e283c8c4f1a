// SPDX-License-Identifier: GPL-3.0-or-later
#include "DirReader.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace listavo {

// Opens folders and reads their entries in raw blocks through the kernel's own call, and sorts
// file modes into entry types. A DirReader holds one open folder and one buffer, which every block
// read overwrites.
EntryType EntryTypeOfMode(uint32_t mode) {
    if (S_ISREG(mode))
        return EntryType::File;
    if (S_ISDIR(mode))
        return EntryType::Folder;
    if (S_ISLNK(mode))
        return EntryType::Link;
    return EntryType::Other;
}

int OpenFolder(const std::string& path) {
    int fd = ::open(path.c_str(), kFolderOpenFlags);
    if (fd >= 0 || errno != ENAMETOOLONG)
        return fd;
    // Too long for one call: open it component by component.
    UniqueFd at(::open(path[0] == '/' ? "/" : ".", kFolderOpenFlags));
    // "/a//b/" opens "/", then "a", then "b": runs of slashes are skipped, and a trailing one
    // leaves an empty part that ends the loop. A failed step empties the descriptor, which ends it
    // too.
    size_t pos = 0;
    while (at && pos < path.size()) {
        while (pos < path.size() && path[pos] == '/')
            ++pos;
        const size_t end = std::min(path.find('/', pos), path.size());
        if (end == pos)
            break;
        const std::string part = path.substr(pos, end - pos);
        at.reset(::openat(at.get(), part.c_str(), kFolderOpenFlags));
        pos = end;
    }
    return at.release();
}

DirReader::DirReader(size_t bufferBytes) : buf_(new char[bufferBytes]), size_(bufferBytes) {}

int DirReader::open(const std::string& path) {
    folder_.reset(OpenFolder(path));
    return folder_ ? 0 : errno;
}

int DirReader::openAt(int dirfd, const char* name, int flags) {
    folder_.reset(::openat(dirfd, name, flags));
    return folder_ ? 0 : errno;
}

long DirReader::readBlock(int fd) {
    // Returns the number of bytes filled, 0 at the folder's end and -1 with errno set on failure.
    return ::syscall(SYS_getdents64, fd, buf_.get(), size_);
}

} // namespace listavo
