// SPDX-License-Identifier: GPL-3.0-or-later
// The export's walk side as other writers (compare, the window) use it: the records in walk
// order with their folders' totals, a cancelled export that leaves no file, and the text
// pieces every document shares.

#include "ExportFile.h"
#include "ExportText.h"
#include "ExportWalk.h"
#include "JsonExportWriter.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

using namespace listavo;

namespace {

struct Collected : EntryWriter {
    void begin(const ExportHeader& h) override { events.push_back("begin " + h.root); }
    void entry(const ExportEntry& e) override {
        std::string s = e.path;
        if (e.type == ExportType::Folder)
            s += " " + std::to_string(e.ownFiles) + "/" + std::to_string(e.ownBytes) + " " +
                 std::to_string(e.branchFiles) + "/" + std::to_string(e.branchBytes) +
                 (e.entered ? "" : " hidden");
        events.push_back(s);
    }
    void end(const ExportClosing& c) override {
        events.push_back(std::string("end ") + ExportStatusName(c.status) + " " +
                         std::to_string(c.totals.files) + " files " +
                         std::to_string(c.totals.folders) + " folders " +
                         std::to_string(c.totals.bytes) + " bytes");
    }
    std::vector<std::string> events;
};

} // namespace

// A folder's own entries first, in list order, then its subfolders' branches in list
// order, then the folder itself with its branch's totals; hidden folders listed, not
// entered. The order is the same with one thread and with many.
TEST(Export, RecordsInWalkOrderWithBranchTotals) {
    TempTree t;
    t.file("r/b.txt", 2);
    t.file("r/A.txt", 1);
    t.file("r/sub2/x", 10);
    t.file("r/sub1/deep/y", 100);
    t.file("r/sub1/z", 1000);
    t.file("r/.hidden/secret", 5);
    const std::vector<std::string> want = {
        "begin " + t.path("r"),
        ".hidden 0/0 0/0 hidden",
        "A.txt",
        "b.txt",
        "sub1/z",
        "sub1/deep/y",
        "sub1/deep 1/100 1/100",
        "sub1 1/1000 2/1100",
        "sub2/x",
        "sub2 1/10 1/10",
        ". 2/3 5/1113",
        "end completed 5 files 5 folders 1113 bytes",
    };
    for (int threads : {0, 4}) {
        Collected c;
        WalkControl control;
        control.threads = threads;
        const ExportOutcome o = ExportBranch({t.path("r"), "*", "test"}, c, control);
        EXPECT_EQ(o.status, ExportStatus::Completed);
        EXPECT_EQ(c.events, want) << threads;
    }
}

// A cancel ends the walk: the writer hears "cancelled", and the output file that was not
// committed is gone with its temporary file.
TEST(Export, CancelledExportLeavesNoFile) {
    TempTree t;
    for (int i = 0; i < 20; ++i)
        t.file("r/f" + std::to_string(i) + "/x.txt", 1);
    t.dir("out");
    std::atomic<bool> cancel{false};
    WalkControl control;
    control.threads = 0;
    control.cancel = &cancel;
    int folders = 0;
    control.afterFolder = [&] {
        if (++folders == 3)
            cancel = true;
    };
    {
        ExportFile file;
        ASSERT_TRUE(file.open(t.path("out/x.json")));
        // Nothing shows in the folder while the file is written, where the system allows.
        if (file.temporaryPath().empty()) {
            EXPECT_TRUE(std::filesystem::is_empty(t.path("out")));
        }
        JsonExportWriter writer(file, true);
        const ExportOutcome o = ExportBranch({t.path("r"), "*", "test"}, writer, control);
        EXPECT_EQ(o.status, ExportStatus::Cancelled);
    }
    EXPECT_TRUE(std::filesystem::is_empty(t.path("out")));
}

TEST(Export, TextPieces) {
    struct Mode {
        uint32_t mode;
        const char* text;
    };
    for (const Mode& m : {Mode{S_IFREG | 0644, "-rw-r--r--"}, Mode{S_IFDIR | 02755, "drwxr-sr-x"},
                          Mode{S_IFDIR | 01777, "drwxrwxrwt"}, Mode{S_IFDIR | 01770, "drwxrwx--T"},
                          Mode{S_IFREG | 04644, "-rwSr--r--"}, Mode{S_IFLNK | 0777, "lrwxrwxrwx"},
                          Mode{S_IFIFO | 0600, "prw-------"}, Mode{S_IFSOCK | 0755, "srwxr-xr-x"},
                          Mode{S_IFCHR | 0666, "crw-rw-rw-"}, Mode{S_IFBLK | 0660, "brw-rw----"}}) {
        std::string s;
        AppendModeText(s, m.mode);
        EXPECT_EQ(s, m.text);
    }
    struct Bytes {
        std::string raw, readable, base64;
        bool valid;
    };
    for (const Bytes& b :
         {Bytes{"", "", "", true}, Bytes{"f", "f", "Zg==", true}, Bytes{"fo", "fo", "Zm8=", true},
          Bytes{"foo", "foo", "Zm9v", true}, Bytes{"\xC3\x9C", "\xC3\x9C", "w5w=", true},
          Bytes{"a\xFF", "a\xEF\xBF\xBD", "Yf8=", false},
          Bytes{"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD", "wK8=", false},                 // overlong
          Bytes{"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", "7aCA", false}, // surrogate
          Bytes{"\xE2\x82", "\xEF\xBF\xBD\xEF\xBF\xBD", "4oI=", false}}) {
        std::string readable, base64;
        AppendReadableUtf8(readable, b.raw);
        AppendBase64(base64, b.raw);
        EXPECT_EQ(IsValidUtf8(b.raw), b.valid) << b.base64;
        EXPECT_EQ(readable, b.readable) << b.base64;
        EXPECT_EQ(base64, b.base64);
    }
    struct Json {
        std::string text;
        bool forScript;
        const char* json;
    };
    for (const Json& j : {Json{"a\"b\\c\n\t\r\x01", false, R"("a\"b\\c\n\t\r\u0001")"},
                          Json{"</script>&", false, R"("</script>&")"},
                          Json{"</script>&", true, R"("\u003c/script\u003e\u0026")"},
                          Json{"x\xE2\x80\xA8y\xE2\x80\xA9", true, R"("x\u2028y\u2029")"}}) {
        std::string s;
        AppendJsonString(s, j.text, j.forScript);
        EXPECT_EQ(s, j.json);
    }
}

// Local time at the moment's own date, with that date's offset: the hour kept from one
// call must not leak into the next (a change of offset, of day, of year).
TEST(Export, IsoTimesKeepTheirOwnOffset) {
    struct Case {
        time_t sec;
        long nsec;
        const char* text;
    };
    IsoTimeText times; // one for all: what it keeps between calls is under test too
    for (const Case& c : {
             Case{1610701200, 5, "2021-01-15T10:00:00.000000005+01:00"},
             Case{1610701200 + 3599, 999999999, "2021-01-15T10:59:59.999999999+01:00"},
             Case{1626336000, 123456789, "2021-07-15T10:00:00.123456789+02:00"},
             Case{1616893199, 0, "2021-03-28T01:59:59.000000000+01:00"}, // before the change
             Case{1616893200, 0, "2021-03-28T03:00:00.000000000+02:00"},
             Case{1609455599, 0, "2020-12-31T23:59:59.000000000+01:00"},
             Case{1609455600, 0, "2021-01-01T00:00:00.000000000+01:00"},
             Case{-1, 0, "1970-01-01T00:59:59.000000000+01:00"},
             Case{-2422054409, 0, "1893-03-31T23:59:59.000000000+00:53:28"}, // local mean time
             Case{-2422054408, 0, "1893-04-01T00:06:32.000000000+01:00"},
         }) {
        std::string s;
        times.append(s, timespec{c.sec, c.nsec});
        EXPECT_EQ(s, c.text) << c.sec;
    }
}
