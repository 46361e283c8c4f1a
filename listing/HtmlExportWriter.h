// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The export as one self-contained web page (docs/export-html.md): the folder tree with
// bytes and file counts, a search by part of a name, a sortable table of a folder's files.
// The page's style and script are inline (HtmlExportPage.h); the entries follow as data in
// script elements of type application/json, which the page parses and shows lazily.
//
// Streams like the other writers: it holds one entry, the chain of folders still open and a
// block of output. An entry is compact: its name (as the text listings show it), a kind (an
// index into a table of type, permissions, owner, group, attributes and time offset, whose
// rows are written into the data where they first appear; null where the entry's details
// could not be read), size and time (null when unknown); a folder also
// with the number of entries directly in it (the page rebuilds the tree from the walk's
// order: a folder comes after its contents) and its totals. Every "<", ">", "&", U+2028 and
// U+2029 inside the data is a \u escape: no name can end the script element.

#include "BranchWalk.h"
#include "ExportEntry.h"
#include "ExportText.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace listavo {

class HtmlExportWriter : public EntryWriter {
public:
    // `german`: the page's own texts in German (HtmlExportPage.h).
    explicit HtmlExportWriter(LineSink& out, bool german = false);

    void begin(const ExportHeader& header) override;
    void entry(const ExportEntry& e) override;
    void end(const ExportClosing& closing) override;

    // Entries per data element, and kinds remembered before the table starts afresh (the
    // page keeps every row; a kind seen again after that is written once more).
    static constexpr uint32_t kEntriesPerBlock = 20000;
    static constexpr size_t kKindsKept = 4096;

private:
    // A folder whose record has not come yet: what the walk has handed of it so far.
    struct OpenFolder {
        std::string path;
        uint64_t children = 0;
        uint64_t ownFiles = 0;
        uint64_t ownBytes = 0;
        uint64_t branchFiles = 0;
        uint64_t branchBytes = 0;
    };

    OpenFolder& openFolder(const std::string& path);
    uint32_t kindOf(const char* type, std::string_view mode, std::string_view owner,
                    std::string_view group, std::string_view attributes, long offset);
    uint32_t unknownKind(ExportType type);
    void separate();
    void flush();

    LineSink& out_;
    bool german_ = false;
    std::string buf_;
    std::string scratch_;
    std::string key_;
    IsoTimeText times_;
    std::vector<OpenFolder> open_; // the chain from the root down to the latest folder
    std::unordered_map<std::string, uint32_t> kinds_;
    uint32_t nextKind_ = 0;
    uint32_t inBlock_ = 0; // entries in the data element being written
    bool first_ = true;    // nothing yet in the data element
    bool rootWritten_ = false;
};

// "+01:00" at the end of an ISO 8601 time (IsoTimeText) as seconds east of UTC.
long IsoOffsetSeconds(std::string_view isoTime);

} // namespace listavo
