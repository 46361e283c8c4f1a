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
    : items_(items), matched_(items.size(), false) {
    buckets_.reserve(items.size());
    for (size_t i = 0; i < items_.size(); ++i)
        buckets_[itemHash(items_[i])].children.push_back(static_cast<int>(i));
}

int ChildMatcher::Match(LPCITEMIDLIST item) {
    const auto it = buckets_.find(itemHash(item));
    if (it == buckets_.end())
        return -1;
    Bucket& b = it->second;
    for (size_t i = b.first; i < b.children.size(); ++i) {
        const int child = b.children[i];
        if (matched_[static_cast<size_t>(child)])
            continue;
        if (ItemEquals(0, item, items_[static_cast<size_t>(child)])) {
            matched_[static_cast<size_t>(child)] = true;
            // Leading children that were all matched are not looked at again.
            while (b.first < b.children.size() &&
                   matched_[static_cast<size_t>(b.children[b.first])])
                ++b.first;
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
