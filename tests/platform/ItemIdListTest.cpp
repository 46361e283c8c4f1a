// SPDX-License-Identifier: GPL-3.0-or-later
#include "ItemIdList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string>
#include <thread>
#include <vector>

using namespace listavo;

namespace {

IMalloc* Task() {
    return &TaskAllocator::instance();
}

// A list of items with the given data bytes, in a block of the task allocator.
LPITEMIDLIST MakeList(std::initializer_list<std::string> items) {
    // Two bytes for the terminator, then two for each item's count plus its data: "ab" and "c"
    // need 2 + 4 + 3 = 9.
    size_t size = 2;
    for (const auto& i : items)
        size += 2 + i.size();
    auto* p = static_cast<uint8_t*>(Task()->Alloc(size));
    size_t at = 0;
    for (const auto& i : items) {
        // The count includes its own two bytes, so "ab" is stored with 4 and an empty string with
        // 2. A count of 0 is thereby free to mark the end.
        const size_t cb = 2 + i.size();
        // Low byte first. The count has 16 bits, so an item can carry at most 65533 bytes of data.
        p[at] = static_cast<uint8_t>(cb);
        p[at + 1] = static_cast<uint8_t>(cb >> 8);
        std::memcpy(p + at + 2, i.data(), i.size());
        at += cb;
    }
    p[at] = p[at + 1] = 0;
    return reinterpret_cast<LPITEMIDLIST>(p);
}

// Copies the list with its terminator, which PidlSize leaves out, so that two lists can be
// compared as vectors. The list must not be null and must have a terminator.
std::vector<uint8_t> Bytes(LPCITEMIDLIST list) {
    const auto* p = reinterpret_cast<const uint8_t*>(list);
    return {p, p + PidlSize(list) + 2};
}

// An allocator that has no memory, or one that hands out blocks smaller than asked for.
class BrokenAllocator final : public IMalloc {
public:
    explicit BrokenAllocator(bool shortBlocks) : short_(shortBlocks) {}
    void* Alloc(size_t size) override {
        // One byte less than asked for: a request for 6 gets a block of 5, and GetSize reports 5,
        // which is how a caller can find out. Without `short_` every request fails.
        return short_ ? TaskAllocator::instance().Alloc(size > 1 ? size - 1 : 1) : nullptr;
    }
    // Short blocks come from the task allocator, so they go back there and show up in its
    // LiveBlocks.
    void Free(void* p) override { TaskAllocator::instance().Free(p); }
    size_t GetSize(const void* p) override { return TaskAllocator::instance().GetSize(p); }
    int DidAlloc(const void* p) override { return TaskAllocator::instance().DidAlloc(p); }

private:
    bool short_;
};

} // namespace

TEST(ItemIdList, SizesAndCounts) {
    EXPECT_EQ(PidlSize(nullptr), 0u);
    EXPECT_EQ(PidlCount(nullptr), 0u);
    ScopedPidl empty(MakeList({}));
    EXPECT_EQ(PidlSize(empty.get()), 0u);
    EXPECT_EQ(PidlCount(empty.get()), 0u);
    ScopedPidl three(MakeList({"ab", "c", ""}));
    // Count plus data for each item; the terminator is not included. The empty string is still an
    // item, made of its count alone.
    EXPECT_EQ(PidlSize(three.get()), 4u + 3u + 2u);
    EXPECT_EQ(PidlCount(three.get()), 3u);
}

TEST(ItemIdList, CountStaysInsideItsBlock) {
    // One whole item, then a count that claims more bytes than the block holds and no
    // terminator: only the whole item counts.
    auto* p = static_cast<uint8_t*>(Task()->Alloc(7));
    // The second count claims 0x50 = 80 bytes where only 3 are left in the block, so the walk has
    // to check the block's size and not trust the count.
    const uint8_t bytes[7] = {4, 0, 'a', 'b', 0x50, 0, 'x'};
    std::memcpy(p, bytes, sizeof bytes);
    LPITEMIDLIST list = reinterpret_cast<LPITEMIDLIST>(p);
    EXPECT_EQ(PidlCount(list), 1u);
    EXPECT_EQ(PidlSize(list), 4u);
    LPITEMIDLIST copy = nullptr;
    CopyPidl(Task(), list, copy);
    // The copy ends with a terminator of its own, although the source had none.
    EXPECT_EQ(Bytes(copy), (std::vector<uint8_t>{4, 0, 'a', 'b', 0, 0}));
    FreePidl(Task(), copy);

    // A block that ends right after an item, without room for a terminator.
    auto* q = static_cast<uint8_t*>(Task()->Alloc(4));
    const uint8_t one[4] = {4, 0, 'c', 'd'};
    std::memcpy(q, one, sizeof one);
    LPITEMIDLIST cut = reinterpret_cast<LPITEMIDLIST>(q);
    EXPECT_EQ(PidlCount(cut), 1u);
    // Item 1 would begin at offset 4, where the block ends. There is no count to read, so this is
    // false and must not be taken for a terminator.
    EXPECT_FALSE(ItemEquals(1, cut, cut));
    FreePidl(Task(), list);
    FreePidl(Task(), cut);
}

TEST(ItemIdList, CopyPidl) {
    ScopedPidl kept(MakeList({"x"}));
    // Only a borrowed pointer; `kept` still owns the list.
    LPITEMIDLIST destination = kept.get();
    CopyPidl(Task(), nullptr, destination);
    EXPECT_EQ(destination, kept.get()) << "a nil source leaves the destination as it was";

    ScopedPidl empty(MakeList({}));
    LPITEMIDLIST copy = nullptr;
    CopyPidl(Task(), empty.get(), copy);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, empty.get());
    // An empty list is not the same as no list: its copy is a new block holding just the
    // terminator.
    EXPECT_EQ(Task()->GetSize(copy), 2u);
    EXPECT_EQ(Bytes(copy), (std::vector<uint8_t>{0, 0}));
    FreePidl(Task(), copy);

    ScopedPidl three(MakeList({"ab", "c", "def"}));
    // `copy` can be used again here because FreePidl has set it to null.
    CopyPidl(Task(), three.get(), copy);
    EXPECT_EQ(Bytes(copy), Bytes(three.get()));
    FreePidl(Task(), copy);
}

TEST(ItemIdList, AllocationFailureRaises) {
    ScopedPidl list(MakeList({"ab"}));
    for (bool shortBlocks : {false, true}) {
        BrokenAllocator broken(shortBlocks);
        // Taken after `list` was made, so the comparison below sees only blocks that the failing
        // calls left behind.
        const size_t before = TaskAllocator::instance().LiveBlocks();
        LPITEMIDLIST destination = list.get();
        // The list needs 6 bytes; the allocator gives either nothing or 5. Both must raise before
        // `destination` is touched, so the caller keeps its old pointer.
        EXPECT_THROW(CopyPidl(&broken, list.get(), destination), std::bad_alloc);
        EXPECT_EQ(destination, list.get());
        EXPECT_THROW(ConcatPidls(&broken, list.get(), list.get()), std::bad_alloc);
        EXPECT_EQ(TaskAllocator::instance().LiveBlocks(), before) << "a short block is given back";
    }
}

TEST(ItemIdList, FreePidl) {
    // A list the allocator does not own: memory left alone, variable cleared.
    uint8_t foreign[6] = {4, 0, 'a', 'b', 0, 0};
    LPITEMIDLIST list = reinterpret_cast<LPITEMIDLIST>(foreign);
    FreePidl(Task(), list);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(foreign[2], 'a');

    const size_t before = TaskAllocator::instance().LiveBlocks();
    LPITEMIDLIST own = MakeList({"x"});
    FreePidl(Task(), own);
    EXPECT_EQ(own, nullptr);
    EXPECT_EQ(TaskAllocator::instance().LiveBlocks(), before);

    LPITEMIDLIST none = nullptr;
    FreePidl(Task(), none);
    EXPECT_EQ(none, nullptr);
}

TEST(ItemIdList, TaskAllocatorKnowsItsBlocks) {
    TaskAllocator& a = TaskAllocator::instance();
    void* p = a.Alloc(10);
    int local = 0;
    EXPECT_EQ(a.DidAlloc(p), 1);
    // Three answers: 1 for a block of this allocator, 0 for a foreign address, -1 for null.
    EXPECT_EQ(a.DidAlloc(nullptr), -1);
    EXPECT_EQ(a.DidAlloc(&local), 0);
    EXPECT_EQ(a.DidAlloc(static_cast<char*>(p) + 1), 0) << "only a block's start is a block";
    EXPECT_EQ(a.GetSize(p), 10u);
    // The largest size_t value stands for "not my block", as 0 is a valid size.
    EXPECT_EQ(a.GetSize(&local), static_cast<size_t>(-1));
    a.Free(&local); // foreign: left alone
    a.Free(p);
    // Only the address is looked up, the freed memory is not read.
    EXPECT_EQ(a.DidAlloc(p), 0);
}

TEST(ItemIdList, TaskAllocatorTellsAddressesInsideItsBlocks) {
    TaskAllocator& a = TaskAllocator::instance();
    const size_t live = a.LiveBlocks();
    // Small and large blocks, at the edges of the sizes that are kept apart.
    for (size_t size : {0, 1, 15, 16, 17, 100, 496, 497, 2048, 2049, 70000}) {
        auto* p = static_cast<uint8_t*>(a.Alloc(size));
        ASSERT_NE(p, nullptr) << size;
        std::memset(p, 0xEE, size); // the whole block is the caller's
        EXPECT_EQ(a.GetSize(p), size);
        EXPECT_EQ(a.DidAlloc(p), 1);
        const uint8_t* end = nullptr;
        if (size > 0) {
            // Any address from the first to the last byte finds the block, and `end` is one past
            // its last byte.
            EXPECT_TRUE(a.BlockEnd(p, end) && end == p + size) << size;
            EXPECT_TRUE(a.BlockEnd(p + size - 1, end) && end == p + size) << size;
        } else {
            EXPECT_FALSE(a.BlockEnd(p, end)) << "no byte lies in an empty block";
        }
        // Just before and just behind the block: not in it (perhaps in another one).
        EXPECT_FALSE(a.BlockEnd(p - 1, end) && end == p + size) << size;
        // `p + size` may be the start of a neighbouring block, for which BlockEnd rightly returns
        // true. Only an answer that gives this block's own end is wrong.
        EXPECT_FALSE(a.BlockEnd(p + size, end) && end == p + size) << size;
        // With one byte or none, p + 1 is not an address inside the block.
        if (size > 1) {
            EXPECT_EQ(a.DidAlloc(p + 1), 0);
            EXPECT_EQ(a.GetSize(p + 1), static_cast<size_t>(-1));
            a.Free(p + 1); // inside a block: left alone
            EXPECT_EQ(a.DidAlloc(p), 1);
        }
        a.Free(p);
        EXPECT_EQ(a.DidAlloc(p), 0) << size;
        EXPECT_FALSE(a.BlockEnd(p, end) && end == p + size) << size;
        a.Free(p); // twice: left alone
    }
    // Frees of inner addresses and second frees must not have changed the count either.
    EXPECT_EQ(a.LiveBlocks(), live);
}

TEST(ItemIdList, TaskAllocatorOnManyThreadsAtOnce) {
    TaskAllocator& a = TaskAllocator::instance();
    const size_t live = a.LiveBlocks();
    // The threads only count mismatches; the one expectation is checked after they have been
    // joined.
    std::atomic<int> wrong{0};
    auto work = [&](unsigned seed) {
        std::vector<std::pair<uint8_t*, size_t>> mine;
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 20000; ++i) {
                // A linear congruential step; unsigned overflow simply wraps. Each thread starts
                // from its own seed, 1 to 4, and asks for the same sizes in every run.
                seed = seed * 1103515245u + 12345u;
                // Sizes from 0 to 299, empty blocks included. The lowest bits of such a generator
                // repeat after few steps, so they are shifted out.
                const size_t size = (seed >> 8) % 300;
                auto* p = static_cast<uint8_t*>(a.Alloc(size));
                if (!p) {
                    ++wrong;
                    continue;
                }
                // Filled with the low byte of its own size, for instance 43 for 299, so a block
                // overlapped by another of a different size is likely to show it.
                std::memset(p, int(size & 0xFF), size);
                mine.emplace_back(p, size);
            }
            // Checked only once all 20000 blocks of the round are live together; the following
            // rounds then allocate from memory that was given back.
            for (const auto& [p, size] : mine) {
                const uint8_t* end = nullptr;
                // An empty block contains no byte, so only its size is checked.
                if (a.GetSize(p) != size ||
                    (size && (!a.BlockEnd(p + size / 2, end) || end != p + size ||
                              p[size - 1] != uint8_t(size & 0xFF))))
                    ++wrong;
                a.Free(p);
            }
            mine.clear();
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < 4; ++t)
        threads.emplace_back(work, t + 1);
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(a.LiveBlocks(), live);
}

TEST(ItemIdList, StripLastItem) {
    ScopedPidl one(MakeList({"ab"}));
    const auto before = Bytes(one.get());
    // A list's only item is not taken off, and the bytes stay as they were.
    EXPECT_FALSE(StripLastItem(one.get()));
    EXPECT_EQ(Bytes(one.get()), before);
    EXPECT_FALSE(StripLastItem(nullptr));

    ScopedPidl three(MakeList({"ab", "c", "def"}));
    ScopedPidl two(MakeList({"ab", "c"}));
    // Shortens the list in place by moving the terminator up; the pointer is passed by value, so
    // the block remains the same one.
    EXPECT_TRUE(StripLastItem(three.get()));
    EXPECT_EQ(PidlCount(three.get()), 2u);
    EXPECT_EQ(Bytes(three.get()), Bytes(two.get()));
}

TEST(ItemIdList, ItemEquals) {
    ScopedPidl list(MakeList({"abc", "xyz", "q"}));
    ScopedPidl abc(MakeList({"abc"})), abd(MakeList({"abd"})), ab(MakeList({"ab"}));
    // `empty` is a terminator alone, while `bare` has one item without data; the cases below tell
    // the two apart.
    ScopedPidl xyz(MakeList({"xyz", "other"})), empty(MakeList({})), bare(MakeList({""}));
    ScopedPidl bareList(MakeList({""}));
    const struct {
        size_t index;
        LPCITEMIDLIST list;
        LPCITEMIDLIST item;
        bool equal;
    } cases[] = {
        {0, list.get(), abc.get(), true},
        {0, list.get(), abd.get(), false},     // one differing data byte
        {0, list.get(), ab.get(), false},      // another count
        {1, list.get(), xyz.get(), true},      // only the first item of `item` counts
        {3, list.get(), empty.get(), true},    // at the terminator: both counts 0
        {4, list.get(), empty.get(), false},   // fewer items than the index
        {0, bareList.get(), bare.get(), true}, // count 2: no data to compare
        {0, nullptr, abc.get(), false},
        {0, list.get(), nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ItemEquals(c.index, c.list, c.item), c.equal) << "index " << c.index;
}

TEST(ItemIdList, ConcatPidls) {
    ScopedPidl base(MakeList({"ab", "c"})), item(MakeList({"xy", "ignored"}));
    ScopedPidl expected(MakeList({"ab", "c", "xy"}));
    // Only the first item of the second list is appended, so "ignored" does not appear in the
    // result.
    ScopedPidl joined(ConcatPidls(Task(), base.get(), item.get()));
    EXPECT_EQ(Bytes(joined.get()), Bytes(expected.get()));

    ScopedPidl alone(ConcatPidls(Task(), nullptr, item.get()));
    ScopedPidl xy(MakeList({"xy"}));
    EXPECT_EQ(Bytes(alone.get()), Bytes(xy.get()));

    ScopedPidl empty(MakeList({}));
    // With nothing to append the result is still a separate block, which the caller must free like
    // any other.
    ScopedPidl copy(ConcatPidls(Task(), base.get(), empty.get()));
    EXPECT_EQ(Bytes(copy.get()), Bytes(base.get()));
    EXPECT_NE(copy.get(), base.get());
    // Neither side contributes an item, and the result is null instead of an empty list.
    EXPECT_EQ(ConcatPidls(Task(), nullptr, empty.get()), nullptr);
}
