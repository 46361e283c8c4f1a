#include "CliRun.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

using Result = CliResult;

// Runs listavo-cli with a shell command line.
Result run(const std::string& args) {
    return RunShell(std::string(LISTAVO_CLI) + " " + args);
}

std::string quote(const std::string& s) {
    return "'" + s + "'";
}

} // namespace

TEST(Cli, FourListingsOfOneFolder) {
    TempTree t;
    t.file("a.txt", 1234, LocalTime(2022, 3, 4, 5, 6, 7));
    t.file("B.txt", 5, LocalTime(2022, 3, 4, 0, 0, 0));
    t.dir("sub");

    EXPECT_EQ(run("files --no-header " + quote(t.root())).out, "B.txt\na.txt\n");
    EXPECT_EQ(run("sizes --no-header --width 10 " + quote(t.root())).out,
              "B.txt   5 \na.tx1.234 \n");
    EXPECT_EQ(run("times --no-header --width 10 " + quote(t.root())).out,
              "B.txt   5 04.03.2022 00:00:00\na.tx1.234 04.03.2022 05:06:06\n");

    const Result details = run("details " + quote(t.root() + "/"));
    EXPECT_EQ(details.code, 0);
    const std::string tail = "          <" + t.root() + ">\n          ";
    EXPECT_NE(details.out.find("a.txt" + std::string(39, ' ') + "1.234   04.03.2022 05:06:06  A\n" +
                               tail),
              std::string::npos)
        << details.out;

    const Result files = run("files " + quote(t.root()));
    EXPECT_EQ(files.out.rfind("          <" + t.root() + ">\n          ", 0), 0u) << files.out;
}

TEST(Cli, WorkingFolderIsTheDefault) {
    TempTree t;
    t.file("only.txt");
    const Result r = run("files --no-header --width 5 2>/dev/null; cd " + quote(t.root()) + " && " +
                         LISTAVO_CLI + " files --no-header");
    EXPECT_NE(r.out.find("only.txt\n"), std::string::npos);
}

TEST(Cli, ErrorsGoToStderrWithExitCodes) {
    const struct {
        std::string args;
        int code;
    } cases[] = {
        {"files /nonexistent/listavo", 1},
        {"nosuchcommand", 2},
        {"sizes --width abc /", 2},
        {"sizes --width -3 /", 2},
        {"", 2},
    };
    for (const auto& c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.code, c.code) << c.args;
        EXPECT_TRUE(r.out.empty()) << c.args;
        EXPECT_FALSE(r.err.empty()) << c.args;
    }
    const Result help = run("--help-all");
    EXPECT_EQ(help.code, 0);
    for (const char* cmd : {"files", "sizes", "times", "details"})
        EXPECT_NE(help.out.find(cmd), std::string::npos);
}
