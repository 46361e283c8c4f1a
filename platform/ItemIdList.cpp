// SPDX-License-Identifier: GPL-3.0-or-later
#include "ItemIdList.h"

#include <cstring>
#include <new>

namespace listavo {

namespace {

const uint8_t* bytes(LPCITEMIDLIST list) {
    return reinterpret_cast<const uint8_t*>(list);
}
uint8_t* bytes(LPITEMIDLIST list) {
    return reinterpret_cast<uint8_t*>(list);
}

uint16_t readCb(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Reads a list item by item. Inside a task-allocator block the walk never leaves the block;
// elsewhere the list is trusted, as a caller-built list must be.
class ItemWalker {
public:
    explicit ItemWalker(LPCITEMIDLIST list) : p_(bytes(list)) {
        if (p_ && !TaskAllocator::instance().BlockEnd(p_, end_))
            end_ = nullptr;
    }
    // The count of the item at the current position; 0 at the terminator and when the item
    // is not readable whole (which ends the walk too). A count of 1 is malformed: it ends it.
    uint16_t cb() const {
        if (!p_ || (end_ && end_ - p_ < 2))
            return 0;
        const uint16_t cb = readCb(p_);
        if (cb < 2 || (end_ && end_ - p_ < cb))
            return 0;
        return cb;
    }
    const uint8_t* pos() const { return p_; }
    void next() { p_ += cb(); }
    // Whether the two count bytes at the current position can be read.
    bool countReadable() const { return p_ && (!end_ || end_ - p_ >= 2); }

private:
    const uint8_t* p_;
    const uint8_t* end_ = nullptr;
};

// The count at the walker's position when that item can be read whole or is a readable
// terminator.
bool wholeCount(const ItemWalker& w, uint16_t& cb) {
    cb = w.cb();
    return cb != 0 || (w.countReadable() && readCb(w.pos()) == 0);
}

LPITEMIDLIST allocOrThrow(IMalloc* malloc, size_t size) {
    void* p = malloc ? malloc->Alloc(size) : nullptr;
    if (!p)
        throw std::bad_alloc();
    if (malloc->GetSize(p) < size) {
        malloc->Free(p);
        throw std::bad_alloc();
    }
    return static_cast<LPITEMIDLIST>(p);
}

LPITEMIDLIST allocOrNull(IMalloc* malloc, size_t size) {
    return malloc ? static_cast<LPITEMIDLIST>(malloc->Alloc(size)) : nullptr;
}

} // namespace

size_t PidlSize(LPCITEMIDLIST list) {
    size_t size = 0;
    for (ItemWalker w(list); w.cb() != 0; w.next())
        size += w.cb();
    return size;
}

size_t PidlCount(LPCITEMIDLIST list) {
    size_t count = 0;
    for (ItemWalker w(list); w.cb() != 0; w.next())
        ++count;
    return count;
}

uint16_t FirstItemSize(LPCITEMIDLIST list) {
    return ItemWalker(list).cb();
}

LPCITEMIDLIST NextItem(LPCITEMIDLIST list) {
    return reinterpret_cast<LPCITEMIDLIST>(bytes(list) + FirstItemSize(list));
}

LPCITEMIDLIST ItemAt(LPCITEMIDLIST list, size_t index) {
    ItemWalker w(list);
    for (size_t i = 0; i < index && w.cb() != 0; ++i)
        w.next();
    return w.cb() != 0 ? reinterpret_cast<LPCITEMIDLIST>(w.pos()) : nullptr;
}

void CopyPidl(IMalloc* malloc, LPCITEMIDLIST source, LPITEMIDLIST& destination) {
    if (!source)
        return;
    const size_t size = PidlSize(source);
    LPITEMIDLIST copy = allocOrThrow(malloc, size + 2);
    std::memcpy(copy, source, size);
    bytes(copy)[size] = 0;
    bytes(copy)[size + 1] = 0;
    destination = copy;
}

void FreePidl(IMalloc* malloc, LPITEMIDLIST& list) {
    if (list && malloc && malloc->DidAlloc(list) > 0)
        malloc->Free(list);
    list = nullptr;
}

LPITEMIDLIST ConcatPidls(IMalloc* malloc, LPCITEMIDLIST base, LPCITEMIDLIST item) {
    const uint16_t cb = FirstItemSize(item);
    if (cb == 0) {
        LPITEMIDLIST copy = nullptr;
        CopyPidl(malloc, base, copy);
        return copy;
    }
    const size_t baseSize = base ? PidlSize(base) : 0;
    LPITEMIDLIST out = allocOrThrow(malloc, baseSize + cb + 2);
    if (baseSize)
        std::memcpy(out, base, baseSize);
    std::memcpy(bytes(out) + baseSize, item, cb);
    bytes(out)[baseSize + cb] = 0;
    bytes(out)[baseSize + cb + 1] = 0;
    return out;
}

bool StripLastItem(LPITEMIDLIST list) {
    const size_t count = PidlCount(list);
    if (count < 2)
        return false;
    uint8_t* last = bytes(list);
    for (size_t i = 0; i + 1 < count; ++i)
        last += readCb(last);
    last[0] = 0;
    last[1] = 0;
    return true;
}

bool ItemEquals(size_t index, LPCITEMIDLIST list, LPCITEMIDLIST item) {
    if (!list || !item)
        return false;
    ItemWalker w(list);
    size_t i = 0;
    for (; i < index && w.cb() != 0; ++i)
        w.next();
    if (i < index)
        return false; // fewer than `index` items
    // At the terminator a readable zero count still compares (with an empty `item`); an
    // item that cannot be read whole never equals anything.
    ItemWalker wi(item);
    uint16_t cbList = 0, cbItem = 0;
    if (!wholeCount(w, cbList) || !wholeCount(wi, cbItem) || cbList != cbItem)
        return false;
    if (cbList < 3)
        return true;
    return std::memcmp(w.pos() + 2, wi.pos() + 2, cbList - 2u) == 0;
}

LPITEMIDLIST AllocEmptyPidl(IMalloc* malloc) {
    LPITEMIDLIST out = allocOrNull(malloc, 2);
    if (out)
        bytes(out)[0] = bytes(out)[1] = 0;
    return out;
}

LPITEMIDLIST ClonePidlPrefix(IMalloc* malloc, LPCITEMIDLIST list, size_t count) {
    size_t size = 0;
    ItemWalker w(list);
    for (size_t i = 0; i < count && w.cb() != 0; ++i, w.next())
        size += w.cb();
    LPITEMIDLIST out = allocOrNull(malloc, size + 2);
    if (!out)
        return nullptr;
    if (size)
        std::memcpy(out, list, size);
    bytes(out)[size] = bytes(out)[size + 1] = 0;
    return out;
}

LPITEMIDLIST CloneFirstItem(IMalloc* malloc, LPCITEMIDLIST list) {
    return ClonePidlPrefix(malloc, list, 1);
}

LPITEMIDLIST CombinePidls(IMalloc* malloc, LPCITEMIDLIST first, LPCITEMIDLIST second) {
    const size_t a = PidlSize(first), b = PidlSize(second);
    LPITEMIDLIST out = allocOrNull(malloc, a + b + 2);
    if (!out)
        return nullptr;
    if (a)
        std::memcpy(out, first, a);
    if (b)
        std::memcpy(bytes(out) + a, second, b);
    bytes(out)[a + b] = bytes(out)[a + b + 1] = 0;
    return out;
}

} // namespace listavo
