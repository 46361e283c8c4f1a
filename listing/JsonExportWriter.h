// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The export as one JSON document (docs/export-json.md): the header on the first line, one
// entry per line, the closing members on the last. Streams: it holds one entry and a block
// of output at a time, and hands whole lines on to a LineSink.

#include "BranchWalk.h"
#include "ExportEntry.h"
#include "ExportText.h"

#include <cstdint>
#include <string>

namespace listavo {

class JsonExportWriter : public EntryWriter {
public:
    // With `headerRewritten`, the header's "headerStatus" says "unfinished" until the
    // output's owner writes HeaderStatusText() over it at headerStatusOffset() (an output
    // file, before it is renamed into place); else it says "streamed": read "status".
    JsonExportWriter(LineSink& out, bool headerRewritten);

    void begin(const ExportHeader& header) override;
    void entry(const ExportEntry& e) override;
    void end(const ExportClosing& closing) override;

    // The byte offset of the header status's value in the output, and the text of the same
    // length that goes there for the walk's outcome.
    uint64_t headerStatusOffset() const { return statusOffset_; }
    static std::string HeaderStatusText(ExportStatus status);

private:
    void flush();

    LineSink& out_;
    bool rewritten_;
    std::string buf_;
    std::string pending_; // the last entry: followed by "," once another comes
    uint64_t written_ = 0;
    uint64_t statusOffset_ = 0;
    IsoTimeText times_;
};

// "completed", "cancelled", "incomplete".
const char* ExportStatusName(ExportStatus status);
// "file", "folder", "link", "other".
const char* ExportTypeName(ExportType type);
// How a document writes the values of the closing record: the unreadable folder's path
// as its "path" member, a text, a number.
struct ClosingStyle {
    void (*path)(std::string& out, std::string_view path);
    void (*text)(std::string& out, std::string_view text);
    void (*number)(std::string& out, uint64_t value);
};

// The closing record's members, without braces, as both JSON documents write them (the
// export's last line, the web page's end element): walkFinished, status, unreadable, totals.
void AppendClosingMembers(std::string& out, const ExportClosing& closing, IsoTimeText& times,
                          const ClosingStyle& style);

// The English text of an errno, whatever the locale (documents are read by programs).
std::string ErrorText(int error);

} // namespace listavo
