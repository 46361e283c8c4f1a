// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's data as the page's script reads it: entries rebuilt into their folders from
// the walk order, kinds defined before use (also once the writer's table starts afresh),
// numbers beyond a double's exact range as text, and a cancelled walk whose open folders
// are closed so that every entry keeps its place.

#include "HtmlExportPage.h"
#include "HtmlExportWriter.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <map>
#include <string>
#include <vector>

using namespace listavo;

namespace {

struct TextSink : LineSink {
    void write(std::string_view lines) override { text.append(lines); }
    std::string text;
};

struct Shown {
    std::string path, type, owner, size;
    int state = 0;
    uint64_t branchFiles = 0;
};

// Reads the data elements as the page does (a folder takes the last `children` entries).
std::vector<Shown> readPage(const std::string& page) {
    std::vector<Shown> out;
    std::vector<std::vector<std::string>> kinds;
    std::vector<size_t> stack;
    std::map<size_t, std::vector<size_t>> kids;
    const std::string open = "<script type=\"application/json\" class=\"lx-data\">";
    for (size_t at = page.find(open); at != std::string::npos; at = page.find(open, at)) {
        at += open.size();
        const std::string body = page.substr(at, page.find("</script>", at) - at);
        EXPECT_EQ(body.find('<'), std::string::npos);
        rapidjson::Document d;
        d.Parse(body.c_str(), body.size());
        EXPECT_FALSE(d.HasParseError()) << body.substr(0, 200);
        if (d.HasParseError() || !d.IsArray())
            return out;
        const auto& a = d.GetArray();
        auto text = [](const rapidjson::Value& v) {
            return v.IsString() ? std::string(v.GetString()) : std::to_string(v.GetUint64());
        };
        for (rapidjson::SizeType i = 0; i < a.Size();) {
            if (a[i].IsArray()) {
                std::vector<std::string> k;
                for (const auto& v : a[i].GetArray())
                    k.push_back(v.IsString() ? v.GetString() : std::to_string(v.GetInt64()));
                kinds.push_back(k);
                ++i;
                continue;
            }
            const auto& k = kinds.at(a[i + 1].GetUint());
            Shown s{a[i].GetString(), k[0], k[2], text(a[i + 2])};
            i += 5;
            const size_t id = out.size();
            if (s.type == "folder") {
                const size_t n = a[i].GetUint64();
                s.branchFiles = a[i + 3].GetUint64();
                s.state = a[i + 5].GetInt();
                kids[id].assign(stack.end() - long(n), stack.end());
                stack.resize(stack.size() - n);
                i += 7;
            } else if (s.type == "link") {
                ++i;
            }
            out.push_back(s);
            stack.push_back(id);
        }
    }
    EXPECT_EQ(stack.size(), 1u);
    // Paths from the root down, as the page shows them.
    for (size_t id = out.size(); id-- > 0;)
        for (size_t c : kids[id])
            out[c].path = out[id].path == "." ? out[c].path : out[id].path + "/" + out[c].path;
    return out;
}

ExportEntry file(const std::string& path, uint64_t size, const std::string& owner = "me") {
    ExportEntry e;
    e.path = path;
    e.size = size;
    e.mode = 0100644;
    e.owner = owner;
    e.group = "us";
    return e;
}

ExportEntry folder(const std::string& path, uint64_t branchFiles) {
    ExportEntry e = file(path, 4096);
    e.type = ExportType::Folder;
    e.mode = 040755;
    e.branchFiles = branchFiles;
    return e;
}

} // namespace

TEST(HtmlExport, EntriesFindTheirFoldersAcrossBlocksAndKinds) {
    TextSink sink;
    HtmlExportWriter w(sink);
    w.begin({"listavo-cli", "1", "/r", {}, "*"});
    // More files than one data element holds, with more owners than the kinds kept: the
    // first owner comes back after the table has started afresh.
    w.entry(file("huge", uint64_t(1) << 60));
    ExportEntry hidden = folder(".git", 0);
    hidden.entered = false;
    w.entry(hidden);
    const size_t many = HtmlExportWriter::kEntriesPerBlock + 10;
    for (size_t i = 0; i < many; ++i)
        w.entry(file("big/f" + std::to_string(i), i, "u" + std::to_string(i % 5000)));
    w.entry(file("big/again", 1, "u0"));
    w.entry(folder("big", many + 1));
    w.entry(folder("a/b", 0));
    w.entry(folder("a", 0));
    w.entry(folder(".", many + 2));
    w.end({});
    const std::vector<Shown> shown = readPage(sink.text);
    ASSERT_EQ(shown.size(), many + 7);
    EXPECT_EQ(shown[0].path, "huge");
    EXPECT_EQ(shown[0].size, "1152921504606846976"); // beyond 2^53: as text
    EXPECT_EQ(shown[1].path, ".git");
    EXPECT_EQ(shown[1].state, 1);
    EXPECT_EQ(shown[2].path, "big/f0");
    EXPECT_EQ(shown[2 + 4999].owner, "u4999");
    EXPECT_EQ(shown[2 + many].path, "big/again");
    EXPECT_EQ(shown[2 + many].owner, "u0");
    EXPECT_EQ(shown[3 + many].path, "big");
    EXPECT_EQ(shown[4 + many].path, "a/b");
    EXPECT_EQ(shown[5 + many].path, "a");
    EXPECT_EQ(shown.back().path, ".");
    EXPECT_EQ(shown.back().branchFiles, many + 2);
}

// A cancel leaves folders without their records: the writer closes them (state 2) with
// what it had of them, the root included; with nothing at all, the root alone.
TEST(HtmlExport, CancelledWalkKeepsEveryEntryInPlace) {
    TextSink sink;
    HtmlExportWriter w(sink);
    w.begin({"listavo-cli", "1", "/r", {}, "*"});
    w.entry(file("top.txt", 1));
    w.entry(file("x/y/deep.txt", 2));
    ExportClosing cancelled;
    cancelled.status = ExportStatus::Cancelled;
    w.end(cancelled);
    const std::vector<Shown> shown = readPage(sink.text);
    ASSERT_EQ(shown.size(), 5u);
    std::vector<std::string> paths;
    for (const Shown& s : shown)
        paths.push_back(s.path + (s.state == 2 ? " cut " + std::to_string(s.branchFiles) : ""));
    EXPECT_EQ(paths, (std::vector<std::string>{"top.txt", "x/y/deep.txt", "x/y cut 1", "x cut 1",
                                               ". cut 2"}));
    EXPECT_NE(sink.text.find("\"status\":\"cancelled\""), std::string::npos);

    TextSink empty;
    HtmlExportWriter none(empty);
    none.begin({"listavo-cli", "1", "/r", {}, "*"});
    none.end(cancelled);
    const std::vector<Shown> root = readPage(empty.text);
    ASSERT_EQ(root.size(), 1u);
    EXPECT_EQ(root[0].path, ".");
    EXPECT_EQ(root[0].state, 2);
}

// The page in German (the window's German interface): its texts German, its script's own
// words and its data untouched, and the script still the one its security policy names.
TEST(HtmlExport, PageInGermanKeepsItsScriptRunnable) {
    for (bool german : {false, true}) {
        const std::string head(HtmlPageHead(german)), tail(HtmlPageTail(german));
        const size_t from = tail.find("<script>") + 8, to = tail.rfind("</script>");
        const std::string script = tail.substr(from, to - from);
        const QByteArray hash =
            QCryptographicHash::hash(QByteArray(script.data(), qsizetype(script.size())),
                                     QCryptographicHash::Sha256)
                .toBase64();
        EXPECT_NE(head.find("'sha256-" + hash.toStdString() + "'"), std::string::npos) << german;
        const std::string page = head + tail;
        // The script's words for the data stay English in both.
        EXPECT_NE(script.find(R"(type === "folder")"), std::string::npos);
        EXPECT_NE(script.find(R"(end.status === "completed")"), std::string::npos);
        for (const char* english :
             {"Size (bytes)", "Find by part of a name", "No files in this", "Complete: every entry",
              "\"Walk started\"", "\"Previous\"", "\"no match\"", "\"file\", \"files\""})
            EXPECT_EQ(page.find(english) == std::string::npos, german) << english;
        for (const char* deutsch :
             {"<html lang=\"de\">", "Größe (Bytes)", "Verweisziel", "Vollständig: jeder Eintrag",
              "\"Durchlauf begonnen\"", "\"Zurück\"", "\"kein Treffer\"", "\"Datei\", \"Dateien\"",
              "g, \".\");"})
            EXPECT_EQ(page.find(deutsch) != std::string::npos, german) << deutsch;
    }
    // The writer takes the language it is given.
    TextSink out;
    HtmlExportWriter writer(out, true);
    writer.begin({});
    writer.end({});
    EXPECT_NE(out.text.find("Größe (Bytes)"), std::string::npos);
}
