// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileList.h"

#include "FolderSearch.h"
#include "FolderSource.h"
#include "ListOrder.h"

#include <algorithm>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace listavo {

FileList::FileList() {
    std::string error;
    // An unreadable working folder still becomes the current one, with no names; setFolder alone
    // would leave folder_ empty.
    if (!setFolder(WorkingFolder(), &error))
        folder_ = WorkingFolder();
}

std::string FileList::WorkingFolder() {
    std::string cwd;
    // With a null buffer getcwd allocates one as long as the path needs, which has to be released
    // with free().
    if (char* p = ::getcwd(nullptr, 0)) {
        cwd = p;
        std::free(p);
    }
    if (const char* pwd = std::getenv("PWD"); pwd && pwd[0] == '/') {
        struct stat a, b;
        // stat follows links, so a $PWD that runs through a link still has the device and inode of
        // "." and keeps the link's name in the path. A stale $PWD fails the comparison, and the
        // path from getcwd is used.
        if (::stat(pwd, &a) == 0 && ::stat(".", &b) == 0 && a.st_dev == b.st_dev &&
            a.st_ino == b.st_ino)
            return CanonicalFolder(pwd);
    }
    return cwd.empty() ? std::string("/") : CanonicalFolder(cwd);
}

std::string FileList::CanonicalFolder(const std::string& folder) {
    std::string in = folder;
    // An empty path counts as relative and so gives the working folder itself.
    if (in.empty() || in[0] != '/') {
        std::string base = WorkingFolder();
        in = base + "/" + in;
    }
    // Lexical clean-up: no links are resolved.
    std::vector<std::string> parts;
    size_t pos = 0;
    // Empty parts and "." are dropped and ".." removes the part before it: "/a//b/../c/" collects
    // a and b, loses b, adds c and gives "/a/c".
    while (pos <= in.size()) {
        size_t end = in.find('/', pos);
        if (end == std::string::npos)
            end = in.size();
        std::string part = in.substr(pos, end - pos);
        if (part == "..") {
            // At the top there is nothing left to remove, so "/../x" gives "/x".
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        pos = end + 1;
    }
    std::string out;
    for (const auto& p : parts)
        out += "/" + p;
    return out.empty() ? std::string("/") : out;
}

void FileList::setSource(const FolderSource* source) {
    source_ = source;
    // With folder_ empty the next setFolder reads even the path that was current before, because a
    // canonical path is at least "/".
    folder_.clear();
    names_.clear();
}

namespace {

// The names of a recorded folder's files, in list order.
std::vector<std::string> sourceFileNames(const FolderSource& source, const std::string& folder,
                                         bool* readable) {
    std::vector<std::string> names;
    uint64_t key = 0;
    SourceFolder read;
    int err = source.locate(folder, key);
    if (err == 0)
        err = source.read(key, read);
    // read() can succeed for a folder that was recorded as not entered. Its recorded error is the
    // reason then, or EACCES when none was kept.
    if (err == 0 && !read.entered)
        err = read.error ? read.error : EACCES;
    *readable = err == 0;
    if (err != 0) {
        errno = err;
        return names;
    }
    // The entry names are views into the local `read`, so they are copied into strings before it
    // goes away.
    for (const SourceEntry& e : read.entries)
        if (e.status.type != EntryType::Folder)
            names.emplace_back(e.name);
    std::sort(names.begin(), names.end(), ListOrder::instance().lessFunction());
    return names;
}

} // namespace

bool FileList::setFolder(const std::string& folder, std::string* error) {
    const std::string canonical = CanonicalFolder(folder);
    if (canonical == folder_)
        return true;
    bool readable = false;
    auto names = source_ ? sourceFileNames(*source_, canonical, &readable)
                         : FindFileNames(canonical, &readable);
    if (!readable) {
        if (error)
            *error = canonical + ": " + std::strerror(errno);
        return false;
    }
    // Folder and names change together and only after a successful read, so names_ does not end up
    // describing another folder.
    folder_ = canonical;
    names_ = std::move(names);
    return true;
}

} // namespace listavo
