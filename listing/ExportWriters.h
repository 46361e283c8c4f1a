// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The export formats and their writers, in one place for the command line and the window:
// a new format is a writer (an EntryWriter) and a line here.

#include "BranchWalk.h"
#include "ExportEntry.h"
#include "ExportFile.h"

#include <memory>
#include <optional>
#include <string_view>

namespace listavo {

enum class ExportFormat { Json, Csv, Html };

// "json", "csv", "html"; nothing for any other name.
std::optional<ExportFormat> ExportFormatNamed(std::string_view name);

class JsonExportWriter;

struct FormatWriter {
    std::unique_ptr<EntryWriter> writer;
    JsonExportWriter* json = nullptr; // the JSON writer, whose header's status comes last
};

// The writer of `format` over `out`. `inFile`: the output is an ExportFile whose beginning
// can be written again when the walk has ended (ExportFile::rewritable; see CommitExport).
// `german`: the web page's own texts in German (the window's German interface).
FormatWriter MakeExportWriter(ExportFormat format, LineSink& out, bool inFile, bool german = false);

// Puts what only the walk's end knows into the beginning of `file` (the JSON header's
// status), where the file can be written again, and puts the file in place. False when
// either failed (file.failed(), or errno).
bool CommitExport(ExportFile& file, const FormatWriter& writer, ExportStatus status);

} // namespace listavo
