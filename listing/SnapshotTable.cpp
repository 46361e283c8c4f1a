// SPDX-License-Identifier: GPL-3.0-or-later
#include "SnapshotTable.h"

#include <algorithm>
#include <functional>

namespace listavo {

namespace {

// Keeps snapshot entries compactly and finds them by path, and converts entry types to and from
// their names by position in this array, which must follow the order of SnapshotType. Each added
// entry puts its texts into one shared buffer, a fixed-size row that locates them, and a slot in a
// hash index. Lookups walk the same probe sequence as adding, and an empty slot ends it, which
// holds because no entry is removed. Entries are read back as views into the shared buffer, so a
// later add may leave them dangling.
constexpr std::string_view kTypeNames[] = {"file", "folder", "link", "other"};

size_t hashOf(std::string_view path) {
    return std::hash<std::string_view>{}(path);
}

} // namespace

std::string_view SnapshotTypeName(SnapshotType type) {
    return kTypeNames[static_cast<size_t>(type)];
}

// Matches the exact lower-case name; on false, type keeps its old value.
bool ParseSnapshotType(std::string_view name, SnapshotType& type) {
    for (size_t i = 0; i < std::size(kTypeNames); ++i)
        if (kTypeNames[i] == name) {
            type = static_cast<SnapshotType>(i);
            return true;
        }
    return false;
}

void SnapshotTable::reserve(size_t entries, size_t pathBytes) {
    rows_.reserve(entries);
    text_.reserve(pathBytes);
}

bool SnapshotTable::add(const CompareEntry& e) {
    // Keep the table at most half full, so that probes stay short.
    if ((rows_.size() + 1) * 2 > slots_.size())
        grow((rows_.size() + 1) * 2);
    // The slot count is a power of two, 1024 doubled as needed, so the mask replaces a modulo.
    const size_t mask = slots_.size() - 1;
    const size_t hash = hashOf(e.path);
    const uint64_t tag = uint64_t(hash) >> 32 << 32;
    size_t slot = hash & mask;
    // Ends at a free slot, which exists because the table is at most half full; that slot then
    // takes the new entry.
    for (; slots_[slot] != 0; slot = (slot + 1) & mask)
        if ((slots_[slot] & ~0xFFFFFFFFull) == tag &&
            pathOf(rows_[(slots_[slot] & 0xFFFFFFFF) - 1]) == e.path)
            return false;
    Row row{};
    row.offset = text_.size();
    row.pathLength = static_cast<uint32_t>(e.path.size());
    row.targetLength = static_cast<uint32_t>(e.target.size());
    row.size = e.size;
    row.seconds = e.mtime.seconds;
    row.nanoseconds = e.mtime.nanoseconds;
    row.offsetSeconds = e.mtime.offsetSeconds;
    row.type = e.type;
    row.unknown = uint8_t((e.sizeKnown ? 0 : kSizeUnknown) | (e.timeKnown ? 0 : kTimeUnknown) |
                          (e.targetKnown ? 0 : kTargetUnknown));
    // The row has one byte for this length, so a longer checksum is cut to 255 bytes.
    row.checksumLength = static_cast<uint8_t>(std::min<size_t>(e.checksum.size(), 255));
    text_.append(e.path);
    text_.append(e.target);
    text_.append(e.checksum.substr(0, row.checksumLength));
    rows_.push_back(row);
    // The size after push_back is the new row's index plus one, so the first row stores 1 and no
    // used slot is 0.
    slots_[slot] = tag | rows_.size();
    return true;
}

// The index must be below size(); it is not checked.
CompareEntry SnapshotTable::entry(size_t index) const {
    const Row& row = rows_[index];
    CompareEntry e;
    e.path = pathOf(row);
    e.target = std::string_view(text_).substr(row.offset + row.pathLength, row.targetLength);
    e.type = row.type;
    e.size = row.size;
    e.mtime.seconds = row.seconds;
    e.mtime.nanoseconds = row.nanoseconds;
    e.mtime.offsetSeconds = row.offsetSeconds;
    e.sizeKnown = !(row.unknown & kSizeUnknown);
    e.timeKnown = !(row.unknown & kTimeUnknown);
    e.targetKnown = !(row.unknown & kTargetUnknown);
    e.checksum = std::string_view(text_).substr(row.offset + row.pathLength + row.targetLength,
                                                row.checksumLength);
    return e;
}

size_t SnapshotTable::find(std::string_view path) const {
    // Before the first add there are no slots, and the mask below would wrap around.
    if (slots_.empty())
        return npos;
    const size_t mask = slots_.size() - 1;
    const size_t hash = hashOf(path);
    const uint64_t tag = uint64_t(hash) >> 32 << 32;
    for (size_t slot = hash & mask; slots_[slot] != 0; slot = (slot + 1) & mask) {
        const size_t index = (slots_[slot] & 0xFFFFFFFF) - 1;
        if ((slots_[slot] & ~0xFFFFFFFFull) == tag && pathOf(rows_[index]) == path)
            return index;
    }
    return npos;
}

void SnapshotTable::grow(size_t minimum) {
    size_t size = slots_.empty() ? 1024 : slots_.size();
    // Adding the 513th entry asks for 1026 slots, so 1024 becomes 2048.
    while (size < minimum)
        size *= 2;
    if (size == slots_.size())
        return;
    std::vector<uint64_t> slots(size, 0);
    const size_t mask = size - 1;
    for (size_t i = 0; i < rows_.size(); ++i) {
        // Slots keep just the upper half of a hash, while positions come from its low bits, so
        // each hash is computed again.
        const size_t hash = hashOf(pathOf(rows_[i]));
        size_t slot = hash & mask;
        // Paths in the rows are already distinct, so no comparison is needed here.
        while (slots[slot] != 0)
            slot = (slot + 1) & mask;
        slots[slot] = (uint64_t(hash) >> 32 << 32) | (i + 1);
    }
    slots_.swap(slots);
}

} // namespace listavo
