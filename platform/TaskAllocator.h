// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The shell's task allocator: every item identifier list the namespace hands out comes from
// it and goes back to it. It knows its own blocks, so a list it did not allocate is never
// freed through it, and a list inside one of its blocks can be read without running past
// the block's end.

#include "ComPtr.h"
#include "ShellTypes.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>

namespace listavo {

class IMalloc : public IUnknown {
public:
    // A block of `size` bytes, or null when memory is exhausted.
    virtual void* Alloc(size_t size) = 0;
    // Frees a block of this allocator; null and foreign pointers are left alone.
    virtual void Free(void* block) = 0;
    // The size of one of this allocator's blocks; size_t(-1) for any other pointer.
    virtual size_t GetSize(const void* block) = 0;
    // 1 when `block` is one of this allocator's blocks, 0 when it is not, -1 for null.
    virtual int DidAlloc(const void* block) = 0;
};

// Small blocks (lists are mostly a few dozen bytes) lie in slots of 1 MiB chunks, one slot
// size per chunk, each slot headed by its block's size and state. Whether an address lies
// in a block, and in which, is then a look at the chunk's and the slot's head, without a
// lock: the tree asks that on every walk over a list. Larger blocks are kept in a map.
//
// Threads: used from every thread (the window's, the reading workers). `mutex_` guards the
// slot free lists and withRoom_; `largeMutex_` guards large_. chunks_ is written under
// mutex_ and read without a lock (a chunk, once published, stays for the process's life);
// a slot's head is written by its owner's Alloc/Free, so asking about a block while
// another thread frees it is the caller's error, as with any allocator.
class TaskAllocator final : public IMalloc {
public:
    // The one process-wide allocator (never destroyed).
    static TaskAllocator& instance();

    void* Alloc(size_t size) override;
    void Free(void* block) override;
    size_t GetSize(const void* block) override;
    int DidAlloc(const void* block) override;

    // When `p` lies inside one of this allocator's blocks: true, and `end` is one past the
    // block's last byte. False for every other address.
    bool BlockEnd(const void* p, const uint8_t*& end) const;

    // Number of live blocks (for leak checks in tests).
    size_t LiveBlocks() const;

    struct Chunk;

private:
    TaskAllocator() = default;
    ~TaskAllocator() override = default;

    // The live slot block that holds `p` (its start and size), if any.
    bool FindSmall(const void* p, const uint8_t*& start, size_t& size) const;
    const Chunk* ChunkOf(const void* p) const;
    Chunk* NewChunk(uint32_t slotSize);
    void* AllocLarge(size_t size);

    static constexpr size_t kTableSize = 8192; // chunk addresses, open addressing
    std::array<std::atomic<uintptr_t>, kTableSize> chunks_{};
    size_t chunkCount_ = 0;

    mutable std::mutex mutex_; // slots: free lists and chunks with room
    static constexpr size_t kClasses = 160;
    std::array<Chunk*, kClasses> withRoom_{}; // by slot size / 16
    std::atomic<size_t> liveSmall_{0};

    mutable std::mutex largeMutex_;
    std::map<uintptr_t, size_t> large_; // start address -> size
};

// The task allocator, with a reference for the caller. Always S_OK.
HRESULT SHGetMalloc(ComPtr<IMalloc>& out);

} // namespace listavo
