// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The entries of an exported branch as records, and the interface of the writers that turn
// them into a document (JSON, CSV) or compare them with one. ExportBranch (ExportWalk.h)
// walks the branch and calls the writer:
//
//   begin(header)   once, before the first entry (never when the root cannot be read)
//   entry(record)   for every entry of the branch, in walk order: a folder's own files
//                   (list order), then its subfolders' branches (list order), then the
//                   folder's own record with the totals of its branch; the root (".") last
//   end(closing)    once after the last entry, also after a cancel
//
// All three run on the thread that called ExportBranch (the walk's writing thread), one at
// a time: a writer needs no lock. A record is valid only during the call.

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace listavo {

enum class ExportType : uint8_t { File, Folder, Link, Other };

// One entry of the branch. Strings hold the bytes as on disk (not necessarily UTF-8).
// An entry whose status could not be read (its folder may be read but not searched) still
// has its path and type (the folder gives the type); its details are unknown, not zero.
struct ExportEntry {
    std::string path; // relative to the root, "/"-separated; "." for the root
    ExportType type = ExportType::File;
    // false: size, mtime, mode, uid, gid, owner, group and attributes are unknown (their
    // fields hold nothing meaningful); writers write them as unknown.
    bool detailsKnown = true;
    bool targetKnown = true; // links: false when the target could not be read
    uint64_t size = 0;       // st_size: of the link itself, of the folder itself
    timespec mtime{};        // last write, with nanoseconds
    uint32_t mode = 0;       // st_mode
    uint32_t uid = 0;
    uint32_t gid = 0;
    std::string owner;      // the user's name, or the number as text
    std::string group;      // the group's name, or the number as text
    std::string attributes; // the letters the text listings show (AttrToStr)
    std::string target;     // links: the target as read
    // Folders only.
    bool entered = true;      // false for folders whose names begin with "." (not walked)
    bool opened = true;       // the walk could open it (false: not read at all, see error)
    uint64_t ownFiles = 0;    // entries of the folder itself that are no folders
    uint64_t ownBytes = 0;    // their sizes
    uint64_t branchFiles = 0; // the same over the whole branch, its own included
    uint64_t branchBytes = 0;
    int error = 0; // errno when the folder could not be read (whole or at all)
    // Regular files, when the export was asked for checksums (ExportHeader::checksum): the
    // digest in lower-case hex; empty when the file could not be read whole and unchanged.
    std::string checksum{};
};

struct ExportHeader {
    std::string program; // "listavo-cli", "listavo"
    std::string version;
    std::string root; // absolute
    timespec walkStarted{};
    std::string mask;
    std::string checksum{}; // the algorithm of the entries' checksums ("sha256"); empty: none
};

enum class ExportStatus : uint8_t {
    Completed,
    Cancelled,  // the walk was stopped: entries are missing
    Incomplete, // some folders could not be read (see `unreadable`)
};

struct ExportUnreadable {
    std::string path; // relative to the root
    int error = 0;    // errno
};

struct ExportTotals {
    uint64_t files = 0; // regular files
    uint64_t folders = 0;
    uint64_t links = 0;
    uint64_t other = 0; // FIFOs, sockets, devices
    uint64_t bytes = 0; // the sizes of every entry that is no folder (those known)
};

struct ExportClosing {
    timespec walkFinished{};
    ExportStatus status = ExportStatus::Completed;
    std::vector<ExportUnreadable> unreadable; // in walk order
    ExportTotals totals;
};

class EntryWriter {
public:
    virtual ~EntryWriter() = default;
    virtual void begin(const ExportHeader& header) = 0;
    virtual void entry(const ExportEntry& e) = 0;
    virtual void end(const ExportClosing& closing) = 0;
};

} // namespace listavo
