// SPDX-License-Identifier: GPL-3.0-or-later
// A snapshot of the SQLite catalogue as a FolderSource: each folder one row, read by key.
// The walk reads from several threads at once, so each reading takes a connection of its
// own from a small pool (a connection is used by one thread at a time).

#include "EntryRecord.h"
#include "SqliteCatalogue.h"
#include "StoredSnapshot.h"

#include <cerrno>
#include <mutex>

namespace listavo {

namespace {

class SqliteSnapshot final : public StoredSnapshot {
public:
    SqliteSnapshot(const std::string& path, const SnapshotInfo& info, const SnapshotRows& rows)
        : StoredSnapshot(info, rows.owners, rows.groups), path_(path), rows_(rows) {}

    int read(uint64_t key, SourceFolder& out) const override {
        if (key == 0 || int64_t(key) > rows_.folderCount)
            return ENOENT;
        try {
            Lease lease(*this);
            Reader& r = *lease.reader;
            r.stmt->bind(1, rows_.firstFolder + int64_t(key) - 1);
            if (!r.stmt->step()) {
                r.stmt->reset();
                return ENOENT; // removed meanwhile
            }
            out.entered = r.stmt->integer(0) != 0;
            out.error = int(r.stmt->integer(1));
            out.detailsOnly = r.stmt->integer(2) != 0;
            bool known = false;
            out.statusKnown = ReadEntryStatus(r.stmt->text(3), out.status, known) && known;
            const bool ok = ReadEntryRecords(r.stmt->text(4), out);
            r.stmt->reset();
            return ok ? 0 : EIO;
        } catch (const CatalogueError&) {
            return EIO;
        }
    }

private:
    struct Reader {
        sqlite::Db db;
        std::unique_ptr<sqlite::Stmt> stmt;
    };
    // A connection for one reading, given back when it ends.
    struct Lease {
        explicit Lease(const SqliteSnapshot& s) : owner(s) {
            {
                std::lock_guard<std::mutex> lk(s.mutex_);
                if (!s.free_.empty()) {
                    reader = std::move(s.free_.back());
                    s.free_.pop_back();
                }
            }
            if (!reader) {
                reader = std::make_unique<Reader>();
                reader->db.openToRead(s.path_);
                reader->stmt = std::make_unique<sqlite::Stmt>(
                    reader->db, "SELECT opened, error, details_only, self, entries FROM folders "
                                "WHERE id = ?");
            }
        }
        ~Lease() {
            std::lock_guard<std::mutex> lk(owner.mutex_);
            owner.free_.push_back(std::move(reader));
        }
        const SqliteSnapshot& owner;
        std::unique_ptr<Reader> reader;
    };

    std::string path_;
    SnapshotRows rows_;
    mutable std::mutex mutex_;
    mutable std::vector<std::unique_ptr<Reader>> free_;
};

} // namespace

std::unique_ptr<SnapshotFolders>
MakeSqliteSnapshot(const std::string& path, const SnapshotInfo& info, const SnapshotRows& rows) {
    return std::make_unique<SqliteSnapshot>(path, info, rows);
}

} // namespace listavo
