// SPDX-License-Identifier: GPL-3.0-or-later
// A snapshot of the PostgreSQL catalogue as a FolderSource: each folder one row, read by
// (snapshot, key). The walk reads from several threads at once; each reading takes a
// connection of its own from a small pool (a libpq connection serves one thread at a time).

#include "EntryRecord.h"
#include "PgCatalogue.h"
#include "StoredSnapshot.h"

#include "LibPq.h"

#include <cerrno>
#include <mutex>

namespace listavo {

namespace {

// The row's owners and groups, read before the snapshot is made.
struct PgSnapshotRow {
    int64_t folderCount = 0;
    std::string owners, groups;
};

PgSnapshotRow readRow(const std::string& location, const SnapshotInfo& info, pg::Connection& conn) {
    const pg::Result r = conn.exec("SELECT folder_count, owners, groups FROM snapshots "
                                   "WHERE id = $1",
                                   pg::Params().integer(info.id));
    if (r.rows() != 1)
        throw CatalogueError(location + ": snapshot " + std::to_string(info.id) +
                             " is no longer there (removed meanwhile)");
    return {r.integer(0, 0), std::string(r.bytes(0, 1)), std::string(r.bytes(0, 2))};
}

class PgSnapshot final : public StoredSnapshot {
public:
    PgSnapshot(const std::string& location, const SnapshotInfo& info, const PgSnapshotRow& row)
        : StoredSnapshot(info, row.owners, row.groups), location_(location),
          folderCount_(row.folderCount) {}

    int read(uint64_t key, SourceFolder& out) const override {
        if (key == 0 || int64_t(key) > folderCount_)
            return ENOENT;
        try {
            Lease lease(*this);
            const std::string id = std::to_string(info().id), k = std::to_string(key);
            const char* values[2] = {id.c_str(), k.c_str()};
            pg::Result r(
                pg::Pq().execPrepared(lease.conn->get(), "folder", 2, values, nullptr, nullptr, 1));
            if (pg::Pq().resultStatus(r.get()) != PGRES_TUPLES_OK)
                return EIO;
            if (r.rows() != 1)
                return ENOENT; // removed meanwhile
            out.entered = r.integer(0, 0) != 0;
            out.error = int(r.integer(0, 1));
            out.detailsOnly = r.integer(0, 2) != 0;
            bool known = false;
            out.statusKnown = ReadEntryStatus(r.bytes(0, 3), out.status, known) && known;
            return ReadEntryRecords(r.bytes(0, 4), out) ? 0 : EIO;
        } catch (const CatalogueError&) {
            return EIO;
        }
    }

private:
    // A connection for one reading, given back when it ends.
    struct Lease {
        explicit Lease(const PgSnapshot& s) : owner(s) {
            {
                std::lock_guard<std::mutex> lk(s.mutex_);
                if (!s.free_.empty()) {
                    conn = std::move(s.free_.back());
                    s.free_.pop_back();
                }
            }
            if (!conn) {
                conn = std::make_unique<pg::Connection>(s.location_);
                pg::Result r(
                    pg::Pq().prepare(conn->get(), "folder",
                                     "SELECT opened, error, details_only, self, entries FROM "
                                     "folders WHERE snapshot = $1 AND key = $2",
                                     2, nullptr));
                if (pg::Pq().resultStatus(r.get()) != PGRES_COMMAND_OK)
                    conn->fail("cannot read the catalogue", r.get());
            }
        }
        ~Lease() {
            if (pg::Pq().status(conn->get()) != CONNECTION_OK)
                return; // dropped: the next reading connects anew
            std::lock_guard<std::mutex> lk(owner.mutex_);
            owner.free_.push_back(std::move(conn));
        }
        const PgSnapshot& owner;
        std::unique_ptr<pg::Connection> conn;
    };

    std::string location_;
    int64_t folderCount_ = 0;
    mutable std::mutex mutex_;
    mutable std::vector<std::unique_ptr<pg::Connection>> free_;
};

} // namespace

std::unique_ptr<SnapshotFolders> MakePgSnapshot(const std::string& location,
                                                const SnapshotInfo& info, pg::Connection& conn) {
    return std::make_unique<PgSnapshot>(location, info, readRow(location, info, conn));
}

} // namespace listavo
