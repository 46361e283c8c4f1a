// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What compare keeps of a snapshot: for each entry the path (raw bytes), type, size, time
// and a link's target, in one compact table with a hash index by path. A snapshot of
// hundreds of MB becomes some 50 bytes per entry plus its paths.

#include "SnapshotTime.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace listavo {

enum class SnapshotType : uint8_t { File, Folder, Link, Other };

// "file", "folder", "link", "other".
std::string_view SnapshotTypeName(SnapshotType type);
bool ParseSnapshotType(std::string_view name, SnapshotType& type);

// One entry as compare sees it, on either side: the snapshot's or the folder's now.
struct CompareEntry {
    std::string_view path; // relative to the root, "/"-separated, the root itself "."
    SnapshotType type = SnapshotType::File;
    uint64_t size = 0;
    SnapshotTime mtime;
    std::string_view target; // links only
    // false where the detail could not be read (null in the snapshot, or not readable now):
    // an unknown detail is never compared.
    bool sizeKnown = true;
    bool timeKnown = true;
    bool targetKnown = true;
    // Files of a snapshot with checksums, and files read now: the content's checksum in
    // lower-case hex; empty when there is none.
    std::string_view checksum{};
};

// A folder whose contents could not be read (in the snapshot's walk or in compare's).
struct SnapshotUnreadable {
    std::string path; // relative to the root, as on disk
    std::string error;
    int errorNumber = 0;
};

// The header and closing members compare uses.
struct SnapshotHeader {
    std::string root; // as on disk (rootBase64 when present)
    std::string mask;
    uint64_t formatVersion = 0;
    std::string status;      // "completed", "cancelled", "incomplete"
    std::string walkStarted; // when the snapshot's walk began, as written; empty when missing
    std::string checksumAlgorithm{}; // "checksumAlgorithm": of the entries' checksums; empty: none
    std::vector<SnapshotUnreadable> unreadable;
};

class SnapshotTable {
public:
    // Room for about `entries` entries and `pathBytes` bytes of paths and targets, so that
    // a large snapshot is not copied as it grows (a guess too large costs address space,
    // not memory, until it is used).
    void reserve(size_t entries, size_t pathBytes);
    // Adds an entry; false (and nothing added) when its path is there already.
    bool add(const CompareEntry& entry);
    size_t size() const { return rows_.size(); }
    CompareEntry entry(size_t index) const;
    // The index of the entry with this path, or npos.
    size_t find(std::string_view path) const;
    static constexpr size_t npos = static_cast<size_t>(-1);

private:
    struct Row {
        uint64_t offset; // of the path in text_, the target right after it
        uint32_t pathLength;
        uint32_t targetLength;
        uint64_t size;
        int64_t seconds;
        uint32_t nanoseconds;
        int32_t offsetSeconds;
        SnapshotType type;
        uint8_t unknown;        // kSizeUnknown, kTimeUnknown, kTargetUnknown
        uint8_t checksumLength; // the checksum follows the target in text_
    };
    static constexpr uint8_t kSizeUnknown = 1, kTimeUnknown = 2, kTargetUnknown = 4;
    std::string_view pathOf(const Row& row) const {
        return std::string_view(text_).substr(row.offset, row.pathLength);
    }
    void grow(size_t minimum);

    std::string text_;
    std::vector<Row> rows_;
    // Open addressing: the row index + 1 (0 = empty) in the low half, the path's hash's
    // high half above it, so that most probes end without reading the row's path.
    std::vector<uint64_t> slots_;
};

struct Snapshot {
    SnapshotHeader header;
    SnapshotTable entries;
};

} // namespace listavo
