// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// The hidden sorted line list: lines kept in list order (the order of the current folder's
// file names and of line sorting). Lines are sorted when they are read, so filling it with
// many lines costs one sort, not one insertion each.
class SortedLineStore {
public:
    void add(std::string line);
    void clear();
    size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }

    // All lines in list order.
    const std::vector<std::string>& lines() const;

private:
    mutable std::vector<std::string> lines_;
    mutable bool sorted_ = true;
};
