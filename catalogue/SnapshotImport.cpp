// SPDX-License-Identifier: GPL-3.0-or-later
#include "SnapshotImport.h"

#include "PathText.h"
#include "SnapshotReader.h"
#include "SnapshotTime.h"

namespace listavo {

namespace {

// Text that cannot be parsed gives time zero instead of stopping the import.
timespec timeOf(const std::string& text) {
    SnapshotTime t;
    timespec out{};
    if (ParseSnapshotTime(text, t)) {
        out.tv_sec = time_t(t.seconds);
        out.tv_nsec = long(t.nanoseconds);
    }
    return out;
}

} // namespace

// The label comes before the path. An import passes an empty volume, so there the name comes from
// the root's path alone.
std::string DefaultSnapshotName(const std::string& root, const SnapshotVolume& volume) {
    if (!volume.label.empty())
        return volume.label;
    const std::string_view last = LastComponent(root);
    return last.empty() || root == "/" ? std::string("root") : std::string(last);
}

int64_t ImportSnapshot(Catalogue& catalogue, const std::string& file, NewSnapshot snapshot,
                       const std::atomic<bool>* cancel) {
    Snapshot read;
    SnapshotDetails details;
    std::unique_ptr<SnapshotAdd> add;
    // Counted anew from the entries as they pass, for the closing record.
    ExportTotals totals;
    std::string failure;
    details.entry = [&](const ExportEntry& e) -> std::string {
        // The add begins at the first entry, not before reading, because the default name and the
        // header both need what has been read by then.
        if (!add) {
            // The header stands before the entries in every export.
            if (snapshot.name.empty())
                snapshot.name = DefaultSnapshotName(read.header.root, {});
            try {
                add = catalogue.beginAdd(snapshot);
            } catch (const CatalogueError& error) {
                // Kept aside so that the store's own message is thrown after reading, in place of
                // the short text returned here.
                failure = error.what();
                return "cannot be added";
            }
            ExportHeader h;
            h.root = read.header.root;
            h.mask = read.header.mask;
            h.walkStarted = timeOf(read.header.walkStarted);
            h.program = details.program;
            h.version = details.version;
            h.checksum = read.header.checksumAlgorithm;
            add->begin(h);
        }
        switch (e.type) {
        case ExportType::File:
            ++totals.files;
            break;
        case ExportType::Folder:
            ++totals.folders;
            break;
        case ExportType::Link:
            ++totals.links;
            break;
        case ExportType::Other:
            ++totals.other;
            break;
        }
        // Folders, and entries whose details are unknown, add nothing to the byte total.
        if (e.type != ExportType::Folder && e.detailsKnown)
            totals.bytes += e.size;
        add->entry(e);
        return add->problem();
    };
    const SnapshotReadResult result = ReadSnapshot(file, read, cancel, &details);
    // Checked before the reader's result, or the store's message would be lost behind a general
    // reading error.
    if (!failure.empty())
        throw CatalogueError(failure);
    if (result.cancelled)
        throw CatalogueError(file + ": the import was interrupted: nothing was added");
    if (!result.ok)
        throw CatalogueError(result.error);
    // Without an entry the add was never begun, and the calls below would have nothing to work on.
    if (!add)
        throw CatalogueError(file + ": the export holds no entries, not even its root");
    ExportClosing closing;
    closing.walkFinished = timeOf(details.walkFinished);
    // Any status other than "incomplete" is stored as completed.
    closing.status =
        read.header.status == "incomplete" ? ExportStatus::Incomplete : ExportStatus::Completed;
    closing.totals = totals;
    add->end(closing);
    // Reached only when the whole file was read; each earlier throw leaves the add uncommitted.
    return add->commit();
}

} // namespace listavo
