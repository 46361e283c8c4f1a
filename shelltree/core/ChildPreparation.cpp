// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChildPreparation.h"

#include <algorithm>
#include <numeric>

using namespace listavo;

namespace {

bool isFile(uint32_t attributes) {
    return (attributes & SFGAO_FILESYSTEM) && !(attributes & SFGAO_FOLDER);
}

} // namespace

void ChildPreparation::Prepare(std::vector<ReadItem>& items) {
    std::vector<LPCITEMIDLIST> lists(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        lists[i] = items[i].item.get();
    const std::vector<ChildItemFacts> facts =
        GetChildItemFacts(parentAbsolute.get(), lists, true, true);
    for (size_t i = 0; i < items.size(); ++i) {
        ReadItem& r = items[i];
        r.absolute.reset(
            ConcatPidls(&TaskAllocator::instance(), parentAbsolute.get(), r.item.get()));
        r.displayName = GetItemName(folder.Get(), r.item.get(), SHGDN_NORMAL);
        r.image = facts[i].icon;
        r.selectedImage = (r.attributes & SFGAO_FOLDER) ? facts[i].openIcon : facts[i].icon;
        r.path = facts[i].path;
        r.prepared = true;
        // Kept by number for the order at the end (numbers run without gaps).
        if (lists_.size() <= r.number) {
            lists_.resize(r.number + 1);
            attributes_.resize(r.number + 1, 0);
        }
        lists_[r.number] = ScopedPidl::Copy(r.item.get());
        attributes_[r.number] = r.attributes;
    }
}

void ChildPreparation::Finish() {
    // The order of the tree's nodes (TShellTree::CompareNodes), by a stable sort as the
    // tree sorts: items that compare equal share one class and keep their places.
    std::vector<LPCITEMIDLIST> lists;
    lists.reserve(lists_.size());
    for (const ScopedPidl& list : lists_)
        lists.push_back(list.get());
    for (LPCITEMIDLIST list : lists)
        if (!list)
            return; // an item was not prepared: the tree sorts the nodes itself
    const ItemComparer comparer(folder.Get(), lists);
    bool failed = false;
    auto compare = [&](size_t a, size_t b) {
        const bool files = isFile(attributes_[a]) && isFile(attributes_[b]);
        const HRESULT r = comparer.Compare(files ? fileColumn : 0, a, b);
        if (FAILED(r))
            failed = true;
        int v = r == 0 ? 0 : (r == 1 ? 1 : -1);
        if (files && filesDescending)
            v = -v;
        return v;
    };
    std::vector<size_t> order(lists.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return compare(a, b) < 0; });
    classes.assign(lists.size(), 0);
    uint32_t cls = 0;
    for (size_t k = 0; k < order.size(); ++k) {
        if (k > 0) {
            const int v = compare(order[k - 1], order[k]);
            if (v > 0)
                failed = true; // not an order: the tree sorts the nodes itself
            if (v != 0)
                ++cls;
        }
        classes[order[k]] = cls;
    }
    ordered = !failed;
}
