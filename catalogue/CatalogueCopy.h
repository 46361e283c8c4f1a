// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Copies snapshots from one catalogue to another, whatever their stores (a laptop's SQLite
// file to the team's PostgreSQL server and back). A snapshot is read as the listings read
// it and added as an add stores a walk, with its own name, root, times, mask, status,
// program, version and volume: the copy lists byte for byte as the original. Each snapshot
// is one add of the target: an interrupted copy leaves the ones done and nothing of the
// one under way.

#include "Catalogue.h"

#include <atomic>
#include <string>
#include <vector>

namespace listavo {

// The snapshots `refs` name in `from` (each NAME with every snapshot of it, oldest first,
// or one NAME@ID); every snapshot when `refs` is empty. CatalogueError when one is missing.
std::vector<SnapshotInfo> SnapshotsToCopy(Catalogue& from, const std::vector<std::string>& refs);

// Copies one snapshot into `to` and answers its id there. CatalogueError on failure (then
// nothing of it is in `to`); cancelled: CatalogueError that says so.
int64_t CopySnapshot(Catalogue& from, const SnapshotInfo& snapshot, Catalogue& to,
                     const std::atomic<bool>* cancel = nullptr);

} // namespace listavo
