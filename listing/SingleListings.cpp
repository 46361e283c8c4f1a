// SPDX-License-Identifier: GPL-3.0-or-later
#include "SingleListings.h"

#include "FolderSearch.h"
#include "FolderSource.h"
#include "TextFormat.h"

#include <algorithm>
#include <functional>

namespace listavo {

namespace {

using LineMaker = std::function<std::string(const FolderEntry&)>;

// Each file's line is inserted on top of the pane, so the names come out in descending
// list order: build them in list order and reverse.
std::vector<std::string> fileLines(const FileList& list, const LineMaker& make,
                                   LookupFailures* failures) {
    std::vector<std::string> lines;
    // The two extra places are for the header lines the callers may add.
    lines.reserve(list.names().size() + 2);
    LookUpEach(
        list.folder(), list.source(), list.names(),
        [&](const FolderEntry& e) { lines.push_back(make(e)); }, failures);
    // Names a, b, c thus give the lines c, b, a. A file that yields no entry simply has no line,
    // so the result can be shorter than the list of names.
    std::reverse(lines.begin(), lines.end());
    return lines;
}

// Read once per listing, when the header is made; a fixed opt.now makes the date line repeatable.
time_t moment(const SingleListingOptions& opt) {
    return opt.now ? opt.now : ::time(nullptr);
}

std::vector<std::string> withHeaderOnTop(std::vector<std::string> lines, const FileList& list,
                                         const SingleListingOptions& opt) {
    if (opt.header) {
        // Both go in at the front, so the date is inserted first and the path then lands above it:
        // path, date, files.
        lines.insert(lines.begin(), HeaderDateLine(moment(opt)));
        lines.insert(lines.begin(), HeaderPathLine(list.folder()));
    }
    return lines;
}

} // namespace

// Needs nothing but the names, so no file is looked up here, and opt.width and opt.failures play
// no part. The reverse iterators give the same descending order that fileLines reaches by
// reversing.
std::vector<std::string> ListNames(const FileList& list, const SingleListingOptions& opt) {
    std::vector<std::string> lines(list.names().rbegin(), list.names().rend());
    for (auto& l : lines)
        l = DisplayName(l);
    return withHeaderOnTop(std::move(lines), list, opt);
}

std::vector<std::string> ListNamesSizes(const FileList& list, const SingleListingOptions& opt) {
    auto lines = fileLines(
        list,
        [&](const FolderEntry& e) { return NameWithSize(DisplayName(e.name), e.size, opt.width); },
        opt.failures);
    return withHeaderOnTop(std::move(lines), list, opt);
}

std::vector<std::string> ListNamesSizesTimes(const FileList& list,
                                             const SingleListingOptions& opt) {
    // The time follows the size column directly, without a separator of its own, unlike in
    // ListDetails, which puts two blanks between its columns.
    auto lines = fileLines(
        list,
        [&](const FolderEntry& e) {
            return NameWithSize(DisplayName(e.name), e.size, opt.width) + FileTimeText(e.mtime);
        },
        opt.failures);
    return withHeaderOnTop(std::move(lines), list, opt);
}

std::vector<std::string> ListDetails(const FileList& list, const SingleListingOptions& opt) {
    auto lines = fileLines(
        list,
        [&](const FolderEntry& e) {
            return NameWithSize(DisplayName(e.name), e.size, opt.width) + "  " +
                   FileTimeText(e.mtime) + "  " + AttrToStr(e.attr);
        },
        opt.failures);
    // The header is written first, so the file lines stand above it.
    if (opt.header) {
        // Appended in reading order, path before date, so with the header on the last two lines
        // are these and withHeaderOnTop isn't used.
        lines.push_back(HeaderPathLine(list.folder()));
        lines.push_back(HeaderDateLine(moment(opt)));
    }
    return lines;
}

} // namespace listavo
