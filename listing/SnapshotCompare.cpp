// SPDX-License-Identifier: GPL-3.0-or-later
#include "SnapshotCompare.h"

#include "ListOrder.h"
#include "TextFormat.h"

#include <algorithm>
#include <unordered_set>

namespace listavo {

namespace {

// Matches the entries of a branch as it is now against a snapshot table and turns the mismatches
// into sorted differences and printable lines. Entries come in through add, which looks each path
// up, marks its snapshot row as seen and records what is new or changed. The finish call then
// reports rows left unseen as gone, drops what lies below folders that were not compared, counts
// the rest by kind and sorts it. ChangeText decides what counts as a change, and the two line
// functions only format results.
constexpr std::string_view kArrow = " \u2192 ";

// Appends one detail to the text built so far, so a size and a time change read "size 10 → 12,
// time ... → ...". The comma depends on the text not being empty yet.
void addPart(std::string& what, std::string_view name, std::string_view before,
             std::string_view now) {
    if (!what.empty())
        what += ", ";
    what += name;
    what += ' ';
    what += before;
    what += kArrow;
    what += now;
}

// Whether `path` lies below one of `folders` (not the folder itself).
bool below(std::string_view path, const std::unordered_set<std::string_view>& folders) {
    // Walks up the path one slash at a time: "a/b/c" tests "a/b", then "a". The slash > 0 test
    // also keeps slash - 1 from wrapping around.
    for (size_t slash = path.rfind('/'); slash != std::string_view::npos && slash > 0;
         slash = path.rfind('/', slash - 1)) {
        if (folders.count(path.substr(0, slash)))
            return true;
    }
    // Every path lies below the root ".".
    return path != "." && folders.count(".");
}

} // namespace

std::string ChangeText(const CompareEntry& before, const CompareEntry& now,
                       const CompareWords& words) {
    std::string what;
    // A type change is reported alone, since size, time and target of two different kinds say
    // nothing about each other.
    if (before.type != now.type) {
        addPart(what, words.type, words.typeNames[static_cast<int>(before.type)],
                words.typeNames[static_cast<int>(now.type)]);
        return what;
    }
    // Both are folders here, and folders differ in nothing but type.
    if (now.type == SnapshotType::Folder)
        return what;
    // A detail unknown on either side is not compared: no change is made up from it.
    if (before.sizeKnown && now.sizeKnown && before.size != now.size)
        addPart(what, words.size, std::to_string(before.size), std::to_string(now.size));
    if (before.timeKnown && now.timeKnown && !before.mtime.sameInstant(now.mtime))
        addPart(what, words.time, SnapshotTimeText(before.mtime), SnapshotTimeText(now.mtime));
    if (now.type == SnapshotType::Link && before.targetKnown && now.targetKnown &&
        before.target != now.target)
        addPart(what, words.target, DisplayName(before.target), DisplayName(now.target));
    return what;
}

// The table is held by reference and must outlive the comparer. The seen marks are sized here, one
// per row, so the table must be complete before this runs.
SnapshotComparer::SnapshotComparer(const SnapshotTable& snapshot, const CompareWords& words)
    : snapshot_(snapshot), words_(words), seen_(snapshot.size(), false) {}

void SnapshotComparer::add(const CompareEntry& now) {
    const size_t index = snapshot_.find(now.path);
    if (index == SnapshotTable::npos) {
        differences_.push_back({DifferenceKind::New, now.type, std::string(now.path), {}});
        return;
    }
    // Marked before anything is compared, so a changed entry is not listed as gone as well.
    seen_[index] = true;
    const CompareEntry before = snapshot_.entry(index);
    std::string what;
    // With a time unknown or equal, ChangeText writes no time, so the entry can be passed as it
    // is.
    if (!before.timeKnown || !now.timeKnown || before.mtime.sameInstant(now.mtime)) {
        what = ChangeText(before, now, words_);
    } else {
        // The time now is written as local time at its date, found only when it is shown.
        CompareEntry local = now;
        local.mtime = LocalSnapshotTime(now.mtime.seconds, now.mtime.nanoseconds);
        what = ChangeText(before, local, words_);
    }
    if (!what.empty())
        differences_.push_back(
            {DifferenceKind::Changed, now.type, std::string(now.path), std::move(what)});
    else if (before.type == SnapshotType::File && now.type == SnapshotType::File &&
             !before.checksum.empty() && !now.checksum.empty() && before.checksum != now.checksum)
        differences_.push_back(
            {DifferenceKind::ContentChanged, now.type, std::string(now.path), {}});
}

// Needs size and time known on both sides, because without them "same size and time" cannot be
// said. The checksum of the entry passed in is not looked at.
bool SnapshotComparer::wantsContent(const CompareEntry& now) const {
    if (now.type != SnapshotType::File || !now.sizeKnown || !now.timeKnown)
        return false;
    const size_t index = snapshot_.find(now.path);
    if (index == SnapshotTable::npos)
        return false;
    const CompareEntry before = snapshot_.entry(index);
    // A file whose size or time changed is reported as changed already.
    return before.type == SnapshotType::File && !before.checksum.empty() && before.sizeKnown &&
           before.timeKnown && before.size == now.size && before.mtime.sameInstant(now.mtime);
}

// Call this once, after the last add: rows still unseen become Gone here, and a second call would
// list them again.
CompareOutcome SnapshotComparer::finish(const std::vector<std::string>& notCompared) {
    for (size_t i = 0; i < seen_.size(); ++i)
        if (!seen_[i]) {
            const CompareEntry e = snapshot_.entry(i);
            differences_.push_back({DifferenceKind::Gone, e.type, std::string(e.path), {}});
        }
    CompareOutcome out;
    // The set holds views into the strings of notCompared, which stay alive for the whole call.
    const std::unordered_set<std::string_view> folders(notCompared.begin(), notCompared.end());
    // Filtering comes before counting, so new, changed and gone entries below such a folder are
    // left out of the totals alike. The folder's own entry stays.
    for (Difference& d : differences_) {
        if (!folders.empty() && below(d.path, folders)) {
            ++out.notCompared;
            continue;
        }
        (d.kind == DifferenceKind::New              ? out.totals.added
         : d.kind == DifferenceKind::Gone           ? out.totals.gone
         : d.kind == DifferenceKind::ContentChanged ? out.totals.contentChanged
                                                    : out.totals.changed)++;
        out.differences.push_back(std::move(d));
    }
    differences_.clear();
    const ListOrder& order = ListOrder::instance();
    std::sort(
        out.differences.begin(), out.differences.end(),
        [&order](const Difference& a, const Difference& b) { return order.less(a.path, b.path); });
    return out;
}

// A new folder "sub" gives "+ sub/", a changed file "~ a.txt size 10 → 12". The root "." gets no
// slash.
std::string DifferenceLine(const Difference& d) {
    std::string line;
    switch (d.kind) {
    case DifferenceKind::New:
        line = "+ ";
        break;
    case DifferenceKind::Gone:
        line = "- ";
        break;
    case DifferenceKind::Changed:
        line = "~ ";
        break;
    case DifferenceKind::ContentChanged:
        line = "! ";
        break;
    }
    line += DisplayName(d.path);
    if ((d.kind == DifferenceKind::New || d.kind == DifferenceKind::Gone) &&
        d.type == SnapshotType::Folder && d.path != ".")
        line += '/';
    if (!d.what.empty()) {
        line += ' ';
        line += d.what;
    }
    line += '\n';
    return line;
}

// When the content was compared its count is written even if it is 0, which tells "nothing found"
// from "not looked at".
std::string CompareTotalsLine(const CompareTotals& t, const CompareWords& words) {
    auto number = [&words](uint64_t n) {
        return words.groupedTotals ? IntToDottedStr(n) : std::to_string(n);
    };
    return number(t.added) + " " + words.added + ", " + number(t.gone) + " " + words.gone + ", " +
           number(t.changed) + " " + words.changed +
           (t.contentCompared ? ", " + number(t.contentChanged) + " " + words.contentChanged : "") +
           "\n";
}

} // namespace listavo
