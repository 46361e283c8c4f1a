// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRun.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

using Result = CliResult;

TEST(Cli, FourListingsOfOneFolder) {
    TempTree t;
    // The odd second 7 is expected as 06 in the times and details listings.
    t.file("a.txt", 1234, LocalTime(2022, 3, 4, 5, 6, 7));
    t.file("B.txt", 5, LocalTime(2022, 3, 4, 0, 0, 0));
    t.dir("sub");

    // The order is descending with case ignored: by plain byte values, descending order would put
    // a.txt first.
    EXPECT_EQ(RunCli("files --no-header " + ShellQuote(t.root())).out, "B.txt\na.txt\n");
    // The width covers name, size and one closing blank, and the name gives way when space runs
    // out. For a.txt, 10 - 5 for "1.234" - 1 leaves four characters, "a.tx".
    EXPECT_EQ(RunCli("sizes --no-header --width 10 " + ShellQuote(t.root())).out,
              "B.txt   5 \na.tx1.234 \n");
    EXPECT_EQ(RunCli("times --no-header --width 10 " + ShellQuote(t.root())).out,
              "B.txt   5 04.03.2022 00:00:00\na.tx1.234 04.03.2022 05:06:06\n");

    // The folder is passed with an extra slash at its end, which must not appear in the header.
    const Result details = RunCli("details " + ShellQuote(t.root() + "/"));
    EXPECT_EQ(details.code, 0);
    const std::string tail = "          <" + t.root() + ">\n          ";
    EXPECT_NE(details.out.find("a.txt" + std::string(39, ' ') + "1.234   04.03.2022 05:06:06  A\n" +
                               tail),
              std::string::npos)
        << details.out;

    const Result files = RunCli("files " + ShellQuote(t.root()));
    // rfind with position 0 can match only at the start, so this checks that the output begins
    // with the folder line.
    EXPECT_EQ(files.out.rfind("          <" + t.root() + ">\n          ", 0), 0u) << files.out;
}

TEST(Cli, WorkingFolderIsTheDefault) {
    TempTree t;
    t.file("only.txt");
    // The first call runs in the test's own folder and its output is of no interest, so the check
    // searches for the name instead of comparing everything. The semicolon goes on whatever that
    // call returned, while && runs the second call only once cd has worked.
    const Result r = RunCli("files --no-header --width 5 2>/dev/null; cd " + ShellQuote(t.root()) +
                            " && " + LISTAVO_CLI + " files --no-header");
    EXPECT_NE(r.out.find("only.txt\n"), std::string::npos);
}

TEST(Cli, ErrorsGoToStderrWithExitCodes) {
    // Exit 1 is for a folder that cannot be read, 2 for a wrong command line. A number must be
    // decimal to its last character: a parser stopping at the first other character would take
    // 0x10 as 0 and 1e3 as 1. The twenty-digit width does not fit in 64 bits and must still be
    // reported as out of range, not as malformed.
    const struct {
        std::string args;
        int code;
        std::string message; // a part of what standard error says
    } cases[] = {
        {"files /nonexistent/listavo", 1, "cannot read folder /nonexistent/listavo"},
        {"nosuchcommand", 2, "unknown command 'nosuchcommand'"},
        {"nosuchcommand /tmp", 2, "unknown command 'nosuchcommand'"},
        {"", 2, "a command is required: files, sizes, times, details, sort, count, dirs"},
        {"--bogus", 2, "unknown option '--bogus'"},
        {"sizes --width abc /", 2, "--width: 'abc' is not a whole number"},
        {"sizes --width -3 /", 2, "--width: '-3' is not in the range 0 to 100000"},
        {"sizes --width 0x10 /", 2, "--width: '0x10' is not a whole number"},
        {"sizes --width 1e3 /", 2, "--width: '1e3' is not a whole number"},
        {"sizes --width 99999999999999999999 /", 2, "is not in the range 0 to 100000"},
        {"column --mode 0x1 /", 2, "--mode: '0x1' is not a whole number"},
        {"names --threads 65 /", 2, "--threads: '65' is not in the range 0 to 64"},
    };
    for (const auto& c : cases) {
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.code, c.code) << c.args;
        // Nothing may reach standard output on an error, so a script reading it never takes a
        // message for a file name.
        EXPECT_TRUE(r.out.empty()) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
    }
    const Result help = RunCli("--help-all");
    EXPECT_EQ(help.code, 0);
    for (const char* cmd : {"files", "sizes", "times", "details"})
        EXPECT_NE(help.out.find(cmd), std::string::npos);
    EXPECT_NE(help.out.find("3    listed, but some folders below could not be read"),
              std::string::npos);
}

// Numbers are decimal, as the window reads them: a leading zero is no octal, a sign is
// allowed.
TEST(Cli, IntegerOptionsAreDecimal) {
    TempTree t;
    t.file("a.txt", 7);
    const std::string q = ShellQuote(t.root());
    const std::string width10 = RunCli("sizes --no-header --width 10 " + q).out;
    // The later widths are compared with this output, so the test stops here if it is wrong. Read
    // as octal, 010 would be 8 and the line two blanks shorter.
    ASSERT_EQ(width10, "a.txt   7 \n");
    for (const char* width : {"010", "+10", "0010", "+010"}) {
        const Result r = RunCli("sizes --no-header --width " + std::string(width) + " " + q);
        EXPECT_EQ(r.code, 0) << width << r.err;
        EXPECT_EQ(r.out, width10) << width;
    }
    // 08 and 09 were refused as octal digits once.
    EXPECT_EQ(RunCli("sizes --no-header --width 09 " + q).out, "a.txt  7 \n");
    // Mode 2 prints sizes, so the 7 here is the file's size.
    EXPECT_EQ(RunCli("column --mode 02 " + q).out, "7\n");
    EXPECT_EQ(RunCli("names --threads 08 --no-header --relative " + q).out, "a.txt\n");
}

// An empty FOLDER, as an unset shell variable gives, names no folder: it is refused
// rather than taken for the working folder.
TEST(Cli, EmptyFolderIsAUsageError) {
    for (const char* cmd : {"files", "sizes", "times", "details", "column", "dirs", "names", "all",
                            "summary", "outline"}) {
        // The quotes pass an empty argument. Without them the shell would pass none, and the
        // working folder would be listed.
        const Result r = RunCli(std::string(cmd) + " ''");
        EXPECT_EQ(r.code, 2) << cmd;
        EXPECT_TRUE(r.out.empty()) << cmd;
        EXPECT_NE(r.err.find("FOLDER: the folder is empty"), std::string::npos) << cmd << r.err;
    }
}

// A folder that may be read but not searched (r--): its names are there, the details of
// its files are not. The listings that need them leave the files out and say so.
TEST(Cli, FilesWhoseDetailsCannotBeReadAreReported) {
    TempTree t;
    t.file("shut/a.txt", 3);
    t.file("shut/b.txt", 4);
    t.mode("", 0755);
    // Set after the files are created, because an owner without root rights could not add files to
    // a folder that may not be searched.
    t.mode("shut", 0644);
    const std::string as = AsNobodyPrefix();
    if (!as.empty() && RunShell("command -v setpriv").code != 0)
        GTEST_SKIP() << "running as root without setpriv to drop privileges";
    const std::string shut = ShellQuote(t.path("shut"));
    // One message stands for both files. It names a.txt as the first, although the names listing
    // puts b.txt before it.
    const std::string message = "listavo-cli: cannot read the details of 2 files in " +
                                t.path("shut") +
                                ", left out (the first: a.txt): Permission denied\n";

    const Result names = RunShell(as + LISTAVO_CLI + " files --no-header " + shut);
    // Names alone need no file details, so this listing is complete and exits with 0.
    EXPECT_EQ(names.code, 0) << names.err;
    EXPECT_EQ(names.out, "b.txt\na.txt\n");
    for (const char* cmd : {"sizes --no-header", "times --no-header", "column --mode 2"}) {
        const Result r = RunShell(as + LISTAVO_CLI + " " + cmd + " " + shut);
        // Every file is left out, so the output is empty, but exit 3 and the message tell this
        // apart from an empty folder.
        EXPECT_EQ(r.code, 3) << cmd;
        EXPECT_EQ(r.out, "") << cmd;
        EXPECT_EQ(r.err, message) << cmd;
    }
    // The header still comes, so the lines say which folder they are about.
    const Result details = RunShell(as + LISTAVO_CLI + " details " + shut);
    EXPECT_EQ(details.code, 3);
    EXPECT_NE(details.out.find("<" + t.path("shut") + ">"), std::string::npos) << details.out;
    EXPECT_EQ(details.err, message);
}
