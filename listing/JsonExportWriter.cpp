// SPDX-License-Identifier: GPL-3.0-or-later
#include "JsonExportWriter.h"

#include <cstring>
#include <utility>

namespace listavo {

namespace {

// Tested after an entry is appended, so a block may exceed this by about one entry.
constexpr size_t kFlushAt = 256 * 1024;
// The longest values, "unfinished" and "incomplete", take 10 letters and 2 quotes: exactly 12. A
// longer one would be cut by resize() and lose its closing quote.
constexpr size_t kStatusWidth = 12; // the quoted value and blanks after it

// Writes no comma before it, unlike numberMember and textMember, so it can open an object. The
// name goes out unescaped and must need no escaping.
void member(std::string& out, const char* name) {
    out += '"';
    out += name;
    out += "\":";
}

// A name member, and "<name>Base64" with the raw bytes when they are not UTF-8.
void bytesMember(std::string& out, const char* name, std::string_view bytes) {
    member(out, name);
    if (IsValidUtf8(bytes)) {
        AppendJsonString(out, bytes);
        return;
    }
    // The readable form cannot be turned back into the original bytes, so the Base64 member
    // carries them exactly.
    std::string readable;
    AppendReadableUtf8(readable, bytes);
    AppendJsonString(out, readable);
    out += ",\"";
    out += name;
    out += "Base64\":\"";
    AppendBase64(out, bytes);
    out += '"';
}

void numberMember(std::string& out, const char* name, uint64_t value) {
    out += ",\"";
    out += name;
    out += "\":";
    AppendDecimal(out, value);
}

// As bytesMember treats a value, but without Base64: bytes that are not UTF-8 survive only in
// their readable form.
void textValue(std::string& out, std::string_view text) {
    if (IsValidUtf8(text)) {
        AppendJsonString(out, text);
    } else {
        std::string readable;
        AppendReadableUtf8(readable, text);
        AppendJsonString(out, readable);
    }
}

void textMember(std::string& out, const char* name, std::string_view text) {
    out += ",\"";
    out += name;
    out += "\":";
    textValue(out, text);
}

} // namespace

void AppendClosingMembers(std::string& out, const ExportClosing& c, IsoTimeText& times,
                          const ClosingStyle& style) {
    out += "\"walkFinished\":\"";
    times.append(out, c.walkFinished);
    out += "\",\"status\":\"";
    out += ExportStatusName(c.status);
    out += "\",\"unreadable\":[";
    for (size_t i = 0; i < c.unreadable.size(); ++i) {
        out += i ? ",{" : "{";
        style.path(out, c.unreadable[i].path);
        out += ",\"error\":";
        style.text(out, ErrorText(c.unreadable[i].error));
        out += ",\"errno\":";
        style.number(out, uint64_t(c.unreadable[i].error));
        out += '}';
    }
    const ExportTotals& t = c.totals;
    const std::pair<const char*, uint64_t> totals[] = {{"files", t.files},
                                                       {"folders", t.folders},
                                                       {"links", t.links},
                                                       {"other", t.other},
                                                       {"bytes", t.bytes}};
    out += "],\"totals\":{";
    for (const auto& [name, value] : totals) {
        // Compares pointers, not text: only the first element holds this very pointer, so every
        // later one gets a comma.
        if (name != totals[0].first)
            out += ',';
        member(out, name);
        style.number(out, value);
    }
    out += '}';
}

const char* ExportStatusName(ExportStatus status) {
    switch (status) {
    case ExportStatus::Cancelled:
        return "cancelled";
    case ExportStatus::Incomplete:
        return "incomplete";
    case ExportStatus::Completed:
        break;
    }
    return "completed";
}

const char* ExportTypeName(ExportType type) {
    switch (type) {
    case ExportType::Folder:
        return "folder";
    case ExportType::Link:
        return "link";
    case ExportType::Other:
        return "other";
    case ExportType::File:
        break;
    }
    return "file";
}

// The glibc call returns null for a number it does not know; 9999 then gives "Error 9999".
std::string ErrorText(int error) {
    const char* text = strerrordesc_np(error);
    return text ? text : "Error " + std::to_string(error);
}

JsonExportWriter::JsonExportWriter(LineSink& out, bool headerRewritten)
    : out_(out), rewritten_(headerRewritten) {}

// Padded to the width begin() reserves, so writing it over the old value moves no other byte:
// "completed" with quotes is 11 characters and gets one blank, which JSON allows before the comma.
std::string JsonExportWriter::HeaderStatusText(ExportStatus status) {
    std::string s = "\"";
    s += ExportStatusName(status);
    s += '"';
    s.resize(kStatusWidth, ' ');
    return s;
}

void JsonExportWriter::begin(const ExportHeader& h) {
    buf_ += "{\"format\":\"listavo-export\",\"formatVersion\":2";
    textMember(buf_, "program", h.program);
    textMember(buf_, "version", h.version);
    buf_ += ',';
    bytesMember(buf_, "root", h.root);
    buf_ += ",\"walkStarted\":\"";
    times_.append(buf_, h.walkStarted);
    buf_ += '"';
    textMember(buf_, "mask", h.mask);
    if (!h.checksum.empty())
        textMember(buf_, "checksumAlgorithm", h.checksum);
    buf_ += ",\"options\":{\"followLinks\":false,\"hiddenFoldersEntered\":false}";
    buf_ += ",\"headerStatus\":";
    // Bytes already flushed plus those still buffered, taken before the value is appended, so it
    // points at the opening quote. The header itself may reach the sink only with a later flush.
    statusOffset_ = written_ + buf_.size();
    std::string status = rewritten_ ? "\"unfinished\"" : "\"streamed\"";
    status.resize(kStatusWidth, ' ');
    buf_ += status;
    buf_ += ",\"entries\":[\n";
}

void JsonExportWriter::entry(const ExportEntry& e) {
    // The previous entry is written only now that another follows it, since JSON allows no comma
    // after the last one. Flushing here, after the line break, keeps blocks to whole lines.
    if (!pending_.empty()) {
        buf_ += pending_;
        buf_ += ",\n";
        if (buf_.size() >= kFlushAt)
            flush();
    }
    std::string& s = pending_;
    s.clear();
    s += '{';
    bytesMember(s, "path", e.path);
    s += ",\"type\":\"";
    s += ExportTypeName(e.type);
    s += '"';
    if (e.detailsKnown) {
        numberMember(s, "size", e.size);
        s += ",\"mtime\":\"";
        times_.append(s, e.mtime);
        s += "\",\"mode\":\"";
        AppendModeText(s, e.mode);
        s += '"';
        numberMember(s, "uid", e.uid);
        numberMember(s, "gid", e.gid);
        textMember(s, "owner", e.owner);
        textMember(s, "group", e.group);
        textMember(s, "attributes", e.attributes);
    } else {
        // Not read (the entry's folder may be read but not searched): unknown, not zero.
        s += ",\"size\":null,\"mtime\":null,\"mode\":null,\"uid\":null,\"gid\":null,"
             "\"owner\":null,\"group\":null,\"attributes\":null";
    }
    if (!e.checksum.empty())
        textMember(s, "checksum", e.checksum);
    if (e.type == ExportType::Link) {
        s += ',';
        if (e.targetKnown)
            bytesMember(s, "target", e.target);
        else
            s += "\"target\":null";
    }
    if (e.type == ExportType::Folder) {
        numberMember(s, "ownFiles", e.ownFiles);
        numberMember(s, "ownBytes", e.ownBytes);
        numberMember(s, "branchFiles", e.branchFiles);
        numberMember(s, "branchBytes", e.branchBytes);
        // Written only when false; a folder record without this member was entered.
        if (!e.entered)
            s += ",\"entered\":false";
        // Zero means no error, and both members are then left out.
        if (e.error) {
            textMember(s, "error", ErrorText(e.error));
            numberMember(s, "errno", uint64_t(e.error));
        }
    }
    s += '}';
}

void JsonExportWriter::end(const ExportClosing& c) {
    // The last entry goes out without a comma. It leaves the buffer ending in "}", so a line break
    // is added; with no entries the buffer still ends in the header's own line break, and none is.
    buf_ += pending_;
    pending_.clear();
    if (buf_.empty() || buf_.back() != '\n')
        buf_ += '\n';
    buf_ += "],";
    // The lambda captures nothing, so it converts to the plain function pointer that ClosingStyle
    // holds.
    static constexpr ClosingStyle kStyle{
        [](std::string& out, std::string_view path) { bytesMember(out, "path", path); }, textValue,
        AppendDecimal};
    AppendClosingMembers(buf_, c, times_, kStyle);
    buf_ += "}\n";
    flush();
}

// written_ grows before the buffer is cleared, so written_ + buf_.size() stays the length of the
// output so far, which the status offset relies on.
void JsonExportWriter::flush() {
    if (buf_.empty())
        return;
    out_.write(buf_);
    written_ += buf_.size();
    buf_.clear();
}

} // namespace listavo
