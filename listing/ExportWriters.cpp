// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportWriters.h"

#include "CsvExportWriter.h"
#include "HtmlExportWriter.h"
#include "JsonExportWriter.h"

namespace listavo {

// Turns a format's name into its value, builds the writer for it and finishes the file. The
// FormatWriter from MakeExportWriter goes to CommitExport once the walk's status is known. Names
// must match exactly: "JSON" gives nothing.
std::optional<ExportFormat> ExportFormatNamed(std::string_view name) {
    if (name == "json")
        return ExportFormat::Json;
    if (name == "csv")
        return ExportFormat::Csv;
    if (name == "html")
        return ExportFormat::Html;
    return std::nullopt;
}

FormatWriter MakeExportWriter(ExportFormat format, LineSink& out, bool inFile, bool german) {
    FormatWriter w;
    switch (format) {
    case ExportFormat::Csv:
        w.writer = std::make_unique<CsvExportWriter>(out);
        break;
    case ExportFormat::Html:
        w.writer = std::make_unique<HtmlExportWriter>(out, german);
        break;
    case ExportFormat::Json: {
        auto json = std::make_unique<JsonExportWriter>(out, inFile);
        // Taken before the move; it owns nothing and is valid only while `writer` lives.
        w.json = json.get();
        w.writer = std::move(json);
        break;
    }
    }
    return w;
}

bool CommitExport(ExportFile& file, const FormatWriter& writer, ExportStatus status) {
    // The status must be written before commit(). If that fails, the file is left uncommitted.
    if (writer.json && file.rewritable() &&
        !file.overwrite(writer.json->headerStatusOffset(),
                        JsonExportWriter::HeaderStatusText(status)))
        return false;
    return file.commit();
}

} // namespace listavo
