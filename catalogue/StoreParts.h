// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the two stores (Sqlite*.cpp, Pg*.cpp) do alike beyond the records (EntryRecord.h)
// and the builder (SnapshotBuilder.h): the times and names a snapshot's row keeps, a
// posting's folders, the order of the list, which snapshot a reference names, and the
// search's hits in list order. Store-independent; no state.

#include "Catalogue.h"
#include "SnapshotBuilder.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace listavo {

// An add of either store: the records become folder rows through a SnapshotBuilder, and
// the store keeps each (storeFolder, on the writing thread); the first failure to keep one
// is the add's problem, and the rest of the walk is passed over.
class BuildingAdd : public SnapshotAdd {
public:
    BuildingAdd();
    void begin(const ExportHeader& header) override { builder_.begin(header); }
    void entry(const ExportEntry& e) override {
        if (problem_.empty())
            builder_.entry(e);
    }
    void end(const ExportClosing& closing) override { builder_.end(closing); }
    const std::string& problem() const override {
        return problem_.empty() ? builder_.problem() : problem_;
    }

protected:
    // Keeps one complete folder; CatalogueError when it cannot.
    virtual void storeFolder(const BuiltFolder& folder) = 0;
    // CatalogueError unless the walk ended whole and every folder was kept.
    void checkComplete() const;

    SnapshotBuilder builder_;

private:
    std::string problem_;
};

// Times as kept: nanoseconds since 1970-01-01 UTC.
int64_t Nanoseconds(const timespec& t);
timespec TimeOfNanoseconds(int64_t ns);

// "completed" or "incomplete", as snapshots.status keeps it.
const char* SnapshotStatusName(ExportStatus status);
// When the walk finished: as the snapshot gives it (an import, a copy), else the walk's.
timespec SnapshotFinished(const NewSnapshot& snapshot, const ExportClosing& closing);

// The owners' or groups' names by number (snapshots.owners, groups): repeated
// varint(id) varint(length) bytes.
std::string NamesBlob(const std::unordered_map<uint32_t, std::string>& names);
std::unordered_map<uint32_t, std::string> ReadNamesBlob(std::string_view blob);

// A posting's folders: the keys ascending, as varint differences.
std::string PostingFolders(const uint32_t* keys, size_t count);

// Names in list order, each name's snapshots oldest first (by id).
void SortSnapshots(std::vector<SnapshotInfo>& snapshots);
// The newest snapshot of each name, of a list sorted so.
std::vector<SnapshotInfo> NewestOfEach(std::vector<SnapshotInfo> sorted);
// The snapshots `ref` names among `all` (sorted: oldest first).
std::vector<SnapshotInfo> ChosenSnapshots(std::vector<SnapshotInfo> all, const SnapshotRef& ref);
// The newest of `found`; CatalogueError that names the catalogue when there is none.
SnapshotInfo NewestFound(std::vector<SnapshotInfo> found, const SnapshotRef& ref,
                         const std::string& location);

// The hits of a search in one snapshot: (folder key, name id).
using CatalogueHits = std::vector<std::pair<uint32_t, int64_t>>;
// Adds the hits of one name's posting (its folders as PostingFolders wrote them), only its
// first `most` when that is not 0: a name is in a folder once, so its later hits lie past
// the first `most` folders of any search that wants no more than `most` hits.
void AddPostingHits(std::string_view folders, int64_t name, CatalogueHits& hits, uint64_t most = 0);
// Keeps only the hits of the first folders (tree order) that hold the first `wanted`.
void KeepFirstFolders(CatalogueHits& hits, uint64_t wanted);
// Sorts the hits folder by folder (tree order), a folder's in list order of name.
void SortHits(CatalogueHits& hits, const std::function<const std::string&(int64_t)>& nameOf);
// "/a/b/name" of a hit in the folder "/a/b" (or "/").
std::string HitPath(std::string_view folder, std::string_view name);

} // namespace listavo
