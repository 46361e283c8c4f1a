// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColumnListing.h"

#include "FolderSearch.h"
#include "FolderSource.h"
#include "TextFormat.h"

#include <algorithm>

namespace listavo {

// Turns the details of a folder's files into one column of text, a line per file found. LookUpEach
// calls the lambda for each file, and the mode decides which detail is formatted.
std::vector<std::string> ColumnLines(const FileList& list, int mode, LookupFailures* failures) {
    // Every mode looks each file up, so that columns taken one after another line up.
    std::vector<std::string> lines;
    lines.reserve(list.names().size());
    const auto line = [&](const FolderEntry& e) {
        switch (mode) {
        case 2:
            lines.push_back(IntToDottedStr(e.size));
            break;
        case 3:
            lines.push_back(FileTimeText(e.mtime));
            break;
        case 4:
            lines.push_back(AttrToStr(e.attr));
            break;
        default:
            lines.push_back(DisplayName(e.name));
        }
    };
    LookUpEach(list.folder(), list.source(), list.names(), line, failures);
    // Lines are appended during the lookup and turned round once here, which saves shifting the
    // vector for each file.
    std::reverse(lines.begin(), lines.end());
    return lines;
}

int NextColumnMode(int mode) {
    const int next = mode + 1;
    // From 4, next is 5 and wraps to 1; from -3, next is -2 and also gives 1.
    return next >= 5 || next < 1 ? 1 : next;
}

} // namespace listavo
