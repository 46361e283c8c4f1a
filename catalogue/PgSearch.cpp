// SPDX-License-Identifier: GPL-3.0-or-later
// Searching the PostgreSQL catalogue. As in the SQLite file, each name is kept once, with
// its case-folded form under a pg_trgm GIN index; each name's folders per snapshot
// (postings) give the hits. A search without letter case or shell pattern is the folded
// form's LIKE, answered by the server; the others take the names LIKE narrows down (by
// their runs of three characters, or all names when there are none) and check each here.
// One transaction: the names found and their folders belong to one state of the catalogue.

#include "NameMatch.h"
#include "PgCatalogue.h"
#include "StoreParts.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace listavo {

namespace {

// A LIKE pattern for names that hold `s`.
std::string likeHolding(std::string_view s) {
    std::string out = "%";
    for (char c : s) {
        if (c == '%' || c == '_' || c == '\\')
            out += '\\';
        out += c;
    }
    out += '%';
    return out;
}

template <class Ids> std::string arrayOf(const Ids& ids) {
    std::string out = "{";
    for (int64_t id : ids) {
        if (out.size() > 1)
            out += ',';
        out += std::to_string(id);
    }
    return out + "}";
}

// Which names match: the server's LIKE alone (exact), or the ids checked here.
struct Found {
    bool exact = false;
    std::string like; // exact: the LIKE pattern over folded names
    std::string ids;  // otherwise: an array of the names' ids
};

Found findNames(pg::Connection& conn, const SearchQuery& q) {
    Found f;
    if (!q.caseSensitive && !q.glob) {
        f.exact = true;
        f.like = likeHolding(FoldCase(q.pattern));
        return f;
    }
    const NameMatch match(q.pattern, q.caseSensitive, q.glob);
    std::string sql = "SELECT id, name FROM names";
    pg::Params params;
    if (!q.glob) {
        // Every name that holds the pattern holds its folded form folded.
        sql += " WHERE folded LIKE $1";
        params.text(likeHolding(FoldCase(q.pattern)));
    } else {
        for (const std::string& t : match.trigrams()) {
            sql += params.size() ? " AND" : " WHERE";
            params.text(likeHolding(FoldCase(t)));
            sql += " folded LIKE $" + std::to_string(params.size());
        }
    }
    std::vector<int64_t> ids;
    conn.forEachBatch(sql, params, [&](const pg::Result& r) {
        for (int i = 0; i < r.rows(); ++i)
            if (match.matches(r.bytes(i, 1)))
                ids.push_back(r.integer(i, 0));
    });
    f.ids = arrayOf(ids);
    return f;
}

// The paths of the folders given (keys of one snapshot), "/" for the root, in one query.
std::unordered_map<uint32_t, std::string> folderPaths(pg::Connection& conn, int64_t snapshot,
                                                      const std::vector<uint32_t>& keys) {
    struct Row {
        int64_t parent;
        std::string name;
    };
    std::unordered_map<uint32_t, Row> rows;
    const pg::Result r = conn.exec(
        "WITH RECURSIVE up(key, parent, name) AS (SELECT key, parent, name FROM folders "
        "WHERE snapshot = $1 AND key = ANY($2::integer[]) UNION SELECT f.key, f.parent, f.name "
        "FROM folders f JOIN up ON f.snapshot = $1 AND f.key = up.parent) "
        "SELECT key, parent, name FROM up",
        pg::Params().integer(snapshot).text(arrayOf(keys)));
    for (int i = 0; i < r.rows(); ++i)
        rows[uint32_t(r.integer(i, 0))] = {r.isNull(i, 1) ? 0 : r.integer(i, 1),
                                           std::string(r.bytes(i, 2))};
    std::unordered_map<uint32_t, std::string> paths;
    std::vector<uint32_t> chain;
    for (uint32_t key : keys) {
        // Up to a folder whose path is known, or the root; then down again.
        chain.clear();
        uint32_t k = key;
        while (!paths.count(k)) {
            chain.push_back(k);
            const auto it = rows.find(k);
            if (it == rows.end() || it->second.parent == 0)
                break;
            k = uint32_t(it->second.parent);
        }
        for (auto c = chain.rbegin(); c != chain.rend(); ++c) {
            const auto it = rows.find(*c);
            if (it == rows.end() || it->second.parent == 0) {
                paths[*c].assign(1, '/'); // not = "/": GCC 12 warns of overlap (-Wrestrict)
                continue;
            }
            const std::string& above = paths[uint32_t(it->second.parent)];
            paths[*c] = HitPath(above, it->second.name);
        }
    }
    return paths;
}

} // namespace

uint64_t PgCatalogue::search(const SearchQuery& q,
                             const std::function<bool(const SearchHit&)>& hit) {
    if (empty_) {
        if (!q.snapshot.name.empty())
            find(q.snapshot);
        return 0;
    }
    pg::Transaction t(conn_, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    const std::vector<SnapshotInfo> chosen =
        q.snapshot.name.empty() ? NewestOfEach(list()) : std::vector{find(q.snapshot)};
    if (chosen.empty())
        return 0;
    const Found found = findNames(conn_, q);
    auto params = [&](int64_t snapshot) {
        return pg::Params().integer(snapshot).text(found.exact ? found.like : found.ids);
    };

    uint64_t total = 0;
    if (q.countOnly) {
        const char* sql = found.exact
                              ? "SELECT COALESCE(SUM(p.count), 0) FROM postings p JOIN names n "
                                "ON n.id = p.name WHERE p.snapshot = $1 AND n.folded LIKE $2"
                              : "SELECT COALESCE(SUM(count), 0) FROM postings WHERE snapshot = $1 "
                                "AND name = ANY($2::bigint[])";
        for (const SnapshotInfo& s : chosen)
            total += uint64_t(conn_.exec(sql, params(s.id)).integer(0, 0));
        return total;
    }

    const char* postings = found.exact
                               ? "SELECT p.name, p.folders FROM postings p JOIN names n ON "
                                 "n.id = p.name WHERE p.snapshot = $1 AND n.folded LIKE $2"
                               : "SELECT name, folders FROM postings WHERE snapshot = $1 AND "
                                 "name = ANY($2::bigint[])";
    for (const SnapshotInfo& s : chosen) {
        // Every hit as (folder key, name id): the folders in tree order are the keys'.
        CatalogueHits hits;
        conn_.forEachBatch(postings, params(s.id), [&](const pg::Result& r) {
            for (int i = 0; i < r.rows(); ++i)
                AddPostingHits(r.bytes(i, 1), r.integer(i, 0), hits, q.limit ? q.limit - total : 0);
        });
        if (hits.empty())
            continue;
        // With a limit only the first folders' hits are needed in order.
        KeepFirstFolders(hits, q.limit ? q.limit - total : 0);
        std::unordered_set<int64_t> nameIds;
        std::unordered_set<uint32_t> folderKeys;
        for (const auto& [folder, name] : hits) {
            nameIds.insert(name);
            folderKeys.insert(folder);
        }
        std::unordered_map<int64_t, std::string> names;
        conn_.forEachBatch("SELECT id, name FROM names WHERE id = ANY($1::bigint[])",
                           pg::Params().text(arrayOf(nameIds)), [&](const pg::Result& r) {
                               for (int i = 0; i < r.rows(); ++i)
                                   names.emplace(r.integer(i, 0), r.bytes(i, 1));
                           });
        const auto paths =
            folderPaths(conn_, s.id, std::vector<uint32_t>(folderKeys.begin(), folderKeys.end()));
        SortHits(hits, [&names](int64_t name) -> const std::string& { return names[name]; });
        SearchHit h;
        h.snapshot = &s;
        for (const auto& [folder, name] : hits) {
            const auto p = paths.find(folder);
            const std::string& above = p == paths.end() ? std::string("/") : p->second;
            h.path = HitPath(above, names[name]);
            ++total;
            if (!hit(h) || (q.limit && total >= q.limit))
                return total;
        }
    }
    return total;
}

} // namespace listavo
