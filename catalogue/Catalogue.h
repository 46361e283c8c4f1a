// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The catalogue: snapshots of branches (what an export records, entry by entry, with the
// volume it came from) kept in one store, to be listed, searched and listed from again as
// if the disk were there. Callers see only this interface; OpenCatalogue picks the store
// behind it from the location (a file path: SQLite; a libpq connection string: PostgreSQL).
//
// Every change is one transaction of the store: an add, an import or a remove is there
// whole or not at all, whatever ends the process. Several processes may use one catalogue
// at once. A Catalogue object belongs to the thread that opened it; a SnapshotFolders it
// hands out may be read from any number of threads at once (it is a FolderSource).

#include "ExportEntry.h"
#include "FolderSource.h"

#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace listavo {

// Why a catalogue could not do what it was asked: one line for the user.
class CatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The volume a snapshot was taken of.
struct SnapshotVolume {
    std::string uuid;  // the file system's UUID (/dev/disk/by-uuid), or empty
    std::string label; // its label (/dev/disk/by-label), or empty
    std::string type;  // the file system's type ("ext4")
    std::string mountPoint;
};

struct SnapshotInfo {
    int64_t id = 0;
    std::string name;
    std::string root; // the folder it was taken of, absolute, as on disk
    timespec walkStarted{};
    timespec walkFinished{};
    std::string mask = "*";
    std::string status = "completed"; // or "incomplete": folders could not be read
    std::string program, version;     // what recorded it
    SnapshotVolume volume;
    ExportTotals totals;
    uint64_t entries = 0;
    // The algorithm of the files' checksums it holds ("sha256"); empty: none. A file that
    // could not be read whole when it was taken has none.
    std::string checksum;
};

// "NAME" or "NAME@ID".
struct SnapshotRef {
    std::string name;
    int64_t id = 0; // 0: the newest of that name
};
SnapshotRef ParseSnapshotRef(std::string_view text);
// Why `name` cannot name a snapshot (empty, a line break, ending in "@" and digits), or "".
std::string SnapshotNameProblem(std::string_view name);

struct SearchQuery {
    std::string pattern;
    bool caseSensitive = false;
    bool glob = false;    // a shell pattern against the whole name, not a part of it
    uint64_t limit = 0;   // 0: every hit
    SnapshotRef snapshot; // empty name: the newest snapshot of each name
    bool countOnly = false;
};

struct SearchHit {
    const SnapshotInfo* snapshot = nullptr;
    std::string path; // inside the snapshot, beginning with "/"
};

// A snapshot's folders, read by path as the disk was (FolderSource), and its facts.
class SnapshotFolders : public FolderSource {
public:
    virtual const SnapshotInfo& info() const = 0;
    // The path on disk of a path inside the snapshot ("/", "/Photos", "Photos").
    std::string diskPath(std::string_view inside) const;
    // The entries of the folder at a path inside the snapshot: 0 or an errno (ENOENT).
    int readFolder(std::string_view inside, SourceFolder& out) const;
};

// Adds one snapshot: its entries come as an export writes them (ExportEntry.h, in the
// export's order), then commit() makes it part of the catalogue in one transaction.
// Destroyed without commit(), nothing of it stays.
class SnapshotAdd : public EntryWriter {
public:
    virtual int64_t commit() = 0; // the new snapshot's id; CatalogueError on failure
    // Set when the entries could not be taken (the add then fails at commit).
    virtual const std::string& problem() const = 0;
    // Whether the entries can no longer be taken (a lost connection, a full disk), for the
    // walk that feeds the add to stop early rather than read the rest of the disk for
    // nothing. Any thread; problem() tells why once the walk has ended.
    bool failing() const { return failing_.load(std::memory_order_relaxed); }

protected:
    void markFailing() { failing_.store(true, std::memory_order_relaxed); }

private:
    std::atomic<bool> failing_{false};
};

struct NewSnapshot {
    std::string name;
    bool replace = false; // the older snapshots of that name go in the same transaction
    SnapshotVolume volume;
    // The walk's times when they are not the header's (an import gives them as written).
    timespec walkFinished{};
};

class Catalogue {
public:
    virtual ~Catalogue() = default;
    virtual std::string location() const = 0;

    // Every snapshot: names in list order, each name's snapshots oldest first.
    virtual std::vector<SnapshotInfo> list() = 0;
    // The snapshot named (the newest of its name without an id); CatalogueError when none.
    virtual SnapshotInfo find(const SnapshotRef& ref) = 0;
    virtual std::unique_ptr<SnapshotAdd> beginAdd(const NewSnapshot& snapshot) = 0;
    // Removes the snapshot named (all of its name without an id): how many.
    virtual size_t remove(const SnapshotRef& ref) = 0;
    // Calls `hit` for each hit in list order (snapshots as list() gives them, then by
    // folder, a folder's entries in list order) until it returns false or the limit is
    // reached; the number of hits (countOnly: all of them, and `hit` is not called).
    virtual uint64_t search(const SearchQuery& query,
                            const std::function<bool(const SearchHit&)>& hit) = 0;
    virtual std::unique_ptr<SnapshotFolders> openSnapshot(const SnapshotInfo& snapshot) = 0;
};

enum class CatalogueAccess {
    ReadOnly,  // list, search, listings: works on a file the user may only read
    ReadWrite, // made (with its folder) when missing
};

// Opens the catalogue at `location`: a libpq connection string ("postgresql://user@host/db",
// "postgres://...", "host=... dbname=...", "service=..."): PostgreSQL; else a file path
// (SQLite). CatalogueError when it is not a catalogue, is of a newer version, cannot be
// opened or made.
std::unique_ptr<Catalogue> OpenCatalogue(const std::string& location, CatalogueAccess access);

// --catalogue, else $LISTAVO_CATALOGUE, else $XDG_DATA_HOME/listavo/catalogue.db (with
// ~/.local/share when XDG_DATA_HOME is unset).
std::string CatalogueLocation(const std::string& given);

} // namespace listavo
