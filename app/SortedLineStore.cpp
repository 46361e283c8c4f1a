// SPDX-License-Identifier: GPL-3.0-or-later
#include "SortedLineStore.h"

#include "ListOrder.h"

#include <algorithm>

void SortedLineStore::add(std::string line) {
    lines_.push_back(std::move(line));
    sorted_ = lines_.size() < 2;
}

void SortedLineStore::clear() {
    lines_.clear();
    sorted_ = true;
}

const std::vector<std::string>& SortedLineStore::lines() const {
    if (!sorted_) {
        // The list order is total (ties broken by bytes), so the result does not depend on
        // the order of adding.
        std::sort(lines_.begin(), lines_.end(), listavo::ListOrder::instance().lessFunction());
        sorted_ = true;
    }
    return lines_;
}
