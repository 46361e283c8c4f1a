// SPDX-License-Identifier: GPL-3.0-or-later
// A snapshot of the PostgreSQL catalogue as a FolderSource: each folder one row, read by
// (snapshot, key). The walk reads from several threads at once; each reading takes a
// connection of its own from a small pool (a libpq connection serves one thread at a time).

#include "EntryRecord.h"
#include "PgCatalogue.h"

#include <libpq-fe.h>

#include <cerrno>
#include <mutex>
#include <unordered_map>

namespace listavo {

namespace {

std::unordered_map<uint32_t, std::string> readNames(std::string_view blob) {
    std::unordered_map<uint32_t, std::string> names;
    size_t pos = 0;
    uint64_t id = 0, len = 0;
    while (pos < blob.size() && ReadVarint(blob, pos, id) && ReadVarint(blob, pos, len) &&
           len <= blob.size() - pos) {
        names.emplace(uint32_t(id), std::string(blob.substr(pos, len)));
        pos += len;
    }
    return names;
}

class PgSnapshot final : public SnapshotFolders {
public:
    PgSnapshot(const std::string& location, const SnapshotInfo& info, pg::Connection& conn)
        : location_(location), info_(info) {
        const pg::Result r = conn.exec("SELECT folder_count, owners, groups FROM snapshots "
                                       "WHERE id = $1",
                                       pg::Params().integer(info.id));
        if (r.rows() != 1)
            throw CatalogueError(location + ": snapshot " + std::to_string(info.id) +
                                 " is no longer there (removed meanwhile)");
        folderCount_ = r.integer(0, 0);
        owners_ = readNames(r.bytes(0, 1));
        groups_ = readNames(r.bytes(0, 2));
    }

    const SnapshotInfo& info() const override { return info_; }

    int locate(std::string_view path, uint64_t& key) const override {
        const std::string_view root = info_.root;
        std::string_view rest;
        if (path == root) {
            rest = {};
        } else if (root == "/" && !path.empty() && path[0] == '/') {
            rest = path.substr(1);
        } else if (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                   path[root.size()] == '/') {
            rest = path.substr(root.size() + 1);
        } else {
            return ENOENT; // outside the snapshot's root
        }
        key = 1;
        SourceFolder folder;
        while (!rest.empty()) {
            const size_t slash = rest.find('/');
            const std::string_view name = rest.substr(0, slash);
            rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
            if (name.empty())
                continue;
            folder.clear();
            if (const int err = read(key, folder))
                return err;
            if (!folder.entered)
                return folder.error ? folder.error : EACCES;
            const SourceEntry* found = nullptr;
            for (const SourceEntry& e : folder.entries)
                if (e.name == name)
                    found = &e;
            if (!found)
                return ENOENT;
            if (found->status.type != EntryType::Folder)
                return ENOTDIR;
            if (found->folder == 0)
                return ENOENT; // a folder the walk did not enter ("." names): not recorded
            key = found->folder;
        }
        return 0;
    }

    int read(uint64_t key, SourceFolder& out) const override {
        if (key == 0 || int64_t(key) > folderCount_)
            return ENOENT;
        try {
            Lease lease(*this);
            const std::string id = std::to_string(info_.id), k = std::to_string(key);
            const char* values[2] = {id.c_str(), k.c_str()};
            pg::Result r(
                PQexecPrepared(lease.conn->get(), "folder", 2, values, nullptr, nullptr, 1));
            if (PQresultStatus(r.get()) != PGRES_TUPLES_OK)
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

    bool userName(uint32_t uid, std::string& name) const override {
        const auto it = owners_.find(uid);
        if (it == owners_.end())
            return false;
        name = it->second;
        return true;
    }
    bool groupName(uint32_t gid, std::string& name) const override {
        const auto it = groups_.find(gid);
        if (it == groups_.end())
            return false;
        name = it->second;
        return true;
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
                pg::Result r(PQprepare(conn->get(), "folder",
                                       "SELECT opened, error, details_only, self, entries FROM "
                                       "folders WHERE snapshot = $1 AND key = $2",
                                       2, nullptr));
                if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
                    conn->fail("cannot read the catalogue", r.get());
            }
        }
        ~Lease() {
            if (PQstatus(conn->get()) != CONNECTION_OK)
                return; // dropped: the next reading connects anew
            std::lock_guard<std::mutex> lk(owner.mutex_);
            owner.free_.push_back(std::move(conn));
        }
        const PgSnapshot& owner;
        std::unique_ptr<pg::Connection> conn;
    };

    std::string location_;
    SnapshotInfo info_;
    int64_t folderCount_ = 0;
    std::unordered_map<uint32_t, std::string> owners_, groups_;
    mutable std::mutex mutex_;
    mutable std::vector<std::unique_ptr<pg::Connection>> free_;
};

} // namespace

std::unique_ptr<SnapshotFolders> MakePgSnapshot(const std::string& location,
                                                const SnapshotInfo& info, pg::Connection& conn) {
    return std::make_unique<PgSnapshot>(location, info, conn);
}

} // namespace listavo
