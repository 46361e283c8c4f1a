// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace listavo {

namespace {

std::string Failure(const std::string& path, const char* what, int err) {
    return "Cannot save \"" + path + "\": " + what + " (" + std::strerror(err) + ").";
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Writes the text with "\r\n" turned into "\n", in blocks.
bool WriteText(int fd, std::string_view text) {
    std::string block;
    block.reserve((1 << 16) + 256);
    size_t start = 0;
    while (start < text.size()) {
        const void* hit = std::memchr(text.data() + start, '\r', text.size() - start);
        size_t end =
            hit ? static_cast<size_t>(static_cast<const char*>(hit) - text.data()) : text.size();
        const bool crlf = hit && end + 1 < text.size() && text[end + 1] == '\n';
        if (hit && !crlf)
            ++end; // a lone "\r" stays
        for (size_t from = start; from < end;) {
            const size_t n = std::min(end - from, (size_t(1) << 16) - block.size());
            block.append(text.data() + from, n);
            from += n;
            if (block.size() >= (size_t(1) << 16)) {
                if (!WriteAll(fd, block.data(), block.size()))
                    return false;
                block.clear();
            }
        }
        start = crlf ? end + 1 : end;
    }
    return WriteAll(fd, block.data(), block.size());
}

} // namespace

std::string SaveTextFile(const std::string& path, std::string_view text) {
    if (path.empty())
        return "Cannot save: no file name given.";

    // Replace the file a link points to, not the link.
    std::string target = path;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        return Failure(path, "it is a folder", EISDIR);

    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);

    // A fresh name beside the target; O_EXCL makes sure it is ours.
    std::random_device rd;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned>(rd()));
        temp = folder + "." + name.substr(0, 200) + suffix + ".tmp";
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return Failure(path, "the folder does not accept a new file", errno);
    }
    if (fd < 0)
        return Failure(path, "no free temporary name", EEXIST);

    auto fail = [&](const char* what) {
        const int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return Failure(path, what, err);
    };
    if (exists && ::fchmod(fd, st.st_mode & 07777) != 0 && errno != EPERM)
        return fail("cannot set the permissions");
    if (!WriteText(fd, text))
        return fail("cannot write the text");
    if (::fsync(fd) != 0)
        return fail("cannot write the text to the disk");
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return Failure(path, "cannot write the text", err);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return Failure(path, "cannot replace the file", err);
    }
    // Make the rename itself durable; the text is saved whether or not this succeeds.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

} // namespace listavo
