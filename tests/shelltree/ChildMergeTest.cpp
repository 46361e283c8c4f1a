// SPDX-License-Identifier: GPL-3.0-or-later
// The tree's reconciling core without any widget: which children a reading keeps, and
// where the new ones go.

#include "ChildMerge.h"
#include "TaskAllocator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using namespace listavo;

namespace {

// One-item lists with the bytes of a text, from the task allocator (as the namespace makes
// them), freed with the set.
class Items {
public:
    ~Items() {
        for (void* b : blocks_)
            TaskAllocator::instance().Free(b);
    }
    LPCITEMIDLIST operator()(const std::string& text) {
        const size_t cb = 2 + text.size();
        auto* p = static_cast<uint8_t*>(TaskAllocator::instance().Alloc(cb + 2));
        p[0] = uint8_t(cb & 0xff);
        p[1] = uint8_t(cb >> 8);
        std::memcpy(p + 2, text.data(), text.size());
        p[cb] = p[cb + 1] = 0;
        blocks_.push_back(p);
        return reinterpret_cast<LPCITEMIDLIST>(p);
    }

private:
    std::vector<void*> blocks_;
};

TEST(ChildMergeTest, EachChildIsKeptForOneItemOfTheSameBytes) {
    Items item;
    // Two children with the same bytes (an enumeration that gave an item twice before).
    ChildMatcher m({item("a"), item("b"), item("a"), item("c")});
    EXPECT_EQ(m.Match(item("c")), 3);
    EXPECT_EQ(m.Match(item("a")), 0);
    EXPECT_EQ(m.Match(item("a")), 2);
    EXPECT_EQ(m.Match(item("a")), -1) << "a third copy is a new child";
    EXPECT_EQ(m.Match(item("ab")), -1);
    EXPECT_EQ(m.Match(item("c")), -1);
    EXPECT_EQ(m.Unmatched(), (std::vector<int>{1}));
    EXPECT_TRUE(m.Matched(0));
    EXPECT_FALSE(m.Matched(1));
    EXPECT_EQ(m.Match(item("b")), 1);
    EXPECT_TRUE(m.Unmatched().empty());
}

TEST(ChildMergeTest, NewChildrenGoAfterKeptOnesOfTheirClass) {
    using Runs = std::vector<std::pair<int, int>>;
    const struct {
        const char* what;
        std::vector<uint32_t> kept, added;
        bool reorderAll;
        Runs runs;
    } cases[] = {
        {"nothing new", {1, 2, 3}, {}, false, {}},
        {"no children yet", {}, {1, 2}, false, {{0, 2}}},
        {"at both ends", {2, 4}, {1, 5, 6}, false, {{0, 1}, {2, 2}}},
        {"between, equal classes after the kept", {1, 3, 3, 5}, {3, 3, 4}, false, {{3, 3}}},
        {"kept out of order", {2, 1}, {3}, true, {}},
        {"kept out of order, nothing new", {3, 1, 2}, {}, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const InsertionPlan plan = PlanInsertion(c.kept, c.added);
        EXPECT_EQ(plan.reorderAll, c.reorderAll);
        EXPECT_EQ(plan.runs, c.runs);
    }
    // More places than are worth inserting at one by one.
    std::vector<uint32_t> kept, added;
    for (uint32_t i = 0; i < 40; ++i) {
        kept.push_back(2 * i);
        added.push_back(2 * i + 1);
    }
    EXPECT_TRUE(PlanInsertion(kept, added, 32).reorderAll);
    EXPECT_EQ(PlanInsertion(kept, added, 40).runs.size(), 40u);
}

} // namespace
