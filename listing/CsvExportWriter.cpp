// SPDX-License-Identifier: GPL-3.0-or-later
#include "CsvExportWriter.h"

#include "JsonExportWriter.h"

namespace listavo {

namespace {

// Writes export records as CSV rows into a buffer that goes to the sink when a finished row brings
// it to this size, and once more from end(). begin() has to come first: it writes the column names
// and settles whether rows carry a checksum. Text that could hold special characters passes
// through AppendCsvField. Every path through entry() writes the same number of commas, so that
// values stay under their columns.
constexpr size_t kFlushAt = 256 * 1024;

constexpr const char* kColumns =
    "path,type,size,mtime,mode,uid,gid,owner,group,attributes,target,ownFiles,ownBytes,"
    "branchFiles,branchBytes,entered,error,errno,pathBase64,targetBase64";

// A name field: readable text, and its raw bytes for the Base64 column when not UTF-8.
void nameField(std::string& out, std::string_view bytes, std::string& base64) {
    // An empty Base64 field tells the reader that the readable text is the exact name.
    base64.clear();
    if (IsValidUtf8(bytes)) {
        AppendCsvField(out, bytes);
        return;
    }
    std::string readable;
    AppendReadableUtf8(readable, bytes);
    AppendCsvField(out, readable);
    AppendBase64(base64, bytes);
}

// For owner and group, which have no Base64 column: bytes that are not UTF-8 are kept only in
// readable form.
void textField(std::string& out, std::string_view text) {
    if (IsValidUtf8(text)) {
        AppendCsvField(out, text);
    } else {
        std::string readable;
        AppendReadableUtf8(readable, text);
        AppendCsvField(out, readable);
    }
}

} // namespace

void AppendCsvField(std::string& out, std::string_view utf8) {
    // The empty check comes first, as utf8[0] needs a character. The text =1+1 is written as
    // "'=1+1", with the double quotes.
    const bool guard =
        !utf8.empty() && (utf8[0] == '=' || utf8[0] == '+' || utf8[0] == '-' || utf8[0] == '@' ||
                          utf8[0] == '\t' || utf8[0] == '\r' || utf8[0] == '\'');
    const bool quote = guard || utf8.find_first_of(",\"\r\n") != std::string_view::npos;
    if (!quote) {
        out.append(utf8);
        return;
    }
    out += '"';
    if (guard)
        out += '\'';
    // Doubling keeps a quote from ending the field: a"b becomes "a""b".
    for (char c : utf8) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

CsvExportWriter::CsvExportWriter(LineSink& out) : out_(out) {}

void CsvExportWriter::begin(const ExportHeader& header) {
    buf_ += kColumns;
    // Checksums come last, in a column named by their algorithm ("sha256").
    checksums_ = !header.checksum.empty();
    if (checksums_) {
        buf_ += ',';
        buf_ += header.checksum;
    }
    buf_ += "\r\n";
}

void CsvExportWriter::entry(const ExportEntry& e) {
    std::string& s = buf_;
    std::string pathBase64, targetBase64;
    nameField(s, e.path, pathBase64);
    s += ',';
    s += ExportTypeName(e.type);
    s += ',';
    if (e.detailsKnown) {
        AppendDecimal(s, e.size);
        s += ',';
        // Cleared before each use because the helpers append; the time would otherwise run into
        // the mode. Reusing one string saves an allocation per row.
        scratch_.clear();
        times_.append(scratch_, e.mtime); // a year before 0 begins with "-"
        AppendCsvField(s, scratch_);
        s += ',';
        scratch_.clear();
        AppendModeText(scratch_, e.mode); // a file's begins with "-"
        AppendCsvField(s, scratch_);
        s += ',';
        AppendDecimal(s, e.uid);
        s += ',';
        AppendDecimal(s, e.gid);
        s += ',';
        textField(s, e.owner);
        s += ',';
        textField(s, e.group);
        s += ',';
        s += e.attributes;
    } else {
        s += ",,,,,,,"; // unknown: empty, as CSV has no null
    }
    s += ',';
    // Stays empty for an unread target as for an entry that is no link, and so does its Base64
    // field.
    if (e.type == ExportType::Link && e.targetKnown)
        nameField(s, e.target, targetBase64);
    s += ',';
    if (e.type == ExportType::Folder) {
        AppendDecimal(s, e.ownFiles);
        s += ',';
        AppendDecimal(s, e.ownBytes);
        s += ',';
        AppendDecimal(s, e.branchFiles);
        s += ',';
        AppendDecimal(s, e.branchBytes);
        s += e.entered ? ",yes," : ",no,";
        // Zero means the folder was read: the error and errno fields both stay empty.
        if (e.error) {
            AppendCsvField(s, ErrorText(e.error));
            s += ',';
            AppendDecimal(s, uint64_t(e.error));
        } else {
            s += ',';
        }
    } else {
        // Six commas separate the seven folder fields, as many as the branch above writes.
        s += ",,,,,,";
    }
    s += ',';
    AppendCsvField(s, pathBase64); // base64 may begin with "+"
    s += ',';
    AppendCsvField(s, targetBase64);
    if (checksums_) {
        s += ',';
        s += e.checksum;
    }
    s += "\r\n";
    // Tested only after a whole row, so each block handed to the sink ends at a row's end.
    if (buf_.size() >= kFlushAt)
        flush();
}

void CsvExportWriter::end(const ExportClosing&) {
    flush();
}

void CsvExportWriter::flush() {
    if (buf_.empty())
        return;
    out_.write(buf_);
    buf_.clear();
}

} // namespace listavo
