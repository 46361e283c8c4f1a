// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The catalogue on a PostgreSQL server (docs/catalogue.md: the schema and where it differs
// from the SQLite file's). Many people add and search at once: an add is one transaction
// whose rows go in through COPY while the walk runs, invisible to everyone until it
// commits, so searches and listings never wait for it and a dropped connection leaves
// nothing behind. Two adds run side by side; the names they share are taken in one order,
// so neither waits on the other for long. What a role may do is the database's business:
// a role that may only read lists and searches, and its add is refused before the walk.

#include "Catalogue.h"
#include "PgConnection.h"

namespace listavo {

inline constexpr int64_t kPgCatalogueSchemaVersion = 2;

class PgCatalogue final : public Catalogue {
public:
    PgCatalogue(const std::string& location, CatalogueAccess access);

    std::string location() const override { return conn_.location(); }
    std::vector<SnapshotInfo> list() override;
    SnapshotInfo find(const SnapshotRef& ref) override;
    std::unique_ptr<SnapshotAdd> beginAdd(const NewSnapshot& snapshot) override;
    size_t remove(const SnapshotRef& ref) override;
    uint64_t search(const SearchQuery& query,
                    const std::function<bool(const SearchHit&)>& hit) override;
    std::unique_ptr<SnapshotFolders> openSnapshot(const SnapshotInfo& snapshot) override;

    pg::Connection& connection() { return conn_; }
    // Removes one snapshot inside the caller's transaction (which holds kNamesLock alone).
    void removeOne(int64_t id);

private:
    void prepare(CatalogueAccess access);
    std::vector<SnapshotInfo> chosen(const SnapshotRef& ref);

    pg::Connection conn_;
    CatalogueAccess access_;
    int64_t version_ = kPgCatalogueSchemaVersion; // of the tables as they are read
    bool empty_ = false; // no catalogue in that database yet, opened only to be read
};

// The advisory lock that keeps the names table whole: adds hold it shared while they add
// names (side by side), a remove alone while it drops the names nobody has any more.
inline constexpr int64_t kNamesLock = 0x4C534356;

} // namespace listavo
