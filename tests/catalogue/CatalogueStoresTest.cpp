// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue's table of cases, run against each store (an SQLite file and a PostgreSQL
// database): a branch with awkward names listed from the catalogue as from the disk, the
// search's patterns, snapshots of one name, removal, and copies between the stores.

#include "CliRun.h"
#include "Files.h"
#include "TempTree.h"
#include "TestCatalogue.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Puts the same tests to the stores that TestCatalogue::Stores() names, so that SQLite and
// PostgreSQL are held to the same output. The fixture makes a catalogue for each test, and its
// cat() supplies the option that leads the program to it. makeBranch supplies names that are hard
// to store, list or match. listings runs a set of commands on a folder or a snapshot; what rightly
// differs between two runs, walk times and ids, is cut out before texts are compared.
const time_t kWhen = LocalTime(2026, 3, 1, 9, 30, 0);

// Files with names that are no UTF-8, hold a line break, letters beyond ASCII, LIKE's own
// characters, names shorter than three characters; a link, a FIFO, an empty folder.
void makeBranch(TempTree& t, const std::string& top) {
    t.file(top + "/Report.TXT", 10, kWhen);
    t.file(top + "/report.txt", 20, kWhen);
    t.file(top + "/ab", 1, kWhen);
    t.file(top + "/b", 1, kWhen);
    t.file(top + "/\xC3\x84rger \xC3\xBC.txt", 30, kWhen);
    t.file(top + "/x\xFFy.bin", 40, kWhen);
    t.file(top + "/100%_done", 2, kWhen);
    t.file(top + "/line\nbreak", 3, kWhen);
    t.file(top + "/sub/deep/Report-2.txt", 50, kWhen);
    t.file(top + "/sub/ab.c", 5, kWhen);
    t.file(top + "/.hidden/inside", 1, kWhen);
    t.dir(top + "/empty folder");
    t.link("report.txt", top + "/link");
    ::mkfifo(t.path(top + "/fifo").c_str(), 0644);
    t.setTime(top + "/fifo", kWhen);
}

class Stores : public testing::TestWithParam<std::string> {
protected:
    // Runs before each test, so each starts with a TestCatalogue of its own. A skip here also
    // keeps the test's body from running when the store is not available.
    void SetUp() override {
        cat_ = std::make_unique<TestCatalogue>(GetParam());
        if (!cat_->Available())
            GTEST_SKIP() << cat_->Why();
    }
    // The spaces at both ends let callers join it to words on either side. Without a location it
    // means the test's own catalogue; the copy test passes others.
    std::string cat(const std::string& location = {}) const {
        return " --catalogue " + ShellQuote(location.empty() ? cat_->Location() : location) + " ";
    }
    std::unique_ptr<TestCatalogue> cat_;
};

// The export's own times (when it ran) are the snapshot's in the catalogue's export.
std::string withoutWalkTimes(const std::string& text) {
    // The label is kept and its value dropped: "walkStarted":"2026-03-01" becomes
    // "walkStarted":"".
    static const std::regex times(R"re(("walk(Started|Finished)":")[^"\n]*)re");
    return std::regex_replace(text, times, "$1");
}

const std::vector<std::string> kListings = {
    "all --no-header", "details --no-header",  "names --no-header --relative", "dirs",
    "summary",         "export --format json", "export --format csv",          "column --mode 2",
};

// Entry i is the result of kListings[i]: exit code, output and errors in one string, so comparing
// two vectors catches a difference in any of them. tail names what to list, a quoted folder or a
// snapshot and a path in it.
std::vector<std::string> listings(const std::string& tail) {
    std::vector<std::string> out;
    for (const std::string& command : kListings) {
        const CliResult r = RunCli(command + " " + tail);
        out.push_back(std::to_string(r.code) + "\n" + withoutWalkTimes(r.out) + r.err);
    }
    return out;
}

// The list's lines without the ids, which the target catalogue gives anew.
std::string withoutIds(const std::string& list) {
    static const std::regex id("^([^\t\n]*)\t[0-9]+\t", std::regex::multiline);
    return std::regex_replace(list, id, "$1\t\t");
}

// The ids of the snapshots of `name` in a list, oldest first.
std::vector<std::string> idsOf(const std::string& list, const std::string& name) {
    std::vector<std::string> out;
    // name goes into the pattern as it is, so it must hold no regex characters. The tab after it
    // keeps "A" from matching a longer name.
    const std::regex line("^" + name + "\t([0-9]+)\t", std::regex::multiline);
    for (auto it = std::sregex_iterator(list.begin(), list.end(), line);
         it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1].str());
    return out;
}

TEST_P(Stores, ListsFromTheCatalogueAsFromTheDisk) {
    TempTree t;
    makeBranch(t, "Data");
    // The disk's answers are taken first, since the folder is deleted before the snapshot is
    // listed; what comes back then can only be from the catalogue.
    const std::vector<std::string> live = listings(ShellQuote(t.path("Data")));
    const std::vector<std::string> liveSub = listings(ShellQuote(t.path("Data/sub")));
    const CliResult add = RunCli("catalogue add --name Data" + cat() + ShellQuote(t.path("Data")));
    ASSERT_EQ(add.code, 0) << add.err;
    EXPECT_EQ(add.err, "");
    std::filesystem::remove_all(t.path("Data"));
    EXPECT_EQ(listings("--snapshot Data" + cat() + "/"), live);
    EXPECT_EQ(listings("--snapshot Data" + cat() + "/sub"), liveSub);

    const CliResult list = RunCli("catalogue list" + cat());
    ASSERT_EQ(list.code, 0) << list.err;
    EXPECT_EQ(withoutIds(list.out).substr(0, 6), "Data\t\t");
    EXPECT_NE(list.out.find("\t" + t.path("Data") + "\t"), std::string::npos) << list.out;
    // 10 files, 5 folders and 172 bytes. The folders include Data itself and .hidden, whose file
    // is not counted; the files hold 162 bytes, and the link adds 10, the length of its target
    // report.txt.
    EXPECT_NE(list.out.find("\t10\t5\t172\t\n"), std::string::npos) << list.out;
}

TEST_P(Stores, SearchPatterns) {
    TempTree t;
    makeBranch(t, "One");
    t.file("Two/REPORT.md", 1, kWhen);
    t.file("Two/a", 1, kWhen);
    ASSERT_EQ(RunCli("catalogue add --name One" + cat() + ShellQuote(t.path("One"))).code, 0);
    ASSERT_EQ(RunCli("catalogue add --name Two" + cat() + ShellQuote(t.path("Two"))).code, 0);
    struct Case {
        std::string args;
        int code;
        std::string out;
    };
    // The codes are 0 for hits, 1 for none and 2 for an unknown snapshot. A plain pattern may
    // match anywhere in a name, a glob must fit the whole name. Folders are hits too: the 10 for
    // "e" are seven files and three folders, deep, .hidden and empty folder.
    const std::vector<Case> cases = {
        {"report", 0,
         "One:/Report.TXT\nOne:/report.txt\nOne:/sub/deep/Report-2.txt\nTwo:/REPORT.md\n"},
        {"--case-sensitive Report", 0, "One:/Report.TXT\nOne:/sub/deep/Report-2.txt\n"},
        {"--case-sensitive REP", 0, "Two:/REPORT.md\n"},
        {"--glob '*.txt'", 0,
         "One:/\xC3\x84rger \xC3\xBC.txt\nOne:/Report.TXT\nOne:/report.txt\n"
         "One:/sub/deep/Report-2.txt\n"},
        {"--glob --case-sensitive '*.txt'", 0,
         "One:/\xC3\x84rger \xC3\xBC.txt\nOne:/report.txt\nOne:/sub/deep/Report-2.txt\n"},
        {"--glob 'R?port*'", 0,
         "One:/Report.TXT\nOne:/report.txt\nOne:/sub/deep/Report-2.txt\nTwo:/REPORT.md\n"},
        {"ab", 0, "One:/ab\nOne:/sub/ab.c\n"}, // under three characters: no trigram
        {"--glob '?'", 0, "One:/b\nTwo:/a\n"}, // no literal run at all
        {"\xC3\xA4RGER", 0, "One:/\xC3\x84rger \xC3\xBC.txt\n"}, // case beyond ASCII
        {ShellQuote("\xFF"), 0, "One:/x\xEF\xBF\xBDy.bin\n"},    // no UTF-8: shown as U+FFFD
        {"--case-sensitive " + ShellQuote("x\xFFy"), 0, "One:/x\xEF\xBF\xBDy.bin\n"},
        {"%_", 0, "One:/100%_done\n"},                  // LIKE's own characters are letters here
        {ShellQuote("e\nb"), 0, "One:/line\\nbreak\n"}, // shown escaped
        {"--limit 2 report", 0, "One:/Report.TXT\nOne:/report.txt\n"},
        {"--count report", 0, "4\n"},
        {"--count e", 0, "10\n"},
        {"--snapshot Two report", 0, "Two:/REPORT.md\n"},
        {"nothing-like-it", 1, ""},
        {"--snapshot Three x", 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const CliResult r = RunCli("catalogue search" + cat() + c.args);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_EQ(r.out, c.out);
    }
}

// With a limit, each name's folders are read only as far as the limit can reach; the hits
// are still the first in tree order, whichever name they have.
TEST_P(Stores, ALimitGivesTheFirstHitsOfEveryName) {
    TempTree t;
    for (const char* f : {"L/1/x.log", "L/2/x.log", "L/3/x.log", "L/4/x.log", "L/5/x.log",
                          "L/2/w.log", "L/4/w.log"})
        t.file(f, 1, kWhen);
    ASSERT_EQ(RunCli("catalogue add" + cat() + ShellQuote(t.path("L"))).code, 0);
    // With limit 4, taking x.log alone would give folders 1 to 4 and miss /2/w.log, which comes
    // before /2/x.log and pushes /4/x.log out.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"--limit 3 x.log", "L:/1/x.log\nL:/2/x.log\nL:/3/x.log\n"},
        {"--limit 5 x.log", "L:/1/x.log\nL:/2/x.log\nL:/3/x.log\nL:/4/x.log\nL:/5/x.log\n"},
        {"--limit 4 .log", "L:/1/x.log\nL:/2/w.log\nL:/2/x.log\nL:/3/x.log\n"},
        {"--limit 6 .log", "L:/1/x.log\nL:/2/w.log\nL:/2/x.log\nL:/3/x.log\nL:/4/w.log\n"
                           "L:/4/x.log\n"},
    };
    for (const auto& [args, out] : cases) {
        SCOPED_TRACE(args);
        EXPECT_EQ(RunCli("catalogue search" + cat() + args).out, out);
    }
}

TEST_P(Stores, SnapshotsOfOneName) {
    TempTree t;
    t.file("A/old.txt", 1, kWhen);
    ASSERT_EQ(RunCli("catalogue add --name A" + cat() + ShellQuote(t.path("A"))).code, 0);
    std::filesystem::rename(t.path("A/old.txt"), t.path("A/new.txt"));
    // Without --replace the second add keeps the first snapshot, so the name now stands for two
    // and a search without an id uses the newest.
    ASSERT_EQ(RunCli("catalogue add --name A" + cat() + ShellQuote(t.path("A"))).code, 0);
    EXPECT_EQ(RunCli("catalogue search" + cat() + ".txt").out, "A:/new.txt\n"); // the newest
    const std::vector<std::string> ids = idsOf(RunCli("catalogue list" + cat()).out, "A");
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(RunCli("catalogue search --snapshot A@" + ids[0] + cat() + ".txt").out,
              "A:/old.txt\n");

    t.file("A/third.txt", 1, kWhen);
    // Replaces both earlier snapshots of the name, not just the newest: two before, one after.
    ASSERT_EQ(RunCli("catalogue add --replace --name A" + cat() + ShellQuote(t.path("A"))).code, 0);
    EXPECT_EQ(idsOf(RunCli("catalogue list" + cat()).out, "A").size(), 1u);
    EXPECT_EQ(RunCli("catalogue search" + cat() + "old").code, 1); // its names went with it
    EXPECT_EQ(RunCli("catalogue remove" + cat() + "A").out, "removed 1 snapshot\n");
    const CliResult again = RunCli("catalogue remove" + cat() + "A");
    EXPECT_EQ(again.code, 2);
    EXPECT_EQ(std::count(again.err.begin(), again.err.end(), '\n'), 1) << again.err;
    EXPECT_EQ(RunCli("catalogue list" + cat()).out, "");
}

// This store's catalogue to the other store and back: the same listings, the same list.
TEST_P(Stores, CopyToTheOtherStoreAndBack) {
    // Whichever store the test runs on, the copy has to cross to the other one, so both directions
    // are covered when both are available.
    TestCatalogue other(cat_->Postgres() ? "sqlite" : "postgresql");
    if (!other.Available())
        GTEST_SKIP() << other.Why();
    TempTree t;
    makeBranch(t, "Data");
    t.file("Data/sub/unreadable/x", 1, kWhen);
    // Unless the test runs as root, the first walk cannot read this folder, so the copy has to
    // carry a folder that failed to read. The mode is restored before the second add, and
    // later.txt makes the two snapshots differ.
    t.mode("Data/sub/unreadable", 0);
    ASSERT_EQ(RunCli("catalogue add --name Data" + cat() + ShellQuote(t.path("Data"))).code, 0);
    t.mode("Data/sub/unreadable", 0755);
    t.file("Data/later.txt", 1, kWhen);
    ASSERT_EQ(RunCli("catalogue add --name Data" + cat() + ShellQuote(t.path("Data"))).code, 0);
    ASSERT_EQ(RunCli("catalogue add --name Other" + cat() + ShellQuote(t.path("Data/sub"))).code,
              0);

    const std::string back = cat_->Another();
    const CliResult there = RunCli("catalogue copy --from " + ShellQuote(cat_->Location()) +
                                   " --to " + ShellQuote(other.Location()) + " Data");
    ASSERT_EQ(there.code, 0) << there.err;
    // One line for each snapshot copied: naming Data takes both of that name.
    EXPECT_EQ(std::count(there.out.begin(), there.out.end(), '\n'), 2) << there.out;
    const CliResult home = RunCli("catalogue copy --from " + ShellQuote(other.Location()) +
                                  " --to " + ShellQuote(back));
    ASSERT_EQ(home.code, 0) << home.err;

    const std::string original = RunCli("catalogue list" + cat()).out;
    const std::string copied = RunCli("catalogue list" + cat(back)).out;
    // Cuts the list just before Other, which is listed after the Data snapshots and was not
    // copied.
    const std::string dataOnly = original.substr(0, original.find("Other\t"));
    EXPECT_EQ(withoutIds(copied), withoutIds(dataOnly));
    const std::vector<std::string> from = idsOf(original, "Data"), to = idsOf(copied, "Data");
    ASSERT_EQ(from.size(), 2u);
    ASSERT_EQ(to.size(), 2u);
    // The ids may differ between the catalogues, so the snapshots are paired by age.
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(listings("--snapshot Data@" + to[i] + cat(back) + "/"),
                  listings("--snapshot Data@" + from[i] + cat() + "/"));
    // The original also holds Other, so its search is confined to Data; the copy has nothing else
    // to search.
    EXPECT_EQ(RunCli("catalogue search" + cat(back) + "--count e").out,
              RunCli("catalogue search" + cat() + "--snapshot Data --count e").out);

    // A name that is not there: one line, nothing copied.
    const std::string empty = other.Another();
    // Data does exist here, yet it is not copied either: one missing name refuses the whole copy.
    const CliResult missing = RunCli("catalogue copy --from " + ShellQuote(cat_->Location()) +
                                     " --to " + ShellQuote(empty) + " Data Nothing");
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("no snapshot Nothing"), std::string::npos) << missing.err;
    EXPECT_EQ(RunCli("catalogue list" + cat(empty)).out, "");
}

// The store's name becomes the end of each test's name, so GoogleTest requires it to be letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(, Stores, testing::ValuesIn(TestCatalogue::Stores()),
                         [](const testing::TestParamInfo<std::string>& i) { return i.param; });

} // namespace
