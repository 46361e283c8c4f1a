// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the tree would ask the shell about every child of a folder it reads (the child's
// absolute list, caption, icons, path and place among its siblings), worked out on the
// reading worker, so that the tree's thread only files the answers. Each batch is prepared
// as it is read; the place among the siblings needs every item and is worked out at the
// end (Finish), as one position class per item by its number in the enumeration.
//
// Threads: the window's thread fills in the settings before the read starts; Prepare and
// Finish run on the worker; the window's thread reads `classes` and `ordered` only once the
// read has ended. The shared_ptr that both hold keeps it alive for whichever lets go last.

#include "FolderReader.h"

#include <atomic>
#include <vector>

struct ChildPreparation {
    ChildPreparation() = default;
    ChildPreparation(const ChildPreparation&) = delete;
    ChildPreparation& operator=(const ChildPreparation&) = delete;

    // The node's folder, and a copy of the node's absolute list as the node's children build
    // theirs on it (null when they have no base).
    listavo::ComPtr<listavo::IShellFolder> folder;
    listavo::ScopedPidl parentAbsolute;
    // The order of two files (the tree's FileSortType as a CompareIDs column, and whether it
    // runs backwards); everything else goes by column 0.
    uint32_t fileColumn = 0;
    bool filesDescending = false;

    // Set on the worker by Finish: each item's position class by its number, and whether
    // they give the tree's order of nodes (not when the folder could not compare two of the
    // items).
    std::vector<uint32_t> classes;
    std::atomic<bool> ordered{false};

    // Runs on the worker over each batch of the read.
    void Prepare(std::vector<listavo::ReadItem>& items);
    // Runs on the worker when the read has ended.
    void Finish();

private:
    // Copies of the items' lists and their attributes, by number, for Finish.
    std::vector<listavo::ScopedPidl> lists_;
    std::vector<uint32_t> attributes_;
};
