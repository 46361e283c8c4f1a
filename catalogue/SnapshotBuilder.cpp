// SPDX-License-Identifier: GPL-3.0-or-later
#include "SnapshotBuilder.h"

#include "EntryRecord.h"
#include "PathText.h"

#include <algorithm>

namespace listavo {

namespace {

// A path without a slash lies directly under the root, whose path is empty: "a/b/c" gives "a/b",
// and "a" gives "".
std::string_view parentOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

std::string_view lastOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Whether `folder` is `path` or lies above it ("" is the root, above everything).
bool holds(std::string_view folder, std::string_view path) {
    return folder.empty() || PathIsBelow(path, folder);
}

} // namespace

SnapshotBuilder::SnapshotBuilder(std::function<void(const BuiltFolder&)> folder)
    : sink_(std::move(folder)) {}

void SnapshotBuilder::fail(std::string message) {
    if (problem_.empty())
        problem_ = std::move(message);
}

void SnapshotBuilder::begin(const ExportHeader& header) {
    header_ = header;
    // The root takes key 1 and stays at the bottom of the stack until its own record closes it.
    open_.push_back({std::string(), nextKey_++, {}, false});
}

// Opens the folders down to `parent`; false when the records left that branch already.
bool SnapshotBuilder::reach(std::string_view parent) {
    // Each folder on the stack lies inside the one before it, so testing the deepest is enough. If
    // it does not hold `parent`, that folder was left without its own record.
    if (open_.empty() || !holds(open_.back().path, parent)) {
        fail("the entries are not in the order an export writes them (" + std::string(parent) +
             ")");
        return false;
    }
    // The top is `parent` or above it, so equal lengths mean equal paths. With "a" open and
    // "a/b/c" wanted, the first round pushes "a/b" and the second "a/b/c". Keys are given on
    // opening, which puts a folder's key before those of its subfolders.
    while (open_.back().path.size() != parent.size()) {
        const std::string& top = open_.back().path;
        const size_t from = top.empty() ? 0 : top.size() + 1;
        const size_t end = parent.find('/', from);
        Open next;
        next.path.assign(parent.substr(0, end == std::string_view::npos ? parent.size() : end));
        next.key = nextKey_++;
        open_.push_back(std::move(next));
    }
    return true;
}

void SnapshotBuilder::posting(std::string_view name, uint64_t folder) {
    auto [it, added] = nameIndex_.try_emplace(std::string(name), uint32_t(names_.size()));
    // The view points into the map's key, which stays in place when the map rehashes.
    if (added)
        names_.push_back(it->first);
    hits_.emplace_back(it->second, uint32_t(folder));
}

void SnapshotBuilder::entry(const ExportEntry& e) {
    if (!problem_.empty() || open_.empty())
        return;
    ++entries_;
    if (e.detailsKnown) {
        // The first name seen for an id is kept; later ones are ignored.
        owners_.try_emplace(e.uid, e.owner);
        groups_.try_emplace(e.gid, e.group);
    }
    // A folder that was not entered gets no row: it is recorded below like a file, with key 0.
    if (e.type == ExportType::Folder && e.entered) {
        close(e);
        return;
    }
    if (e.path == ".") {
        fail("the root is not a folder");
        return;
    }
    if (!reach(parentOf(e.path)))
        return;
    Open& into = open_.back();
    const std::string_view name = lastOf(e.path);
    AppendEntryRecord(into.records, name, e, 0);
    into.detailsMissing = into.detailsMissing || !e.detailsKnown;
    posting(name, into.key);
}

// A folder's own record: its branch is complete.
void SnapshotBuilder::close(const ExportEntry& e) {
    const bool root = e.path == ".";
    if (rootDone_) {
        fail("entries after the root's own");
        return;
    }
    const std::string_view path = root ? std::string_view() : std::string_view(e.path);
    // A folder in which nothing was recorded has not been opened by any entry, so it is opened
    // here. The root was opened at the start, so a mismatch there means a branch is still
    // unfinished.
    if (open_.back().path != path) {
        if (root || !reach(parentOf(path)))
            return fail("the entries are not in the order an export writes them");
        open_.push_back({std::string(path), nextKey_++, {}, false});
    }
    Open folder = std::move(open_.back());
    open_.pop_back();
    self_.clear();
    AppendEntryRecord(self_, {}, e, 0);
    BuiltFolder row;
    row.key = folder.key;
    row.parent = open_.empty() ? 0 : open_.back().key;
    row.name = lastOf(path);
    row.opened = e.opened;
    row.error = e.error;
    row.detailsOnly = e.error != 0 && e.opened && folder.detailsMissing;
    row.self = self_;
    row.entries = folder.records;
    // The row's views point into `e`, `self_` and `folder`, so the sink must use or copy them
    // before it returns.
    sink_(row);
    if (root) {
        rootDone_ = true;
        return;
    }
    Open& parent = open_.back();
    // The parent's row goes out later than this one, though its key is smaller; the root's, with
    // key 1, goes last.
    AppendEntryRecord(parent.records, row.name, e, folder.key);
    parent.detailsMissing = parent.detailsMissing || !e.detailsKnown;
    posting(row.name, parent.key);
}

void SnapshotBuilder::end(const ExportClosing& closing) {
    closing_ = closing;
    ended_ = true;
    // A cancelled export may stop before the root's record, so its absence is accepted then.
    if (problem_.empty() && !rootDone_ && closing.status != ExportStatus::Cancelled)
        fail("the root's own entry is missing");
}

void SnapshotBuilder::forEachName(
    const std::function<void(std::string_view, const uint32_t*, size_t)>& f) {
    // Sorting brings each name's hits together with their keys ascending: (1,2), (0,3), (0,1)
    // become (0,1), (0,3), (1,2), so name 0 gets keys 1 and 3. The key array is reused, so it is
    // valid only during the call.
    std::sort(hits_.begin(), hits_.end());
    std::vector<uint32_t> keys;
    for (size_t i = 0; i < hits_.size();) {
        const uint32_t name = hits_[i].first;
        keys.clear();
        for (; i < hits_.size() && hits_[i].first == name; ++i)
            keys.push_back(hits_[i].second);
        f(names_[name], keys.data(), keys.size());
    }
}

} // namespace listavo
