// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoreParts.h"

#include "EntryRecord.h"
#include "ListOrder.h"

#include <algorithm>

namespace listavo {

// Holds what both stores share: an add that hands each built folder to the store until one fails,
// the byte forms of times, names and postings, the choice of snapshots, and the order of hits. The
// builder's callback writes the first failure to problem_, which also stops entry() and makes
// checkComplete() throw. Snapshots go through SortSnapshots() first, because NewestOfEach() and
// NewestFound() take the last of a run as the newest. Hits gathered by AddPostingHits() can be cut
// by KeepFirstFolders() before SortHits() looks up names.
BuildingAdd::BuildingAdd()
    : builder_([this](const BuiltFolder& f) {
          if (!problem_.empty())
              return;
          try {
              storeFolder(f);
          } catch (const CatalogueError& e) {
              problem_ = e.what();
              markFailing();
          }
      }) {}

void BuildingAdd::checkComplete() const {
    if (!problem().empty())
        throw CatalogueError(problem());
    // An Incomplete walk passes here; only a cancelled one, or one that never reached end(), is
    // refused.
    if (!builder_.ended() || builder_.closing().status == ExportStatus::Cancelled)
        throw CatalogueError("the walk did not end: nothing was added");
}

int64_t Nanoseconds(const timespec& t) {
    // Widened before the multiplication, so a 32-bit time_t cannot overflow it.
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

timespec TimeOfNanoseconds(int64_t ns) {
    timespec t{};
    t.tv_sec = time_t(ns / 1000000000);
    t.tv_nsec = long(ns % 1000000000);
    // Division truncates toward zero, so -1 ns first gives 0 s and -1 ns; the borrow makes it -1 s
    // and 999999999 ns, as a timespec needs.
    if (t.tv_nsec < 0) {
        t.tv_nsec += 1000000000;
        --t.tv_sec;
    }
    return t;
}

const char* SnapshotStatusName(ExportStatus status) {
    return status == ExportStatus::Incomplete ? "incomplete" : "completed";
}

timespec SnapshotFinished(const NewSnapshot& snapshot, const ExportClosing& closing) {
    // A time of zero seconds and zero nanoseconds means "not given".
    return snapshot.walkFinished.tv_sec || snapshot.walkFinished.tv_nsec ? snapshot.walkFinished
                                                                         : closing.walkFinished;
}

std::string NamesBlob(const std::unordered_map<uint32_t, std::string>& names) {
    std::string out;
    for (const auto& [id, name] : names) {
        AppendVarint(out, id);
        AppendVarint(out, name.size());
        out += name;
    }
    return out;
}

std::unordered_map<uint32_t, std::string> ReadNamesBlob(std::string_view blob) {
    std::unordered_map<uint32_t, std::string> names;
    size_t pos = 0;
    uint64_t id = 0, len = 0;
    // A cut-off blob ends the loop quietly and keeps the names read so far. The length is compared
    // with what remains, since pos + len could wrap for a huge len.
    while (pos < blob.size() && ReadVarint(blob, pos, id) && ReadVarint(blob, pos, len) &&
           len <= blob.size() - pos) {
        names.emplace(uint32_t(id), std::string(blob.substr(pos, len)));
        pos += len;
    }
    return names;
}

std::string PostingFolders(const uint32_t* keys, size_t count) {
    std::string folders;
    uint32_t last = 0;
    for (size_t i = 0; i < count; ++i) {
        // Keys 5, 9, 12 are written as 5, 4, 3. A key below the one before it would wrap to a huge
        // unsigned difference.
        AppendVarint(folders, keys[i] - last);
        last = keys[i];
    }
    return folders;
}

void SortSnapshots(std::vector<SnapshotInfo>& snapshots) {
    const ListOrder& order = ListOrder::instance();
    std::stable_sort(snapshots.begin(), snapshots.end(),
                     [&](const SnapshotInfo& a, const SnapshotInfo& b) {
                         // Different names may rank equal in list order; comparing their bytes
                         // then keeps each name's snapshots adjacent, which NewestOfEach() relies
                         // on.
                         if (a.name != b.name)
                             return order.less(a.name, b.name) ||
                                    (!order.less(b.name, a.name) && a.name < b.name);
                         return a.id < b.id;
                     });
}

std::vector<SnapshotInfo> NewestOfEach(std::vector<SnapshotInfo> sorted) {
    std::vector<SnapshotInfo> out;
    for (size_t i = 0; i < sorted.size(); ++i)
        if (i + 1 == sorted.size() || sorted[i + 1].name != sorted[i].name)
            out.push_back(std::move(sorted[i]));
    return out;
}

std::vector<SnapshotInfo> ChosenSnapshots(std::vector<SnapshotInfo> all, const SnapshotRef& ref) {
    std::vector<SnapshotInfo> out;
    for (SnapshotInfo& s : all)
        if (s.name == ref.name && (ref.id == 0 || s.id == ref.id))
            out.push_back(std::move(s));
    return out;
}

SnapshotInfo NewestFound(std::vector<SnapshotInfo> found, const SnapshotRef& ref,
                         const std::string& location) {
    if (found.empty())
        throw CatalogueError("no snapshot " + ref.name +
                             (ref.id ? "@" + std::to_string(ref.id) : std::string()) + " in " +
                             location + " (see 'listavo-cli catalogue list')");
    return std::move(found.back());
}

void AddPostingHits(std::string_view folders, int64_t name, CatalogueHits& hits, uint64_t most) {
    size_t pos = 0;
    uint64_t delta = 0, key = 0;
    for (uint64_t n = 0;
         (most == 0 || n < most) && pos < folders.size() && ReadVarint(folders, pos, delta); ++n)
        hits.emplace_back(uint32_t(key += delta), name);
}

void KeepFirstFolders(CatalogueHits& hits, uint64_t wanted) {
    if (wanted == 0 || wanted >= hits.size())
        return;
    // Only the hit at index wanted - 1 has to be in its sorted place, so a full sort is spared.
    // Name ids are not in list order, so the last folder is kept whole for SortHits() to rank:
    // folders 2, 2, 3, 3, 3, 7 with wanted 3 leave five hits.
    std::nth_element(hits.begin(), hits.begin() + long(wanted - 1), hits.end());
    const uint32_t last = hits[wanted - 1].first;
    hits.erase(
        std::partition(hits.begin(), hits.end(), [last](const auto& h) { return h.first <= last; }),
        hits.end());
}

void SortHits(CatalogueHits& hits, const std::function<const std::string&(int64_t)>& nameOf) {
    const ListOrder& order = ListOrder::instance();
    std::sort(hits.begin(), hits.end(), [&](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first < b.first;
        return order.less(nameOf(a.second), nameOf(b.second));
    });
}

std::string HitPath(std::string_view folder, std::string_view name) {
    // The root becomes empty, so the name "a" gives "/a" and not "//a".
    std::string path(folder == "/" ? std::string_view() : folder);
    path += '/';
    path += name;
    return path;
}

} // namespace listavo
