// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The catalogue in one SQLite file (docs/catalogue.md: the schema, field by field). WAL
// mode, so searches and listings read while an add writes; an add walks into a temporary
// table of its own connection and takes the write lock only for its commit, so two adds
// run side by side and each commits whole.

#include "Catalogue.h"
#include "SqliteDb.h"

namespace listavo {

inline constexpr int64_t kCatalogueSchemaVersion = 3;
inline constexpr int64_t kCatalogueApplicationId = 0x4C534356; // "LSCV"

class SqliteCatalogue final : public Catalogue {
public:
    SqliteCatalogue(const std::string& path, CatalogueAccess access);

    std::string location() const override { return path_; }
    std::vector<SnapshotInfo> list() override;
    SnapshotInfo find(const SnapshotRef& ref) override;
    std::unique_ptr<SnapshotAdd> beginAdd(const NewSnapshot& snapshot) override;
    size_t remove(const SnapshotRef& ref) override;
    uint64_t search(const SearchQuery& query,
                    const std::function<bool(const SearchHit&)>& hit) override;
    std::unique_ptr<SnapshotFolders> openSnapshot(const SnapshotInfo& snapshot) override;

    sqlite::Db& db() { return db_; }
    bool empty() const { return empty_; }
    // Removes one snapshot inside the caller's transaction.
    void removeOne(int64_t id);

private:
    void prepare(CatalogueAccess access);
    void migrate();
    void migrateInside(); // the steps from the file's version on, in the caller's transaction
    std::vector<SnapshotInfo> chosen(const SnapshotRef& ref);

    std::string path_;
    sqlite::Db db_;
    CatalogueAccess access_;
    int64_t version_ = kCatalogueSchemaVersion; // of the file as it is read
    bool empty_ = false; // a new, empty file opened only to be read: no tables yet
};

// The columns of snapshots that SnapshotInfo comes from (then `checksum`, which version 1
// lacks), and reading one row of them.
extern const char* const kSnapshotColumns;
SnapshotInfo SnapshotFromRow(const sqlite::Stmt& row);

// The folders a snapshot's rows use: first id and count (to read and to remove them).
struct SnapshotRows {
    int64_t firstFolder = 0;
    int64_t folderCount = 0;
    std::string owners, groups; // varint id, varint length, bytes; repeated
};
SnapshotRows ReadSnapshotRows(sqlite::Db& db, int64_t id);

} // namespace listavo
