// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChildSync.h"

#include "FileMask.h"

#include <algorithm>
#include <numeric>
#include <string_view>
#include <utility>

namespace listavo {

namespace {

// The name part of a parsing name.
std::string_view fileNamePart(std::string_view name) {
    const size_t slash = name.rfind('/');
    // With no slash the whole name counts; "/a/b.txt" gives "b.txt", and a name that ends in a
    // slash gives an empty part.
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

} // namespace

bool ChildFilter::Accepts(const ReadItem& item) const {
    const uint32_t attributes = item.attributes;
    const bool fileSystem = attributes & (SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR);
    if (!virtualFolders && !fileSystem)
        return false;
    // Masks and fileAdd judge only file-system items that are not folders, and only while files is
    // set; everything else that got this far is kept.
    if (!files || !fileSystem || (attributes & SFGAO_FOLDER))
        return true;
    if (useMasks && !MatchesMaskList(fileNamePart(item.parsingName), masks))
        return false;
    bool allow = true;
    // Asked last, so the callback sees only files that passed the masks; allow stays true unless
    // it clears it.
    if (fileAdd)
        fileAdd(item.parsingName, attributes, allow);
    return allow;
}

ChildSync::ChildSync(const std::vector<LPCITEMIDLIST>& children, ChildFilter filter)
    : filter_(std::move(filter)), matcher_(children), keptOrder_(children.size(), 0) {}

// Each call uses up the child it matches, so an item must be passed once per reading: a second
// call would count it as new.
ChildSync::Taken ChildSync::Take(const ReadItem& item) {
    Taken t;
    if (!filter_.Accepts(item))
        return t;
    t.taken = true;
    t.row = matcher_.Match(item.item.get());
    if (t.row >= 0) {
        keptOrder_[static_cast<size_t>(t.row)] = item.order;
    } else {
        // The index among the new items in the order they were taken, from 0; Place names new
        // children by it.
        t.number = newOrder_.size();
        newOrder_.push_back(item.order);
    }
    return t;
}

// Meaningful only after the last Take, since children whose items are still to come count as gone
// until then.
std::vector<int> ChildSync::Gone() const {
    return matcher_.Unmatched();
}

ChildPlacement ChildSync::Place() const {
    ChildPlacement p;
    p.added.resize(newOrder_.size());
    std::iota(p.added.begin(), p.added.end(), size_t{0});
    // New items taken with classes 5, 2, 5 give added = 1, 0, 2: equal classes keep the order they
    // were taken in.
    std::stable_sort(p.added.begin(), p.added.end(),
                     [&](size_t a, size_t b) { return newOrder_[a] < newOrder_[b]; });
    std::vector<uint32_t> kept, added;
    std::vector<size_t> keptRows;
    for (int row = 0; row < matcher_.Count(); ++row) {
        if (matcher_.Matched(row)) {
            keptRows.push_back(static_cast<size_t>(row));
            kept.push_back(keptOrder_[static_cast<size_t>(row)]);
        }
    }
    added.reserve(p.added.size());
    for (size_t n : p.added)
        added.push_back(newOrder_[n]);
    // Positions count the matched children only, as if the gone ones had left: kept 1, 4, 7 and
    // added 2, 5, 5 give the runs (1, 1) and (2, 2).
    p.insertion = PlanInsertion(kept, added);
    if (!p.insertion.reorderAll)
        return p;
    // Every child by its class, a stable sort of the kept ones followed by the new ones.
    struct Entry {
        uint32_t order;
        ChildPlacement::Slot slot;
    };
    std::vector<Entry> all;
    all.reserve(keptRows.size() + p.added.size());
    // Kept slots carry the child's row from before any removal, not its place among the kept.
    for (size_t i = 0; i < keptRows.size(); ++i)
        all.push_back({kept[i], {false, keptRows[i]}});
    for (size_t i = 0; i < p.added.size(); ++i)
        all.push_back({added[i], {true, p.added[i]}});
    std::stable_sort(all.begin(), all.end(),
                     [](const Entry& a, const Entry& b) { return a.order < b.order; });
    p.all.reserve(all.size());
    for (const Entry& e : all)
        p.all.push_back(e.slot);
    return p;
}

} // namespace listavo
