// SPDX-License-Identifier: GPL-3.0-or-later
// Reading snapshots back (times, the streaming reader and its messages) and comparing a
// branch with one.

#include "CompareBranch.h"
#include "SnapshotCompare.h"
#include "SnapshotReader.h"

#include "Files.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace listavo;

namespace {

const char* const kHead =
    R"({"format":"listavo-export","formatVersion":1,"program":"listavo-cli","version":"1.6b",
"root":"/data","walkStarted":"2026-12-16T04:20:00.123456789+00:00","mask":"*",
"options":{"followLinks":false,"nested":[1,[2,{"x":null}]]},"headerStatus":"completed","entries":[
)";
const char* const kTail =
    R"(],"walkFinished":"2026-12-16T04:20:01.000000000+00:00","status":"completed",
"unreadable":[],"totals":{"files":1,"folders":1,"links":0,"other":0,"bytes":10}}
)";

std::string document(const std::vector<std::string>& entries) {
    std::string doc = kHead;
    for (size_t i = 0; i < entries.size(); ++i)
        doc += entries[i] + (i + 1 < entries.size() ? ",\n" : "\n");
    return doc + kTail;
}

std::string fileEntry(const std::string& path, uint64_t size, const std::string& mtime) {
    return R"({"path":")" + path + R"(","type":"file","size":)" + std::to_string(size) +
           R"(,"mtime":")" + mtime + R"(","mode":"-rw-r--r--","uid":0,"gid":0})";
}

const char* const kTime = "2026-01-01T10:00:00.500000000+01:00";
const char* const kRootEntry =
    R"({"path":".","type":"folder","size":4096,"mtime":"2026-01-01T10:00:00.000000000+01:00"})";

SnapshotReadResult readText(const TempTree& t, const std::string& text, Snapshot& out) {
    WriteFile(t.path("snap.json"), text);
    return ReadSnapshot(t.path("snap.json"), out);
}

} // namespace

TEST(SnapshotTime, ReadsAndWritesExactly) {
    const struct {
        const char* text;
        int64_t seconds;
        uint32_t nanos;
        const char* written; // nullptr: the same text
    } cases[] = {
        {"1970-01-01T00:00:00.000000000+00:00", 0, 0, nullptr},
        {"2026-01-01T10:00:00.123456789+01:00", 1767258000, 123456789, nullptr},
        {"2026-07-01T10:00:00.5+02:00", 1782892800, 500000000,
         "2026-07-01T10:00:00.500000000+02:00"},
        {"1969-12-31T23:59:59.999999999Z", -1, 999999999, "1969-12-31T23:59:59.999999999+00:00"},
        {"2024-02-29T12:00:00-05:30", 1709227800, 0, "2024-02-29T12:00:00.000000000-05:30"},
        {"1890-01-01T00:53:28+00:53:28", -2524521600, 0, "1890-01-01T00:53:28.000000000+00:53:28"},
        {"10000-01-01T00:00:00.000000000+00:00", 253402300800, 0, nullptr},
    };
    for (const auto& c : cases) {
        SnapshotTime t;
        ASSERT_TRUE(ParseSnapshotTime(c.text, t)) << c.text;
        EXPECT_EQ(t.seconds, c.seconds) << c.text;
        EXPECT_EQ(t.nanoseconds, c.nanos) << c.text;
        EXPECT_EQ(SnapshotTimeText(t), c.written ? c.written : c.text);
    }
    for (const char* bad :
         {"", "2026-01-01", "2026-13-01T00:00:00Z", "2025-02-29T00:00:00Z", "2026-01-01T24:00:00Z",
          "2026-01-01T10:00:00", "2026-01-01T10:00:00.Z", "2026-01-01T10:00:00.1234567890Z",
          "2026-01-01T10:00:00Z ", "26-01-01T10:00:00Z", "2026-01-01 10:00:00Z"}) {
        SnapshotTime t;
        EXPECT_FALSE(ParseSnapshotTime(bad, t)) << bad;
    }
    // Written back in the process's zone (Europe/Berlin in the tests) with that date's offset.
    EXPECT_EQ(SnapshotTimeText(LocalSnapshotTime(1767258000, 7)),
              "2026-01-01T10:00:00.000000007+01:00");
    EXPECT_EQ(SnapshotTimeText(LocalSnapshotTime(1782892800, 0)),
              "2026-07-01T10:00:00.000000000+02:00");
}

TEST(SnapshotReader, KeepsWhatCompareNeedsExactly) {
    TempTree t;
    Snapshot s;
    const std::string doc = document({
        fileEntry("a.txt", 18446744073709551615ull, kTime),
        // Not valid UTF-8: the readable path has U+FFFD, the raw bytes come in base64.
        R"({"path":"b\ufffd.txt","pathBase64":"Yv8udHh0","type":"file","size":0,"mtime":")" +
            std::string(kTime) + R"(","later":{"member":[1,2]}})",
        R"({"path":"l","type":"link","size":5,"mtime":")" + std::string(kTime) +
            R"(","target":"x\ufffd","targetBase64":"eP4="})",
        R"({"path":"sub\\dir\n","type":"folder","size":4096,"mtime":")" + std::string(kTime) +
            R"(","ownFiles":0,"error":"Permission denied","errno":13})",
        kRootEntry,
    });
    const SnapshotReadResult r = readText(t, doc, s);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(s.header.root, "/data");
    EXPECT_EQ(s.header.mask, "*");
    EXPECT_EQ(s.header.status, "completed");
    ASSERT_EQ(s.entries.size(), 5u);
    const CompareEntry a = s.entries.entry(s.entries.find("a.txt"));
    EXPECT_EQ(a.size, 18446744073709551615ull);
    EXPECT_EQ(SnapshotTimeText(a.mtime), kTime);
    EXPECT_NE(s.entries.find("b\xff.txt"), SnapshotTable::npos);
    EXPECT_EQ(s.entries.find("b\xef\xbf\xbd.txt"), SnapshotTable::npos);
    const CompareEntry l = s.entries.entry(s.entries.find("l"));
    EXPECT_EQ(l.type, SnapshotType::Link);
    EXPECT_EQ(l.target, "x\xfe");
    EXPECT_EQ(s.entries.entry(s.entries.find("sub\\dir\n")).type, SnapshotType::Folder);

    // The root and the folders not read, in base64 where the name is not UTF-8.
    std::string incomplete = document({kRootEntry});
    incomplete.replace(incomplete.find(R"("root":"/data")"), 14,
                       R"("root":"/d\ufffd","rootBase64":"L2T/")");
    incomplete.replace(incomplete.find(R"("status":"completed")"), 20, R"("status":"incomplete")");
    incomplete.replace(incomplete.find(R"("unreadable":[])"), 15,
                       R"("unreadable":[{"path":"x","error":"Permission denied","errno":13},)"
                       R"({"path":"\ufffd","pathBase64":"/w==","error":"I/O error","errno":5}])");
    Snapshot s2;
    const SnapshotReadResult r2 = readText(t, incomplete, s2);
    ASSERT_TRUE(r2.ok) << r2.error;
    EXPECT_EQ(s2.header.root, "/d\xff");
    ASSERT_EQ(s2.header.unreadable.size(), 2u);
    EXPECT_EQ(s2.header.unreadable[0].path, "x");
    EXPECT_EQ(s2.header.unreadable[0].errorNumber, 13);
    EXPECT_EQ(s2.header.unreadable[1].path, "\xff");
}

TEST(SnapshotReader, NamesFileAndPlaceOfBadInput) {
    TempTree t;
    const std::string good = document({fileEntry("a.txt", 10, kTime), kRootEntry});
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string doc = good;
        doc.replace(doc.find(from), from.size(), to);
        return doc;
    };
    const std::string file = t.path("snap.json");
    // Line 4 is the first entry's line; columns count characters from 1 and point just
    // past the value that is wrong (at the closing brace of an entry that lacks a member).
    const struct {
        const char* what;
        std::string text;
        std::string message; // after "<file>: "
    } cases[] = {
        {"empty", "", "the file is empty, not a snapshot"},
        {"blank", "  \n", "2:1: holds no JSON document, not a snapshot"},
        {"cut short", good.substr(0, good.find("a.txt") + 3),
         "4:13: the file ends in the middle of the document (cut short?)"},
        {"damaged", replaced(R"("size":10,)", R"("size":10 )"),
         "4:41: damaged JSON: Missing a comma or '}' after an object member."},
        {"trailing", good + "{}",
         "8:1: damaged JSON: The document root must not be followed by other values."},
        {"array", "[1,2]", "1:1: not a Listavo snapshot (the document is not a JSON object)"},
        {"csv", "path,type\r\n.,folder\r\n",
         "1:1: not a Listavo snapshot (not JSON: Invalid value.)"},
        {"string", "\"x\"", "1:4: not a Listavo snapshot (the document is not a JSON object)"},
        {"foreign format", replaced("listavo-export", "other-tool"),
         "1:23: not a Listavo snapshot (\"format\" is \"other-tool\", not \"listavo-export\")"},
        {"no format", replaced(R"("format":"listavo-export",)", ""),
         "not a Listavo snapshot (no \"format\": \"listavo-export\" member)"},
        {"foreign entries", R"({"entries":[{"name":"x"}]})",
         "1:24: not a Listavo snapshot (no \"format\": \"listavo-export\" member before this "
         "point)"},
        {"newer version", replaced(R"("formatVersion":1)", R"("formatVersion":2)"),
         "1:45: the snapshot is of format version 2; this Listavo reads version 1"},
        {"size fraction", replaced(R"("size":10,)", R"("size":10.5,)"),
         "4:42: entries[0].size: not a whole number"},
        {"size exponent", replaced(R"("size":10,)", R"("size":1e3,)"),
         "4:41: entries[0].size: not a whole number"},
        {"size negative", replaced(R"("size":10,)", R"("size":-1,)"),
         "4:40: entries[0].size: negative"},
        {"size too large", replaced(R"("size":10,)", R"("size":18446744073709551616,)"),
         "4:58: entries[0].size: too large for 64 bits"},
        {"size as text", replaced(R"("size":10,)", R"("size":"10",)"),
         "4:42: entries[0].size: a text is not a valid value here"},
        {"no size", replaced(R"("size":10,)", ""), "4:112: entries[0].size: missing"},
        {"bad type", replaced(R"("type":"file")", R"("type":"dir")"),
         "4:29: entries[0].type: \"dir\" is not one of file, folder, link, other"},
        {"bad time", replaced(kTime, "2026-01-01 10:00"),
         "4:67: entries[0].mtime: \"2026-01-01 10:00\" is not a time such as "
         "2026-01-01T10:00:00.123456789+01:00"},
        {"bad base64", replaced(R"("path":"a.txt",)", R"("path":"a.txt","pathBase64":"%%",)"),
         "4:140: entries[0].pathBase64: not base64"},
        {"no path", replaced(R"("path":"a.txt",)", ""), "4:107: entries[0].path: missing"},
        {"twice", replaced(kRootEntry, fileEntry("a.txt", 1, kTime)),
         "5:121: entries[1].path: the same path as an entry before it"},
        {"entry not object", replaced(kRootEntry, "7"),
         "5:2: entries[1]: a number where an entry object belongs"},
        {"cancelled", replaced(R"("status":"completed")", R"("status":"cancelled")"),
         "status: the snapshot's walk was cancelled, so it lists only part of its branch; compare "
         "needs a whole snapshot"},
        {"no mask", replaced(R"("mask":"*",)", ""), "mask: missing"},
        {"no entries",
         R"({"format":"listavo-export","formatVersion":1,"root":"/","mask":"*","status":"completed"})",
         "entries: missing"},
    };
    for (const auto& c : cases) {
        Snapshot s;
        const SnapshotReadResult r = readText(t, c.text, s);
        EXPECT_FALSE(r.ok) << c.what;
        // With a place: "snap.json:4:41: ..."; without: "snap.json: ...".
        const bool placed = c.message[0] >= '0' && c.message[0] <= '9';
        EXPECT_EQ(r.error, file + (placed ? ":" : ": ") + c.message) << c.what;
    }
    Snapshot s;
    EXPECT_EQ(ReadSnapshot(t.path("missing.json"), s).error,
              t.path("missing.json") + ": cannot open: No such file or directory");
    EXPECT_EQ(ReadSnapshot(t.root(), s).error, t.root() + ": is a folder, not a snapshot file");
}

TEST(SnapshotCompare, ReportsEachKindOfChangeInListOrder) {
    SnapshotTime t0, t1;
    ASSERT_TRUE(ParseSnapshotTime("2026-01-01T10:00:00.500000000+01:00", t0));
    ASSERT_TRUE(ParseSnapshotTime("2026-01-01T10:00:00.500000001+01:00", t1));
    SnapshotTime t0Utc = t0; // the same instant written with another offset
    t0Utc.offsetSeconds = 0;
    using T = SnapshotType;
    const CompareEntry before[] = {
        {".", T::Folder, 4096, t0, {}},
        {"same.txt", T::File, 10, t0, {}},
        {"same-other-offset.txt", T::File, 10, t0, {}},
        {"grown.txt", T::File, 10, t0, {}},
        {"touched.txt", T::File, 10, t0, {}},
        {"Both.txt", T::File, 10, t0, {}},
        {"gone.txt", T::File, 1, t0, {}},
        {"became", T::File, 3, t0, {}},
        {"link", T::Link, 4, t0, "a"},
        {"old", T::Folder, 4096, t0, {}},
        {"old/in.txt", T::File, 1, t0, {}},
        {"dir", T::Folder, 4096, t0, {}},
        {"locked", T::Folder, 4096, t0, {}},
        {"locked/hidden.txt", T::File, 1, t0, {}},
    };
    const CompareEntry now[] = {
        {".", T::Folder, 8192, t1, {}}, // a folder's size and time are not compared
        {"same.txt", T::File, 10, t0, {}},    {"same-other-offset.txt", T::File, 10, t0Utc, {}},
        {"grown.txt", T::File, 12, t0, {}},   {"touched.txt", T::File, 10, t1, {}},
        {"Both.txt", T::File, 11, t1, {}},    {"became", T::Folder, 4096, t1, {}},
        {"became/x", T::File, 0, t1, {}},     {"link", T::Link, 4, t0, "b\n"},
        {"new.txt", T::File, 0, t1, {}},      {"dir", T::Folder, 4096, t1, {}},
        {"dir/new", T::Folder, 4096, t1, {}}, {"locked", T::Folder, 4096, t1, {}},
    };
    SnapshotTable table;
    for (const CompareEntry& e : before)
        ASSERT_TRUE(table.add(e));
    SnapshotComparer comparer(table);
    for (const CompareEntry& e : now)
        comparer.add(e);
    const CompareOutcome out = comparer.finish({"locked"});
    std::string lines;
    for (const Difference& d : out.differences)
        lines += DifferenceLine(d);
    EXPECT_EQ(lines,
              "~ became type file \u2192 folder\n"
              "+ became/x\n"
              "~ Both.txt size 10 \u2192 11, time 2026-01-01T10:00:00.500000000+01:00 \u2192 "
              "2026-01-01T10:00:00.500000001+01:00\n"
              "+ dir/new/\n"
              "- gone.txt\n"
              "~ grown.txt size 10 \u2192 12\n"
              "~ link target a \u2192 b\\n\n"
              "+ new.txt\n"
              "- old/\n"
              "- old/in.txt\n"
              "~ touched.txt time 2026-01-01T10:00:00.500000000+01:00 \u2192 "
              "2026-01-01T10:00:00.500000001+01:00\n");
    EXPECT_EQ(CompareTotalsLine(out.totals), "3 new, 3 gone, 5 changed\n");
    EXPECT_EQ(out.notCompared, 1u); // locked/hidden.txt: not read now, so not called gone

    // Nothing changed: no lines, totals of nothing.
    SnapshotComparer same(table);
    for (const CompareEntry& e : before)
        same.add(e);
    const CompareOutcome none = same.finish({});
    EXPECT_TRUE(none.differences.empty());
    EXPECT_FALSE(none.totals.any());
    EXPECT_EQ(CompareTotalsLine(none.totals), "0 new, 0 gone, 0 changed\n");

    // Other words (the window's German), the totals with thousands dots.
    CompareWords german;
    german.added = "neu";
    german.gone = "weg";
    german.changed = "geändert";
    german.type = "Typ";
    german.size = "Größe";
    german.typeNames[0] = "Datei";
    german.typeNames[1] = "Ordner";
    german.groupedTotals = true;
    SnapshotComparer inGerman(table, german);
    for (const CompareEntry& e : now)
        inGerman.add(e);
    const CompareOutcome de = inGerman.finish({"locked"});
    EXPECT_EQ(DifferenceLine(de.differences.front()), "~ became Typ Datei \u2192 Ordner\n");
    EXPECT_EQ(DifferenceLine(de.differences[5]), "~ grown.txt Größe 10 \u2192 12\n");
    EXPECT_EQ(CompareTotalsLine({1234567, 3, 0}, german), "1.234.567 neu, 3 weg, 0 geändert\n");
}

// The window's compare: a first line naming both sides (the snapshot's root and time as the
// document has them), and the failure to read the folder in the caller's words.
TEST(SnapshotCompare, SidesLineAndFailureInTheCallersWords) {
    TempTree t;
    t.file("now/a.txt", 1);
    WriteFile(t.path("snap.json"), document({kRootEntry}));
    CompareRequest request;
    request.snapshot = t.path("snap.json");
    request.folder = t.path("now");
    CompareSides seen;
    request.sidesLine = [&seen](const CompareSides& sides) {
        seen = sides;
        return std::string("sides");
    };
    request.words.added = "neu";
    request.words.reason = [](int error) { return "reason " + std::to_string(error); };
    LineCollector out;
    const CompareResult result = CompareBranch(request, out);
    ASSERT_EQ(result.status, CompareStatus::Compared) << result.error;
    EXPECT_EQ(seen.snapshot, t.path("snap.json"));
    EXPECT_EQ(seen.snapshotRoot, "/data");
    EXPECT_EQ(seen.walkStarted, "2026-12-16T04:20:00.123456789+00:00");
    EXPECT_EQ(seen.folder, t.path("now"));
    EXPECT_EQ(out.lines,
              (std::vector<std::string>{"sides", "+ a.txt", "1 neu, 0 gone, 0 changed"}));

    request.folder = t.path("gone");
    request.words.cannotRead = "nicht lesbarer Ordner";
    LineCollector none;
    const CompareResult failed = CompareBranch(request, none);
    EXPECT_EQ(failed.status, CompareStatus::Failed);
    EXPECT_EQ(failed.error,
              "nicht lesbarer Ordner " + t.path("gone") + ": reason " + std::to_string(ENOENT));
    EXPECT_TRUE(none.lines.empty());
}
