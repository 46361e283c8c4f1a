// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Compares a branch as it is now with a snapshot of it. Files, links and other entries
// differ in type, size, time (exact to the nanosecond) and a link's target; folders only
// in being there and in type (a folder's own time changes with every change inside it and
// would repeat each difference). A detail unknown on either side (could not be read) is
// not compared. The differences come in list order of path, as lines:
//   + path                        new since the snapshot (a folder's path ends in "/")
//   - path                        gone since the snapshot
//   ~ path size 10 → 12, time 2026-01-01T10:00:00.000000000+01:00 → ...
//   ! path                        a file whose content changed while its size and time did
//                                 not (compared when both sides have a checksum)
// then a line of totals: "3 new, 1 gone, 2 changed" (and ", 1 content changed" when the
// content was compared). Paths are written as the text
// listings write names (DisplayName: C escapes, "\\" for a backslash).

#include "SnapshotTable.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace listavo {

enum class DifferenceKind : uint8_t { New, Gone, Changed, ContentChanged };

// The words of the compare's lines: English, as the command line writes them, by default;
// the window gives those of its interface language. UTF-8.
struct CompareWords {
    std::string added = "new", gone = "gone", changed = "changed"; // the totals
    std::string contentChanged = "content changed";
    std::string type = "type", size = "size", time = "time", target = "target";
    // The types' names, in SnapshotType's order (file, folder, link, other).
    std::string typeNames[4] = {"file", "folder", "link", "other"};
    std::string notCompared = "not compared", inSnapshot = "in the snapshot";
    std::string cannotRead = "cannot read folder"; // the failure when the folder cannot be read
    std::string changedWhileRead =
        "changed while it was read"; // a file whose content was not compared
    bool groupedTotals = false;      // the totals with thousands dots ("1.234 new")
    // Why a folder could not be read (an errno value); the system's text when not set.
    std::function<std::string(int)> reason;
};

struct Difference {
    DifferenceKind kind = DifferenceKind::New;
    SnapshotType type = SnapshotType::File; // now (new, changed) or in the snapshot (gone)
    std::string path;                       // raw, relative to the root
    std::string what;                       // changed: "size 10 → 12, time ... → ..."
};

struct CompareTotals {
    uint64_t added = 0;
    uint64_t gone = 0;
    uint64_t changed = 0;
    uint64_t contentChanged = 0;  // "!": same size and time, other content
    bool contentCompared = false; // the totals line names contentChanged
    bool any() const { return added + gone + changed + contentChanged > 0; }
};

struct CompareOutcome {
    std::vector<Difference> differences; // in list order of path
    CompareTotals totals;
    uint64_t notCompared = 0; // entries below folders not compared, left out
};

// Fed with the entries of the branch now, in any order, one call each (not thread-safe:
// one thread feeds it).
class SnapshotComparer {
public:
    explicit SnapshotComparer(const SnapshotTable& snapshot, const CompareWords& words = {});

    // One entry as it is now; its time's offset is not read (the local one is written).
    // A file with a checksum is compared by it too, when its snapshot entry has one.
    void add(const CompareEntry& now);
    // Whether the content of this file is to be compared: the snapshot has it as a file with
    // a checksum, of the same size and time as now.
    bool wantsContent(const CompareEntry& now) const;
    // The differences. Entries below the folders in `notCompared` (relative paths of
    // folders that could not be read, in the snapshot's walk or in this one) are left out
    // on both sides: what was or is inside is unknown.
    CompareOutcome finish(const std::vector<std::string>& notCompared);

private:
    const SnapshotTable& snapshot_;
    const CompareWords words_;
    std::vector<bool> seen_;
    std::vector<Difference> differences_;
};

// What changed between two entries of the same path, or "" when nothing did.
std::string ChangeText(const CompareEntry& before, const CompareEntry& now,
                       const CompareWords& words = {});

// The line of one difference, ending in "\n".
std::string DifferenceLine(const Difference& d);

// "3 new, 1 gone, 2 changed" and "\n".
std::string CompareTotalsLine(const CompareTotals& totals, const CompareWords& words = {});

} // namespace listavo
