// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColumnListing.h"

#include "DirReader.h"
#include "FolderSearch.h"
#include "FolderSource.h"
#include "TextFormat.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace listavo {

std::vector<std::string> ColumnLines(const FileList& list, int mode, LookupFailures* failures) {
    // Every mode looks each file up, so that columns taken one after another line up.
    std::vector<std::string> lines;
    LookupFailures ignored;
    LookupFailures& failed = failures ? *failures : ignored;
    FolderLookup folder;
    if (!folder.open(list.folder(), list.source())) {
        failed.addAll(list.names(), errno);
        return lines;
    }
    lines.reserve(list.names().size());
    FolderEntry e;
    for (const auto& name : list.names()) {
        if (!folder.find(name, e)) {
            failed.add(name, errno);
            continue;
        }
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
            lines.push_back(DisplayName(name));
        }
    }
    std::reverse(lines.begin(), lines.end());
    return lines;
}

int NextColumnMode(int mode) {
    const int next = mode + 1;
    return next >= 5 || next < 1 ? 1 : next;
}

} // namespace listavo
