// SPDX-License-Identifier: GPL-3.0-or-later
// Reading snapshots back (times, the streaming reader and its messages) and comparing a
// branch with one.

#include "CompareBranch.h"
#include "SnapshotCompare.h"
#include "SnapshotReader.h"

#include "Files.h"
#include "ProcessStatus.h"
#include "SnapshotChecks.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace listavo;

namespace {

const char* const kHead =
    R"({"format":"listavo-export","formatVersion":1,"program":"listavo-cli","version":"1.6b",
"root":"/data","walkStarted":"2026-12-16T04:20:00.123456789+00:00","mask":"*",
"options":{"followLinks":false,"nested":[1,[2,{"x":null}]]},"headerStatus":"completed","entries":[
)";
// Fits one file of 10 bytes plus the root folder. The root counts as a folder, but its size of
// 4096 is not part of the bytes. The reader checks totals against the entries, so a document with
// other entries needs its own totals or none.
const char* const kTotals = R"({"files":1,"folders":1,"links":0,"other":0,"bytes":10})";

// A snapshot of `entries` with `totals` (none when empty).
std::string document(const std::vector<std::string>& entries, const std::string& totals = kTotals) {
    std::string doc = kHead;
    for (size_t i = 0; i < entries.size(); ++i)
        doc += entries[i] + (i + 1 < entries.size() ? ",\n" : "\n");
    doc += R"(],"walkFinished":"2026-12-16T04:20:01.000000000+00:00","status":"completed",
"unreadable":[])";
    return doc + (totals.empty() ? "" : R"(,"totals":)" + totals) + "}\n";
}

// The path goes in as it is, without JSON escaping, so a caller must pass text that is valid
// inside a JSON string. The order and length of the members decide the columns expected below.
std::string fileEntry(const std::string& path, uint64_t size, const std::string& mtime) {
    return R"({"path":")" + path + R"(","type":"file","size":)" + std::to_string(size) +
           R"(,"mtime":")" + mtime + R"(","mode":"-rw-r--r--","uid":0,"gid":0})";
}

// The half second makes a lost fraction show up. Its 35 characters are also part of the expected
// columns.
const char* const kTime = "2026-01-01T10:00:00.500000000+01:00";
// A folder without any counts is accepted, as here. One that gives only some of them is refused,
// see "some counts" below.
const char* const kRootEntry =
    R"({"path":".","type":"folder","size":4096,"mtime":"2026-01-01T10:00:00.000000000+01:00"})";

// The file name is the same on each call: a later text replaces the earlier one, and the messages
// begin with the same path. A test that reads twice uses a fresh Snapshot for each text.
SnapshotReadResult readText(const TempTree& t, const std::string& text, Snapshot& out) {
    WriteFile(t.path("snap.json"), text);
    return ReadSnapshot(t.path("snap.json"), out);
}

} // namespace

// The seconds are those of UTC, with the offset taken off, while the offset itself is kept for
// writing the time back. 10:00 at +01:00 is 09:00 UTC, hence 1767258000, and the text still comes
// back as 10:00 with +01:00.
TEST(SnapshotTime, ReadsAndWritesExactly) {
    const struct {
        const char* text;
        int64_t seconds;
        // Counts forward from the whole second, before 1970 too: one nanosecond before the epoch
        // is second -1 plus 999999999, not second 0 minus 1.
        uint32_t nanos;
        // Differs from the input where that is shorter than the written form: a fraction is filled
        // up to nine digits, and "Z" becomes +00:00. An offset with seconds, such as +00:53:28,
        // keeps them.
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
        // The parse has to succeed before the fields mean anything, so a failure ends the test
        // here.
        ASSERT_TRUE(ParseSnapshotTime(c.text, t)) << c.text;
        EXPECT_EQ(t.seconds, c.seconds) << c.text;
        EXPECT_EQ(t.nanoseconds, c.nanos) << c.text;
        EXPECT_EQ(SnapshotTimeText(t), c.written ? c.written : c.text);
    }
    // Each text breaks a rule of the format: no time, month 13, February 29 in a common year, hour
    // 24, no offset, a point without digits, ten digits of fraction, a blank at the end, a year of
    // two digits, a blank in place of the "T".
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
    // The July instant gets +02:00 where the January one got +01:00, so one fixed offset for the
    // zone would fail here.
    EXPECT_EQ(SnapshotTimeText(LocalSnapshotTime(1782892800, 0)),
              "2026-07-01T10:00:00.000000000+02:00");
}

TEST(SnapshotReader, KeepsWhatCompareNeedsExactly) {
    TempTree t;
    Snapshot s;
    // The entries carry what a careless reader would lose: the largest 64-bit size, names that are
    // not UTF-8, a member the reader does not know ("later"), escapes in a name and a folder with
    // an error. The totals are left out, which is allowed.
    const std::string doc = document(
        {
            fileEntry("a.txt", 18446744073709551615ull, kTime),
            // Not valid UTF-8: the readable path has U+FFFD, the raw bytes come in base64.
            R"({"path":"b\ufffd.txt","pathBase64":"Yv8udHh0","type":"file","size":0,"mtime":")" +
                std::string(kTime) + R"(","later":{"member":[1,2]}})",
            R"({"path":"l","type":"link","size":5,"mtime":")" + std::string(kTime) +
                R"(","target":"x\ufffd","targetBase64":"eP4="})",
            R"({"path":"sub\\dir\n","type":"folder","size":4096,"mtime":")" + std::string(kTime) +
                R"(","ownFiles":0,"ownBytes":0,"branchFiles":0,"branchBytes":0,)"
                R"("error":"Permission denied","errno":13})",
            kRootEntry,
        },
        "");
    const SnapshotReadResult r = readText(t, doc, s);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(s.header.root, "/data");
    EXPECT_EQ(s.header.mask, "*");
    EXPECT_EQ(s.header.status, "completed");
    ASSERT_EQ(s.entries.size(), 5u);
    const CompareEntry a = s.entries.entry(s.entries.find("a.txt"));
    // This is 2^64 - 1. A double has 53 bits of precision and would round it, so the size must be
    // read as an integer.
    EXPECT_EQ(a.size, 18446744073709551615ull);
    EXPECT_EQ(SnapshotTimeText(a.mtime), kTime);
    // "Yv8udHh0" stands for the bytes 62 FF 2E 74 78 74. Where pathBase64 is given, those bytes
    // are the key of the entry, and the readable path with U+FFFD finds nothing.
    EXPECT_NE(s.entries.find("b\xff.txt"), SnapshotTable::npos);
    EXPECT_EQ(s.entries.find("b\xef\xbf\xbd.txt"), SnapshotTable::npos);
    const CompareEntry l = s.entries.entry(s.entries.find("l"));
    EXPECT_EQ(l.type, SnapshotType::Link);
    // The target follows the same rule as the path: "eP4=" gives the bytes 78 FE, which replace
    // the readable text.
    EXPECT_EQ(l.target, "x\xfe");
    // The key holds the name with its JSON escapes undone: one backslash and a real line break.
    EXPECT_EQ(s.entries.entry(s.entries.find("sub\\dir\n")).type, SnapshotType::Folder);

    // The root and the folders not read, in base64 where the name is not UTF-8.
    std::string incomplete = document({kRootEntry}, "");
    // The numbers given to replace are the lengths of the searched texts (14, 20 and 15) and must
    // change with them, or parts of the old text stay behind. "L2T/" gives the bytes 2F 64 FF.
    incomplete.replace(incomplete.find(R"("root":"/data")"), 14,
                       R"("root":"/d\ufffd","rootBase64":"L2T/")");
    // The quote before "status" in the search keeps "headerStatus" in the head from matching. An
    // incomplete snapshot is still read, unlike a cancelled one.
    incomplete.replace(incomplete.find(R"("status":"completed")"), 20, R"("status":"incomplete")");
    incomplete.replace(incomplete.find(R"("unreadable":[])"), 15,
                       R"("unreadable":[{"path":"x","error":"Permission denied","errno":13},)"
                       R"({"path":"\ufffd","pathBase64":"/w==","error":"I/O error","errno":5}])");
    Snapshot s2;
    const SnapshotReadResult r2 = readText(t, incomplete, s2);
    ASSERT_TRUE(r2.ok) << r2.error;
    EXPECT_EQ(s2.header.root, "/d\xff");
    // The size must be right before the elements are looked at, since the lines below index into
    // the vector.
    ASSERT_EQ(s2.header.unreadable.size(), 2u);
    EXPECT_EQ(s2.header.unreadable[0].path, "x");
    EXPECT_EQ(s2.header.unreadable[0].errorNumber, 13);
    // "/w==" is the single byte FF, so the folders not read are named by raw bytes just as the
    // entries are.
    EXPECT_EQ(s2.header.unreadable[1].path, "\xff");
}

TEST(SnapshotReader, NamesFileAndPlaceOfBadInput) {
    TempTree t;
    const std::string good = document({fileEntry("a.txt", 10, kTime), kRootEntry});
    // Changes the first match only, so replacing kTime alters the file's entry and not the root's.
    // If the text is not found, replace gets npos and throws std::out_of_range, so a case cannot
    // pass by accident on an unchanged document.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string doc = good;
        doc.replace(doc.find(from), from.size(), to);
        return doc;
    };
    // The path readText writes to, which the reader puts in front of its messages.
    const std::string file = t.path("snap.json");
    // Line 4 is the first entry's line; columns count characters from 1 and point just
    // past the value that is wrong (at the closing brace of an entry that lacks a member).
    const struct {
        const char* what;
        // In the a.txt entry the size value starts at column 38: 16 characters for the path
        // member, 14 for the type and 7 for "size": come before it. So 10.5 is reported at 42, 1e3
        // at 41 and -1 at 40.
        std::string text;
        // Starts with a digit when it names a place. Missing members of the document itself, such
        // as the mask, have no place. Without a format member, sound entries lead to a message
        // without a place, while an odd entry leads to one at that entry.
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
        {"newer version", replaced(R"("formatVersion":1)", R"("formatVersion":3)"),
         "1:45: the snapshot is of format version 3, newer than this Listavo reads (2 and "
         "older): compare it with a newer Listavo"},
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
    // A fresh Snapshot for each case keeps what an earlier failed read may have filled in out of
    // the next one.
    for (const auto& c : cases) {
        Snapshot s;
        const SnapshotReadResult r = readText(t, c.text, s);
        EXPECT_FALSE(r.ok) << c.what;
        // With a place: "snap.json:4:41: ..."; without: "snap.json: ...".
        const bool placed = c.message[0] >= '0' && c.message[0] <= '9';
        // A placed message follows the file name with a bare colon, the others with a colon and a
        // blank. The exact comparison also covers the wording.
        EXPECT_EQ(r.error, file + (placed ? ":" : ": ") + c.message) << c.what;
    }
    Snapshot s;
    EXPECT_EQ(ReadSnapshot(t.path("missing.json"), s).error,
              t.path("missing.json") + ": cannot open: No such file or directory");
    // A folder is refused with a message of its own instead of an error from reading it.
    EXPECT_EQ(ReadSnapshot(t.root(), s).error, t.root() + ": is a folder, not a snapshot file");
}

// Every snapshot an export cannot write is refused, with the place and why: never read as
// if its odd entries were gone.
TEST(SnapshotReader, RefusesWhatNoExportWrites) {
    // The base document is a small consistent tree: the root holds d, and d holds a.txt with 10
    // bytes. Nearly every number in it depends on another one, so a case changes just enough to
    // break the rule it names.
    TempTree t;
    // The counts must agree with the entries: d has one file of 10 bytes of its own, and its
    // branch holds the same.
    const std::string folder =
        R"({"path":"d","type":"folder","size":4096,"mtime":"2026-01-01T10:00:00.000000000+01:00",)"
        R"("ownFiles":1,"ownBytes":10,"branchFiles":1,"branchBytes":10})";
    // The root has no files of its own, so its own counts are 0 while its branch counts include
    // a.txt in d.
    const std::string root =
        R"({"path":".","type":"folder","size":4096,"mtime":"2026-01-01T10:00:00.000000000+01:00",)"
        R"("ownFiles":0,"ownBytes":0,"branchFiles":1,"branchBytes":10})";
    const std::string good = document({fileEntry("d/a.txt", 10, kTime), folder, root},
                                      R"({"files":1,"folders":2,"links":0,"other":0,"bytes":10})");
    // The first match is changed, so a search has to be long enough to hit the right entry. The
    // root and d end with the same branch counts, and the root is reached by including the line
    // break and "]" that follow the last entry.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string doc = good;
        doc.replace(doc.find(from), from.size(), to);
        return doc;
    };
    {
        Snapshot s;
        const SnapshotReadResult r = readText(t, good, s);
        // The unchanged document has to read well first. Otherwise a refusal below could come from
        // the base instead of the change.
        ASSERT_TRUE(r.ok) << r.error;
    }
    // One byte over the limit of 255 for a single name.
    const std::string longName(256, 'n');
    // The "d/" puts the path two bytes over the limit. Its second name is far too long as well,
    // but the expected message is the one about the whole path, so that rule takes precedence.
    const std::string longPath = "d/" + std::string(kSnapshotMaxPath, 'p');
    const std::string file = t.path("snap.json");
    const struct {
        const char* what;
        // Rules about the path are placed at the closing brace of the entry: with "/d/a.txt" the
        // members before it take 124 characters, hence 4:125. A value of the wrong kind is placed
        // just past itself, so a null path is at 4:13.
        std::string text;
        // For the value that is too long, the opening quote is column 9 and the text of 8 MiB + 1
        // characters ends at 8388618, so the place is 8388619. That text has no closing quote of
        // its own, as the bound is reached before one is needed.
        std::string message; // after "<file>:"
    } cases[] = {
        {"absolute", replaced(R"("d/a.txt")", R"("/d/a.txt")"),
         "4:125: entries[0].path: absolute (paths are relative to the root)"},
        {"dot-dot", replaced(R"("d/a.txt")", R"("d/../a.txt")"),
         "4:127: entries[0].path: a \".\" or \"..\" name"},
        {"dot", replaced(R"("d/a.txt")", R"("./d/a.txt")"),
         "4:126: entries[0].path: a \".\" or \"..\" name"},
        {"empty", replaced(R"("d/a.txt")", R"("")"), "4:117: entries[0].path: empty"},
        {"double slash", replaced(R"("d/a.txt")", R"("d//a.txt")"),
         "4:125: entries[0].path: an empty name (\"//\" or a \"/\" at the end)"},
        {"slash at the end", replaced(R"("path":"d",)", R"("path":"d/",)"),
         "5:147: entries[1].path: an empty name (\"//\" or a \"/\" at the end)"},
        {"NUL", replaced(R"("d/a.txt")", R"("d/a\u0000.txt")"),
         "4:130: entries[0].path: holds a NUL byte"},
        {"NUL in base64", replaced(R"("d/a.txt")", R"("d/a.txt","pathBase64":"ZC8AYQ==")"),
         "4:148: entries[0].pathBase64: holds a NUL byte"},
        {"long name", replaced(R"("d/a.txt")", "\"d/" + longName + "\""),
         "4:375: entries[0].path: a name longer than 255 bytes"},
        {"long path", replaced(R"("d/a.txt")", "\"" + longPath + "\""),
         "4:1048695: entries[0].path: longer than 1 MiB"},
        {"null path", replaced(R"("d/a.txt")", "null"),
         "4:13: entries[0].path: null is not a valid value here"},
        {"duplicate", replaced(R"("path":"d",)", R"("path":"d/a.txt",)"),
         "5:152: entries[1].path: the same path as an entry before it"},
        {"no folder", replaced(R"("d/a.txt")", R"("e/a.txt")"),
         "4:124: entries[0].path: its folder \"e\" is not among the folders of the snapshot"},
        {"folder is a file",
         replaced(
             R"("type":"folder","size":4096,"mtime":"2026-01-01T10:00:00.000000000+01:00","ownFiles":1,"ownBytes":10,"branchFiles":1,"branchBytes":10)",
             R"("type":"file","size":4096,"mtime":"2026-01-01T10:00:00.000000000+01:00")"),
         "4:124: entries[0].path: its folder \"d\" is not among the folders of the snapshot"},
        {"no root", replaced(",\n" + root, ""),
         "5:146: entries: no folder entry for the root \".\""},
        {"negative count", replaced(R"("ownFiles":1,)", R"("ownFiles":-1,)"),
         "5:100: entries[1].ownFiles: negative"},
        {"count null", replaced(R"("ownFiles":1,)", R"("ownFiles":null,)"),
         "5:102: entries[1].ownFiles: null is not a valid value here"},
        {"own count wrong",
         replaced(R"("ownFiles":1,"ownBytes":10,"branchFiles":1)",
                  R"("ownFiles":2,"ownBytes":10,"branchFiles":2)"),
         "5:146: entries[1].ownFiles: 2, but the entries give 1 entries that are no folders in "
         "it"},
        {"branch count wrong",
         replaced(R"("branchFiles":1,"branchBytes":10})" + std::string("\n]"),
                  R"("branchFiles":1,"branchBytes":11})" + std::string("\n]")),
         "6:145: entries[2].branchBytes: 11, but the entries give 10 bytes in its branch"},
        {"branch below own",
         replaced(R"("ownBytes":10,"branchFiles":1,"branchBytes":10})",
                  R"("ownBytes":10,"branchFiles":1,"branchBytes":9})"),
         "5:145: entries[1].branchBytes: less than the folder's own"},
        {"counts of a file", replaced(R"("uid":0,"gid":0})", R"("uid":0,"gid":0,"ownFiles":0})"),
         "4:137: entries[0].ownFiles: counts belong to folders only"},
        {"some counts", replaced(R"(,"branchFiles":1,"branchBytes":10})", "}"),
         "5:113: entries[1].branchFiles: missing"},
        {"totals wrong", replaced(R"("files":1,"folders":2)", R"("files":2,"folders":2)"),
         "8:79: totals.files: 2, but the entries give 1 files"},
        {"totals negative", replaced(R"("bytes":10})", R"("bytes":-10})"),
         "8:80: totals.bytes: negative"},
        {"root not absolute", replaced(R"("root":"/data")", R"("root":"data")"),
         "2:14: root: not an absolute path"},
        {"version 0", replaced(R"("formatVersion":1)", R"("formatVersion":0)"),
         "1:45: formatVersion: 0 is no format version"},
        {"value too long", replaced(R"("d/a.txt")", "\"" + std::string(kSnapshotMaxValue + 1, 'v')),
         "4:8388619: a value longer than 8 MiB: no snapshot holds one"},
    };
    for (const auto& c : cases) {
        Snapshot s;
        const SnapshotReadResult r = readText(t, c.text, s);
        EXPECT_FALSE(r.ok) << c.what;
        const bool placed = c.message[0] >= '0' && c.message[0] <= '9';
        // The whole message is compared, so the place, the member and the two numbers of a wrong
        // count are all checked.
        EXPECT_EQ(r.error, file + (placed ? ":" : ": ") + c.message) << c.what;
    }
}

// Details an export could not read are null: read as unknown, never compared. A byte order
// mark before the document is passed over, and places after it count as without it.
TEST(SnapshotReader, TakesUnknownDetailsAndAByteOrderMark) {
    TempTree t;
    // The sizes are null, so the bytes in the totals are 0: an unknown size adds nothing to the
    // sum, but the file and the link still count as entries.
    const std::string doc = document(
        {R"({"path":"a.txt","type":"file","size":null,"mtime":null,"mode":null,"uid":null,)"
         R"("gid":null,"owner":null,"group":null,"attributes":null})",
         R"({"path":"l","type":"link","size":null,"mtime":null,"target":null})", kRootEntry},
        R"({"files":1,"folders":1,"links":1,"other":0,"bytes":0})");
    Snapshot s;
    const SnapshotReadResult r = readText(t, "\xEF\xBB\xBF" + doc, s);
    ASSERT_TRUE(r.ok) << r.error;
    const CompareEntry a = s.entries.entry(s.entries.find("a.txt"));
    // The flags tell an unknown size or time from a real zero, so code that uses the values has to
    // look at them first.
    EXPECT_FALSE(a.sizeKnown);
    EXPECT_FALSE(a.timeKnown);
    const CompareEntry l = s.entries.entry(s.entries.find("l"));
    EXPECT_FALSE(l.targetKnown);

    // Compared with what is there now: nothing made up, only what is known on both sides.
    SnapshotTime now;
    ASSERT_TRUE(ParseSnapshotTime(kTime, now));
    // The size of a.txt is 10 now and unknown in the snapshot, so it gives no line. The type of l
    // is known on both sides, so its change is the one difference.
    SnapshotComparer comparer(s.entries);
    comparer.add({"a.txt", SnapshotType::File, 10, now, {}});
    comparer.add({"l", SnapshotType::Folder, 0, now, {}});
    comparer.add({".", SnapshotType::Folder, 4096, now, {}});
    std::string lines;
    for (const Difference& d : comparer.finish({}).differences)
        lines += DifferenceLine(d);
    EXPECT_EQ(lines, "~ l type link \u2192 folder\n");
    // Unknown now, known in the snapshot: no change either.
    CompareEntry before{"f", SnapshotType::File, 3, now, {}}, unknownNow = before;
    // The value 0 differs from the 3 before it, so the empty result below shows that the flag
    // decides and not the number.
    unknownNow.size = 0;
    unknownNow.sizeKnown = unknownNow.timeKnown = false;
    EXPECT_EQ(ChangeText(before, unknownNow), "");

    Snapshot bad;
    // The place counts from the brace after the mark: 27 characters up to the version member, 16
    // for its name and colon, 3 for the quoted value, hence column 47. Counting the mark's bytes
    // or its character would move it.
    const SnapshotReadResult late =
        readText(t, "\xEF\xBB\xBF{\"format\":\"listavo-export\",\"formatVersion\":\"1\"}", bad);
    EXPECT_EQ(late.error,
              t.path("snap.json") + ":1:47: formatVersion: a text is not a valid value here");
    // A fault found at the end, looked up in the file: the same place as without the mark.
    std::string wrong = doc;
    // The search and the 9 characters belong together. The entries here have no counts, so "bytes"
    // occurs in the totals alone.
    wrong.replace(wrong.find(R"("bytes":0)"), 9, R"("bytes":7)");
    Snapshot s1, s2;
    const std::string plain = readText(t, wrong, s1).error;
    // The same text is read with and without the mark, under the same file name, so the two
    // messages can be compared as they are.
    EXPECT_EQ(readText(t, "\xEF\xBB\xBF" + wrong, s2).error, plain);
    EXPECT_NE(plain.find(":8:78: totals.bytes: 7, but the entries give 0 bytes"), std::string::npos)
        << plain;
}

// A huge value is refused where it passes the bound, without holding it: a 300 MB path
// comes through a pipe, and the reader's peak memory grows by far less than that.
TEST(SnapshotReader, RefusesAHugePathWithoutHoldingIt) {
    TempTree t;
    const std::string fifo = t.path("snap.json");
    // The pipe has to exist before the writer starts. A failed assertion returns from the test,
    // which is harmless here because no thread is running yet.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a pipe for writing waits until the other end is opened for reading, so the writer
    // needs a thread of its own while ReadSnapshot runs in this one.
    std::thread writer([&] {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        // The mask applies to this thread alone. Without it the first write after the reader has
        // closed its end would end the whole test process.
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr); // a reader that left: EPIPE, no signal
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        // The path is opened and never closed, so the reader cannot wait for the end of the value
        // before it refuses it.
        std::string head = std::string(kHead) + "{\"path\":\"";
        const std::string block(1 << 20, 'p');
        // A short or failed write clears the flag, and the loop below stops. That is how the
        // writer ends once the reader has given up, long before the 300 blocks are through.
        bool open = ::write(fd, head.data(), head.size()) == ssize_t(head.size());
        for (int i = 0; i < 300 && open; ++i)
            open = ::write(fd, block.data(), block.size()) == ssize_t(block.size());
        ::close(fd);
    });
    // Writing 5 to clear_refs resets the peak resident size of the process to the present one.
    // Without it an earlier test with a higher peak would hide the growth. The temporary stream is
    // flushed and closed at the end of this statement, before the peak is read.
    std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts afresh
    const long before = ProcessStatusKb("VmHWM");
    Snapshot s;
    const SnapshotReadResult r = ReadSnapshot(fifo, s);
    // Read right after the call and before the join, so that it covers the reading and little
    // else.
    const long grown = ProcessStatusKb("VmHWM") - before;
    // The thread uses the local path by reference and must be joined before it is destroyed, or
    // std::terminate is called.
    writer.join();
    // The place is the same as for the long value in a regular file above, though a pipe cannot be
    // read a second time to find it.
    EXPECT_EQ(r.error, fifo + ":4:8388619: a value longer than 8 MiB: no snapshot holds one");
    // The figures are in KiB, so the bound is 64 MiB: room for the 8 MiB a value may have and its
    // buffers, but far below the 300 MiB on offer.
    EXPECT_LT(grown, 64 * 1024) << "KiB";
}

TEST(SnapshotCompare, ReportsEachKindOfChangeInListOrder) {
    // The two times are one nanosecond apart, the smallest step the format has, so a comparison by
    // whole seconds or rounded values would miss the change.
    SnapshotTime t0, t1;
    ASSERT_TRUE(ParseSnapshotTime("2026-01-01T10:00:00.500000000+01:00", t0));
    ASSERT_TRUE(ParseSnapshotTime("2026-01-01T10:00:00.500000001+01:00", t1));
    SnapshotTime t0Utc = t0; // the same instant written with another offset
    // The seconds stay as they are, since they count in UTC, and only the offset used for writing
    // changes. same-other-offset.txt must therefore give no line.
    t0Utc.offsetSeconds = 0;
    using T = SnapshotType;
    // The snapshot's side. Each name stands for one case: what is missing below is gone, and "old"
    // goes together with its content, which is listed entry by entry.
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
    // The present side, in no particular order, as the comparer sorts the result. "became" changes
    // from file to folder, and its line names the type alone although size and time differ too.
    // The link keeps its size and time, so its target has to be compared separately.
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
    // The argument names the folders that could not be read now. What the snapshot holds below
    // them is counted in notCompared instead of being reported as gone.
    const CompareOutcome out = comparer.finish({"locked"});
    std::string lines;
    for (const Difference& d : out.differences)
        lines += DifferenceLine(d);
    // The order ignores case, so "Both.txt" comes after "became". New and gone folders end with a
    // slash, and the line break in the link's target is written as \n to keep each difference on
    // one line.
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
    // New are became/x, dir/new and new.txt. Gone are gone.txt, old and old/in.txt. Changed are
    // became, Both.txt, grown.txt, link and touched.txt.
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
    // The words go to the comparer because they end up in the differences it makes: DifferenceLine
    // below gets no words, while the totals line takes them as an argument.
    SnapshotComparer inGerman(table, german);
    for (const CompareEntry& e : now)
        inGerman.add(e);
    const CompareOutcome de = inGerman.finish({"locked"});
    EXPECT_EQ(DifferenceLine(de.differences.front()), "~ became Typ Datei \u2192 Ordner\n");
    // Index 5 follows from the sorted list above: became, became/x, Both.txt, dir/new, gone.txt,
    // then grown.txt. A new case that sorts before it moves the index.
    EXPECT_EQ(DifferenceLine(de.differences[5]), "~ grown.txt Größe 10 \u2192 12\n");
    // The three numbers are new, gone and changed, in that order.
    EXPECT_EQ(CompareTotalsLine({1234567, 3, 0}, german), "1.234.567 neu, 3 weg, 0 geändert\n");
}

// The window's compare: a first line naming both sides (the snapshot's root and time as the
// document has them), and the failure to read the folder in the caller's words.
TEST(SnapshotCompare, SidesLineAndFailureInTheCallersWords) {
    TempTree t;
    t.file("now/a.txt", 1);
    // The snapshot lies beside the compared folder and not in it, or it would itself be reported
    // as new. It holds the root alone, so a.txt is the one difference.
    WriteFile(t.path("snap.json"),
              document({kRootEntry}, R"({"files":0,"folders":1,"links":0,"other":0,"bytes":0})"));
    CompareRequest request;
    request.snapshot = t.path("snap.json");
    request.folder = t.path("now");
    CompareSides seen;
    // The callback keeps a copy of the sides for the checks below, and the text it returns becomes
    // the first line of the output.
    request.sidesLine = [&seen](const CompareSides& sides) {
        seen = sides;
        return std::string("sides");
    };
    // Only this word is replaced, so the totals line mixes "neu" with the default words.
    request.words.added = "neu";
    request.words.reason = [](int error) { return "reason " + std::to_string(error); };
    LineCollector out;
    const CompareResult result = CompareBranch(request, out);
    ASSERT_EQ(result.status, CompareStatus::Compared) << result.error;
    EXPECT_EQ(seen.snapshot, t.path("snap.json"));
    EXPECT_EQ(seen.snapshotRoot, "/data");
    EXPECT_EQ(seen.walkStarted, "2026-12-16T04:20:00.123456789+00:00");
    EXPECT_EQ(seen.folder, t.path("now"));
    // The collected lines come without line breaks, unlike the text DifferenceLine gives.
    EXPECT_EQ(out.lines,
              (std::vector<std::string>{"sides", "+ a.txt", "1 neu, 0 gone, 0 changed"}));

    // The same request is used again with a folder that does not exist, while its snapshot is
    // still good.
    request.folder = t.path("gone");
    request.words.cannotRead = "nicht lesbarer Ordner";
    LineCollector none;
    const CompareResult failed = CompareBranch(request, none);
    EXPECT_EQ(failed.status, CompareStatus::Failed);
    // The message is put together from the caller's phrase, the folder and the caller's text for
    // the error number.
    EXPECT_EQ(failed.error,
              "nicht lesbarer Ordner " + t.path("gone") + ": reason " + std::to_string(ENOENT));
    // The sides line is still set in the request, yet nothing is put out: a compare that fails on
    // its folder leaves no first line behind.
    EXPECT_TRUE(none.lines.empty());
}
