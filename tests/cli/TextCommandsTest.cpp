// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineSort.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace {

struct Result {
    int code = -1;
    std::string out;
    std::string err;
};

std::string Read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Runs "listavo-cli <args>" with `input` on standard input, read from a file or, with
// `pipe`, through a pipe; `redirect` may replace the output file.
Result RunCli(const std::string& args, const std::string& input, bool pipe = false,
              const std::string& redirect = "") {
    TempTree t;
    std::ofstream(t.path("in"), std::ios::binary) << input;
    const std::string cli = std::string(LISTAVO_CLI) + " " + args;
    const std::string cmd =
        (pipe ? "cat '" + t.path("in") + "' | " + cli : cli + " <'" + t.path("in") + "'") + " >" +
        (redirect.empty() ? "'" + t.path("out") + "'" : redirect) + " 2>'" + t.path("err") + "'";
    const int status = std::system(cmd.c_str());
    Result r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Read(t.path("out"));
    r.err = Read(t.path("err"));
    return r;
}

} // namespace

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
    for (int i = 0; i < 400000; ++i)
        text += (i % 3 ? "Name " : "name ") + std::to_string((i * 7919LL) % 400000) + "\n";
    ASSERT_GT(text.size(), size_t(4) << 20);
    const std::string expected = listavo::SortLines(text);
    EXPECT_EQ(RunCli("sort", text, true).out, expected);
    EXPECT_EQ(RunCli("sort", text, false).out, expected);
}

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
        const int status = std::system((cli + " </ >/dev/null 2>'" + t.path("err") + "'").c_str());
        EXPECT_EQ(WEXITSTATUS(status), 1) << cmd;
        EXPECT_NE(Read(t.path("err")).find("cannot read standard input"), std::string::npos);

        const Result full = RunCli(cmd, "a\nb\n", false, "/dev/full");
        EXPECT_EQ(full.code, 1) << cmd;
        EXPECT_NE(full.err.find("cannot write standard output"), std::string::npos) << full.err;
    }
    EXPECT_EQ(RunCli("count --no-such-option", "").code, 2);
}
