// SPDX-License-Identifier: GPL-3.0-or-later
// A snapshot of the SQLite catalogue as a FolderSource: each folder one row, read by key.
// The walk reads from several threads at once, so each reading takes a connection of its
// own from a small pool (a connection is used by one thread at a time).

#include "EntryRecord.h"
#include "PathText.h"
#include "SqliteCatalogue.h"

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

class SqliteSnapshot final : public SnapshotFolders {
public:
    SqliteSnapshot(const std::string& path, const SnapshotInfo& info, const SnapshotRows& rows)
        : path_(path), info_(info), rows_(rows), owners_(readNames(rows.owners)),
          groups_(readNames(rows.groups)) {}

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
    SnapshotInfo info_;
    SnapshotRows rows_;
    std::unordered_map<uint32_t, std::string> owners_, groups_;
    mutable std::mutex mutex_;
    mutable std::vector<std::unique_ptr<Reader>> free_;
};

} // namespace

std::unique_ptr<SnapshotFolders>
MakeSqliteSnapshot(const std::string& path, const SnapshotInfo& info, const SnapshotRows& rows) {
    return std::make_unique<SqliteSnapshot>(path, info, rows);
}

} // namespace listavo
