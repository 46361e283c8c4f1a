// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue on the command line: a branch with every kind of entry and awkward names is
// listed live, catalogued, deleted, and listed from the catalogue by every listing command,
// byte for byte the same; compare against the catalogue; search; import.

#include "CliRun.h"
#include "Files.h"
#include "TempTree.h"
#include "TestCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const time_t kWhen = LocalTime(2026, 1, 1, 10, 0, 0);

// Every kind of entry: files, an empty file, a link, a dangling link, a FIFO, a hidden file
// and a hidden folder (listed, not entered), names with a line break, a backslash, bytes
// that are no UTF-8, non-ASCII letters, blanks; an empty folder, a deep chain, and, when a
// user without privileges runs the commands, folders that cannot be read or searched.
struct Branch {
    TempTree t;
    TestCatalogue store;
    std::string d, db;
    bool unprivileged = !AsNobodyPrefix().empty();
    explicit Branch(const std::string& kind) : store(kind) {
        t.file("Data/same.txt", 3, kWhen);
        t.file("Data/empty", 0, kWhen);
        t.file("Data/Ärger ü.TXT", 12345, kWhen + 7);
        t.file("Data/.hidden-file", 1, kWhen);
        t.file("Data/.git/config", 5, kWhen);
        t.file("Data/a\xFF", 1, kWhen);
        t.file("Data/back\\slash\nbreak", 1, kWhen);
        t.file("Data/two  blanks ", 2, kWhen);
        t.file("Data/sub/deep/deeper/in.txt", 5, kWhen);
        t.file("Data/sub/B.txt", 70000, kWhen);
        t.file("Data/sub/b.txt", 7, kWhen);
        t.file("Data/sub/a-b.txt", 8, kWhen);
        t.file("Data/sub/a.b.txt", 9, kWhen);
        t.file("Data/locked/inside.txt", 1, kWhen);
        t.file("Data/listable/seen.txt", 1, kWhen);
        t.file("Data/listable/sub/x.txt", 1, kWhen);
        t.dir("Data/empty folder");
        t.link("same.txt", "Data/link");
        t.link("nowhere/at/all", "Data/dangling");
        ::mkfifo(t.path("Data/fifo").c_str(), 0644);
        t.setTime("Data/fifo", kWhen);
        t.mode("Data/locked", 0);      // cannot be opened
        t.mode("Data/listable", 0444); // read, not searched
        d = t.path("Data");
        // A user without privileges must reach the branch and write the catalogue.
        ::chmod(t.root().c_str(), 0777);
        db = store.Location();
        t.dir("cat");
        ::chmod(t.path("cat").c_str(), 0777);
    }
    ~Branch() {
        t.mode("Data/locked", 0755);
        t.mode("Data/listable", 0755);
    }
    // listavo-cli as the user the permissions apply to.
    CliResult cli(const std::string& args) const {
        return RunShell(AsNobodyPrefix() + std::string(LISTAVO_CLI) + " " + args);
    }
    std::string cat() const { return " --catalogue " + ShellQuote(db) + " "; }
};

// The listing commands, each as run on the disk (FOLDER appended) and on the snapshot.
const std::vector<std::string> kCommands = {
    "dirs",
    "names --no-header",
    "names --no-header --relative --mask '*.txt'",
    "all --no-header",
    "all --no-header --mask 'a*'",
    "summary",
    "outline",
    "files --no-header",
    "sizes --no-header --width 20",
    "times --no-header",
    "details --no-header",
    "column --mode 1",
    "column --mode 2",
    "column --mode 3",
    "column --mode 4",
    "export --format csv",
    "export --format json",
    "export --format html",
};

// The export's own times (when it ran) are the snapshot's in the catalogue's export.
std::string withoutWalkTimes(const std::string& text) {
    static const std::regex times(R"re(("walk(Started|Finished)":")[^"\n]*)re");
    return std::regex_replace(text, times, "$1");
}

std::vector<std::string> sortedLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
        lines.push_back(text.substr(from, end - from));
    std::sort(lines.begin(), lines.end());
    return lines;
}

struct Listing {
    int code;
    std::string out, err;
};

std::vector<Listing> listAll(const Branch& b, const std::string& snapshot,
                             const std::string& inside = "") {
    std::vector<Listing> out;
    for (const std::string& command : kCommands) {
        const CliResult r = snapshot.empty() ? b.cli(command + " " + ShellQuote(b.d + inside))
                                             : b.cli(command + " --snapshot " + snapshot + b.cat() +
                                                     ShellQuote(inside.empty() ? "/" : inside));
        out.push_back({r.code, withoutWalkTimes(r.out), r.err});
    }
    return out;
}

// Each case runs against an SQLite file and a PostgreSQL database.
class CatalogueCli : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        TestCatalogue probe(GetParam());
        if (!probe.Available())
            GTEST_SKIP() << probe.Why();
    }
};

TEST_P(CatalogueCli, EveryListingOfASnapshotIsTheLiveOne) {
    Branch b(GetParam());
    const std::vector<Listing> live = listAll(b, "");
    const std::vector<Listing> liveSub = listAll(b, "", "/sub");
    const CliResult added = b.cli("catalogue add --name Backup" + b.cat() + ShellQuote(b.d));
    ASSERT_EQ(added.code, b.unprivileged ? 3 : 0) << added.err;
    ASSERT_NE(added.out.find("added Backup@1"), std::string::npos) << added.out;

    // The disk is gone: the catalogue alone answers.
    std::filesystem::remove_all(b.d + "/sub");
    b.t.mode("Data/locked", 0755);
    b.t.mode("Data/listable", 0755);
    std::filesystem::remove_all(b.d);
    const std::vector<Listing> catalogued = listAll(b, "Backup");
    const std::vector<Listing> catalogedSub = listAll(b, "Backup@1", "/sub");
    for (size_t i = 0; i < kCommands.size(); ++i) {
        SCOPED_TRACE(kCommands[i]);
        EXPECT_EQ(catalogued[i].out, live[i].out);
        EXPECT_EQ(catalogued[i].code, live[i].code) << catalogued[i].err;
        // The same folders are named; the detail listing names them as it reads them, which
        // on the disk is in the folder's own order.
        EXPECT_EQ(sortedLines(catalogued[i].err), sortedLines(live[i].err));
        EXPECT_EQ(catalogedSub[i].out, liveSub[i].out);
        EXPECT_EQ(catalogedSub[i].code, liveSub[i].code) << catalogedSub[i].err;
    }
    if (b.unprivileged) { // the folders that could not be read are named as they were
        EXPECT_NE(catalogued[0].err.find("locked"), std::string::npos);
    }
}

TEST_P(CatalogueCli, TheHeaderGivesTheSnapshotsTime) {
    Branch b(GetParam());
    const time_t before = ::time(nullptr);
    ASSERT_EQ(b.cli("catalogue add --name H" + b.cat() + ShellQuote(b.d)).code,
              b.unprivileged ? 3 : 0);
    const time_t after = ::time(nullptr);
    const CliResult live = b.cli("names " + ShellQuote(b.d));
    const CliResult r = b.cli("names --snapshot H" + b.cat());
    // Everything but the date line is the live listing's.
    ASSERT_EQ(r.out.substr(r.out.find('\n')), live.out.substr(live.out.find('\n')));
    std::tm tm{};
    const std::string date = r.out.substr(0, r.out.find('\n'));
    ASSERT_NE(::strptime(date.c_str(), " %d.%m.%Y %H:%M:%S", &tm), nullptr) << date;
    tm.tm_isdst = -1;
    const time_t shown = ::mktime(&tm);
    EXPECT_GE(shown, before);
    EXPECT_LE(shown, after);
}

TEST_P(CatalogueCli, CompareWithTheCatalogueAndBetweenSnapshots) {
    Branch b(GetParam());
    const std::string json = b.t.path("cat/before.json");
    ASSERT_EQ(
        b.cli("export --format json --output " + ShellQuote(json) + " " + ShellQuote(b.d)).code,
        b.unprivileged ? 3 : 0);
    ASSERT_EQ(b.cli("catalogue add --name S" + b.cat() + ShellQuote(b.d)).code,
              b.unprivileged ? 3 : 0);
    CliResult same = b.cli("compare --snapshot S" + b.cat());
    EXPECT_EQ(same.out, "0 new, 0 gone, 0 changed\n") << same.err;

    b.t.file("Data/sub/new.txt", 1, kWhen);
    b.t.file("Data/same.txt", 4, kWhen);
    std::filesystem::remove(b.d + "/empty");
    ASSERT_EQ(b.cli("catalogue add --name S" + b.cat() + ShellQuote(b.d)).code,
              b.unprivileged ? 3 : 0);
    const CliResult disk = b.cli("compare " + ShellQuote(json) + " " + ShellQuote(b.d));
    const CliResult catalogued = b.cli("compare --snapshot S@1" + b.cat() + ShellQuote(b.d));
    const CliResult between = b.cli("compare --snapshot S@1 --against S@2" + b.cat());
    EXPECT_EQ(disk.code, 1) << disk.err;
    EXPECT_NE(disk.out.find("+ sub/new.txt\n"), std::string::npos) << disk.out;
    EXPECT_EQ(catalogued.out, disk.out);
    EXPECT_EQ(catalogued.code, disk.code);
    EXPECT_EQ(between.out, disk.out);
    EXPECT_EQ(between.code, disk.code) << between.err;
}

TEST_P(CatalogueCli, SearchAgainstATableOfPatterns) {
    TempTree t;
    t.file("A/Report 2026.PDF");
    t.file("A/report-draft.txt");
    t.file("A/x/ab");
    t.file("A/x/Äpfel.txt");
    t.file("A/x/.git/HEAD"); // inside a hidden folder: not walked
    t.file("A/.profile");
    t.dir("A/reports");
    t.file("B/report.txt");
    TestCatalogue store(GetParam());
    const std::string db = " --catalogue " + ShellQuote(store.Location()) + " ";
    ASSERT_EQ(RunCli("catalogue add --name Old" + db + ShellQuote(t.path("B"))).code, 0);
    ASSERT_EQ(RunCli("catalogue add --name One" + db + ShellQuote(t.path("A"))).code, 0);
    t.file("B/newer.txt");
    ASSERT_EQ(RunCli("catalogue add --name Old" + db + ShellQuote(t.path("B"))).code, 0);

    struct Case {
        std::string options;
        std::string expected;
        int code;
    };
    const std::vector<Case> cases = {
        {"report", "Old:/report.txt\nOne:/Report 2026.PDF\nOne:/report-draft.txt\nOne:/reports\n",
         0},
        {"--case-sensitive Report", "One:/Report 2026.PDF\n", 0},
        {"--case-sensitive REPORT", "", 1},
        {"ab", "One:/x/ab\n", 0},         // two characters: no trigram serves
        {"b", "One:/x/ab\n", 0},          // one character
        {"äPF", "One:/x/Äpfel.txt\n", 0}, // letter case beyond ASCII
        {"--glob 'report*'",
         "Old:/report.txt\nOne:/Report 2026.PDF\nOne:/report-draft.txt\nOne:/reports\n", 0},
        {"--glob --case-sensitive 'report*'",
         "Old:/report.txt\nOne:/report-draft.txt\nOne:/reports\n", 0},
        {"--glob '*.[tT][xX][tT]'",
         "Old:/newer.txt\nOld:/report.txt\nOne:/report-draft.txt\nOne:/x/Äpfel.txt\n", 0},
        {"--glob 're?ort.txt'", "Old:/report.txt\n", 0},
        {"HEAD", "", 1},             // never walked
        {"git", "One:/x/.git\n", 0}, // the hidden folder itself is listed
        {"prof", "One:/.profile\n", 0},
        {"--limit 2 report", "Old:/report.txt\nOne:/Report 2026.PDF\n", 0},
        {"--count report", "4\n", 0},
        {"--snapshot Old@1 newer", "", 1},
        {"--snapshot Old newer", "Old:/newer.txt\n", 0},
        {"--snapshot Gone report", "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const CliResult r = RunCli("catalogue search" + db + c.options);
        EXPECT_EQ(r.out, c.expected);
        EXPECT_EQ(r.code, c.code) << r.err;
    }
}

TEST_P(CatalogueCli, ImportedExportListsAsTheDiskDid) {
    Branch b(GetParam());
    const std::string json = b.t.path("cat/e.json");
    b.cli("export --format json --output " + ShellQuote(json) + " " + ShellQuote(b.d));
    const CliResult imported = b.cli("catalogue import" + b.cat() + ShellQuote(json));
    ASSERT_EQ(imported.code, 0) << imported.err;
    for (const std::string command :
         {"all --no-header", "names --no-header", "dirs", "summary", "export --format json"}) {
        SCOPED_TRACE(command);
        const CliResult live = b.cli(command + " " + ShellQuote(b.d));
        const CliResult r = b.cli(command + " --snapshot Data" + b.cat());
        EXPECT_EQ(withoutWalkTimes(r.out), withoutWalkTimes(live.out));
        EXPECT_EQ(r.code, live.code) << r.err;
    }
    const CliResult list = b.cli("catalogue list" + b.cat());
    EXPECT_EQ(list.out.rfind("Data\t1\t", 0), 0u) << list.out;
}

TEST_P(CatalogueCli, RemoveAndReplace) {
    TempTree t;
    t.file("A/one.txt");
    TestCatalogue store(GetParam());
    const std::string db = " --catalogue " + ShellQuote(store.Location()) + " ";
    const std::string a = ShellQuote(t.path("A"));
    ASSERT_EQ(RunCli("catalogue add" + db + a).code, 0);
    ASSERT_EQ(RunCli("catalogue add" + db + a).code, 0);
    EXPECT_EQ(RunCli("catalogue list" + db).out.size() > 0, true);
    ASSERT_EQ(RunCli("catalogue add --replace" + db + a).code, 0);
    CliResult list = RunCli("catalogue list" + db);
    EXPECT_EQ(list.out.rfind("A\t3\t", 0), 0u) << list.out;
    EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 1);
    EXPECT_EQ(RunCli("catalogue remove" + db + "A@3").out, "removed 1 snapshot\n");
    EXPECT_EQ(RunCli("catalogue list" + db).out, "");
    EXPECT_EQ(RunCli("catalogue search" + db + "one").code, 1);
    EXPECT_EQ(RunCli("catalogue remove" + db + "A").code, 2);
}

INSTANTIATE_TEST_SUITE_P(, CatalogueCli, testing::ValuesIn(TestCatalogue::Stores()),
                         [](const testing::TestParamInfo<std::string>& i) { return i.param; });

} // namespace
