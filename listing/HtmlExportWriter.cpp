// SPDX-License-Identifier: GPL-3.0-or-later
#include "HtmlExportWriter.h"

#include "HtmlExportPage.h"
#include "JsonExportWriter.h"
#include "TextFormat.h"

namespace listavo {

namespace {

constexpr size_t kFlushAt = 256 * 1024;
// Whole numbers a JavaScript number holds exactly; larger ones are written as decimal text.
constexpr uint64_t kExactInPage = (uint64_t(1) << 53) - 1;
constexpr const char* kNextBlock =
    "]</script>\n<script type=\"application/json\" class=\"lx-data\">[";

void appendNumber(std::string& out, uint64_t v) {
    if (v <= kExactInPage) {
        AppendDecimal(out, v);
        return;
    }
    out += '"';
    AppendDecimal(out, v);
    out += '"';
}

void appendSigned(std::string& out, int64_t v) {
    if (v >= 0) {
        appendNumber(out, uint64_t(v));
        return;
    }
    const uint64_t magnitude = uint64_t(-(v + 1)) + 1;
    const bool text = magnitude > kExactInPage;
    if (text)
        out += '"';
    out += '-';
    AppendDecimal(out, magnitude);
    if (text)
        out += '"';
}

// Text for the page: valid UTF-8 as it is, other bytes as U+FFFD, escaped for a script.
void appendText(std::string& out, std::string_view text) {
    if (IsValidUtf8(text)) {
        AppendJsonString(out, text, true);
        return;
    }
    std::string readable;
    AppendReadableUtf8(readable, text);
    AppendJsonString(out, readable, true);
}

// A name or path as the text listings show it (control characters and backslashes as C
// escapes, bytes that are not UTF-8 as U+FFFD): one line of text in every cell.
void appendName(std::string& out, std::string_view raw) {
    AppendJsonString(out, DisplayName(raw), true);
}

std::string_view lastComponent(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

long IsoOffsetSeconds(std::string_view t) {
    // The offset follows the nine fraction digits: "+HH:MM" or "+HH:MM:SS".
    const size_t dot = t.rfind('.');
    if (dot == std::string_view::npos || t.size() < dot + 16)
        return 0;
    const std::string_view o = t.substr(dot + 10);
    auto two = [&](size_t at) { return (o[at] - '0') * 10 + (o[at + 1] - '0'); };
    long seconds = two(1) * 3600L + two(4) * 60L;
    if (o.size() >= 9)
        seconds += two(7);
    return o[0] == '-' ? -seconds : seconds;
}

HtmlExportWriter::HtmlExportWriter(LineSink& out, bool german) : out_(out), german_(german) {}

void HtmlExportWriter::begin(const ExportHeader& h) {
    buf_ += HtmlPageHead(german_);
    buf_ += "<script type=\"application/json\" id=\"lx-head\">{\"program\":";
    appendText(buf_, h.program);
    buf_ += ",\"version\":";
    appendText(buf_, h.version);
    buf_ += ",\"root\":";
    appendName(buf_, h.root);
    buf_ += ",\"walkStarted\":\"";
    times_.append(buf_, h.walkStarted);
    buf_ += "\",\"mask\":";
    appendText(buf_, h.mask);
    buf_ += "}</script>\n<script type=\"application/json\" class=\"lx-data\">[";
}

HtmlExportWriter::OpenFolder& HtmlExportWriter::openFolder(const std::string& parent) {
    if (!open_.empty() && open_.back().path == parent)
        return open_.back();
    // The walk hands a folder's contents before the folder: the folders between the deepest
    // one open and this entry's own are opened now, one component at a time.
    if (open_.empty()) {
        open_.push_back({"."});
        if (parent == ".")
            return open_.back();
    }
    const std::string& base = open_.back().path;
    size_t from = 0;
    if (base != ".") {
        if (parent.size() <= base.size() || parent.compare(0, base.size(), base) != 0 ||
            parent[base.size()] != '/') {
            open_.push_back({parent}); // not below the latest folder: never in walk order
            return open_.back();
        }
        from = base.size() + 1;
    }
    for (;;) {
        const size_t slash = parent.find('/', from);
        open_.push_back({parent.substr(0, slash)});
        if (slash == std::string::npos)
            break;
        from = slash + 1;
    }
    return open_.back();
}

uint32_t HtmlExportWriter::kindOf(const char* type, std::string_view mode, std::string_view owner,
                                  std::string_view group, std::string_view attributes,
                                  long offset) {
    key_.clear();
    for (std::string_view part : {std::string_view(type), mode, owner, group, attributes}) {
        key_.append(part);
        key_ += '\0';
    }
    key_ += std::to_string(offset);
    if (auto it = kinds_.find(key_); it != kinds_.end())
        return it->second;
    if (kinds_.size() >= kKindsKept)
        kinds_.clear();
    const uint32_t kind = nextKind_++;
    kinds_.emplace(key_, kind);
    separate();
    buf_ += "[\"";
    buf_ += type;
    buf_ += "\",";
    appendText(buf_, mode);
    buf_ += ',';
    appendText(buf_, owner);
    buf_ += ',';
    appendText(buf_, group);
    buf_ += ',';
    appendText(buf_, attributes);
    buf_ += ',';
    appendSigned(buf_, offset);
    buf_ += ']';
    return kind;
}

// The kind of an entry whose details could not be read: its type, the rest null.
uint32_t HtmlExportWriter::unknownKind(ExportType type) {
    key_ = ExportTypeName(type);
    key_.append("\0?", 2); // no other kind's key ends so
    if (auto it = kinds_.find(key_); it != kinds_.end())
        return it->second;
    if (kinds_.size() >= kKindsKept)
        kinds_.clear();
    const uint32_t kind = nextKind_++;
    kinds_.emplace(key_, kind);
    separate();
    buf_ += "[\"";
    buf_ += ExportTypeName(type);
    buf_ += "\",null,null,null,null,0]";
    return kind;
}

void HtmlExportWriter::separate() {
    if (!first_)
        buf_ += ",\n";
    first_ = false;
}

void HtmlExportWriter::entry(const ExportEntry& e) {
    const bool folder = e.type == ExportType::Folder;
    OpenFolder self;
    if (folder && !open_.empty() && open_.back().path == e.path) {
        self = std::move(open_.back());
        open_.pop_back();
    }
    if (e.path == ".") {
        rootWritten_ = true;
    } else {
        const size_t slash = e.path.rfind('/');
        OpenFolder& p = openFolder(slash == std::string::npos ? "." : e.path.substr(0, slash));
        ++p.children;
        if (folder) {
            p.branchFiles += e.branchFiles;
            p.branchBytes += e.branchBytes;
        } else {
            const uint64_t bytes = e.detailsKnown ? e.size : 0; // the sizes known
            ++p.ownFiles;
            p.ownBytes += bytes;
            ++p.branchFiles;
            p.branchBytes += bytes;
        }
    }

    if (inBlock_ >= kEntriesPerBlock) {
        buf_ += kNextBlock;
        inBlock_ = 0;
        first_ = true;
    }
    ++inBlock_;
    uint32_t kind = 0;
    if (e.detailsKnown) {
        scratch_.clear();
        times_.append(scratch_, e.mtime);
        const long offset = IsoOffsetSeconds(scratch_);
        scratch_.clear();
        AppendModeText(scratch_, e.mode);
        kind = kindOf(ExportTypeName(e.type), scratch_, e.owner, e.group, e.attributes, offset);
    } else {
        kind = unknownKind(e.type);
    }

    separate();
    appendName(buf_, e.path == "." ? std::string_view(".") : lastComponent(e.path));
    buf_ += ',';
    AppendDecimal(buf_, kind);
    if (e.detailsKnown) {
        buf_ += ',';
        appendNumber(buf_, e.size);
        buf_ += ',';
        appendSigned(buf_, int64_t(e.mtime.tv_sec));
        buf_ += ',';
        AppendDecimal(buf_, uint64_t(e.mtime.tv_nsec));
    } else {
        buf_ += ",null,null,null"; // not read: the page shows "?"
    }
    if (folder) {
        for (uint64_t v : {self.children, e.ownFiles, e.ownBytes, e.branchFiles, e.branchBytes}) {
            buf_ += ',';
            appendNumber(buf_, v);
        }
        buf_ += e.entered ? ",0," : ",1,";
        AppendDecimal(buf_, uint64_t(e.error));
    } else if (e.type == ExportType::Link) {
        buf_ += ',';
        if (e.targetKnown)
            appendName(buf_, e.target);
        else
            buf_ += "null";
    }
    if (buf_.size() >= kFlushAt)
        flush();
}

void HtmlExportWriter::end(const ExportClosing& c) {
    // A cancelled walk leaves folders whose records never came: each is written now, cut
    // off (state 2, no details), with what was handed of it, so that the page still shows
    // every entry in its place. Also the root, when nothing at all came.
    if (open_.empty() && !rootWritten_)
        open_.push_back({"."});
    while (!open_.empty()) {
        const OpenFolder f = std::move(open_.back());
        open_.pop_back();
        if (!open_.empty()) {
            OpenFolder& p = open_.back();
            ++p.children;
            p.branchFiles += f.branchFiles;
            p.branchBytes += f.branchBytes;
        }
        const uint32_t kind = kindOf("folder", "", "", "", "", 0);
        separate();
        appendName(buf_, f.path == "." ? std::string_view(".") : lastComponent(f.path));
        buf_ += ',';
        AppendDecimal(buf_, kind);
        buf_ += ",0,0,0";
        for (uint64_t v : {f.children, f.ownFiles, f.ownBytes, f.branchFiles, f.branchBytes}) {
            buf_ += ',';
            appendNumber(buf_, v);
        }
        buf_ += ",2,0";
    }

    buf_ += "]</script>\n<script type=\"application/json\" id=\"lx-end\">{";
    static constexpr ClosingStyle kStyle{[](std::string& out, std::string_view path) {
                                             out += "\"path\":";
                                             appendName(out, path);
                                         },
                                         appendText, appendNumber};
    AppendClosingMembers(buf_, c, times_, kStyle);
    buf_ += "}</script>\n";
    buf_ += HtmlPageTail(german_);
    flush();
}

void HtmlExportWriter::flush() {
    if (buf_.empty())
        return;
    out_.write(buf_);
    buf_.clear();
}

} // namespace listavo
