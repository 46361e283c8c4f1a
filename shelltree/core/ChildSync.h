// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One reading of a folder set against the folder's children as the tree shows them: which
// items the tree's filters take, which existing child each taken item keeps (with its
// expansion, selection and children), which children are new, which go, and where the new
// ones go among the kept ones. Plain records in, plain answers out: the control applies
// them to its nodes (TShellTreeRead.cpp), and tests run it without any widget.
//
//   ChildSync sync(childItems, filter);
//   for each item the reading hands over:  sync.Take(item)  -> not taken, kept row or new
//   sync.Gone()                            -> the rows that go (at the end of the reading)
//   sync.Place()                           -> where the new ones go (an ordered whole read)
//
// Threads: a plain value, used by one thread at a time.

#include "ChildMerge.h"
#include "FolderReader.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace listavo {

// Which items of a reading the tree shows.
struct ChildFilter {
    bool virtualFolders = true; // items outside the file system (and its ancestors)
    bool files = false;         // file-system items that are no folders
    // Files by the names of their parsing names, when `useMasks` (an empty list takes all).
    bool useMasks = false;
    std::vector<std::string> masks;
    // Asked about every file the masks let through; may turn it down.
    std::function<void(const std::string& parsingName, uint32_t attributes, bool& allow)> fileAdd;

    bool Accepts(const ReadItem& item) const;
};

// Where the children go after an ordered whole read (each item's `order` is its class).
struct ChildPlacement {
    // The new children, as their numbers in the order they were taken, sorted stably by
    // class.
    std::vector<size_t> added;
    // Where they go among the kept children (rows counted after the gone ones left).
    InsertionPlan insertion;
    // With insertion.reorderAll: every child after the reading, in its order. A kept child
    // by its row before the reading, a new one by its number.
    struct Slot {
        bool isNew = false;
        size_t index = 0;
    };
    std::vector<Slot> all;
};

class ChildSync {
public:
    // `children`: the items (relative lists) of the existing children in their order; they
    // stay as they are while the object lives.
    ChildSync(const std::vector<LPCITEMIDLIST>& children, ChildFilter filter);

    struct Taken {
        bool taken = false; // the filters let the item through
        int row = -1;       // the existing child it keeps; -1: a new child
        size_t number = 0;  // a new child: its number among the new ones (0, 1, ...)
    };
    // The item as the reading hands it over. Each existing child is kept for one item of
    // its bytes at most; a further item of the same bytes is a new child.
    Taken Take(const ReadItem& item);

    size_t NewCount() const { return newOrder_.size(); }
    // The rows of the children that go, from the last to the first: the ones no taken item
    // kept. Asked once the reading has ended (a folder that has not answered yet keeps its
    // children).
    std::vector<int> Gone() const;
    // Where the children go by the classes of the items taken (for an ordered whole read).
    ChildPlacement Place() const;

private:
    ChildFilter filter_;
    ChildMatcher matcher_;
    std::vector<uint32_t> keptOrder_; // by row; only read for kept rows
    std::vector<uint32_t> newOrder_;  // by number
};

} // namespace listavo
