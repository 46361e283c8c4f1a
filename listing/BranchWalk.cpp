// SPDX-License-Identifier: GPL-3.0-or-later
#include "BranchWalk.h"

#include "FileList.h"
#include "FolderSearch.h"
#include "FolderSource.h"
#include "TextFormat.h"
#include "WalkLog.h"
#include "WalkPolicies.h"

#include <algorithm>

// The default level is warning, so debug messages such as the writer's note on an unreadable
// folder stay silent until the category is enabled.
Q_LOGGING_CATEGORY(lcWalk, "listavo.walk", QtWarningMsg)

namespace listavo {

// Shared by the whole process and starts lowered. The listing functions below neither raise nor
// lower it.
std::atomic<bool> StopFlag{false};

// Stores lines without their "\n". Empty lines are kept, and text after the last "\n" becomes a
// line of its own: "a\n\nb" gives "a", "" and "b". Text is not joined across calls, so a block
// should end at a line's end.
void LineCollector::write(std::string_view block) {
    while (!block.empty()) {
        const size_t end = block.find('\n');
        if (end == std::string_view::npos) {
            lines.emplace_back(block);
            break;
        }
        lines.emplace_back(block.substr(0, end));
        block.remove_prefix(end + 1);
    }
}

// Returns a copy made under the lock, because another thread may replace the string through
// setFolder() at the same moment.
std::string WalkProgress::folder() const {
    std::lock_guard<std::mutex> lk(mutex_);
    return folder_;
}

void WalkProgress::setFolder(std::string path) {
    std::lock_guard<std::mutex> lk(mutex_);
    folder_ = std::move(path);
}

namespace {

// The policy lives just as long as this call, so nothing that outlasts the walk may keep a
// reference to it.
WalkResult walkWith(std::string_view format, const PolicySettings& settings,
                    const std::string& root, std::string_view pattern, LineSink& out,
                    const WalkControl& control) {
    const std::unique_ptr<WalkPolicy> policy = MakeWalkPolicy(format, settings);
    return WalkBranch(root, pattern, *policy, out, control);
}

} // namespace

WalkResult LiesVerzeichnisse(const std::string& root, std::string_view pattern, LineSink& out,
                             const WalkControl& control) {
    return walkWith("folders", {}, root, pattern, out, control);
}

WalkResult LiesNamen(const std::string& root, std::string_view pattern, LineSink& out,
                     bool relative, const WalkControl& control) {
    PolicySettings settings;
    settings.relative = relative;
    return walkWith("names", settings, root, pattern, out, control);
}

WalkResult LiesAllesNeu(const std::string& root, std::string_view pattern, bool relative,
                        std::vector<std::string> alsoSorted, LineSink& out,
                        const WalkControl& control) {
    PolicySettings settings;
    settings.relative = relative;
    settings.alsoSorted = std::move(alsoSorted);
    return walkWith("details", settings, root, pattern, out, control);
}

WalkResult XTree(const std::string& root, std::string_view pattern, LineSink& out,
                 SummaryTotals& totals, const WalkControl& control) {
    // Cleared before the walk, so sums from an earlier call do not carry over, whatever the
    // outcome of this one.
    totals = SummaryTotals{};
    PolicySettings settings;
    // The policy gets a pointer to the caller's object, which therefore has to stay in place until
    // the walk returns.
    settings.totals = &totals;
    return walkWith("summary", settings, root, pattern, out, control);
}

WalkResult TreeCaptions(const std::string& root, LineSink& out, const WalkControl& control) {
    return walkWith("outline", {}, root, "*.*", out, control);
}

// Leaves `list` set to `folder` as a side effect. A result of 0 can mean failure or simply no
// bytes; `ok`, which may be null, tells the two apart.
uint64_t DirBytes(FileList& list, const std::string& folder, bool* ok) {
    if (!list.setFolder(folder)) {
        if (ok)
            *ok = false;
        return 0;
    }
    if (ok)
        *ok = true;
    uint64_t sum = 0;
    LookUpEach(list.folder(), list.source(), list.names(),
               [&](const FolderEntry& e) { sum += e.size; });
    return sum;
}

// The title's 15 characters and 85 spaces put "Bytes" at column 100, where SummaryLine() starts
// its number. The tab follows at 124 here and at 120 there; with tab stops every eight columns
// both lead to 128.
std::string SummaryColumnHeader() {
    return "Verzeichnisname" + std::string(85, ' ') + "Bytes" + std::string(19, ' ') + "\tDateien";
}

std::string SummaryLine(std::string_view folderPath, uint64_t bytes, uint64_t files) {
    std::string line(folderPath);
    // Measured with TextLength() rather than line.size(), since the padding has to line up as
    // displayed text.
    const size_t chars = TextLength(line);
    if (chars < 100)
        line.append(100 - chars, ' ');
    const std::string digits = std::to_string(bytes);
    line += digits;
    // Width reached so far: a 10-character path is padded to 100, 2048 brings it to 104, and 16
    // spaces fill up to 120. Longer paths are not cut; one of 130 characters gets its number
    // directly behind it and no padding.
    const size_t now = std::max<size_t>(chars, 100) + digits.size();
    if (now < 120)
        line.append(120 - now, ' ');
    line += '\t';
    line += std::to_string(files);
    return line;
}

// Compares the whole line, so a caption that merely contains one of these texts is kept.
bool IsOutlinePlaceholder(std::string_view line) {
    return line == "\tu**" || line == "\t ";
}

// Applies the same test to lines already collected, and keeps the order of the rest.
void RemoveOutlinePlaceholders(std::vector<std::string>& lines) {
    std::erase_if(lines, [](const std::string& l) { return IsOutlinePlaceholder(l); });
}

} // namespace listavo
