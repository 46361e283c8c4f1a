// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The shell's task allocator: every item identifier list the namespace hands out comes from
// it and goes back to it. It knows its own blocks, so a list it did not allocate is never
// freed through it, and a list inside one of its blocks can be read without running past
// the block's end.

#include "ComPtr.h"
#include "ShellTypes.h"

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

private:
    TaskAllocator() = default;
    ~TaskAllocator() override = default;

    mutable std::mutex mutex_;
    std::map<uintptr_t, size_t> blocks_; // start address -> size
};

// The task allocator, with a reference for the caller. Always S_OK.
HRESULT SHGetMalloc(ComPtr<IMalloc>& out);

} // namespace listavo
