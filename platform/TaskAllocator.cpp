// SPDX-License-Identifier: GPL-3.0-or-later
#include "TaskAllocator.h"

#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace listavo {

namespace {

constexpr size_t kChunkShift = 20;
constexpr size_t kChunkSize = size_t(1) << kChunkShift;
constexpr size_t kSlotHead = 16;       // a slot's head before its block
constexpr size_t kChunkHead = 64;      // the chunk's own head before its first slot
constexpr size_t kMaxSmall = 2048;     // larger blocks are kept in the map
constexpr uint32_t kLive = 0x4C495645; // a slot whose block is live
constexpr uint32_t kChunkMagic = 0x43484B31;

struct SlotHead {
    std::atomic<uint32_t> state; // kLive while the block is live
    std::atomic<uint32_t> size;  // the block's size as asked for
    void* nextFree;              // free slots of the chunk
};
static_assert(sizeof(SlotHead) <= kSlotHead);

// The slot size for a block of `size` bytes: in steps of 16 up to 128, of 64 up to 512, of
// 256 beyond.
uint32_t slotSizeFor(size_t size) {
    const size_t need = kSlotHead + (size == 0 ? 1 : size);
    const size_t step = need <= 128 ? 16 : (need <= 512 ? 64 : 256);
    return static_cast<uint32_t>((need + step - 1) / step * step);
}

size_t hashOf(uintptr_t chunk) {
    return static_cast<size_t>((chunk >> kChunkShift) * 0x9E3779B97F4A7C15ull >> 51);
}

} // namespace

// At the start of every chunk. Its slot size never changes once the chunk is known; the
// rest belongs to the allocator's lock.
struct TaskAllocator::Chunk {
    uint32_t magic;
    uint32_t slotSize;
    size_t used = kChunkHead; // offset of the first slot never handed out
    void* freeSlots = nullptr;
    size_t live = 0;
    Chunk* nextWithRoom = nullptr;
    bool hasRoom = true;
};
static_assert(sizeof(TaskAllocator::Chunk) <= kChunkHead);

TaskAllocator& TaskAllocator::instance() {
    // Held by one reference that is never given back, so the count never reaches zero.
    static TaskAllocator* const allocator = [] {
        auto* a = new TaskAllocator;
        a->AddRef();
        return a;
    }();
    return *allocator;
}

const TaskAllocator::Chunk* TaskAllocator::ChunkOf(const void* p) const {
    const uintptr_t base = reinterpret_cast<uintptr_t>(p) & ~(kChunkSize - 1);
    for (size_t i = hashOf(base), n = 0; n < kTableSize; i = (i + 1) % kTableSize, ++n) {
        const uintptr_t c = chunks_[i].load(std::memory_order_acquire);
        if (c == base)
            return reinterpret_cast<const Chunk*>(base);
        if (c == 0)
            return nullptr;
    }
    return nullptr;
}

bool TaskAllocator::FindSmall(const void* p, const uint8_t*& start, size_t& size) const {
    const Chunk* chunk = ChunkOf(p);
    if (!chunk)
        return false;
    const auto base = reinterpret_cast<uintptr_t>(chunk);
    const auto addr = reinterpret_cast<uintptr_t>(p);
    if (addr < base + kChunkHead)
        return false;
    const size_t slot = (addr - base - kChunkHead) / chunk->slotSize;
    const uintptr_t slotStart = base + kChunkHead + slot * chunk->slotSize;
    if (slotStart + chunk->slotSize > base + kChunkSize)
        return false;
    if (addr < slotStart + kSlotHead)
        return false; // in a slot's head
    const auto* head = reinterpret_cast<const SlotHead*>(slotStart);
    if (head->state.load(std::memory_order_acquire) != kLive)
        return false;
    start = reinterpret_cast<const uint8_t*>(slotStart + kSlotHead);
    size = head->size.load(std::memory_order_relaxed);
    return true;
}

TaskAllocator::Chunk* TaskAllocator::NewChunk(uint32_t slotSize) {
    if (chunkCount_ >= kTableSize / 2)
        return nullptr; // the table is full enough: further blocks go to the map
    // Twice the size, so that an aligned chunk lies inside; the rest goes back.
    void* raw =
        ::mmap(nullptr, 2 * kChunkSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto r = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t base = (r + kChunkSize - 1) & ~(kChunkSize - 1);
    if (base > r)
        ::munmap(raw, base - r);
    if (r + 2 * kChunkSize > base + kChunkSize)
        ::munmap(reinterpret_cast<void*>(base + kChunkSize),
                 r + 2 * kChunkSize - base - kChunkSize);
    auto* chunk = new (reinterpret_cast<void*>(base)) Chunk{kChunkMagic, slotSize};
    for (size_t i = hashOf(base);; i = (i + 1) % kTableSize) {
        if (chunks_[i].load(std::memory_order_relaxed) == 0) {
            chunks_[i].store(base, std::memory_order_release);
            break;
        }
    }
    ++chunkCount_;
    return chunk;
}

void* TaskAllocator::AllocLarge(size_t size) {
    // A zero-byte request still gets a block of its own, so it can be told and freed.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p)
        return nullptr;
    try {
        std::lock_guard lock(largeMutex_);
        large_.emplace(reinterpret_cast<uintptr_t>(p), size);
    } catch (...) {
        std::free(p);
        return nullptr;
    }
    return p;
}

void* TaskAllocator::Alloc(size_t size) {
    if (size > kMaxSmall)
        return AllocLarge(size);
    const uint32_t slotSize = slotSizeFor(size);
    std::unique_lock lock(mutex_);
    Chunk*& first = withRoom_[slotSize / 16];
    if (!first) {
        first = NewChunk(slotSize);
        if (!first) {
            lock.unlock();
            return AllocLarge(size);
        }
    }
    Chunk* chunk = first;
    void* slot = chunk->freeSlots;
    if (slot) {
        chunk->freeSlots = static_cast<SlotHead*>(slot)->nextFree;
    } else {
        slot = reinterpret_cast<uint8_t*>(chunk) + chunk->used;
        chunk->used += slotSize;
    }
    ++chunk->live;
    if (!chunk->freeSlots && chunk->used + slotSize > kChunkSize) {
        // Full: off the list until a slot is freed.
        chunk->hasRoom = false;
        first = chunk->nextWithRoom;
        chunk->nextWithRoom = nullptr;
    }
    auto* head = static_cast<SlotHead*>(slot);
    head->size.store(static_cast<uint32_t>(size), std::memory_order_relaxed);
    head->state.store(kLive, std::memory_order_release);
    liveSmall_.fetch_add(1, std::memory_order_relaxed);
    return static_cast<uint8_t*>(slot) + kSlotHead;
}

void TaskAllocator::Free(void* block) {
    if (!block)
        return;
    const uint8_t* start = nullptr;
    size_t size = 0;
    if (FindSmall(block, start, size)) {
        if (start != block)
            return; // inside a block, not a block
        auto* head = reinterpret_cast<SlotHead*>(static_cast<uint8_t*>(block) - kSlotHead);
        auto* chunk = const_cast<Chunk*>(ChunkOf(block));
        std::lock_guard lock(mutex_);
        uint32_t live = kLive;
        if (!head->state.compare_exchange_strong(live, 0, std::memory_order_acq_rel))
            return; // freed meanwhile
        liveSmall_.fetch_sub(1, std::memory_order_relaxed);
        --chunk->live;
        if (chunk->live == 0) {
            // An empty chunk gives its pages back; it starts over when next used.
            const auto base = reinterpret_cast<uintptr_t>(chunk);
            const uintptr_t slots = (base + kChunkHead + 4095) & ~uintptr_t(4095);
            ::madvise(reinterpret_cast<void*>(slots), base + kChunkSize - slots, MADV_DONTNEED);
            chunk->freeSlots = nullptr;
            chunk->used = kChunkHead;
        } else {
            head->nextFree = chunk->freeSlots;
            chunk->freeSlots = head;
        }
        if (!chunk->hasRoom) {
            chunk->hasRoom = true;
            Chunk*& first = withRoom_[chunk->slotSize / 16];
            chunk->nextWithRoom = first;
            first = chunk;
        }
        return;
    }
    if (ChunkOf(block))
        return; // in a chunk, but no live block starts there
    {
        std::lock_guard lock(largeMutex_);
        if (large_.erase(reinterpret_cast<uintptr_t>(block)) == 0)
            return;
    }
    std::free(block);
}

size_t TaskAllocator::GetSize(const void* block) {
    const uint8_t* start = nullptr;
    size_t size = 0;
    if (FindSmall(block, start, size))
        return start == block ? size : static_cast<size_t>(-1);
    if (ChunkOf(block))
        return static_cast<size_t>(-1);
    std::lock_guard lock(largeMutex_);
    const auto it = large_.find(reinterpret_cast<uintptr_t>(block));
    return it == large_.end() ? static_cast<size_t>(-1) : it->second;
}

int TaskAllocator::DidAlloc(const void* block) {
    if (!block)
        return -1;
    const uint8_t* start = nullptr;
    size_t size = 0;
    if (FindSmall(block, start, size))
        return start == block ? 1 : 0;
    if (ChunkOf(block))
        return 0;
    std::lock_guard lock(largeMutex_);
    return large_.count(reinterpret_cast<uintptr_t>(block)) ? 1 : 0;
}

bool TaskAllocator::BlockEnd(const void* p, const uint8_t*& end) const {
    const uint8_t* start = nullptr;
    size_t size = 0;
    if (FindSmall(p, start, size)) {
        if (static_cast<const uint8_t*>(p) >= start + size)
            return false;
        end = start + size;
        return true;
    }
    if (ChunkOf(p))
        return false;
    const auto addr = reinterpret_cast<uintptr_t>(p);
    std::lock_guard lock(largeMutex_);
    auto it = large_.upper_bound(addr);
    if (it == large_.begin())
        return false;
    --it;
    if (addr >= it->first + it->second)
        return false;
    end = reinterpret_cast<const uint8_t*>(it->first + it->second);
    return true;
}

size_t TaskAllocator::LiveBlocks() const {
    std::lock_guard lock(largeMutex_);
    return liveSmall_.load(std::memory_order_relaxed) + large_.size();
}

HRESULT SHGetMalloc(ComPtr<IMalloc>& out) {
    out = ComPtr<IMalloc>(&TaskAllocator::instance());
    return S_OK;
}

} // namespace listavo
