// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading folders: the entries of a folder with the type the file system gives for each,
// straight from getdents64 into one buffer, so that a listing needs no status call for an
// entry whose type is all it wants to know.

#include "UniqueFd.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace listavo {

// What an entry is. Unknown where the file system does not say (a status call tells).
enum class EntryType : uint8_t { Unknown, File, Folder, Link, Other };

EntryType EntryTypeOfMode(uint32_t mode);

// Flags for a folder opened to be read; subfolders of a walk also never follow a link.
inline constexpr int kFolderOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
inline constexpr int kSubfolderOpenFlags = kFolderOpenFlags | O_NOFOLLOW;

// Opens a folder for reading entries. Paths longer than the kernel's path limit are opened
// one component at a time. Returns -1 with errno set.
int OpenFolder(const std::string& path);

// One entry as the folder gives it. The name is valid until the reader reads on.
struct DirEntry {
    const char* name = nullptr; // NUL-terminated
    size_t length = 0;
    EntryType type = EntryType::Unknown;
    uint64_t inode = 0;

    std::string_view view() const { return {name, length}; }
};

// Reads folders into a buffer of its own, which it keeps for every folder it reads (one
// reader per thread; a reader is not shared). It may also hold the folder it reads.
class DirReader {
public:
    static constexpr size_t kDefaultBuffer = 256 * 1024;

    explicit DirReader(size_t bufferBytes = kDefaultBuffer);

    // Opens the folder to read (the reader closes it): by path, or by name in an open
    // folder without following a link. 0, or the errno.
    int open(const std::string& path);
    int openAt(int dirfd, const char* name, int flags = kSubfolderOpenFlags);
    int fd() const { return folder_.get(); }

    // Calls f(const DirEntry&) for every entry but "." and ".." of the folder held, or of
    // `fd` (not taken over; read from its current position). `f` may return false to stop.
    // `goOn()` is asked between blocks of entries; false ends the reading early. Returns 0,
    // or the errno of a read that failed (the entries before it were passed on).
    template <typename F> int forEach(F&& f) {
        return forEach(fd(), f, [] { return true; });
    }
    template <typename F, typename G> int forEach(int fd, F&& f, G&& goOn);
    template <typename F> int forEach(int fd, F&& f) {
        return forEach(fd, f, [] { return true; });
    }

private:
    long readBlock(int fd);
    static EntryType typeOf(unsigned char direntType);

    std::unique_ptr<char[]> buf_;
    size_t size_;
    UniqueFd folder_;
};

// The record getdents64 fills in (the C library does not declare it).
struct LinuxDirent64 {
    uint64_t d_ino;
    int64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

template <typename F, typename G> int DirReader::forEach(int fd, F&& f, G&& goOn) {
    for (;;) {
        const long got = readBlock(fd);
        if (got < 0)
            return errno;
        if (got == 0 || !goOn())
            return 0;
        for (long off = 0; off < got;) {
            const auto* d = reinterpret_cast<const LinuxDirent64*>(buf_.get() + off);
            off += d->d_reclen;
            const char* name = d->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            const DirEntry e{name, std::strlen(name), typeOf(d->d_type), d->d_ino};
            if constexpr (std::is_same_v<std::invoke_result_t<F&, const DirEntry&>, bool>) {
                if (!f(e))
                    return 0;
            } else {
                f(e);
            }
        }
    }
}

inline EntryType DirReader::typeOf(unsigned char direntType) {
    switch (direntType) {
    case 8: // DT_REG
        return EntryType::File;
    case 4: // DT_DIR
        return EntryType::Folder;
    case 10: // DT_LNK
        return EntryType::Link;
    case 0: // DT_UNKNOWN
        return EntryType::Unknown;
    default:
        return EntryType::Other;
    }
}

} // namespace listavo
