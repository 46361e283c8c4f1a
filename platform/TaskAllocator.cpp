// SPDX-License-Identifier: GPL-3.0-or-later
#include "TaskAllocator.h"

#include <cstdlib>

namespace listavo {

TaskAllocator& TaskAllocator::instance() {
    // Held by one reference that is never given back, so the count never reaches zero.
    static TaskAllocator* const allocator = [] {
        auto* a = new TaskAllocator;
        a->AddRef();
        return a;
    }();
    return *allocator;
}

void* TaskAllocator::Alloc(size_t size) {
    // A zero-byte request still gets a block of its own, so it can be told and freed.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p)
        return nullptr;
    try {
        std::lock_guard lock(mutex_);
        blocks_.emplace(reinterpret_cast<uintptr_t>(p), size);
    } catch (...) {
        std::free(p);
        return nullptr;
    }
    return p;
}

void TaskAllocator::Free(void* block) {
    if (!block)
        return;
    {
        std::lock_guard lock(mutex_);
        if (blocks_.erase(reinterpret_cast<uintptr_t>(block)) == 0)
            return;
    }
    std::free(block);
}

size_t TaskAllocator::GetSize(const void* block) {
    std::lock_guard lock(mutex_);
    const auto it = blocks_.find(reinterpret_cast<uintptr_t>(block));
    return it == blocks_.end() ? static_cast<size_t>(-1) : it->second;
}

int TaskAllocator::DidAlloc(const void* block) {
    if (!block)
        return -1;
    std::lock_guard lock(mutex_);
    return blocks_.count(reinterpret_cast<uintptr_t>(block)) ? 1 : 0;
}

bool TaskAllocator::BlockEnd(const void* p, const uint8_t*& end) const {
    const auto addr = reinterpret_cast<uintptr_t>(p);
    std::lock_guard lock(mutex_);
    auto it = blocks_.upper_bound(addr);
    if (it == blocks_.begin())
        return false;
    --it;
    if (addr >= it->first + it->second)
        return false;
    end = reinterpret_cast<const uint8_t*>(it->first + it->second);
    return true;
}

size_t TaskAllocator::LiveBlocks() const {
    std::lock_guard lock(mutex_);
    return blocks_.size();
}

HRESULT SHGetMalloc(ComPtr<IMalloc>& out) {
    out = ComPtr<IMalloc>(&TaskAllocator::instance());
    return S_OK;
}

} // namespace listavo
