// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A JSON export (docs/export-json.md) becomes a snapshot of the catalogue: read as a
// stream, checked as compare checks a snapshot, and added in one transaction (nothing is
// added when the file is not a whole export).

#include "Catalogue.h"

#include <atomic>
#include <string>

namespace listavo {

// The new snapshot's id; CatalogueError with one line naming the file and the place of the
// fault. An empty name in `snapshot` takes the name of the export's root folder.
int64_t ImportSnapshot(Catalogue& catalogue, const std::string& file, NewSnapshot snapshot,
                       const std::atomic<bool>* cancel = nullptr);

// The name a snapshot of `root` gets when none is given: the volume's label, else the
// folder's own name ("root" for "/").
std::string DefaultSnapshotName(const std::string& root, const SnapshotVolume& volume);

} // namespace listavo
