// SPDX-License-Identifier: GPL-3.0-or-later
#include "SqliteCatalogue.h"

#include "EntryRecord.h"
#include "StoreParts.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <sys/stat.h>

namespace listavo {

std::unique_ptr<SnapshotFolders>
MakeSqliteSnapshot(const std::string& path, const SnapshotInfo& info, const SnapshotRows& rows);

namespace {

// Version 1, as the first catalogues were made. A new file gets it and then every step of
// kMigrations, as an older file does, so both end the same. A later version adds a step
// there and raises the schema version.
constexpr const char* kSchema = R"sql(
CREATE TABLE snapshots(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL,
  root BLOB NOT NULL,
  walk_started INTEGER NOT NULL,
  walk_finished INTEGER NOT NULL,
  mask TEXT NOT NULL,
  status TEXT NOT NULL,
  program TEXT NOT NULL,
  version TEXT NOT NULL,
  volume_uuid TEXT NOT NULL,
  volume_label TEXT NOT NULL,
  volume_type TEXT NOT NULL,
  mount_point BLOB NOT NULL,
  files INTEGER NOT NULL,
  folders INTEGER NOT NULL,
  links INTEGER NOT NULL,
  other INTEGER NOT NULL,
  bytes INTEGER NOT NULL,
  entries INTEGER NOT NULL,
  first_folder INTEGER NOT NULL,
  folder_count INTEGER NOT NULL,
  owners BLOB NOT NULL,
  groups BLOB NOT NULL);
CREATE INDEX snapshots_name ON snapshots(name);
CREATE TABLE folders(
  id INTEGER PRIMARY KEY,
  snapshot INTEGER NOT NULL,
  parent INTEGER,
  name BLOB NOT NULL,
  opened INTEGER NOT NULL,
  error INTEGER NOT NULL,
  details_only INTEGER NOT NULL,
  self BLOB NOT NULL,
  entries BLOB NOT NULL);
CREATE TABLE names(
  id INTEGER PRIMARY KEY,
  name BLOB NOT NULL UNIQUE);
CREATE VIRTUAL TABLE name_search USING fts5(
  name, content='names', content_rowid='id', tokenize='trigram', detail='none');
CREATE TABLE postings(
  name INTEGER NOT NULL,
  snapshot INTEGER NOT NULL,
  count INTEGER NOT NULL,
  folders BLOB NOT NULL,
  PRIMARY KEY(name, snapshot)) WITHOUT ROWID;
CREATE INDEX postings_snapshot ON postings(snapshot);
)sql";

// The steps from each older version to the next: kMigrations[v - 1] takes version v to
// v + 1.
constexpr const char* kMigrations[] = {
    // 1 -> 2: the algorithm of the files' checksums (the records hold the digests).
    "ALTER TABLE snapshots ADD COLUMN checksum TEXT NOT NULL DEFAULT ''",
    // 2 -> 3: the postings leave the primary key's tree. In a WITHOUT ROWID table every
    // row is a key, and a key too long for its page is read whole, overflow pages and
    // all, at every comparison of a lookup: a search read most folder lists of the names
    // it found. Now the key (name, snapshot) is a small index entry and the folder list is
    // read only where it is wanted; a snapshot's postings lie together.
    R"sql(
CREATE TABLE postings_new(
  name INTEGER NOT NULL,
  snapshot INTEGER NOT NULL,
  count INTEGER NOT NULL,
  folders BLOB NOT NULL,
  UNIQUE(name, snapshot));
INSERT INTO postings_new SELECT name, snapshot, count, folders FROM postings
  ORDER BY snapshot, name;
DROP TABLE postings;
ALTER TABLE postings_new RENAME TO postings;
CREATE INDEX postings_snapshot ON postings(snapshot);
)sql",
};
static_assert(std::size(kMigrations) == kCatalogueSchemaVersion - 1);

bool tableExists(sqlite::Db& db) {
    sqlite::Stmt s(db, "SELECT count(*) FROM sqlite_schema");
    s.step();
    return s.integer(0) > 0;
}

int64_t pragma(sqlite::Db& db, const char* name) {
    sqlite::Stmt s(db, (std::string("PRAGMA ") + name).c_str());
    return s.step() ? s.integer(0) : 0;
}

} // namespace

const char* const kSnapshotColumns =
    "id, name, root, walk_started, walk_finished, mask, status, program, version, "
    "volume_uuid, volume_label, volume_type, mount_point, files, folders, links, other, bytes, "
    "entries";

SnapshotInfo SnapshotFromRow(const sqlite::Stmt& r) {
    SnapshotInfo s;
    const auto time = TimeOfNanoseconds;
    s.id = r.integer(0);
    s.name = r.text(1);
    s.root = r.text(2);
    s.walkStarted = time(r.integer(3));
    s.walkFinished = time(r.integer(4));
    s.mask = r.text(5);
    s.status = r.text(6);
    s.program = r.text(7);
    s.version = r.text(8);
    s.volume.uuid = r.text(9);
    s.volume.label = r.text(10);
    s.volume.type = r.text(11);
    s.volume.mountPoint = r.text(12);
    s.totals.files = uint64_t(r.integer(13));
    s.totals.folders = uint64_t(r.integer(14));
    s.totals.links = uint64_t(r.integer(15));
    s.totals.other = uint64_t(r.integer(16));
    s.totals.bytes = uint64_t(r.integer(17));
    s.entries = uint64_t(r.integer(18));
    s.checksum = r.text(19);
    return s;
}

SnapshotRows ReadSnapshotRows(sqlite::Db& db, int64_t id) {
    sqlite::Stmt s(db, "SELECT first_folder, folder_count, owners, groups FROM snapshots "
                       "WHERE id = ?");
    s.bind(1, id);
    SnapshotRows rows;
    if (!s.step())
        throw CatalogueError(db.path() + ": snapshot " + std::to_string(id) +
                             " is no longer there (removed meanwhile)");
    rows.firstFolder = s.integer(0);
    rows.folderCount = s.integer(1);
    rows.owners = s.text(2);
    rows.groups = s.text(3);
    return rows;
}

SqliteCatalogue::SqliteCatalogue(const std::string& path, CatalogueAccess access)
    : path_(path), access_(access) {
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        throw CatalogueError(path + ": is a folder, not a catalogue");
    if (!exists && access == CatalogueAccess::ReadOnly) {
        if (errno != ENOENT)
            throw CatalogueError(path + ": cannot open: " + std::strerror(errno));
        // Nothing catalogued yet: an empty catalogue, made by the first add.
        empty_ = true;
        return;
    }
    if (access == CatalogueAccess::ReadOnly)
        db_.openToRead(path);
    else
        db_.open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    prepare(access);
}

void SqliteCatalogue::prepare(CatalogueAccess access) {
    const int64_t app = pragma(db_, "application_id"); // the first read: not SQLite fails here
    const int64_t version = pragma(db_, "user_version");
    if (app == 0 && version == 0 && !tableExists(db_)) {
        if (access == CatalogueAccess::ReadOnly) {
            empty_ = true;
            return;
        }
        db_.exec("PRAGMA journal_mode = WAL");
        sqlite::Transaction t(db_);
        if (tableExists(db_)) { // another process made it meanwhile
            t.commit();
            return prepare(access);
        }
        db_.exec(kSchema);
        db_.exec(("PRAGMA application_id = " + std::to_string(kCatalogueApplicationId)).c_str());
        db_.exec("PRAGMA user_version = 1");
        migrateInside();
        t.commit();
        return;
    }
    if (app != kCatalogueApplicationId)
        throw CatalogueError(db_.path() +
                             ": not a catalogue (an SQLite database of another program)");
    if (version > kCatalogueSchemaVersion)
        throw CatalogueError(db_.path() + ": made by a newer Listavo (catalogue version " +
                             std::to_string(version) + "; this one reads up to " +
                             std::to_string(kCatalogueSchemaVersion) + ")");
    // Opened to be read, an older catalogue is read as it is (what it lacks, it has none
    // of); opened to write, it is brought up to date first.
    version_ = version;
    if (version < kCatalogueSchemaVersion && access == CatalogueAccess::ReadWrite) {
        migrate();
        version_ = kCatalogueSchemaVersion;
    }
    if (access == CatalogueAccess::ReadWrite)
        db_.exec("PRAGMA journal_mode = WAL");
}

void SqliteCatalogue::migrate() {
    sqlite::Transaction t(db_);
    migrateInside();
    t.commit();
}

void SqliteCatalogue::migrateInside() {
    int64_t v = pragma(db_, "user_version");
    for (; v < kCatalogueSchemaVersion; ++v)
        db_.exec(kMigrations[v - 1]);
    db_.exec(("PRAGMA user_version = " + std::to_string(v)).c_str());
}

std::vector<SnapshotInfo> SqliteCatalogue::list() {
    std::vector<SnapshotInfo> out;
    if (empty_)
        return out;
    // Version 1 has no checksums.
    sqlite::Stmt s(db_, (std::string("SELECT ") + kSnapshotColumns +
                         (version_ >= 2 ? ", checksum" : ", ''") + " FROM snapshots")
                            .c_str());
    while (s.step())
        out.push_back(SnapshotFromRow(s));
    SortSnapshots(out);
    return out;
}

std::vector<SnapshotInfo> SqliteCatalogue::chosen(const SnapshotRef& ref) {
    return ChosenSnapshots(list(), ref);
}

SnapshotInfo SqliteCatalogue::find(const SnapshotRef& ref) {
    return NewestFound(chosen(ref), ref, location());
}

void SqliteCatalogue::removeOne(int64_t id) {
    const SnapshotRows rows = ReadSnapshotRows(db_, id);
    sqlite::Stmt folders(db_, "DELETE FROM folders WHERE id BETWEEN ? AND ?");
    folders.bind(1, rows.firstFolder).bind(2, rows.firstFolder + rows.folderCount - 1).run();
    // Names no other snapshot has leave the name index.
    db_.exec("CREATE TEMP TABLE IF NOT EXISTS gone_names(id INTEGER PRIMARY KEY)");
    db_.exec("DELETE FROM temp.gone_names");
    sqlite::Stmt mark(db_, "INSERT INTO temp.gone_names SELECT p.name FROM postings p "
                           "WHERE p.snapshot = ?1 AND NOT EXISTS (SELECT 1 FROM postings q "
                           "WHERE q.name = p.name AND q.snapshot <> ?1)");
    mark.bind(1, id).run();
    sqlite::Stmt postings(db_, "DELETE FROM postings WHERE snapshot = ?");
    postings.bind(1, id).run();
    db_.exec("INSERT INTO name_search(name_search, rowid, name) SELECT 'delete', n.id, n.name "
             "FROM names n JOIN temp.gone_names g ON g.id = n.id");
    db_.exec("DELETE FROM names WHERE id IN (SELECT id FROM temp.gone_names)");
    db_.exec("DELETE FROM temp.gone_names");
    sqlite::Stmt snapshot(db_, "DELETE FROM snapshots WHERE id = ?");
    snapshot.bind(1, id).run();
}

size_t SqliteCatalogue::remove(const SnapshotRef& ref) {
    if (empty_)
        find(ref); // says there is none
    sqlite::Transaction t(db_);
    std::vector<SnapshotInfo> found = chosen(ref);
    if (found.empty())
        find(ref);
    for (const SnapshotInfo& s : found)
        removeOne(s.id);
    t.commit();
    return found.size();
}

std::unique_ptr<SnapshotFolders> SqliteCatalogue::openSnapshot(const SnapshotInfo& snapshot) {
    return MakeSqliteSnapshot(db_.path(), snapshot, ReadSnapshotRows(db_, snapshot.id));
}

} // namespace listavo
