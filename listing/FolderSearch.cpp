// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderSearch.h"

#include "DirReader.h"
#include "EntryStatus.h"
#include "FolderSource.h"
#include "ListOrder.h"
#include "PathText.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace listavo {

namespace {

bool hasFolderBit(const struct stat& st) {
    return S_ISDIR(st.st_mode);
}

char foldAscii(char c) {
    // 32 is the distance between the cases in ASCII: 'A' (65) becomes 'a' (97).
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

bool isAscii(std::string_view s) {
    // The bytes are taken as unsigned because a signed char would be negative from 0x80 on and
    // never reach the limit.
    for (unsigned char c : s)
        if (c >= 0x80)
            return false;
    return true;
}

// Wildcard match over sequences of comparable units (classic backtracking on the last "*").
template <typename T> bool wildcardMatch(const T* n, size_t nl, const T* p, size_t pl) {
    // starP is the position of the last "*" met, -1 for none yet; starN is where in the name the
    // text after that "*" is currently tried.
    size_t ni = 0, pi = 0, starP = size_t(-1), starN = 0;
    while (ni < nl) {
        if (pi < pl && (p[pi] == T('?') || p[pi] == n[ni])) {
            ++ni;
            ++pi;
        } else if (pi < pl && p[pi] == T('*')) {
            // The "*" first stands for an empty run; it grows only when the text after it fails to
            // match.
            starP = pi++;
            starN = ni;
        } else if (starP != size_t(-1)) {
            // On a mismatch the last "*" takes one more unit and the rest of the pattern starts
            // over. With "aab" and "*ab", the first try matches "a" and fails on the second "a"
            // against "b"; the "*" then covers one "a" and "ab" matches.
            pi = starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up here, so only "*" may remain in the pattern: "a" matches "a*" but not
    // "a?".
    while (pi < pl && p[pi] == T('*'))
        ++pi;
    return pi == pl;
}

} // namespace

uint32_t AttributesOf(std::string_view name, uint32_t mode) {
    uint32_t a = 0;
    // Only the owner's write bit counts, whoever runs the program and whatever group and others
    // may do.
    if (!(mode & S_IWUSR))
        a |= faReadOnly;
    // An empty name is never hidden; FindEntriesAt relies on this for "..".
    if (!name.empty() && name[0] == '.')
        a |= faHidden;
    // Links count as plain files even when they point to a folder, since the mode is the link's
    // own. FIFOs, sockets and devices get the system bit.
    if (S_ISDIR(mode))
        a |= faDirectory;
    else if (S_ISREG(mode) || S_ISLNK(mode))
        a |= faArchive;
    else
        a |= faSysFile;
    return a;
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    // Only these whole patterns match everything. In a longer one the dot is literal, so "a*.*"
    // does not match "ab".
    if (pattern == "*.*" || pattern == "*")
        return true;
    // Both sides must be ASCII for the bytewise path, because Unicode folding can turn a non-ASCII
    // letter into an ASCII one: the Kelvin sign folds to "k".
    if (isAscii(name) && isAscii(pattern)) {
        std::string n(name), p(pattern);
        std::transform(n.begin(), n.end(), n.begin(), foldAscii);
        std::transform(p.begin(), p.end(), p.begin(), foldAscii);
        return wildcardMatch(n.data(), n.size(), p.data(), p.size());
    }
    // UCS-4 gives one unit per code point, so "?" matches an "ä" that takes two bytes in UTF-8.
    const auto n = QString::fromUtf8(name.data(), qsizetype(name.size())).toCaseFolded().toUcs4();
    const auto p =
        QString::fromUtf8(pattern.data(), qsizetype(pattern.size())).toCaseFolded().toUcs4();
    return wildcardMatch(n.data(), size_t(n.size()), p.data(), size_t(p.size()));
}

void LookupFailures::add(const std::string& name, int err) {
    if (err == ENOENT)
        return;
    // The name and errno of the first failure are kept; later ones only raise the count.
    if (files++ == 0) {
        first = name;
        error = err;
    }
}

void LookupFailures::addAll(const std::vector<std::string>& names, int err) {
    for (const auto& name : names)
        add(name, err);
}

void LookUpEach(const std::string& folder, const FolderSource* source,
                const std::vector<std::string>& names,
                const std::function<void(const FolderEntry&)>& each, LookupFailures* failures) {
    // Takes the counts when the caller wants none, so the code below needs no null test.
    LookupFailures ignored;
    LookupFailures& failed = failures ? *failures : ignored;
    FolderLookup lookup;
    if (!lookup.open(folder, source)) {
        failed.addAll(names, errno);
        return;
    }
    // One entry is reused for all names, so `each` has to copy whatever it keeps beyond its call.
    FolderEntry e;
    for (const auto& name : names) {
        if (lookup.find(name, e))
            each(e);
        else
            failed.add(name, errno);
    }
}

bool LookupEntryAt(int dirfd, const std::string& name, FolderEntry& out) {
    struct stat st;
    // A link is described by its own status, not its target's. On failure `out` stays as it was
    // and errno is left for the caller.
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
    // Kept apart from the other entries so that sorting cannot move "." and ".." from the top.
    std::vector<FolderEntry> dots;
    if (!isFsRoot && filter != SearchFilter::Files) {
        struct stat st;
        if (MatchesPattern(".", pattern) && ::fstat(dirfd, &st) == 0) {
            // "." takes its attributes from the folder's real name: inside ".cache" it is hidden,
            // and FoldersAndPlain leaves it out, while in "src" it stays.
            FolderEntry e{".", uint64_t(st.st_size), st.st_mtim, AttributesOf(folderName, st)};
            if (filter == SearchFilter::AllEntries ||
                !(e.attr & (faHidden | faSysFile | faVolumeID)))
                dots.push_back(std::move(e));
        }
        // The empty name keeps ".." from getting the hidden bit through its leading dot.
        if (filter == SearchFilter::AllEntries && MatchesPattern("..", pattern) &&
            ::fstatat(dirfd, "..", &st, 0) == 0)
            dots.push_back({"..", uint64_t(st.st_size), st.st_mtim, AttributesOf("", st)});
    }

    // Read the names first; a fresh descriptor keeps the caller's read position alone.
    DirReader reader;
    if (reader.openAt(dirfd, ".", kFolderOpenFlags) != 0)
        return dots;
    reader.forEach([&](const DirEntry& entry) {
        const std::string_view name = entry.view();
        // Drops known folders before they cost a look-up. The type may be unknown at this point,
        // so the mode is tested again after the status call.
        if (filter == SearchFilter::Files && entry.type == EntryType::Folder)
            return;
        if (filter == SearchFilter::FoldersAndPlain && name[0] == '.')
            return;
        if (!MatchesPattern(name, pattern))
            return;
        FolderEntry e;
        e.name.assign(name);
        out.push_back(std::move(e));
    });

    // Look up each entry; an entry that vanished in between is left out.
    size_t kept = 0;
    // Survivors are moved down over the dropped entries: if b vanishes from a, b, c, then c moves
    // to slot 1, kept ends at 2 and resize cuts the rest. kept never passes the entry being read,
    // so no unread entry is overwritten.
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
        // Until something is dropped, source and target are the same entry, and a string must not
        // be moved onto itself.
        if (&out[kept] != &e)
            out[kept] = std::move(e);
        ++kept;
    }
    out.resize(kept);

    const auto& order = ListOrder::instance();
    std::sort(out.begin(), out.end(), [&](const FolderEntry& a, const FolderEntry& b) {
        return order.less(a.name, b.name);
    });
    // Goes in after the sort, "." before "..".
    if (!dots.empty())
        out.insert(out.begin(), std::make_move_iterator(dots.begin()),
                   std::make_move_iterator(dots.end()));
    return out;
}

std::vector<std::string> FindFileNames(const std::string& folder, bool* readable) {
    std::vector<std::string> names;
    DirReader reader;
    const bool opened = reader.open(folder) == 0;
    if (readable)
        *readable = opened;
    if (!opened)
        return names;
    reader.forEach([&](const DirEntry& entry) {
        EntryStatus st;
        // Only an entry of unknown type costs a status call. If that call fails the entry is left
        // out, since it cannot be told from a folder.
        if (entry.type == EntryType::Folder ||
            (entry.type == EntryType::Unknown &&
             (StatusAt(reader.fd(), entry.name, kStatusType, st) != 0 ||
              st.type == EntryType::Folder)))
            return;
        names.emplace_back(entry.view());
    });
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
    // The root is recognised by the exact text "/", so the caller must pass it in that form to
    // have "." and ".." left out.
    auto entries = FindEntriesAt(fd, LastComponent(folder), folder == "/", pattern, filter);
    ::close(fd);
    return entries;
}

} // namespace listavo
