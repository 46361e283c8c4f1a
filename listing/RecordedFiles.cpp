// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordedFiles.h"

#include "ChecksumAlgorithm.h"
#include "PathText.h"

#include <sys/stat.h>

namespace listavo {

// Finds recorded entries by relative path along a kept chain of open folders, and uses that to put
// recorded checksums into export entries on their way to the next writer. A lookup splits the path
// at its last slash, brings the chain to that folder by dropping levels and reading new ones, then
// asks the last level's name index. Consecutive lookups in one branch therefore reuse the folders
// already read, while jumping between branches reads them again.
RecordedFiles::RecordedFiles(const FolderSource& source, std::string root)
    : source_(source), root_(std::move(root)) {}

RecordedFiles::~RecordedFiles() = default;

bool RecordedFiles::push(std::string path, uint64_t key) {
    auto level = std::make_unique<Level>();
    // The index keys are views into the names held by this level's entries, so those must not
    // change once indexed. The level lives on the heap, so growth of the chain leaves it in place.
    // It joins the chain only when complete; a failed read leaves the chain as it was.
    level->path = std::move(path);
    if (source_.read(key, level->folder) != 0 || !level->folder.entered)
        return false;
    const std::vector<SourceEntry>& entries = level->folder.entries;
    level->index.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        level->index.emplace(entries[i].name, i);
    chain_.push_back(std::move(level));
    return true;
}

// Makes the folder at `folder` the last of the chain.
bool RecordedFiles::reach(std::string_view folder) {
    // Relative paths: "" is the root, above everything.
    while (!chain_.empty() && !chain_.back()->path.empty() &&
           !PathIsBelow(folder, chain_.back()->path))
        chain_.pop_back();
    if (chain_.empty()) {
        uint64_t key = 0;
        // A root that can't be located or read is remembered, so later lookups fail here without
        // asking the source again.
        if (rootMissing_ || source_.locate(root_, key) != 0 || !push(std::string(), key)) {
            rootMissing_ = true;
            return false;
        }
    }
    // The last level is now the wanted folder or one above it, so equal lengths mean equal paths.
    // From "a" to "a/b/c", the first round takes "b" and pushes "a/b", the second takes "c" and
    // pushes "a/b/c". If a step fails, the levels reached so far stay for the next lookup.
    while (chain_.back()->path.size() != folder.size()) {
        const Level& top = *chain_.back();
        const size_t from = top.path.empty() ? 0 : top.path.size() + 1;
        const size_t slash = folder.find('/', from);
        const size_t end = slash == std::string_view::npos ? folder.size() : slash;
        const auto it = top.index.find(folder.substr(from, end - from));
        if (it == top.index.end())
            return false;
        const SourceEntry& sub = top.folder.entries[it->second];
        if (sub.status.type != EntryType::Folder || sub.folder == 0 ||
            !push(std::string(folder.substr(0, end)), sub.folder))
            return false;
    }
    return true;
}

const SourceEntry* RecordedFiles::find(std::string_view path) {
    if (path.empty() || path == ".")
        return nullptr;
    const size_t slash = path.rfind('/');
    const std::string_view folder =
        slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
    if (!reach(folder))
        return nullptr;
    const Level& level = *chain_.back();
    const auto it = level.index.find(path.substr(slash == std::string_view::npos ? 0 : slash + 1));
    return it == level.index.end() ? nullptr : &level.folder.entries[it->second];
}

RecordedChecksums::RecordedChecksums(EntryWriter& next, const FolderSource& source,
                                     std::string root, std::string algorithm)
    : next_(next), files_(source, std::move(root)), algorithm_(std::move(algorithm)) {}

void RecordedChecksums::begin(const ExportHeader& header) {
    ExportHeader h = header;
    h.checksum = algorithm_;
    next_.begin(h);
}

void RecordedChecksums::entry(const ExportEntry& e) {
    // Everything but a regular file with known details passes through untouched.
    if (e.type != ExportType::File || !e.detailsKnown || !S_ISREG(e.mode)) {
        next_.entry(e);
        return;
    }
    const SourceEntry* recorded = files_.find(e.path);
    withSum_ = e;
    // A regular file without a recorded checksum gets an empty one, which also replaces whatever
    // the incoming entry carried.
    withSum_.checksum = recorded && !recorded->checksum.empty()
                            ? HexOfDigestBytes(recorded->checksum)
                            : std::string();
    next_.entry(withSum_);
}

} // namespace listavo
