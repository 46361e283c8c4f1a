// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChildMerge.h"

namespace listavo {

namespace {

// A 64-bit hash of the first item's bytes (FNV-1a).
uint64_t itemHash(LPCITEMIDLIST list) {
    const uint16_t cb = FirstItemSize(list);
    const auto* p = reinterpret_cast<const uint8_t*>(list);
    uint64_t h = 1469598103934665603ull;
    for (uint16_t i = 0; i < cb; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace

ChildMatcher::ChildMatcher(const std::vector<LPCITEMIDLIST>& items)
    : items_(items), hashes_(items.size()), next_(items.size(), -1), matched_(items.size(), false) {
    size_t slots = 16;
    while (slots < 2 * items_.size())
        slots *= 2;
    slots_.assign(slots, -1);
    mask_ = slots - 1;
    // From the last child to the first, each put at the head of its chain: the chains run in
    // child order.
    for (size_t i = items_.size(); i-- > 0;) {
        hashes_[i] = itemHash(items_[i]);
        int& head = slots_[hashes_[i] & mask_];
        next_[i] = head;
        head = static_cast<int>(i);
    }
}

int ChildMatcher::Match(LPCITEMIDLIST item) {
    const uint64_t hash = itemHash(item);
    int* link = &slots_[hash & mask_];
    for (int child = *link; child >= 0; link = &next_[size_t(child)], child = *link) {
        const size_t c = static_cast<size_t>(child);
        if (hashes_[c] == hash && ItemEquals(0, item, items_[c])) {
            matched_[c] = true;
            *link = next_[c];
            return child;
        }
    }
    return -1;
}

std::vector<int> ChildMatcher::Unmatched() const {
    std::vector<int> out;
    for (int i = Count() - 1; i >= 0; --i)
        if (!matched_[static_cast<size_t>(i)])
            out.push_back(i);
    return out;
}

InsertionPlan PlanInsertion(const std::vector<uint32_t>& kept, const std::vector<uint32_t>& added,
                            size_t maxRuns) {
    InsertionPlan plan;
    // Kept children out of order are put in order, new ones or not.
    for (size_t i = 1; i < kept.size(); ++i) {
        if (kept[i - 1] > kept[i]) {
            plan.reorderAll = true;
            return plan;
        }
    }
    const int count = static_cast<int>(kept.size());
    int at = 0;
    for (const uint32_t order : added) {
        while (at < count && kept[static_cast<size_t>(at)] <= order)
            ++at;
        if (plan.runs.empty() || plan.runs.back().first != at) {
            if (plan.runs.size() == maxRuns) {
                plan.runs.clear();
                plan.reorderAll = true;
                return plan;
            }
            plan.runs.emplace_back(at, 0);
        }
        ++plan.runs.back().second;
    }
    return plan;
}

} // namespace listavo
