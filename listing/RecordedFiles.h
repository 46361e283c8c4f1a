// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The entries of a recorded state (FolderSource) looked up by their path inside it, as the
// export's records ask for them: a folder's files come one after another and the branches
// depth first, so only the chain of folders down to the one last asked for is kept, and
// each folder is read from the source once per visit. Belongs to the thread that asks.

#include "ExportEntry.h"
#include "FolderSource.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace listavo {

class RecordedFiles {
public:
    // `root`: the folder of the source the paths are relative to (absolute, as on disk).
    RecordedFiles(const FolderSource& source, std::string root);
    ~RecordedFiles();

    // The entry at `path` ("/"-separated, relative to the root, as ExportEntry::path), or
    // nullptr when the source holds none there. Valid until the next call.
    const SourceEntry* find(std::string_view path);

private:
    struct Level {
        std::string path; // relative to the root, "" for the root
        SourceFolder folder;
        std::unordered_map<std::string_view, size_t> index;
    };
    bool reach(std::string_view folder);
    bool push(std::string path, uint64_t key);

    const FolderSource& source_;
    std::string root_;
    std::vector<std::unique_ptr<Level>> chain_;
    bool rootMissing_ = false;
};

// An EntryWriter in front of another that gives each regular file of a walk of a recorded
// state (WalkControl::source) the checksum recorded for it, in hex, and names the
// algorithm in the header: what was read when the state was recorded, not the disk.
class RecordedChecksums final : public EntryWriter {
public:
    RecordedChecksums(EntryWriter& next, const FolderSource& source, std::string root,
                      std::string algorithm);

    void begin(const ExportHeader& header) override;
    void entry(const ExportEntry& e) override;
    void end(const ExportClosing& closing) override { next_.end(closing); }

private:
    EntryWriter& next_;
    RecordedFiles files_;
    std::string algorithm_;
    ExportEntry withSum_;
};

} // namespace listavo
