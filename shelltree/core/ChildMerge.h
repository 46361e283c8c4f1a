// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The reconciling of a folder's children with what a reading of the folder found, on plain
// records: no widget, no node. The tree keeps a child whose item turned up again (with its
// expansion, selection and children), makes one for each new item and drops the ones not
// seen; these classes say which is which and where the new ones go.
//
// Threads: plain values, used by one thread at a time.

#include "ItemIdList.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace listavo {

// Finds, for each item a reading yields, the existing child with the same item bytes, in
// constant time. Each child matches at most once, so an item that an enumeration yields
// twice keeps one child and makes one new one, and children with the same bytes are
// matched in their order.
class ChildMatcher {
public:
    // `items[i]` is the item (relative list) of existing child i; the lists must stay as
    // they are while the matcher lives.
    explicit ChildMatcher(const std::vector<LPCITEMIDLIST>& items);

    // The first child not yet matched whose item has the bytes of `item`, now matched; -1
    // when there is none.
    int Match(LPCITEMIDLIST item);
    bool Matched(int child) const { return matched_[static_cast<size_t>(child)]; }
    // The children no item matched, from the last to the first.
    std::vector<int> Unmatched() const;
    int Count() const { return static_cast<int>(items_.size()); }

private:
    // An open hash of the children by their items' bytes: each slot heads a chain of the
    // children not yet matched whose hash falls in it, in child order. A matched child leaves
    // its chain, so a chain holds only what may still match.
    std::vector<LPCITEMIDLIST> items_;
    std::vector<uint64_t> hashes_;
    std::vector<int> next_; // the next child of the same chain, -1 at its end
    std::vector<int> slots_;
    std::vector<bool> matched_;
    uint64_t mask_ = 0;
};

// Where new children go among the kept ones, by their order classes (equal classes: equal
// places in the tree's sort). A new child goes after the kept children of its own class,
// as a stable sort of all children puts it.
struct InsertionPlan {
    // Put every child back in the order of its class (kept children out of order, even
    // with nothing new, or too many places to insert at one by one).
    bool reorderAll = false;
    // Otherwise: from the first place to the last, the position among the kept children
    // and how many of the new ones (in their sorted order) go there.
    std::vector<std::pair<int, int>> runs;
};

// `kept`: the classes of the children that stay, in their places. `added`: those of the
// new children, sorted (stably) by class. At most `maxRuns` places are planned one by one.
InsertionPlan PlanInsertion(const std::vector<uint32_t>& kept, const std::vector<uint32_t>& added,
                            size_t maxRuns = 32);

} // namespace listavo
