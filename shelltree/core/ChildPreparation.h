// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the tree would ask the shell about every child of a folder it reads (the child's
// absolute list, caption, icons, path and place among its siblings), worked out on the
// reading worker for a whole read, so that the tree's thread only files the answers.
//
// Threads: the window's thread fills in the settings before the read starts; Prepare runs
// on the worker; the window's thread reads the results (and `ordered`) only once the read
// has ended. The shared_ptr that both hold keeps it alive for whichever lets go last.

#include "FolderReader.h"

#include <atomic>
#include <vector>

struct ChildPreparation {
    ChildPreparation() = default;
    ~ChildPreparation();
    ChildPreparation(const ChildPreparation&) = delete;
    ChildPreparation& operator=(const ChildPreparation&) = delete;

    // The node's folder, and a copy of the node's absolute list as the node's children build
    // theirs on it (null when they have no base).
    listavo::ComPtr<listavo::IShellFolder> folder;
    listavo::LPITEMIDLIST parentAbsolute = nullptr;
    // The order of two files (the tree's FileSortType as a CompareIDs column, and whether it
    // runs backwards); everything else goes by column 0.
    uint32_t fileColumn = 0;
    bool filesDescending = false;

    // Set on the worker: whether every item's `order` gives the tree's order of nodes. Not
    // when the folder could not compare two of the items.
    std::atomic<bool> ordered{false};

    // Runs on the worker over all items of the read.
    void Prepare(std::vector<listavo::ReadItem>& items);
};
