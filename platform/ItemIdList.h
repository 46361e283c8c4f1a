// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Item identifier lists: runs of items, each a 16-bit little-endian byte count `cb` that
// counts its own two bytes, followed by cb - 2 data bytes; a 16-bit zero ends the list.
// The empty list (terminator only) names the desktop. An absolute list runs from the
// desktop; a relative list names items inside one folder.
//
// Lists the namespace hands out come from the task allocator. A list that lies in one of
// the task allocator's blocks is never read past that block's end: an item that does not
// fit in it ends the list.

#include "TaskAllocator.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace listavo {

struct ITEMIDLIST; // raw bytes; only ever handled through pointers
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;

// Byte size of all items, without the terminator; 0 for null.
size_t PidlSize(LPCITEMIDLIST list);
// Number of items; 0 for null.
size_t PidlCount(LPCITEMIDLIST list);

// Copies `source` with its terminator into a new block of `malloc` and stores it in
// `destination` (which is overwritten, not freed). A null source leaves `destination` as it
// was. Raises std::bad_alloc when the allocator has no memory.
void CopyPidl(IMalloc* malloc, LPCITEMIDLIST source, LPITEMIDLIST& destination);

// Frees `list` when `malloc` owns it (DidAlloc above 0); sets `list` to null in every case.
void FreePidl(IMalloc* malloc, LPITEMIDLIST& list);

// A new absolute list: `base` followed by the first item of `item`. A null `base` counts as
// empty: the tree passes null when the parent's own folder could not be bound. When the
// first count of `item` is 0 (or `item` is null) the result is a copy of `base` (null for a
// null base). Raises std::bad_alloc when the allocator fails.
LPITEMIDLIST ConcatPidls(IMalloc* malloc, LPCITEMIDLIST base, LPCITEMIDLIST item);

// Cuts the last item off a list of at least two items, in place, and answers true; shorter
// lists (and null) are left alone and false is answered.
bool StripLastItem(LPITEMIDLIST list);

// Whether item number `index` of `list` (0 = the first) has exactly the bytes of the first
// item of `item`. False when the list has fewer than `index` items or either is null.
bool ItemEquals(size_t index, LPCITEMIDLIST list, LPCITEMIDLIST item);

// ---- Helpers for the namespace and its callers -------------------------------------------

// The count of the first item (0 at the terminator, and for an item that cannot be read
// whole).
uint16_t FirstItemSize(LPCITEMIDLIST list);
// The list after its first item (the terminator stays where it is).
LPCITEMIDLIST NextItem(LPCITEMIDLIST list);
// Item number `index`, or null when the list has no such item.
LPCITEMIDLIST ItemAt(LPCITEMIDLIST list, size_t index);
// True for null and for the empty list.
inline bool IsEmptyPidl(LPCITEMIDLIST list) {
    return FirstItemSize(list) == 0;
}

// New lists; null when the allocator has no memory (the namespace answers E_OUTOFMEMORY).
LPITEMIDLIST AllocEmptyPidl(IMalloc* malloc);
// The first item alone.
LPITEMIDLIST CloneFirstItem(IMalloc* malloc, LPCITEMIDLIST list);
// All items of `first` followed by all items of `second` (either may be null).
LPITEMIDLIST CombinePidls(IMalloc* malloc, LPCITEMIDLIST first, LPCITEMIDLIST second);
// The first `count` items of `list`.
LPITEMIDLIST ClonePidlPrefix(IMalloc* malloc, LPCITEMIDLIST list, size_t count);

// Owns one list of the task allocator and frees it when it goes.
class ScopedPidl {
public:
    ScopedPidl() = default;
    explicit ScopedPidl(LPITEMIDLIST list) : list_(list) {}
    ScopedPidl(const ScopedPidl&) = delete;
    ScopedPidl& operator=(const ScopedPidl&) = delete;
    ScopedPidl(ScopedPidl&& o) noexcept : list_(std::exchange(o.list_, nullptr)) {}
    ScopedPidl& operator=(ScopedPidl&& o) noexcept {
        reset(std::exchange(o.list_, nullptr));
        return *this;
    }
    ~ScopedPidl() { reset(); }
    // A copy of `list` (null for null); raises std::bad_alloc when there is no memory.
    static ScopedPidl Copy(LPCITEMIDLIST list) {
        LPITEMIDLIST copy = nullptr;
        CopyPidl(&TaskAllocator::instance(), list, copy);
        return ScopedPidl(copy);
    }

    LPITEMIDLIST get() const { return list_; }
    explicit operator bool() const { return list_ != nullptr; }
    LPITEMIDLIST release() { return std::exchange(list_, nullptr); }
    void reset(LPITEMIDLIST list = nullptr) {
        if (list_ != list) {
            FreePidl(&TaskAllocator::instance(), list_);
            list_ = list;
        }
    }
    // For out parameters: frees the current list and gives its slot.
    LPITEMIDLIST& out() {
        reset();
        return list_;
    }

private:
    LPITEMIDLIST list_ = nullptr;
};

} // namespace listavo
