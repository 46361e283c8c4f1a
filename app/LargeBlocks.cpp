// SPDX-License-Identifier: GPL-3.0-or-later
#include "LargeBlocks.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace {
thread_local bool presentAtOnce = false;
} // namespace

LargeBlocksPresentAtOnce::LargeBlocksPresentAtOnce() : outer_(!presentAtOnce) {
    presentAtOnce = true;
}

LargeBlocksPresentAtOnce::~LargeBlocksPresentAtOnce() {
    if (outer_)
        presentAtOnce = false;
}

// Under AddressSanitizer its own allocation functions stay: they check every new against
// its delete.
#if !defined(__SANITIZE_ADDRESS__)

namespace {

// Blocks from this size on: the C library maps them on their own (its threshold for that
// never exceeds 32 MiB), so advice about their pages concerns no other block.
constexpr std::size_t kLarge = std::size_t(32) << 20;
// Blocks filled at once from this size on: the index of a document's line starts grows in
// such steps, each step a new block written whole.
constexpr std::size_t kFilledAtOnce = std::size_t(2) << 20;
constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;

void advise(void* block, std::size_t size) {
    // Only whole huge pages inside the block take the advice; the rest keeps small pages.
    const auto begin = (reinterpret_cast<std::uintptr_t>(block) + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + size) & ~(kHugePage - 1);
    if (end <= begin)
        return;
    void* const start = reinterpret_cast<void*>(begin);
    // Both are requests: a kernel without huge pages, or without making pages present in
    // one step (before 5.14), answers with an error and the block works as it is.
    (void)::madvise(start, end - begin, MADV_HUGEPAGE);
    if (presentAtOnce)
        (void)::madvise(start, end - begin, MADV_POPULATE_WRITE);
}

void* allocate(std::size_t size) {
    if (size == 0)
        size = 1;
    for (;;) {
        if (void* block = std::malloc(size)) {
            if (size >= kLarge || (presentAtOnce && size >= kFilledAtOnce))
                advise(block, size);
            return block;
        }
        const std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

} // namespace

// The replaceable allocation functions. The others (arrays, no-throw, sized deletion) call
// these in the C++ library; the aligned ones stay the library's own.
void* operator new(std::size_t size) {
    return allocate(size);
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

#endif
