// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRun.h"
#include "Files.h"
#include "LineSort.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>

using Result = CliResult;

// The expected outputs fix the rules: an empty line sorts first, "A" comes before "a", and a lone
// carriage return stays inside its line. A last line without a line break gains "\n", so "b\na"
// gives "a\nb\n", while empty input stays empty.
TEST(CliText, SortLeavesTheLinesAsThePaneHasThem) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"b\nA\na\n\n", "\nA\na\nb\n"},
        {"", ""},
        {"b\na", "a\nb\n"},
        {"b\r\na\r\n", "a\r\nb\r\n"}, // every byte of a line stays
        {"b\r\na", "a\nb\r\n"},
        {"x\ry\nx\n", "x\nx\ry\n"},
        {"x\n x\n\tx\nx\n", "\tx\n x\nx\nx\n"},
    };
    for (const auto& c : cases) {
        const Result r = RunCli("sort", c.in);
        EXPECT_EQ(r.code, 0) << c.in;
        EXPECT_EQ(r.out, c.out) << c.in;
        EXPECT_EQ(r.err, "") << c.in;
    }
}

TEST(CliText, SortOfAPipeLargerThanOneReadBlock) {
    // Over 4 MiB through a pipe: the input comes in several blocks.
    std::string text;
    // 7919 shares no factor with 400000, so each number from 0 to 399999 occurs once, in scattered
    // order. The LL matters: 399999 * 7919 exceeds a 32-bit int.
    for (int i = 0; i < 400000; ++i)
        text += (i % 3 ? "Name " : "name ") + std::to_string((i * 7919LL) % 400000) + "\n";
    ASSERT_GT(text.size(), size_t(4) << 20);
    // This compares the program with the library's own sort, so only the literal cases above pin
    // the order itself.
    const std::string expected = listavo::SortLines(text);
    EXPECT_EQ(RunCli("sort", text, true).out, expected);
    EXPECT_EQ(RunCli("sort", text, false).out, expected);
}

// Without --no-header the result is two lower: "a\n\nb" gives 2 or 0. Empty lines don't count but
// a line of blanks does, and empty input counts as 1, hence -1.
TEST(CliText, CountPrintsTheMessage) {
    const struct {
        std::string args, in, out;
    } cases[] = {
        {"count", "a\n\nb", "0 Lines\n"},
        {"count --no-header", "a\n\nb", "2 Lines\n"},
        {"count --no-header", "", "1 Lines\n"},
        {"count", "", "-1 Lines\n"},
        {"count", "   <a>\n   01.01.2024\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n", "12 Lines\n"},
        {"count --no-header", "a\n  \n\nb\r\n", "3 Lines\n"},
    };
    for (const auto& c : cases) {
        const Result r = RunCli(c.args, c.in);
        EXPECT_EQ(r.code, 0) << c.args << " " << c.in;
        EXPECT_EQ(r.out, c.out) << c.args << " " << c.in;
    }
}

TEST(CliText, InputAndOutputErrors) {
    // A folder as standard input cannot be read; a full device cannot be written.
    for (const char* cmd : {"sort", "count"}) {
        const std::string cli = std::string(LISTAVO_CLI) + " " + cmd;
        TempTree t;
        // The shell can open "/" for reading, so the failure comes from the program's first read.
        // std::system returns a wait status, which WEXITSTATUS decodes.
        const int status = std::system((cli + " </ >/dev/null 2>'" + t.path("err") + "'").c_str());
        EXPECT_EQ(WEXITSTATUS(status), 1) << cmd;
        EXPECT_NE(ReadFile(t.path("err")).find("cannot read standard input"), std::string::npos);

        // Opening /dev/full succeeds and only writing fails, so the program must notice the failed
        // write to end with 1.
        const Result full = RunCli(std::string(cmd) + " >/dev/full", "a\nb\n");
        EXPECT_EQ(full.code, 1) << cmd;
        EXPECT_NE(full.err.find("cannot write standard output"), std::string::npos) << full.err;
    }
    // A wrong option ends with 2, which keeps it apart from the read and write failures above.
    EXPECT_EQ(RunCli("count --no-such-option", "").code, 2);
}
