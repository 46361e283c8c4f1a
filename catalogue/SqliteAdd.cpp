// SPDX-License-Identifier: GPL-3.0-or-later
// Adding a snapshot to the SQLite catalogue. The walk's folders go into a temporary table
// of the connection (a file of its own that vanishes with the process), so the catalogue
// itself is not locked while the walk runs; the commit then copies them over, adds the
// names and their folders, and the snapshot's row, in one transaction.

#include "SqliteCatalogue.h"
#include "StoreParts.h"

namespace listavo {

namespace {

// Parks the folders of a running walk as rows of temp.pending, through storeFolder, until commit
// turns them into a stored snapshot. Two transactions follow each other on the one connection:
// walk_ around the temporary inserts, then the one inside commit around the catalogue's tables.
// SQLite does not nest transactions, so the first must end before the second begins. Header,
// totals, owners and names come from builder_; only the folder rows pass through the table.
class SqliteSnapshotAdd final : public BuildingAdd {
public:
    SqliteSnapshotAdd(SqliteCatalogue& catalogue, const NewSnapshot& snapshot)
        : catalogue_(catalogue), db_(catalogue.db()), snapshot_(snapshot) {
        db_.exec("DROP TABLE IF EXISTS temp.pending");
        db_.exec("CREATE TEMP TABLE pending(key INTEGER PRIMARY KEY, parent INTEGER, name BLOB, "
                 "opened INTEGER, error INTEGER, details_only INTEGER, self BLOB, entries BLOB)");
        // A plain BEGIN takes no lock on the catalogue; the default BEGIN IMMEDIATE would hold its
        // write lock for the whole walk.
        walk_ = std::make_unique<sqlite::Transaction>(db_, "BEGIN");
        insert_ = std::make_unique<sqlite::Stmt>(
            db_, "INSERT INTO temp.pending VALUES(?, ?, ?, ?, ?, ?, ?, ?)");
    }
    ~SqliteSnapshotAdd() override {
        // The statement is finalized before the rollback and the drop. A failed drop is swallowed
        // because a destructor must not throw; the next add drops the table again.
        insert_.reset();
        walk_.reset();
        try {
            db_.exec("DROP TABLE IF EXISTS temp.pending");
        } catch (const CatalogueError&) {
        }
    }

    int64_t commit() override;

private:
    void storeFolder(const BuiltFolder& f) override {
        insert_->bind(1, int64_t(f.key)).bind(2, int64_t(f.parent)).blob(3, f.name);
        insert_->bind(4, f.opened ? 1 : 0).bind(5, f.error).bind(6, f.detailsOnly ? 1 : 0);
        insert_->blob(7, f.self).blob(8, f.entries);
        insert_->run();
    }

    SqliteCatalogue& catalogue_;
    sqlite::Db& db_;
    NewSnapshot snapshot_;
    std::unique_ptr<sqlite::Transaction> walk_;
    std::unique_ptr<sqlite::Stmt> insert_;
};

int64_t SqliteSnapshotAdd::commit() {
    checkComplete();
    insert_.reset();
    walk_->commit();
    walk_.reset();

    // Takes the write lock before MAX(id) is read, so no other add can claim the same ids. With
    // 500 as the highest id, base is 501; key 3 with parent 1 becomes folder 503 with parent 501.
    // The ids form one unbroken range, which removeOne deletes by first id and count.
    sqlite::Transaction t(db_);
    sqlite::Stmt top(db_, "SELECT COALESCE(MAX(id), 0) + 1 FROM folders");
    top.step();
    const int64_t base = top.integer(0);

    const ExportHeader& h = builder_.header();
    const ExportClosing& c = builder_.closing();
    sqlite::Stmt row(db_,
                     "INSERT INTO snapshots(name, root, walk_started, walk_finished, mask, status, "
                     "program, version, volume_uuid, volume_label, volume_type, mount_point, "
                     "files, folders, links, other, bytes, entries, first_folder, folder_count, "
                     "owners, groups, checksum) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                     "?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const timespec finished = SnapshotFinished(snapshot_, c);
    row.bind(1, snapshot_.name).blob(2, h.root);
    row.bind(3, Nanoseconds(h.walkStarted)).bind(4, Nanoseconds(finished));
    row.bind(5, h.mask).bind(6, std::string_view(SnapshotStatusName(c.status)));
    row.bind(7, h.program).bind(8, h.version);
    row.bind(9, snapshot_.volume.uuid).bind(10, snapshot_.volume.label);
    row.bind(11, snapshot_.volume.type).blob(12, snapshot_.volume.mountPoint);
    row.bind(13, int64_t(c.totals.files)).bind(14, int64_t(c.totals.folders));
    row.bind(15, int64_t(c.totals.links)).bind(16, int64_t(c.totals.other));
    row.bind(17, int64_t(c.totals.bytes)).bind(18, int64_t(builder_.entries()));
    row.bind(19, base).bind(20, int64_t(builder_.folders()));
    row.blob(21, NamesBlob(builder_.owners())).blob(22, NamesBlob(builder_.groups()));
    row.bind(23, h.checksum);
    row.run();
    // Read at once, since the inserts into names below change the last rowid.
    const int64_t id = sqlite3_last_insert_rowid(db_.get());

    // Parent 0 marks the root and becomes NULL, where a search stops climbing when it builds a
    // path.
    sqlite::Stmt copy(db_, "INSERT INTO folders SELECT ?1 + key - 1, ?2, CASE WHEN parent = 0 "
                           "THEN NULL ELSE ?1 + parent - 1 END, name, opened, error, "
                           "details_only, self, entries FROM temp.pending ORDER BY key");
    copy.bind(1, base).bind(2, id).run();

    sqlite::Stmt findName(db_, "SELECT id FROM names WHERE name = ?");
    sqlite::Stmt addName(db_, "INSERT INTO names(name) VALUES(?)");
    sqlite::Stmt addSearch(db_, "INSERT INTO name_search(rowid, name) VALUES(?, ?)");
    sqlite::Stmt addPosting(db_, "INSERT INTO postings VALUES(?, ?, ?, ?)");
    builder_.forEachName([&](std::string_view name, const uint32_t* keys, size_t count) {
        int64_t nameId = 0;
        findName.blob(1, name);
        if (findName.step()) {
            nameId = findName.integer(0);
            findName.reset();
        } else {
            findName.reset();
            addName.blob(1, name).run();
            nameId = sqlite3_last_insert_rowid(db_.get());
            // name_search does not follow its content table by itself, so a new name is entered
            // here under the same rowid.
            addSearch.bind(1, nameId).blob(2, name).run();
        }
        addPosting.bind(1, nameId).bind(2, id).bind(3, int64_t(count));
        addPosting.blob(4, PostingFolders(keys, count)).run();
    });

    // Older snapshots go only after the new postings are in: removeOne drops names no other
    // snapshot uses, so shared names survive.
    if (snapshot_.replace) {
        std::vector<int64_t> older;
        sqlite::Stmt same(db_, "SELECT id FROM snapshots WHERE name = ? AND id <> ?");
        same.bind(1, snapshot_.name).bind(2, id);
        // The ids are gathered first, so no query is open on snapshots while removeOne deletes
        // from it.
        while (same.step())
            older.push_back(same.integer(0));
        same.reset();
        for (int64_t old : older)
            catalogue_.removeOne(old);
    }
    t.commit();
    return id;
}

} // namespace

// The catalogue must outlive the returned add, which keeps references to it and its connection.
std::unique_ptr<SnapshotAdd> SqliteCatalogue::beginAdd(const NewSnapshot& snapshot) {
    if (const std::string why = SnapshotNameProblem(snapshot.name); !why.empty())
        throw CatalogueError(why);
    if (access_ != CatalogueAccess::ReadWrite)
        throw CatalogueError(location() + ": opened to be read only");
    return std::make_unique<SqliteSnapshotAdd>(*this, snapshot);
}

} // namespace listavo
