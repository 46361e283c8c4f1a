// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// --snapshot and --catalogue on the listings, the export and compare: FOLDER is then a
// path inside a catalogued snapshot, read from the catalogue as the disk was read.

#include "Catalogue.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <string>

namespace listavo::cli {

struct SnapshotChoice {
    std::string snapshot;  // NAME or NAME@ID; empty: the disk
    std::string catalogue; // --catalogue
};

void addSnapshotOptions(CLI::App* command, SnapshotChoice& choice, const char* folderIs);
// --catalogue alone (the catalogue commands).
void addCatalogueOption(CLI::App* command, std::string& catalogue);

struct OpenedSnapshot {
    std::unique_ptr<Catalogue> catalogue;
    std::unique_ptr<SnapshotFolders> folders;
};

// Opens the chosen snapshot; on failure prints one line and returns false (exit code 2).
bool OpenChosenSnapshot(const std::string& ref, const std::string& catalogue, OpenedSnapshot& out);

// The disk path of FOLDER inside the snapshot (its root when empty).
std::string SnapshotFolderPath(const OpenedSnapshot& s, const std::string& folder);

} // namespace listavo::cli
