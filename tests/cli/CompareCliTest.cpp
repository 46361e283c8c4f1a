// SPDX-License-Identifier: GPL-3.0-or-later
// compare: a snapshot of a branch (the JSON export) against the branch as it is now.

#include "CliRun.h"
#include "Files.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>

namespace {

using Result = CliResult;

const time_t kWhen = LocalTime(2026, 1, 1, 10, 0, 0);
const char* const kWhenText = "2026-01-01T10:00:00.000000000+01:00";

// A link's own time (the fixture's helper would follow it).
void setLinkTime(const std::string& path, time_t when) {
    const timespec times[2] = {{when, 0}, {when, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// Every kind of entry, with names that read alike as text but differ as bytes.
struct Branch {
    TempTree t;
    std::string d;
    explicit Branch() {
        t.file("Data/same.txt", 3, kWhen);
        t.file("Data/grow.txt", 3, kWhen);
        t.file("Data/touch.txt", 3, kWhen);
        t.file("Data/gone.txt", 1, kWhen);
        t.file("Data/becomes", 1, kWhen);
        t.file("Data/sub/deep/in.txt", 5, kWhen);
        t.file("Data/.hidden/not-entered.txt", 1, kWhen);
        t.file("Data/a\xFF", 1, kWhen); // both read as "a\uFFFD" in the readable path
        t.file("Data/a\xFE", 2, kWhen);
        t.file("Data/back\\slash\nbreak", 1, kWhen);
        t.link("same.txt", "Data/link");
        setLinkTime(t.path("Data/link"), kWhen);
        ::mkfifo(t.path("Data/fifo").c_str(), 0644);
        t.setTime("Data/fifo", kWhen);
        d = t.path("Data");
    }
    std::string snapshot(const std::string& options = "") {
        const std::string snap = t.path("snap.json");
        const Result r = RunCli("export --format json " + options + " --output " +
                                ShellQuote(snap) + " " + ShellQuote(d));
        EXPECT_EQ(r.code, 0) << r.err;
        return snap;
    }
};

} // namespace

// Export, then compare with nothing changed: no lines but the totals, exit 0; the
// snapshot's root is the default, and another folder may be given.
TEST(CompareCli, RoundTripWithoutChangeIsSame) {
    Branch b;
    const std::string snap = b.snapshot();
    const Result same = RunCli("compare " + ShellQuote(snap));
    EXPECT_EQ(same.code, 0) << same.err;
    EXPECT_EQ(same.out, "0 new, 0 gone, 0 changed\n");
    EXPECT_EQ(same.err, "");

    // A copy elsewhere with every time kept compares the same.
    ASSERT_EQ(RunShell("cp -a " + ShellQuote(b.d) + " " + ShellQuote(b.t.path("Copy"))).code, 0);
    const Result copy = RunCli("compare " + ShellQuote(snap) + " " + ShellQuote(b.t.path("Copy")));
    EXPECT_EQ(copy.code, 0) << copy.out << copy.err;
    EXPECT_EQ(copy.out, "0 new, 0 gone, 0 changed\n");
}

// Each kind of change gives its line (and only it), exit 1.
TEST(CompareCli, EachChangeGivesItsLine) {
    const std::string later = "2026-01-01T10:00:01.500000000+01:00";
    const struct {
        const char* what;
        std::function<void(TempTree&)> change;
        std::string lines;
    } cases[] = {
        {"new", [](TempTree& t) { t.file("Data/sub/new.txt", 1); }, "+ sub/new.txt\n"},
        {"new folder", [](TempTree& t) { t.file("Data/n/x", 1); }, "+ n/\n+ n/x\n"},
        {"gone", [](TempTree& t) { ::unlink(t.path("Data/gone.txt").c_str()); }, "- gone.txt\n"},
        {"gone folder",
         [](TempTree& t) {
             ASSERT_EQ(RunShell("rm -r " + ShellQuote(t.path("Data/sub"))).code, 0);
         },
         "- sub/\n- sub/deep/\n- sub/deep/in.txt\n"},
        {"grown",
         [](TempTree& t) {
             WriteFile(t.path("Data/grow.txt"), "12345");
             t.setTime("Data/grow.txt", kWhen);
         },
         "~ grow.txt size 3 \u2192 5\n"},
        {"touched", [](TempTree& t) { t.setTime("Data/touch.txt", kWhen + 1, 500000000); },
         "~ touch.txt time " + std::string(kWhenText) + " \u2192 " + later + "\n"},
        {"file became folder",
         [](TempTree& t) {
             ::unlink(t.path("Data/becomes").c_str());
             t.dir("Data/becomes");
         },
         "~ becomes type file \u2192 folder\n"},
        {"link retargeted",
         [](TempTree& t) {
             ::unlink(t.path("Data/link").c_str());
             t.link("grow.txt", "Data/link");
             setLinkTime(t.path("Data/link"), kWhen);
         },
         "~ link target same.txt \u2192 grow.txt\n"},
        {"raw name grown",
         [](TempTree& t) {
             WriteFile(t.path("Data/a\xFF"), "123");
             t.setTime("Data/a\xFF", kWhen);
         },
         "~ a\uFFFD size 1 \u2192 3\n"},
        {"escaped name gone",
         [](TempTree& t) { ::unlink(t.path("Data/back\\slash\nbreak").c_str()); },
         "- back\\\\slash\\nbreak\n"},
        // A folder's own time and size are not compared; hidden folders are not entered.
        {"inside hidden folder", [](TempTree& t) { t.file("Data/.hidden/more.txt", 1); }, ""},
    };
    for (const auto& c : cases) {
        Branch b;
        const std::string snap = b.snapshot();
        c.change(b.t);
        const Result r = RunCli("compare " + ShellQuote(snap));
        const bool changed = !c.lines.empty();
        EXPECT_EQ(r.code, changed ? 1 : 0) << c.what << ": " << r.err;
        const size_t n = size_t(std::count(c.lines.begin(), c.lines.end(), '\n'));
        const size_t plus = c.lines.rfind("+ ", 0) == 0 ? n : 0;
        const size_t minus = c.lines.rfind("- ", 0) == 0 ? n : 0;
        const std::string totals = std::to_string(plus) + " new, " + std::to_string(minus) +
                                   " gone, " + std::to_string(n - plus - minus) + " changed\n";
        EXPECT_EQ(r.out, c.lines + totals) << c.what;
    }

    // All at once, in list order of path.
    Branch b;
    const std::string snap = b.snapshot();
    for (const auto& c : cases)
        c.change(b.t);
    const Result all = RunCli("compare " + ShellQuote(snap));
    EXPECT_EQ(all.code, 1);
    EXPECT_EQ(all.out, "~ a\uFFFD size 1 \u2192 3\n"
                       "- back\\\\slash\\nbreak\n"
                       "~ becomes type file \u2192 folder\n"
                       "- gone.txt\n"
                       "~ grow.txt size 3 \u2192 5\n"
                       "~ link target same.txt \u2192 grow.txt\n"
                       "+ n/\n"
                       "+ n/x\n"
                       "- sub/\n"
                       "- sub/deep/\n"
                       "- sub/deep/in.txt\n"
                       "~ touch.txt time " +
                           std::string(kWhenText) + " \u2192 " + later +
                           "\n"
                           "2 new, 5 gone, 5 changed\n");
}

// The snapshot's mask is used again: files it left out are not new.
TEST(CompareCli, UsesTheSnapshotsMask) {
    Branch b;
    const std::string snap = b.snapshot("--mask '*.txt'");
    b.t.file("Data/new.doc", 1);
    b.t.file("Data/new.txt", 1);
    const Result r = RunCli("compare " + ShellQuote(snap));
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "+ new.txt\n1 new, 0 gone, 0 changed\n");
}

// A bad snapshot or folder: one message on standard error, nothing on standard output,
// exit 2.
TEST(CompareCli, TroubleIsExitTwoWithNothingOnStandardOutput) {
    Branch b;
    const std::string snap = b.snapshot();
    const std::string doc = ReadFile(snap);
    WriteFile(b.t.path("cut.json"), doc.substr(0, doc.size() / 2));
    WriteFile(b.t.path("foreign.json"), "{\"format\":\"other\",\"entries\":[]}\n");
    const struct {
        std::string args;
        std::string err;
    } cases[] = {
        {ShellQuote(b.t.path("missing.json")),
         b.t.path("missing.json") + ": cannot open: No such file or directory"},
        {ShellQuote(b.t.path("foreign.json")),
         b.t.path("foreign.json") +
             ":1:18: not a Listavo snapshot (\"format\" is \"other\", not \"listavo-export\")"},
        {ShellQuote(snap) + " " + ShellQuote(b.t.path("nowhere")),
         "cannot read folder " + b.t.path("nowhere") + ": No such file or directory"},
    };
    for (const auto& c : cases) {
        const Result r = RunCli("compare " + c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_EQ(r.err, "listavo-cli: " + c.err + "\n") << c.args;
    }
    const Result cut = RunCli("compare " + ShellQuote(b.t.path("cut.json")));
    EXPECT_EQ(cut.code, 2);
    EXPECT_EQ(cut.out, "");
    EXPECT_NE(cut.err.find("the file ends in the middle of the document (cut short?)"),
              std::string::npos)
        << cut.err;
    EXPECT_EQ(RunCli("compare").code, 2);

    // What no export writes is refused, not compared as if it were gone.
    std::string odd = doc;
    odd.replace(odd.find("\"path\":\""), 8, "\"path\":\"../");
    WriteFile(b.t.path("odd.json"), odd);
    const Result refused = RunCli("compare " + ShellQuote(b.t.path("odd.json")));
    EXPECT_EQ(refused.code, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find(b.t.path("odd.json") + ":2:"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find(": entries[0].path: a \".\" or \"..\" name\n"), std::string::npos)
        << refused.err;
}

// A snapshot taken where entries could be listed but not read holds their details as
// null: it is read, and those entries are neither made-up changes nor gone.
TEST(CompareCli, ReadsDetailsTheSnapshotCouldNotRead) {
    Branch b;
    const std::string as = AsNobodyPrefix();
    if (!as.empty() && RunShell("command -v setpriv").code != 0)
        GTEST_SKIP() << "running as root without setpriv to drop privileges";
    b.t.file("Data/listed/x.txt", 3, kWhen);
    b.t.mode("", 0755);
    b.t.mode("Data/listed", 0644); // read, not searched
    b.t.dir("out");
    b.t.mode("out", 0777);
    const std::string snap = b.t.path("out/snap.json");
    const Result taken = RunShell(as + LISTAVO_CLI + " export --format json --output " +
                                  ShellQuote(snap) + " " + ShellQuote(b.d));
    EXPECT_EQ(taken.code, 3) << taken.err;
    ASSERT_NE(ReadFile(snap).find("{\"path\":\"listed/x.txt\",\"type\":\"file\",\"size\":null,"),
              std::string::npos);
    // As the same user: nothing changed, but a folder was not compared (exit 2).
    const Result same = RunShell(as + LISTAVO_CLI + " compare " + ShellQuote(snap));
    EXPECT_EQ(same.code, 2) << same.err;
    EXPECT_EQ(same.out, "0 new, 0 gone, 0 changed\n");
    // Readable now (as root, or after the mode is back): still no made-up change.
    b.t.mode("Data/listed", 0755);
    const Result now = RunShell(as + LISTAVO_CLI + " compare " + ShellQuote(snap));
    EXPECT_EQ(now.out, "0 new, 0 gone, 0 changed\n");
    EXPECT_EQ(now.err, "listavo-cli: folder listed could not be read when the snapshot was "
                       "taken (Permission denied); not compared\n");
}

// A folder that cannot be read now is named and not compared: its snapshot contents are
// not called gone. With nothing else found the answer is 2, not "the same".
TEST(CompareCli, UnreadableFoldersAreNotCompared) {
    Branch b;
    const std::string snap = b.snapshot();
    const std::string as = AsNobodyPrefix();
    if (!as.empty() && RunShell("command -v setpriv").code != 0)
        GTEST_SKIP() << "running as root without setpriv to drop privileges";
    b.t.mode("", 0755);
    ::chmod(snap.c_str(), 0644);
    b.t.mode("Data/sub", 0000);
    const std::string cmd = as + LISTAVO_CLI + " compare " + ShellQuote(snap);
    const Result quiet = RunShell(cmd);
    EXPECT_EQ(quiet.code, 2);
    EXPECT_EQ(quiet.out, "0 new, 0 gone, 0 changed\n");
    EXPECT_EQ(quiet.err, "listavo-cli: cannot read folder sub: Permission denied; not compared\n");

    b.t.file("Data/new.txt", 1);
    const Result found = RunShell(cmd);
    EXPECT_EQ(found.code, 1);
    EXPECT_EQ(found.out, "+ new.txt\n1 new, 0 gone, 0 changed\n");
    b.t.mode("Data/sub", 0755);
}
