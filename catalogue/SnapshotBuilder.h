// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Turns an export's records (in the export's order: a folder's files, its subfolders'
// branches, then the folder itself) into what a catalogue stores: one row per folder with
// its entries packed (EntryRecord.h), keyed 1, 2, ... in tree order (a folder before its
// subfolders, those in list order), and for each distinct name the folders it is in. It
// holds only the chain of folders being filled and the names; the rows go to the store as
// each folder is complete. Store-independent; runs on the thread that writes the records.

#include "ExportEntry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace listavo {

struct BuiltFolder {
    uint64_t key = 0;
    uint64_t parent = 0;      // 0 for the root
    std::string_view name;    // its own name; empty for the root
    bool opened = true;       // the walk could open it
    int error = 0;            // errno: not opened, or not read whole
    bool detailsOnly = false; // the error came only from entries whose details were unknown
    std::string_view self;    // its own record (EntryRecord.h, empty name)
    std::string_view entries; // its entries' records
};

class SnapshotBuilder final : public EntryWriter {
public:
    // `folder` takes each complete folder; it may throw (the store's failure).
    explicit SnapshotBuilder(std::function<void(const BuiltFolder&)> folder);

    void begin(const ExportHeader& header) override;
    void entry(const ExportEntry& e) override;
    void end(const ExportClosing& closing) override;

    // Set when the records were not what an export writes (out of order, a second root).
    const std::string& problem() const { return problem_; }
    const ExportHeader& header() const { return header_; }
    const ExportClosing& closing() const { return closing_; }
    bool ended() const { return ended_; }
    uint64_t folders() const { return nextKey_ - 1; }
    uint64_t entries() const { return entries_; }
    const std::unordered_map<uint32_t, std::string>& owners() const { return owners_; }
    const std::unordered_map<uint32_t, std::string>& groups() const { return groups_; }

    // Each distinct name with the keys of the folders it is in, ascending; names in no
    // particular order. Sorts what it holds first (call once, after end()).
    void forEachName(
        const std::function<void(std::string_view name, const uint32_t* keys, size_t count)>& f);

private:
    struct Open {
        std::string path; // relative to the root, "" for the root
        uint64_t key = 0;
        std::string records;
        bool detailsMissing = false;
    };
    bool reach(std::string_view parent);
    void close(const ExportEntry& e);
    void posting(std::string_view name, uint64_t folder);
    void fail(std::string message);

    std::function<void(const BuiltFolder&)> sink_;
    ExportHeader header_;
    ExportClosing closing_;
    std::vector<Open> open_;
    uint64_t nextKey_ = 1;
    uint64_t entries_ = 0;
    bool ended_ = false, rootDone_ = false;
    std::string problem_;
    std::string self_;
    std::unordered_map<std::string, uint32_t> nameIndex_;
    std::vector<std::string_view> names_;             // by index, into nameIndex_'s keys
    std::vector<std::pair<uint32_t, uint32_t>> hits_; // name index, folder key
    std::unordered_map<uint32_t, std::string> owners_, groups_;
};

} // namespace listavo
