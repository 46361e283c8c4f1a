// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a snapshot must be to be one an export could have written. The reader holds each
// path to these rules as it reads it, and checks the counts (each folder's own and branch
// counts, the totals) against the entries once the whole document has been read: a
// snapshot edited by hand or damaged is refused with the place of the first fault, never
// compared as if its entries were gone.
//
// Bounds: a name on Linux has at most 255 bytes (NAME_MAX), but a path has no limit (the
// walk opens folders one below the other with openat, so a branch may be deeper than
// PATH_MAX). A path of 1 MiB is some four thousand levels of the longest names, far beyond
// any real tree, and still small enough that no snapshot can make the reader hold much
// more than the document itself. One JSON value may take 8 MiB as written, which leaves
// room for the longest path written with an escape for every byte.

#include "SnapshotTable.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace listavo {

inline constexpr size_t kSnapshotMaxPath = size_t(1) << 20;
inline constexpr size_t kSnapshotMaxName = 255;
inline constexpr size_t kSnapshotMaxValue = size_t(8) << 20;

// Why `path` cannot be an entry's path (relative, "/"-separated, "." for the root, no
// empty, "." or ".." names, no NUL, within the bounds), or nullptr.
const char* SnapshotPathProblem(std::string_view path);

// Why `root` cannot be a snapshot's root (absolute, no NUL, within the bound), or nullptr.
const char* SnapshotRootProblem(std::string_view root);

// The counts a snapshot states, checked against its entries at the end.
class SnapshotCounts {
public:
    struct Counts {
        uint64_t ownFiles = 0, ownBytes = 0, branchFiles = 0, branchBytes = 0;
    };
    struct Totals {
        uint64_t files = 0, folders = 0, links = 0, other = 0, bytes = 0;
    };

    // Each entry in the order the table got them, with the byte offset just past it.
    void entry(size_t offset, SnapshotType type, const Counts* counts);
    // The document's totals, with the byte offset just past them.
    void totals(size_t offset, const Totals& totals);

    // The first fault: its byte offset and the message ("entries[4].ownFiles: ..."); an
    // empty message when the counts agree with the entries.
    struct Fault {
        size_t offset = 0;
        std::string message;
    };
    Fault check(const SnapshotTable& table) const;

private:
    struct Folder {
        size_t row = 0;
        bool hasCounts = false;
        Counts stated;
    };
    std::vector<size_t> offsets_; // per entry
    std::vector<Folder> folders_; // in row order
    bool hasTotals_ = false;
    size_t totalsOffset_ = 0;
    Totals totals_;
};

} // namespace listavo
