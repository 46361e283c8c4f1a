// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderSearch.h"

#include "ListOrder.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace listavo {

namespace {

struct LinuxDirent64 {
    ino64_t d_ino;
    off64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

bool hasFolderBit(const struct stat& st) {
    return S_ISDIR(st.st_mode);
}

char foldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

bool isAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80)
            return false;
    return true;
}

// Wildcard match over sequences of comparable units (classic backtracking on the last "*").
template <typename T> bool wildcardMatch(const T* n, size_t nl, const T* p, size_t pl) {
    size_t ni = 0, pi = 0, starP = size_t(-1), starN = 0;
    while (ni < nl) {
        if (pi < pl && (p[pi] == T('?') || p[pi] == n[ni])) {
            ++ni;
            ++pi;
        } else if (pi < pl && p[pi] == T('*')) {
            starP = pi++;
            starN = ni;
        } else if (starP != size_t(-1)) {
            pi = starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    while (pi < pl && p[pi] == T('*'))
        ++pi;
    return pi == pl;
}

// Calls f(name, d_type) for every entry of an open folder but "." and "..", reading with
// getdents64 into one large buffer of the thread.
template <typename F> void ForEachDirent(int fd, F&& f) {
    alignas(8) static thread_local char buf[256 * 1024];
    for (;;) {
        const long n = ::syscall(SYS_getdents64, fd, buf, sizeof buf);
        if (n <= 0)
            break;
        for (long off = 0; off < n;) {
            const auto* d = reinterpret_cast<const LinuxDirent64*>(buf + off);
            off += d->d_reclen;
            const std::string_view name(d->d_name);
            if (name != "." && name != "..")
                f(name, d->d_type);
        }
    }
}

} // namespace

uint32_t AttributesOf(std::string_view name, const struct stat& st) {
    uint32_t a = 0;
    if (!(st.st_mode & S_IWUSR))
        a |= faReadOnly;
    if (!name.empty() && name[0] == '.')
        a |= faHidden;
    if (S_ISDIR(st.st_mode))
        a |= faDirectory;
    else if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))
        a |= faArchive;
    else
        a |= faSysFile;
    return a;
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    if (pattern == "*.*" || pattern == "*")
        return true;
    if (isAscii(name) && isAscii(pattern)) {
        std::string n(name), p(pattern);
        std::transform(n.begin(), n.end(), n.begin(), foldAscii);
        std::transform(p.begin(), p.end(), p.begin(), foldAscii);
        return wildcardMatch(n.data(), n.size(), p.data(), p.size());
    }
    const auto n = QString::fromUtf8(name.data(), qsizetype(name.size())).toCaseFolded().toUcs4();
    const auto p =
        QString::fromUtf8(pattern.data(), qsizetype(pattern.size())).toCaseFolded().toUcs4();
    return wildcardMatch(n.data(), size_t(n.size()), p.data(), size_t(p.size()));
}

int OpenFolder(const std::string& path) {
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    int fd = ::open(path.c_str(), flags);
    if (fd >= 0 || errno != ENAMETOOLONG)
        return fd;
    // Too long for one call: walk it component by component.
    fd = ::open(path[0] == '/' ? "/" : ".", flags);
    size_t pos = 0;
    while (fd >= 0 && pos < path.size()) {
        while (pos < path.size() && path[pos] == '/')
            ++pos;
        const size_t end = std::min(path.find('/', pos), path.size());
        if (end == pos)
            break;
        const std::string part = path.substr(pos, end - pos);
        const int next = ::openat(fd, part.c_str(), flags);
        const int saved = errno;
        ::close(fd);
        errno = saved;
        fd = next;
        pos = end;
    }
    return fd;
}

std::string_view LastComponent(std::string_view path) {
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    if (path == "/")
        return path;
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool LookupEntryAt(int dirfd, const std::string& name, FolderEntry& out) {
    struct stat st;
    if (::fstatat(dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    out.name = name;
    out.size = static_cast<uint64_t>(st.st_size);
    out.mtime = st.st_mtim;
    out.attr = AttributesOf(name, st);
    return true;
}

std::vector<FolderEntry> FindEntriesAt(int dirfd, std::string_view folderName, bool isFsRoot,
                                       std::string_view pattern, SearchFilter filter) {
    std::vector<FolderEntry> out;
    std::vector<FolderEntry> dots;
    if (!isFsRoot && filter != SearchFilter::Files) {
        struct stat st;
        if (MatchesPattern(".", pattern) && ::fstat(dirfd, &st) == 0) {
            FolderEntry e{".", uint64_t(st.st_size), st.st_mtim, AttributesOf(folderName, st)};
            if (filter == SearchFilter::AllEntries ||
                !(e.attr & (faHidden | faSysFile | faVolumeID)))
                dots.push_back(std::move(e));
        }
        if (filter == SearchFilter::AllEntries && MatchesPattern("..", pattern) &&
            ::fstatat(dirfd, "..", &st, 0) == 0)
            dots.push_back({"..", uint64_t(st.st_size), st.st_mtim, AttributesOf("", st)});
    }

    // Read the names first; a fresh descriptor keeps the caller's read position alone.
    const int fd = ::openat(dirfd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return dots;
    ForEachDirent(fd, [&](std::string_view name, unsigned char type) {
        if (filter == SearchFilter::Files && type == DT_DIR)
            return;
        if (filter == SearchFilter::FoldersAndPlain && name[0] == '.')
            return;
        if (!MatchesPattern(name, pattern))
            return;
        FolderEntry e;
        e.name.assign(name);
        out.push_back(std::move(e));
    });
    ::close(fd);

    // Look up each entry; an entry that vanished in between is left out.
    size_t kept = 0;
    for (auto& e : out) {
        struct stat st;
        if (::fstatat(dirfd, e.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        e.size = static_cast<uint64_t>(st.st_size);
        e.mtime = st.st_mtim;
        e.attr = AttributesOf(e.name, st);
        if (filter == SearchFilter::Files && hasFolderBit(st))
            continue;
        if (filter == SearchFilter::FoldersAndPlain && (e.attr & (faHidden | faSysFile)))
            continue;
        if (&out[kept] != &e)
            out[kept] = std::move(e);
        ++kept;
    }
    out.resize(kept);

    const auto& order = ListOrder::instance();
    std::sort(out.begin(), out.end(), [&](const FolderEntry& a, const FolderEntry& b) {
        return order.less(a.name, b.name);
    });
    if (!dots.empty())
        out.insert(out.begin(), std::make_move_iterator(dots.begin()),
                   std::make_move_iterator(dots.end()));
    return out;
}

std::vector<std::string> FindFileNames(const std::string& folder, bool* readable) {
    std::vector<std::string> names;
    const int fd = OpenFolder(folder);
    if (readable)
        *readable = fd >= 0;
    if (fd < 0)
        return names;
    ForEachDirent(fd, [&](std::string_view name, unsigned char type) {
        struct stat st;
        if (type == DT_DIR || (type == DT_UNKNOWN && (::fstatat(fd, std::string(name).c_str(), &st,
                                                                AT_SYMLINK_NOFOLLOW) != 0 ||
                                                      S_ISDIR(st.st_mode))))
            return;
        names.emplace_back(name);
    });
    ::close(fd);
    std::sort(names.begin(), names.end(), ListOrder::instance().lessFunction());
    return names;
}

std::vector<FolderEntry> FindEntries(const std::string& folder, std::string_view pattern,
                                     SearchFilter filter, bool* readable) {
    const int fd = OpenFolder(folder);
    if (readable)
        *readable = fd >= 0;
    if (fd < 0)
        return {};
    auto entries = FindEntriesAt(fd, LastComponent(folder), folder == "/", pattern, filter);
    ::close(fd);
    return entries;
}

} // namespace listavo
