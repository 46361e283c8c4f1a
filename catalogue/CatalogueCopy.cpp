// SPDX-License-Identifier: GPL-3.0-or-later
#include "CatalogueCopy.h"

#include "ExportWalk.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace listavo {

namespace {

// Hands the walk's records on, with the header the snapshot was recorded with (the walk of
// a recorded state writes this program's own name and version).
class AsRecorded final : public EntryWriter {
public:
    // Keeps references only, so the writer and the snapshot must outlive this object.
    AsRecorded(EntryWriter& to, const SnapshotInfo& s) : to_(to), s_(s) {}
    void begin(const ExportHeader& header) override {
        // Fields not set below, the root among them, pass through as the walk gave them.
        ExportHeader h = header;
        h.program = s_.program;
        h.version = s_.version;
        h.mask = s_.mask;
        h.walkStarted = s_.walkStarted;
        h.checksum = s_.checksum;
        to_.begin(h);
    }
    void entry(const ExportEntry& e) override { to_.entry(e); }
    void end(const ExportClosing& closing) override { to_.end(closing); }

private:
    EntryWriter& to_;
    const SnapshotInfo& s_;
};

} // namespace

// The result follows the order of refs, and within one ref the order of list(). A snapshot named
// twice is kept at its first place: "Trip@3" then "Trip" gives 3 first, then the other snapshots
// of Trip.
std::vector<SnapshotInfo> SnapshotsToCopy(Catalogue& from, const std::vector<std::string>& refs) {
    std::vector<SnapshotInfo> all = from.list();
    if (refs.empty())
        return all;
    std::vector<SnapshotInfo> out;
    for (const std::string& text : refs) {
        const SnapshotRef ref = ParseSnapshotRef(text);
        bool any = false;
        for (const SnapshotInfo& s : all) {
            // Id 0 here matches every snapshot of the name, unlike find(), which takes the newest.
            if (s.name != ref.name || (ref.id && s.id != ref.id))
                continue;
            any = true;
            const bool twice = std::any_of(out.begin(), out.end(),
                                           [&](const SnapshotInfo& o) { return o.id == s.id; });
            if (!twice)
                out.push_back(s);
        }
        // Called for the CatalogueError it throws; its result is not used.
        if (!any)
            from.find(ref); // says there is none
    }
    return out;
}

int64_t CopySnapshot(Catalogue& from, const SnapshotInfo& snapshot, Catalogue& to,
                     const std::atomic<bool>* cancel) {
    const std::unique_ptr<SnapshotFolders> folders = from.openSnapshot(snapshot);
    // replace stays false, so snapshots of the same name already in the target are kept.
    NewSnapshot target;
    target.name = snapshot.name;
    target.volume = snapshot.volume;
    target.walkFinished = snapshot.walkFinished;
    // Each throw below destroys the add without commit(), which is what leaves nothing of a failed
    // or cancelled copy in the target.
    const std::unique_ptr<SnapshotAdd> add = to.beginAdd(target);
    AsRecorded writer(*add, snapshot);

    ExportRequest request;
    request.root = snapshot.root;
    request.mask = snapshot.mask;
    request.program = snapshot.program;
    request.walkStarted = snapshot.walkStarted;
    request.walkFinished = snapshot.walkFinished;
    request.recordedChecksum = snapshot.checksum; // the digests go along as recorded
    WalkControl control;
    // The walk reads the recorded folders from here in place of the disk, so folders must live
    // until ExportBranch returns.
    control.source = folders.get();
    control.cancel = cancel;
    const ExportOutcome outcome = ExportBranch(request, writer, control);
    // An unreadable root must be caught before commit(), or the copy would be stored without its
    // contents. When the walk left no errno, EIO stands in so that the message does not end in the
    // text for error 0.
    if (outcome.walk.status == WalkStatus::Unreadable)
        throw CatalogueError(from.location() + ": cannot read snapshot " + snapshot.name + "@" +
                             std::to_string(snapshot.id) + ": " +
                             std::strerror(outcome.walk.error ? outcome.walk.error : EIO));
    if (outcome.status == ExportStatus::Cancelled)
        throw CatalogueError("interrupted: " + snapshot.name + "@" + std::to_string(snapshot.id) +
                             " was not copied");
    // Entries the target could not take do not stop the code above; they surface here as a
    // CatalogueError.
    return add->commit();
}

} // namespace listavo
