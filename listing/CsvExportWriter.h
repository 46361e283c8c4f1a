// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The export as CSV (RFC 4180, docs/export-csv.md): a header row, then one row per entry in
// walk order, CRLF line ends, UTF-8 without a byte order mark. A field that a spreadsheet
// would take for a formula gets a leading "'" (see CsvField). Streams like the JSON writer.

#include "BranchWalk.h"
#include "ExportEntry.h"
#include "ExportText.h"

#include <string>
#include <string_view>

namespace listavo {

class CsvExportWriter : public EntryWriter {
public:
    explicit CsvExportWriter(LineSink& out);

    void begin(const ExportHeader& header) override;
    void entry(const ExportEntry& e) override;
    void end(const ExportClosing& closing) override;

private:
    void flush();

    LineSink& out_;
    std::string buf_;
    std::string scratch_;
    IsoTimeText times_;
    bool checksums_ = false;
};

// Appends one field of valid UTF-8 text: quoted when it holds a comma, a quote, CR or LF
// (quotes doubled), and with a "'" put before it when it begins with "=", "+", "-", "@",
// a tab, CR or "'" itself, inside quotes, so that a spreadsheet shows it as text. Undo:
// drop the first character of every field that begins with "'".
void AppendCsvField(std::string& out, std::string_view utf8);

} // namespace listavo
