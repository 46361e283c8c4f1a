// SPDX-License-Identifier: GPL-3.0-or-later
// Searching the SQLite catalogue. The names of every snapshot are kept once each (names
// repeat a great deal across disks); a trigram index over them finds the names that may
// hold the pattern, each is checked, and each name's folders per snapshot (postings) give
// the hits. Patterns without three literal characters read the names one by one.

#include "NameMatch.h"
#include "SqliteCatalogue.h"
#include "StoreParts.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace listavo {

namespace {

std::string quoted(std::string_view token) {
    std::string q = "\"";
    for (char c : token) {
        q += c;
        if (c == '"')
            q += '"';
    }
    return q + '"';
}

// The names that match, into temp.found.
void findNames(sqlite::Db& db, const NameMatch& match) {
    db.exec("CREATE TEMP TABLE IF NOT EXISTS found(id INTEGER PRIMARY KEY)");
    db.exec("DELETE FROM temp.found");
    sqlite::Stmt add(db, "INSERT INTO temp.found VALUES(?)");
    if (!match.trigrams().empty()) {
        std::string query;
        for (const std::string& t : match.trigrams())
            query.append(query.empty() ? "" : " ").append(quoted(t));
        sqlite::Stmt s(db, "SELECT n.id, n.name FROM name_search JOIN names n "
                           "ON n.id = name_search.rowid WHERE name_search MATCH ?");
        s.bind(1, query);
        while (s.step())
            if (match.matches(s.text(1)))
                add.bind(1, s.integer(0)).run();
        return;
    }
    sqlite::Stmt s(db, "SELECT id, name FROM names");
    while (s.step())
        if (match.matches(s.text(1)))
            add.bind(1, s.integer(0)).run();
}

// The paths of a snapshot's folders and the names of hits, looked up as needed.
class Paths {
public:
    Paths(sqlite::Db& db, int64_t firstFolder)
        : first_(firstFolder), folder_(db, "SELECT parent, name FROM folders WHERE id = ?"),
          name_(db, "SELECT name FROM names WHERE id = ?") {}

    // "/" for the root, else "/a/b".
    const std::string& folder(uint32_t key) {
        auto it = folders_.find(key);
        if (it != folders_.end())
            return it->second;
        std::string path;
        folder_.bind(1, first_ + key - 1);
        if (folder_.step() && !folder_.isNull(0)) {
            const int64_t parent = folder_.integer(0);
            const std::string name(folder_.text(1));
            folder_.reset();
            const std::string& above = folder(uint32_t(parent - first_ + 1));
            path = HitPath(above, name);
        } else {
            folder_.reset();
            path.assign(1, '/'); // not = "/": GCC 12 warns of overlap there (-Wrestrict)
        }
        return folders_.emplace(key, std::move(path)).first->second;
    }
    const std::string& name(int64_t id) {
        auto it = names_.find(id);
        if (it != names_.end())
            return it->second;
        name_.bind(1, id);
        std::string n = name_.step() ? std::string(name_.text(0)) : std::string();
        name_.reset();
        return names_.emplace(id, std::move(n)).first->second;
    }

private:
    int64_t first_;
    sqlite::Stmt folder_, name_;
    std::unordered_map<uint32_t, std::string> folders_;
    std::unordered_map<int64_t, std::string> names_;
};

} // namespace

uint64_t SqliteCatalogue::search(const SearchQuery& q,
                                 const std::function<bool(const SearchHit&)>& hit) {
    if (empty_) {
        if (!q.snapshot.name.empty())
            find(q.snapshot);
        return 0;
    }
    const std::vector<SnapshotInfo> chosen =
        q.snapshot.name.empty() ? NewestOfEach(list()) : std::vector{find(q.snapshot)};
    if (chosen.empty())
        return 0;
    // One read transaction: the names found and their folders belong to one state. The
    // postings are looked up name by name (CROSS JOIN keeps that order): the planner knows
    // nothing of the temporary table and would otherwise read every posting of the
    // snapshot through its index, most of a snapshot's postings for a handful of names.
    sqlite::Transaction t(db_, "BEGIN");
    findNames(db_, NameMatch(q.pattern, q.caseSensitive, q.glob));

    uint64_t total = 0;
    if (q.countOnly) {
        sqlite::Stmt count(db_, "SELECT COALESCE(SUM(p.count), 0) FROM temp.found f CROSS JOIN "
                                "postings p ON p.name = f.id AND p.snapshot = ?");
        for (const SnapshotInfo& s : chosen) {
            count.bind(1, s.id);
            count.step();
            total += uint64_t(count.integer(0));
            count.reset();
        }
        return total;
    }

    sqlite::Stmt postings(db_, "SELECT p.name, p.folders FROM temp.found f CROSS JOIN "
                               "postings p ON p.name = f.id AND p.snapshot = ?");
    for (const SnapshotInfo& s : chosen) {
        // Every hit as (folder key, name id): the folders in tree order are the keys'.
        CatalogueHits hits;
        postings.bind(1, s.id);
        while (postings.step())
            AddPostingHits(postings.text(1), postings.integer(0), hits,
                           q.limit ? q.limit - total : 0);
        postings.reset();
        if (hits.empty())
            continue;
        // With a limit only the first folders' hits are needed in order.
        KeepFirstFolders(hits, q.limit ? q.limit - total : 0);
        const SnapshotRows rows = ReadSnapshotRows(db_, s.id);
        Paths paths(db_, rows.firstFolder);
        SortHits(hits, [&paths](int64_t name) -> const std::string& { return paths.name(name); });
        SearchHit h;
        h.snapshot = &s;
        for (const auto& [folder, name] : hits) {
            h.path = HitPath(paths.folder(folder), paths.name(name));
            ++total;
            if (!hit(h) || (q.limit && total >= q.limit))
                return total;
        }
    }
    return total;
}

} // namespace listavo
