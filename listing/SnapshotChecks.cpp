// SPDX-License-Identifier: GPL-3.0-or-later
#include "SnapshotChecks.h"

#include <algorithm>

namespace listavo {

// Checks what a snapshot says about itself: the form of its paths, and whether its stated counts
// agree with its entries. The path checks return a fixed text naming the first problem, or
// nullptr. For the counts, entry() is called once per entry in the order of the table's rows,
// totals() if the snapshot states any, and check() last. It recomputes the sums from the table and
// returns the first mismatch with the offset noted for that entry or for the totals.
const char* SnapshotPathProblem(std::string_view path) {
    if (path.empty())
        return "empty";
    if (path.size() > kSnapshotMaxPath)
        return "longer than 1 MiB";
    if (path.find('\0') != std::string_view::npos)
        return "holds a NUL byte";
    // Accepted here as the root itself, since the loop below refuses "." as a name.
    if (path == ".")
        return nullptr;
    if (path.front() == '/')
        return "absolute (paths are relative to the root)";
    // Takes one name per round. For "a//b" the second round starts at 2, finds the slash at 2 and
    // gets an empty name; for "a/" it starts at the end of the text and gets an empty name too.
    for (size_t from = 0;;) {
        const size_t slash = path.find('/', from);
        const std::string_view name =
            path.substr(from, slash == std::string_view::npos ? path.npos : slash - from);
        if (name.empty())
            return "an empty name (\"//\" or a \"/\" at the end)";
        if (name == "." || name == "..")
            return "a \".\" or \"..\" name";
        if (name.size() > kSnapshotMaxName)
            return "a name longer than 255 bytes";
        if (slash == std::string_view::npos)
            return nullptr;
        from = slash + 1;
    }
}

// Looks at the start, the length and NUL bytes, not at the single names, so "/" alone passes.
const char* SnapshotRootProblem(std::string_view root) {
    if (root.empty() || root.front() != '/')
        return "not an absolute path";
    if (root.size() > kSnapshotMaxPath)
        return "longer than 1 MiB";
    if (root.find('\0') != std::string_view::npos)
        return "holds a NUL byte";
    return nullptr;
}

void SnapshotCounts::entry(size_t offset, SnapshotType type, const Counts* counts) {
    if (type == SnapshotType::Folder) {
        Folder& f = folders_.emplace_back();
        // The row is the count of entries before this one, so it must be taken before the offset
        // is added below. Rows rise with each call, which keeps folders_ sorted for the binary
        // search in check().
        f.row = offsets_.size();
        f.hasCounts = counts != nullptr;
        if (counts)
            f.stated = *counts;
    }
    offsets_.push_back(offset);
}

void SnapshotCounts::totals(size_t offset, const Totals& totals) {
    hasTotals_ = true;
    totalsOffset_ = offset;
    totals_ = totals;
}

namespace {

// "a/b/c" gives "a/b" and "a" gives ".". The root would come out as its own parent, so check()
// skips it before asking.
std::string_view parentOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view(".") : path.substr(0, slash);
}

std::string entryName(size_t row) {
    return "entries[" + std::to_string(row) + "]";
}

std::string stated(const char* member, uint64_t says, uint64_t found, const char* what) {
    return std::string(member) + ": " + std::to_string(says) + ", but the entries give " +
           std::to_string(found) + " " + what;
}

} // namespace

SnapshotCounts::Fault SnapshotCounts::check(const SnapshotTable& table) const {
    // What the entries give, per folder (indices into folders_) and as totals.
    struct Found {
        uint64_t files = 0, bytes = 0, branchFiles = 0, branchBytes = 0;
        size_t parent = SIZE_MAX;
    };
    std::vector<Found> found(folders_.size());
    Totals totals;
    // Turns a table row into an index into folders_, or SIZE_MAX when the row isn't a folder's. A
    // parent that is present but is a file is thus refused like an absent one.
    auto folderOf = [this](size_t row) {
        const auto it = std::lower_bound(folders_.begin(), folders_.end(), row,
                                         [](const Folder& f, size_t r) { return f.row < r; });
        return it != folders_.end() && it->row == row ? size_t(it - folders_.begin()) : SIZE_MAX;
    };
    const size_t root = table.find(".");
    // There is no entry to blame for a missing root, so the last entry's offset is reported, or 0
    // when there are none.
    if (root == SnapshotTable::npos || folderOf(root) == SIZE_MAX)
        return {offsets_.empty() ? 0 : offsets_.back(),
                "entries: no folder entry for the root \".\""};
    for (size_t row = 0; row < table.size(); ++row) {
        const CompareEntry e = table.entry(row);
        switch (e.type) {
        case SnapshotType::File:
            ++totals.files;
            break;
        case SnapshotType::Folder:
            ++totals.folders;
            break;
        case SnapshotType::Link:
            ++totals.links;
            break;
        case SnapshotType::Other:
            ++totals.other;
            break;
        }
        // Folder sizes never count. An entry of unknown size still counts as an entry but adds no
        // bytes.
        if (e.type != SnapshotType::Folder && e.sizeKnown)
            totals.bytes += e.size;
        // The root is already in totals.folders by now; it just has no parent to be added to.
        if (row == root)
            continue;
        const std::string_view parent = parentOf(e.path);
        const size_t p = folderOf(table.find(parent));
        if (p == SIZE_MAX)
            return {offsets_[row], entryName(row) + ".path: its folder \"" + std::string(parent) +
                                       "\" is not among the folders of the snapshot"};
        if (e.type == SnapshotType::Folder) {
            // Relies on entry() having been given the same type for this row as the table holds.
            found[folderOf(row)].parent = p;
        } else {
            // Links and other entries count here as well, while totals.files counts plain files
            // only. A folder with one file and one link has 2 own files.
            ++found[p].files;
            found[p].bytes += e.sizeKnown ? e.size : 0;
        }
    }
    // Branches: a folder's path is longer than its parent's, so the longest come first.
    std::vector<size_t> order(folders_.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return table.entry(folders_[a].row).path.size() > table.entry(folders_[b].row).path.size();
    });
    // By its turn a folder has received its subfolders' branch sums, so it adds its own and passes
    // the result up. With 2 files in "a/b" and 1 in "a", "a/b" hands 2 to "a", which hands 3 to
    // the root. A folder with a one-byte name ties with "." in length, but the root passes nothing
    // on, so its sum is right in either order.
    for (size_t i : order) {
        Found& f = found[i];
        f.branchFiles += f.files;
        f.branchBytes += f.bytes;
        if (f.parent != SIZE_MAX) {
            found[f.parent].branchFiles += f.branchFiles;
            found[f.parent].branchBytes += f.branchBytes;
        }
    }
    for (size_t i = 0; i < folders_.size(); ++i) {
        const Folder& d = folders_[i];
        // Folders without stated counts aren't compared, though their entries are already in the
        // sums of the folders above.
        if (!d.hasCounts)
            continue;
        const Found& f = found[i];
        const std::string at = entryName(d.row) + ".";
        const size_t offset = offsets_[d.row];
        // Own counts are compared before branch counts, so a folder wrong in both is reported for
        // its own. Row 3 stating 2 where 1 is found reads "entries[3].ownFiles: 2, but the entries
        // give 1 ...".
        if (d.stated.ownFiles != f.files)
            return {offset, at + stated("ownFiles", d.stated.ownFiles, f.files,
                                        "entries that are no folders in it")};
        if (d.stated.ownBytes != f.bytes)
            return {offset, at + stated("ownBytes", d.stated.ownBytes, f.bytes, "bytes in it")};
        if (d.stated.branchFiles != f.branchFiles)
            return {offset, at + stated("branchFiles", d.stated.branchFiles, f.branchFiles,
                                        "entries that are no folders in its branch")};
        if (d.stated.branchBytes != f.branchBytes)
            return {offset, at + stated("branchBytes", d.stated.branchBytes, f.branchBytes,
                                        "bytes in its branch")};
    }
    if (hasTotals_) {
        const struct {
            const char* member;
            uint64_t says, found;
            const char* what;
        } sums[] = {
            {"totals.files", totals_.files, totals.files, "files"},
            {"totals.folders", totals_.folders, totals.folders, "folders"},
            {"totals.links", totals_.links, totals.links, "links"},
            {"totals.other", totals_.other, totals.other, "other entries"},
            {"totals.bytes", totals_.bytes, totals.bytes, "bytes"},
        };
        for (const auto& s : sums)
            if (s.says != s.found)
                return {totalsOffset_, stated(s.member, s.says, s.found, s.what)};
    }
    // The default Fault stands for no mismatch.
    return {};
}

} // namespace listavo
