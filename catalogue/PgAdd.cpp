// SPDX-License-Identifier: GPL-3.0-or-later
// Adding a snapshot to the PostgreSQL catalogue, in one transaction. The snapshot's id is
// taken first; the walk's folders stream into the folders table through COPY as each is
// complete, invisible to others until the commit. The commit then sends the names and
// their folders (COPY into a temporary table), adds the names not there yet in one order
// (two adds at once never wait on each other in a circle), the postings and the
// snapshot's row, and commits. A dropped connection or a killed process rolls it all back.

#include "NameMatch.h"
#include "PgCatalogue.h"
#include "StoreParts.h"

#include "LibPq.h"

#include <optional>

namespace listavo {

namespace {

class PgSnapshotAdd final : public BuildingAdd {
public:
    PgSnapshotAdd(PgCatalogue& catalogue, const NewSnapshot& snapshot)
        : catalogue_(catalogue), conn_(catalogue.connection()), snapshot_(snapshot) {
        transaction_.emplace(conn_);
        id_ = conn_.exec("SELECT nextval(pg_get_serial_sequence('snapshots', 'id'))").integer(0, 0);
        conn_.copyStart("COPY folders(snapshot, key, parent, name, opened, error, details_only, "
                        "self, entries) FROM STDIN (FORMAT binary)");
        rows_.emplace(conn_);
    }
    ~PgSnapshotAdd() override {
        if (rows_ && pg::Pq().status(conn_.get()) == CONNECTION_OK) {
            // Abandoned during the walk: the COPY fails, the transaction rolls back.
            pg::Pq().putCopyEnd(conn_.get(), "the add was abandoned");
            while (PGresult* r = pg::Pq().getResult(conn_.get()))
                pg::Pq().clear(r);
        }
        transaction_.reset();
    }

    int64_t commit() override;

private:
    void storeFolder(const BuiltFolder& f) override {
        pg::CopyRows& r = *rows_;
        r.row(9);
        r.int64(id_);
        r.int32(int32_t(f.key));
        if (f.parent)
            r.int32(int32_t(f.parent));
        else
            r.null();
        r.bytes(f.name);
        r.boolean(f.opened);
        r.int32(f.error);
        r.boolean(f.detailsOnly);
        r.bytes(f.self);
        r.bytes(f.entries);
    }

    PgCatalogue& catalogue_;
    pg::Connection& conn_;
    NewSnapshot snapshot_;
    std::optional<pg::Transaction> transaction_;
    std::optional<pg::CopyRows> rows_;
    int64_t id_ = 0;
};

int64_t PgSnapshotAdd::commit() {
    checkComplete();
    rows_->finish();
    rows_.reset();

    conn_.command("CREATE TEMP TABLE pending_names(name bytea NOT NULL, folded text NOT NULL, "
                  "count integer NOT NULL, folders bytea NOT NULL) ON COMMIT DROP");
    conn_.copyStart("COPY pending_names FROM STDIN (FORMAT binary)");
    {
        pg::CopyRows names(conn_);
        builder_.forEachName([&](std::string_view name, const uint32_t* keys, size_t count) {
            names.row(4);
            names.bytes(name);
            names.bytes(FoldCase(name));
            names.int32(int32_t(count));
            names.bytes(PostingFolders(keys, count));
        });
        names.finish();
    }
    conn_.command("ANALYZE pending_names");

    // Shared with other adds; alone when older snapshots of the name go too.
    conn_.exec(snapshot_.replace ? "SELECT pg_advisory_xact_lock($1)"
                                 : "SELECT pg_advisory_xact_lock_shared($1)",
               pg::Params().integer(kNamesLock));
    conn_.command("INSERT INTO names(name, folded) SELECT name, folded FROM pending_names "
                  "ORDER BY name ON CONFLICT (name) DO NOTHING");
    conn_.exec("INSERT INTO postings SELECT n.id, $1, p.count, p.folders FROM pending_names p "
               "JOIN names n ON n.name = p.name",
               pg::Params().integer(id_));

    const ExportHeader& h = builder_.header();
    const ExportClosing& c = builder_.closing();
    const timespec finished = SnapshotFinished(snapshot_, c);
    pg::Params row;
    row.integer(id_).bytes(snapshot_.name).bytes(h.root);
    row.integer(Nanoseconds(h.walkStarted)).integer(Nanoseconds(finished));
    row.bytes(h.mask).text(SnapshotStatusName(c.status));
    row.bytes(h.program).bytes(h.version);
    row.bytes(snapshot_.volume.uuid).bytes(snapshot_.volume.label);
    row.bytes(snapshot_.volume.type).bytes(snapshot_.volume.mountPoint);
    row.integer(int64_t(c.totals.files)).integer(int64_t(c.totals.folders));
    row.integer(int64_t(c.totals.links)).integer(int64_t(c.totals.other));
    row.integer(int64_t(c.totals.bytes)).integer(int64_t(builder_.entries()));
    row.integer(int64_t(builder_.folders()));
    row.bytes(NamesBlob(builder_.owners())).bytes(NamesBlob(builder_.groups()));
    row.text(h.checksum);
    conn_.exec("INSERT INTO snapshots(id, name, root, walk_started, walk_finished, mask, status, "
               "program, version, volume_uuid, volume_label, volume_type, mount_point, files, "
               "folders, links, other, bytes, entries, folder_count, owners, groups, checksum) "
               "VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, "
               "$17, $18, $19, $20, $21, $22, $23)",
               row);

    if (snapshot_.replace) {
        const pg::Result older = conn_.exec("SELECT id FROM snapshots WHERE name = $1 AND id <> $2",
                                            pg::Params().bytes(snapshot_.name).integer(id_));
        for (int i = 0; i < older.rows(); ++i)
            catalogue_.removeOne(older.integer(i, 0));
    }
    transaction_->commit();
    transaction_.reset();
    return id_;
}

} // namespace

std::unique_ptr<SnapshotAdd> PgCatalogue::beginAdd(const NewSnapshot& snapshot) {
    if (const std::string why = SnapshotNameProblem(snapshot.name); !why.empty())
        throw CatalogueError(why);
    if (access_ != CatalogueAccess::ReadWrite)
        throw CatalogueError(location() + ": opened to be read only");
    // Refused before the walk, not at its end.
    const pg::Result may = conn_.exec(
        "SELECT current_user, has_table_privilege('snapshots', 'INSERT') AND "
        "has_table_privilege('folders', 'INSERT') AND has_table_privilege('names', 'INSERT') "
        "AND has_table_privilege('postings', 'INSERT') AND "
        "has_sequence_privilege(pg_get_serial_sequence('snapshots', 'id'), 'USAGE') AND "
        "(NOT $1 OR (has_table_privilege('snapshots', 'DELETE') AND "
        "has_table_privilege('folders', 'DELETE') AND has_table_privilege('names', 'DELETE') "
        "AND has_table_privilege('postings', 'DELETE')))",
        pg::Params().text(snapshot.replace ? "true" : "false"));
    if (!may.integer(0, 1))
        throw CatalogueError(location() + ": the role \"" + std::string(may.bytes(0, 0)) +
                             "\" may only read this catalogue: adding needs the rights to insert "
                             "into its tables" +
                             (snapshot.replace ? " and delete from them" : ""));
    return std::make_unique<PgSnapshotAdd>(*this, snapshot);
}

} // namespace listavo
