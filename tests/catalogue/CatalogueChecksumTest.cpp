// SPDX-License-Identifier: GPL-3.0-or-later
// Checksums in the catalogue, against each store (an SQLite file and a PostgreSQL
// database): what add --checksum keeps is what sha256sum says, read back without the disk;
// --reuse reads only what changed in size or time; compare --content against the
// catalogue finds a flipped bit behind an unchanged size and time; a catalogue of the
// previous schema version is read as it is and brought up to date by the first add.

#include "CliRun.h"
#include "Files.h"
#include "TempTree.h"
#include "TestCatalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace {

const time_t kWhen = LocalTime(2026, 3, 1, 9, 30, 0);

class Checksums : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        cat_ = std::make_unique<TestCatalogue>(GetParam());
        if (!cat_->Available())
            GTEST_SKIP() << cat_->Why();
    }
    std::string cat() const { return " --catalogue " + ShellQuote(cat_->Location()) + " "; }
    void write(TempTree& t, const std::string& rel, const std::string& bytes) const {
        std::filesystem::create_directories(std::filesystem::path(t.path(rel)).parent_path());
        WriteFile(t.path(rel), bytes);
        t.setTime(rel, kWhen);
    }
    // Path -> checksum of the snapshot's files, from its CSV export (last column).
    std::map<std::string, std::string> stored(const std::string& snapshot,
                                              const std::string& algo = "sha256") const {
        const CliResult r =
            RunCli("export --format csv --checksum " + algo + " --snapshot " + snapshot + cat());
        EXPECT_EQ(r.code, 0) << r.err;
        std::map<std::string, std::string> out;
        std::istringstream lines(r.out);
        std::string line;
        std::getline(lines, line); // the names of the columns
        while (std::getline(lines, line)) {
            if (!line.empty() && line.back() == '\r') // RFC 4180 line ends
                line.pop_back();
            const std::string sum = line.substr(line.rfind(',') + 1);
            if (line.find(",file,") != std::string::npos)
                out[line.substr(0, line.find(','))] = sum;
        }
        return out;
    }
    std::unique_ptr<TestCatalogue> cat_;
};

// What sha256sum says of the files of `folder` (names relative to it).
std::map<std::string, std::string> sha256sum(const std::string& folder,
                                             const std::vector<std::string>& names) {
    std::string args;
    for (const std::string& n : names)
        args += " " + ShellQuote(n);
    const CliResult r = RunShell("cd " + ShellQuote(folder) + " && sha256sum --" + args);
    EXPECT_EQ(r.code, 0) << r.err;
    std::map<std::string, std::string> out;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        out[line.substr(66)] = line.substr(0, 64);
    return out;
}

void flipBit(const std::string& path, size_t at) {
    std::string bytes = ReadFile(path);
    bytes[at] = char(bytes[at] ^ 1);
    WriteFile(path, bytes);
}

TEST_P(Checksums, AddKeepsWhatSha256sumSaysAndGivesItBackWithoutTheDisk) {
    TempTree t;
    write(t, "D/plain.txt", "hello\n");
    write(t, "D/with space \xC3\xBC.bin", std::string(300000, 'x') + "end");
    write(t, "D/empty", "");
    write(t, "D/sub/deep.txt", "deeper\n");
    ASSERT_EQ(::mkfifo(t.path("D/fifo").c_str(), 0644), 0); // never opened: no hang
    t.link("plain.txt", "D/link");
    const std::map<std::string, std::string> expected =
        sha256sum(t.path("D"), {"plain.txt", "with space \xC3\xBC.bin", "empty", "sub/deep.txt"});

    const CliResult add =
        RunCli("catalogue add --checksum sha256 --name D" + cat() + ShellQuote(t.path("D")));
    ASSERT_EQ(add.code, 0) << add.err;
    EXPECT_EQ(add.err, "");
    EXPECT_NE(add.out.find("; sha256 of 4 files (4 read, 0 reused)\n"), std::string::npos)
        << add.out;
    ASSERT_EQ(RunCli("catalogue add --name Plain" + cat() + ShellQuote(t.path("D"))).code, 0);
    std::filesystem::remove_all(t.path("D"));

    EXPECT_EQ(stored("D"), expected);
    const std::string list = RunCli("catalogue list" + cat()).out;
    EXPECT_NE(list.find("\tsha256\nPlain\t"), std::string::npos) << list;
    EXPECT_EQ(list.substr(list.size() - 2), "\t\n") << list; // Plain: none

    struct Case {
        std::string args, error;
    };
    const std::vector<Case> refused = {
        {"--snapshot D --checksum md5", "holds sha256 checksums, not md5"},
        {"--snapshot Plain --checksum sha256", "holds no checksums"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.args);
        const CliResult r = RunCli("export --format json " + c.args + cat());
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    }
}

// A file that cannot be read: named on standard error, exit code 3, added without a
// checksum (run as the user nobody when the tests run as root).
TEST_P(Checksums, UnreadableFileIsNamedAndAddedWithoutChecksum) {
    TempTree t;
    write(t, "D/ok.txt", "ok\n");
    write(t, "D/secret.txt", "secret\n");
    t.mode("D/secret.txt", 0);
    ::chmod(t.root().c_str(), 0755);
    const CliResult add =
        RunShell(AsNobodyPrefix() + LISTAVO_CLI + " catalogue add --checksum sha256 --name U" +
                 cat() + ShellQuote(t.path("D")));
    t.mode("D/secret.txt", 0644);
    EXPECT_EQ(add.code, 3) << add.err;
    EXPECT_NE(add.err.find("cannot read file secret.txt: Permission denied\n"), std::string::npos)
        << add.err;
    EXPECT_NE(add.out.find("; sha256 of 1 files (1 read, 0 reused)\n"), std::string::npos)
        << add.out;
    const std::map<std::string, std::string> sums = stored("U");
    EXPECT_EQ(sums.at("secret.txt"), "");
    EXPECT_EQ(sums.at("ok.txt"), sha256sum(t.path("D"), {"ok.txt"}).at("ok.txt"));
}

TEST_P(Checksums, ReuseReadsOnlyFilesChangedInSizeOrTime) {
    TempTree t;
    write(t, "D/same.txt", "same\n");
    write(t, "D/silent.txt", "before\n");
    write(t, "D/touched.txt", "touched\n");
    write(t, "D/grown.txt", "grown\n");
    ASSERT_EQ(
        RunCli("catalogue add --checksum sha256 --name D" + cat() + ShellQuote(t.path("D"))).code,
        0);
    const std::map<std::string, std::string> first = stored("D");

    write(t, "D/silent.txt", "after!\n"); // same size, the time set back: looks unchanged
    t.setTime("D/touched.txt", kWhen + 1);
    write(t, "D/grown.txt", "grown bigger\n");
    write(t, "D/new.txt", "new\n");
    const CliResult again = RunCli("catalogue add --checksum sha256 --reuse D --name D" + cat() +
                                   ShellQuote(t.path("D")));
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_NE(again.out.find("; sha256 of 5 files (3 read, 2 reused)\n"), std::string::npos)
        << again.out;

    std::map<std::string, std::string> expected =
        sha256sum(t.path("D"), {"same.txt", "silent.txt", "touched.txt", "grown.txt", "new.txt"});
    ASSERT_NE(expected["silent.txt"], first.at("silent.txt"));
    expected["silent.txt"] = first.at("silent.txt"); // what --reuse means
    EXPECT_EQ(stored("D"), expected);
    // The digest kept is the old one: the disk against it shows the silent change.
    const CliResult content =
        RunCli("compare --content --snapshot D" + cat() + ShellQuote(t.path("D")));
    EXPECT_EQ(content.code, 1) << content.err;
    EXPECT_EQ(content.out, "! silent.txt\n0 new, 0 gone, 0 changed, 1 content changed\n");

    // Another algorithm reuses nothing, and says so.
    const CliResult md5 =
        RunCli("catalogue add --checksum md5 --reuse D --name M" + cat() + ShellQuote(t.path("D")));
    ASSERT_EQ(md5.code, 0) << md5.err;
    EXPECT_NE(md5.err.find("holds sha256 checksums, not md5: every file is read"),
              std::string::npos)
        << md5.err;
    EXPECT_NE(md5.out.find("(5 read, 0 reused)"), std::string::npos) << md5.out;
    EXPECT_EQ(RunCli("catalogue add --checksum md5 --reuse Nothing" + cat() + t.path("D")).code, 2);
}

TEST_P(Checksums, CompareContentAgainstTheCatalogueFindsAFlippedBit) {
    TempTree t;
    write(t, "D/photo.raw", std::string(70000, '\x5A'));
    write(t, "D/other.txt", "other\n");
    ASSERT_EQ(
        RunCli("catalogue add --checksum xxh128 --name D" + cat() + ShellQuote(t.path("D"))).code,
        0);
    ASSERT_EQ(RunCli("catalogue add --name Plain" + cat() + ShellQuote(t.path("D"))).code, 0);
    flipBit(t.path("D/photo.raw"), 65536);
    ASSERT_EQ(
        RunShell("touch -d @" + std::to_string(kWhen) + " " + ShellQuote(t.path("D/photo.raw")))
            .code,
        0);

    const std::string folder = ShellQuote(t.path("D"));
    const CliResult plain = RunCli("compare --snapshot D" + cat() + folder);
    EXPECT_EQ(plain.code, 0) << plain.out; // size and time see nothing
    const CliResult content = RunCli("compare --content --snapshot D" + cat() + folder);
    EXPECT_EQ(content.code, 1) << content.err;
    EXPECT_EQ(content.out, "! photo.raw\n0 new, 0 gone, 0 changed, 1 content changed\n");
    const CliResult none = RunCli("compare --content --snapshot Plain" + cat() + folder);
    EXPECT_EQ(none.code, 2);
    EXPECT_NE(none.err.find("holds no checksums"), std::string::npos) << none.err;
}

// A catalogue as version 1 made it: the checksum column not there, the version 1.
TEST_P(Checksums, CatalogueOfTheVersionBeforeIsReadAndMigrated) {
    TempTree t;
    write(t, "D/a.txt", "a\n");
    ASSERT_EQ(RunCli("catalogue add --name Old" + cat() + ShellQuote(t.path("D"))).code, 0);
    const std::string listed = RunCli("catalogue list" + cat()).out;
    const std::string names = RunCli("all --no-header --snapshot Old" + cat()).out;
    cat_->Sql(cat_->Postgres() ? "ALTER TABLE snapshots DROP COLUMN checksum; "
                                 "UPDATE catalogue_info SET schema_version = 1"
                               : "ALTER TABLE snapshots DROP COLUMN checksum; "
                                 "PRAGMA user_version = 1");

    // Read as it is: nothing is written to it.
    EXPECT_EQ(RunCli("catalogue list" + cat()).out, listed);
    EXPECT_EQ(RunCli("all --no-header --snapshot Old" + cat()).out, names);
    EXPECT_EQ(cat_->Sql(cat_->Postgres() ? "SELECT schema_version FROM catalogue_info"
                                         : "PRAGMA user_version"),
              "1\n");

    // The first add brings it up to date, and both snapshots work.
    const CliResult add =
        RunCli("catalogue add --checksum sha256 --name New" + cat() + ShellQuote(t.path("D")));
    ASSERT_EQ(add.code, 0) << add.err;
    EXPECT_EQ(cat_->Sql(cat_->Postgres() ? "SELECT schema_version FROM catalogue_info"
                                         : "PRAGMA user_version"),
              cat_->Postgres() ? "2\n" : "3\n");
    const std::string now = RunCli("catalogue list" + cat()).out;
    EXPECT_NE(now.find(listed), std::string::npos) << now;
    EXPECT_NE(now.find("\tsha256\n"), std::string::npos) << now;
    EXPECT_EQ(RunCli("all --no-header --snapshot Old" + cat()).out, names);
    EXPECT_EQ(stored("New"), sha256sum(t.path("D"), {"a.txt"}));
}

INSTANTIATE_TEST_SUITE_P(, Checksums, testing::ValuesIn(TestCatalogue::Stores()),
                         [](const testing::TestParamInfo<std::string>& i) { return i.param; });

} // namespace
