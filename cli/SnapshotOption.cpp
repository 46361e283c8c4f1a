// SPDX-License-Identifier: GPL-3.0-or-later
#include "SnapshotOption.h"

#include "CliCommand.h"
#include "TextFormat.h"

namespace listavo::cli {

// Declares the options that choose a catalogued snapshot and opens the chosen one. Parsing fills a
// SnapshotChoice; a command then passes its strings to OpenChosenSnapshot and, only after that
// succeeded, translates FOLDER with SnapshotFolderPath.
void addCatalogueOption(CLI::App* command, std::string& catalogue) {
    command
        ->add_option("--catalogue", catalogue,
                     "the catalogue: a file, or a PostgreSQL connection string "
                     "(postgresql://user@host/db) (default: $LISTAVO_CATALOGUE, else "
                     "$XDG_DATA_HOME/listavo/catalogue.db)")
        ->type_name("PATH");
}

void addSnapshotOptions(CLI::App* command, SnapshotChoice& choice, const char* folderIs) {
    command
        ->add_option("--snapshot", choice.snapshot,
                     std::string("list a catalogued snapshot (the newest of NAME, or NAME@ID) "
                                 "instead of the disk; ") +
                         folderIs)
        ->type_name("NAME[@ID]");
    addCatalogueOption(command, choice.catalogue);
}

bool OpenChosenSnapshot(const std::string& ref, const std::string& catalogue, OpenedSnapshot& out) {
    try {
        // Each step needs the one before: the catalogue finds the snapshot, then opens it. If a
        // later step throws, the catalogue stays set while folders is not, so callers must go by
        // the return value.
        out.catalogue = OpenCatalogue(CatalogueLocation(catalogue), CatalogueAccess::ReadOnly);
        const SnapshotInfo info = out.catalogue->find(ParseSnapshotRef(ref));
        out.folders = out.catalogue->openSnapshot(info);
        return true;
    } catch (const CatalogueError& e) {
        printError(DisplayName(e.what()));
        return false;
    }
}

std::string SnapshotFolderPath(const OpenedSnapshot& s, const std::string& folder) {
    // Dereferences folders unchecked, so the snapshot must have been opened successfully.
    return s.folders->diskPath(folder);
}

} // namespace listavo::cli
