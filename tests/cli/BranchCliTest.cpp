// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRun.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Result = CliResult;

// Ends each element with a newline, the last one too, so the result can be compared with a
// command's whole output. An empty element gives an empty line, which the summary check uses
// before its totals.
std::string lines(const std::vector<std::string>& ls) {
    std::string s;
    for (const auto& l : ls)
        s += l + "\n";
    return s;
}

// A branch of five visible files, an empty folder A/A1 and a hidden .git whose file must not show
// in a listing or a total. The mixed .txt and .doc names give the mask something to leave out, and
// the 2000-byte file shows the thousands dot.
struct Fixture {
    TempTree t;
    std::string d;
    Fixture() {
        // The second is odd on purpose: the listings are expected to show 10:15:06 for it, rounded
        // down to an even second.
        const time_t when = LocalTime(2021, 6, 7, 10, 15, 7);
        t.file("Data/r1.txt", 1, when);
        t.file("Data/r2.doc", 2000, when);
        t.file("Data/A/a1.txt", 4, when);
        t.file("Data/A/a2.doc", 5, when);
        t.file("Data/B/b1.txt", 6, when);
        t.file("Data/.git/config", 9, when);
        t.dir("Data/A/A1");
        d = t.path("Data");
    }
};

} // namespace

TEST(BranchCli, ListingsOfABranch) {
    Fixture f;
    const std::string d = f.d, q = ShellQuote(f.d);

    // Names run in descending order, so B comes before A, yet a folder still precedes its own
    // subfolders: A/ before A/A1/. The root itself is listed first.
    EXPECT_EQ(RunCli("dirs " + q).out, lines({d + "/", d + "/B/", d + "/A/", d + "/A/A1/"}));
    EXPECT_EQ(
        RunCli("names --no-header " + q).out,
        lines({d + "/r2.doc", d + "/r1.txt", d + "/B/b1.txt", d + "/A/a2.doc", d + "/A/a1.txt"}));
    // The upper-case mask must match the lower-case names. Its single quotes keep the shell from
    // expanding the star before the program sees it.
    EXPECT_EQ(RunCli("names --no-header --relative --mask '*.TXT' " + q).out,
              lines({"r1.txt", "B/b1.txt", "A/a1.txt"}));

    const Result names = RunCli("names " + q);
    EXPECT_EQ(names.code, 0);
    EXPECT_EQ(names.out.find("          "), 0u);
    const size_t second = names.out.find('\n') + 1;
    // The length is ten blanks, the two angle brackets and the newline, 13 characters besides the
    // path.
    EXPECT_EQ(names.out.substr(second, d.size() + 13), "          <" + d + ">\n");

    const Result all = RunCli("all --no-header --relative " + q);
    const std::string tail = "   07.06.2021 10:15:06  A\n";
    // Builds one expected row: path at the left, size ending at column 254. For A/a1.txt with size
    // 4 that is 254 - 8 - 1 = 245 blanks. Path and size together must not exceed 254, or the
    // unsigned subtraction wraps to a huge count.
    auto detail = [&](const std::string& path, const std::string& size) {
        return path + std::string(254 - path.size() - size.size(), ' ') + size + tail;
    };
    // Unlike names, this listing is in ascending order of path, with folder A's files before those
    // of the root.
    EXPECT_EQ(all.out, detail("A/a1.txt", "4") + detail("A/a2.doc", "5") + detail("B/b1.txt", "6") +
                           detail("r1.txt", "1") + detail("r2.doc", "2.000"));
    const Result allHeader = RunCli("all " + q);
    // Two header lines and five files.
    EXPECT_EQ(std::count(allHeader.out.begin(), allHeader.out.end(), '\n'), 7);
    EXPECT_EQ(allHeader.out.substr(0, 10), std::string(10, ' '));

    // The path is padded to 100 columns and the byte count to 20, with a tab before the file
    // count. The header differs: its Bytes title takes 5 + 19 = 24 columns.
    auto summaryLine = [](const std::string& p, const std::string& n, const std::string& c) {
        return p + std::string(100 - p.size(), ' ') + n + std::string(20 - n.size(), ' ') + "\t" +
               c;
    };
    // Each row counts only the files directly in that folder, so the root has 1 + 2000 = 2001
    // bytes and A/A1 has none. The totals add the rows: 2001 + 6 + 9 + 0 = 2016.
    EXPECT_EQ(RunCli("summary " + q).out,
              lines({"Verzeichnisname" + std::string(85, ' ') + "Bytes" + std::string(19, ' ') +
                         "\tDateien",
                     summaryLine(d + "/", "2001", "2"), summaryLine(d + "/B/", "6", "1"),
                     summaryLine(d + "/A/", "9", "2"), summaryLine(d + "/A/A1/", "0", "0"), "",
                     "Files: 5", "Bytes: 2016"}));

    // One tab per level below the root, and ascending order, the reverse of dirs.
    EXPECT_EQ(RunCli("outline " + q).out, lines({d, "\tA", "\t\tA1", "\tB"}));

    // column covers the given folder alone, not its subfolders, and prints one field per file: the
    // name by default, otherwise the one --mode selects.
    EXPECT_EQ(RunCli("column " + q).out, lines({"r2.doc", "r1.txt"}));
    EXPECT_EQ(RunCli("column --mode 2 " + q).out, lines({"2.000", "1"}));
    EXPECT_EQ(RunCli("column --mode 3 " + q).out,
              lines({"07.06.2021 10:15:06", "07.06.2021 10:15:06"}));
    EXPECT_EQ(RunCli("column --mode 4 " + q).out, lines({"A", "A"}));

    // The working folder is the default.
    EXPECT_EQ(RunShell("cd " + q + " && " + LISTAVO_CLI + " names --no-header --relative").out,
              RunCli("names --no-header --relative " + q).out);
}

TEST(BranchCli, ErrorsGoToStderrWithExitCodes) {
    Fixture f;
    // Exit 1 means the folder could not be listed, which includes a file given in its place. Exit
    // 2 means the command line was wrong: a mode outside 1 to 4, a missing value, or an option the
    // command does not take, such as --relative with dirs.
    const struct {
        std::string args;
        int code;
    } cases[] = {
        {"dirs /nonexistent/listavo", 1},
        {"names /nonexistent/listavo", 1},
        {"all " + ShellQuote(f.d + "/r1.txt"), 1},
        {"summary /nonexistent/listavo", 1},
        {"outline /nonexistent/listavo", 1},
        {"column /nonexistent/listavo", 1},
        {"column --mode 5 " + ShellQuote(f.d), 2},
        {"column --mode 0 " + ShellQuote(f.d), 2},
        {"names --mask", 2},
        {"dirs --relative " + ShellQuote(f.d), 2},
        {"summary --bogus " + ShellQuote(f.d), 2},
    };
    for (const auto& c : cases) {
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.code, c.code) << c.args;
        EXPECT_TRUE(r.out.empty()) << c.args;
        EXPECT_FALSE(r.err.empty()) << c.args;
    }
    const Result help = RunCli("--help-all");
    for (const char* cmd : {"dirs", "names", "all", "summary", "outline", "column"})
        EXPECT_NE(help.out.find(cmd), std::string::npos) << cmd;
}

// Folders that cannot be read count as empty; the walk goes on beside them, names each on
// standard error and ends with 3. Root ignores permissions, so the listing runs as another
// user then.
TEST(BranchCli, UnreadableFoldersAreNamedAndCountAsEmpty) {
    TempTree t;
    t.file("Data/open/o.txt");
    t.file("Data/no-read/inside/r.txt");
    t.file("Data/no-exec/inside/x.txt");
    t.file("Data/no-exec/top.txt");
    t.file("Data/closed/c.txt");
    // Another user must be able to pass through the temporary folder itself. The modes come after
    // the files, since an owner without root rights could no longer create anything inside the
    // closed folders.
    t.mode("", 0755);
    // 0311 allows entering but not listing, 0644 listing but not entering, and 0000 neither.
    t.mode("Data/no-read", 0311);
    t.mode("Data/no-exec", 0644);
    t.mode("Data/closed", 0000);
    const std::string d = t.path("Data");
    const std::string as = AsNobodyPrefix();
    if (!as.empty() && RunShell("command -v setpriv").code != 0)
        GTEST_SKIP() << "running as root without setpriv to drop privileges";
    auto runAs = [&](const std::string& args) { return RunShell(as + LISTAVO_CLI + " " + args); };
    // The messages, in any order.
    auto named = [](const std::string& err) {
        std::vector<std::string> v;
        std::istringstream in(err);
        for (std::string l; std::getline(in, l);)
            v.push_back(l);
        std::sort(v.begin(), v.end());
        return v;
    };
    const std::vector<std::string> unread = {
        "listavo-cli: cannot read folder " + d + "/closed: Permission denied",
        "listavo-cli: cannot read folder " + d + "/no-exec/inside: Permission denied",
        "listavo-cli: cannot read folder " + d + "/no-read: Permission denied",
    };

    const Result names = runAs("names --no-header --relative " + ShellQuote(d));
    EXPECT_EQ(names.code, 3);
    EXPECT_EQ(names.out, "open/o.txt\nno-exec/top.txt\n");
    EXPECT_EQ(named(names.err), unread);
    const Result dirs = runAs("dirs " + ShellQuote(d));
    EXPECT_EQ(dirs.code, 3);
    // Only folders that could be read appear here, while outline below also shows the names of the
    // unreadable ones, as their parents list them.
    EXPECT_EQ(dirs.out, lines({d + "/", d + "/open/", d + "/no-exec/"}));
    EXPECT_EQ(named(dirs.err), unread);
    const Result outline = runAs("outline " + ShellQuote(d));
    EXPECT_EQ(outline.code, 3);
    EXPECT_EQ(outline.out,
              lines({d, "\tclosed", "\tno-exec", "\t\tinside", "\tno-read", "\topen"}));
    EXPECT_EQ(named(outline.err), unread);
    // A folder that may be read but not searched: the names of its files are there, their
    // sizes and times are not.
    std::vector<std::string> unlooked = unread;
    // These listings need sizes or times, so no-exec itself is reported as well. It goes third to
    // keep the list sorted: after "no-exec" the slash of "/inside" sorts before the colon.
    unlooked.insert(unlooked.begin() + 2,
                    "listavo-cli: cannot read folder " + d + "/no-exec: Permission denied");
    for (const char* cmd : {"all --no-header", "summary"}) {
        const Result r = runAs(std::string(cmd) + " " + ShellQuote(d));
        EXPECT_EQ(r.code, 3) << cmd;
        EXPECT_EQ(named(r.err), unlooked) << cmd;
    }
    // Complete listings keep 0; an unreadable root is 1, with nothing on standard output.
    EXPECT_EQ(runAs("names " + ShellQuote(d + "/open")).code, 0);
    const Result closed = runAs("names " + ShellQuote(d + "/closed"));
    EXPECT_EQ(closed.code, 1);
    EXPECT_TRUE(closed.out.empty());
}
