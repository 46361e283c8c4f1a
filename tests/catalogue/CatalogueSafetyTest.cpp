// SPDX-License-Identifier: GPL-3.0-or-later
// What the catalogue must survive: bad input (one line, exit code 2, the catalogue as it
// was), a kill during an add, two adds and a search at once, a catalogue in use, one that
// may only be read, a full disk.

#include "CliRun.h"
#include "Files.h"
#include "TempTree.h"
#include "Waits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Runs the command-line program against SQLite catalogues in a temporary tree and checks its exit
// codes, its messages and what the catalogue holds afterwards. A typical test adds a snapshot,
// keeps the output of a list or search, puts the catalogue in trouble and compares. RunCli and
// RunShell wait for their command; where processes must overlap, spawn starts one and waitFor
// collects it. The sqlite helper goes to the database file directly, to alter it or to check its
// integrity.
extern char** environ;

namespace {

// A tree big enough that an add takes a while: folders of many files.
void makeTree(TempTree& t, const std::string& top, int folders, int files) {
    // Names recur in every folder and file i is i bytes long, so makeTree(t, "Two", 2, 30) gives
    // 60 files under only 30 names.
    for (int f = 0; f < folders; ++f)
        for (int i = 0; i < files; ++i)
            t.file(top + "/folder" + std::to_string(f) + "/file-" + std::to_string(i) + ".dat",
                   uint64_t(i));
}

// Returns what sqlite3 prints, line end included, hence the comparisons with "ok\n". No exit code
// comes back, so a failed statement shows only in the text or in a later check.
std::string sqlite(const std::string& db, const std::string& sql) {
    return RunShell("sqlite3 " + ShellQuote(db) + " " + ShellQuote(sql)).out;
}

// Returns without waiting, so the caller can kill the program or run others beside it. args[0] is
// only the name the program sees; the file that runs is LISTAVO_CLI. Each pid must go to waitFor
// once.
pid_t spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    posix_spawn(&pid, LISTAVO_CLI, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Folds both ways of ending into one number, as a shell does: the exit code, or 128 plus the
// signal, so SIGKILL (9) gives 137.
int waitFor(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(CatalogueSafety, BadInputIsOneLineAndChangesNothing) {
    TempTree t;
    t.file("A/one.txt");
    const std::string db = t.path("c.db");
    const std::string cat = " --catalogue " + ShellQuote(db) + " ";
    ASSERT_EQ(RunCli("catalogue add" + cat + ShellQuote(t.path("A"))).code, 0);
    const std::string before = RunCli("catalogue list" + cat).out;
    t.file("plain.txt", 100);
    WriteFile(t.path("not-export.json"), "{\"format\":\"something-else\",\"entries\":[]}");
    WriteFile(
        t.path("cut.json"),
        "{\"format\":\"listavo-export\",\"formatVersion\":2,\"root\":\"/x\",\"entries\":[{\"pa");
    struct Case {
        std::string args;
        std::string says;
    };
    // Each message must contain its phrase, so a case cannot pass by failing for another reason.
    // The name x@12 is refused because, as a reference, it would mean snapshot 12 of x.
    const std::vector<Case> cases = {
        {"catalogue list --catalogue " + ShellQuote(t.path("plain.txt")), "not a catalogue"},
        {"catalogue add --catalogue " + ShellQuote(t.path("plain.txt")) + " " +
             ShellQuote(t.path("A")),
         "not a catalogue"},
        {"catalogue import" + cat + ShellQuote(t.path("not-export.json")),
         "not a Listavo snapshot"},
        {"catalogue import" + cat + ShellQuote(t.path("cut.json")), "cut short"},
        {"catalogue import" + cat + ShellQuote(t.path("missing.json")), "cannot open"},
        {"catalogue remove" + cat + "Nothing", "no snapshot Nothing"},
        {"all --snapshot Nothing" + cat, "no snapshot Nothing"},
        {"compare --snapshot A --against Nothing" + cat, "no snapshot Nothing"},
        {"catalogue add --name 'x@12'" + cat + ShellQuote(t.path("A")), "@"},
        {"catalogue add" + cat + ShellQuote(t.path("missing")), "cannot read folder"},
        {"catalogue list --catalogue " + ShellQuote(t.path("A")), "is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const CliResult r = RunCli(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    EXPECT_EQ(ReadFile(t.path("plain.txt")), std::string(100, '\0'));
    EXPECT_EQ(RunCli("catalogue list" + cat).out, before);

    // A catalogue of a newer version is refused, by reading and by writing commands.
    sqlite(db, "PRAGMA user_version = 99");
    // user_version is a number SQLite keeps in the file's header for the application's use; 99 is
    // far above the 3 written in the next test.
    for (const std::string command : {"catalogue list", "catalogue search one"}) {
        const CliResult r = RunCli(command + cat);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find("newer Listavo"), std::string::npos) << r.err;
    }
}

// A catalogue as version 2 left it, its postings in a WITHOUT ROWID table with long rows:
// it is searched as it is, and the first change brings it to version 3 with every hit kept.
TEST(CatalogueSafety, AVersionTwoCatalogueKeepsItsHitsThroughTheStep) {
    TempTree t;
    makeTree(t, "One", 4, 600); // a name in 4 folders: 600 names with folder lists
    makeTree(t, "Two", 2, 30);
    const std::string db = t.path("c.db");
    const std::string cat = " --catalogue " + ShellQuote(db) + " ";
    ASSERT_EQ(RunCli("catalogue add" + cat + ShellQuote(t.path("One"))).code, 0);
    // "file-12" matches file-12 and file-120 to file-129, 11 names in 4 folders, so 44 hits.
    const std::string hits = RunCli("catalogue search" + cat + "file-12").out;
    const std::string count = RunCli("catalogue search --count" + cat + ".dat").out;
    ASSERT_EQ(count, "2400\n");
    // The table is rebuilt in one transaction: copy the rows, drop the old table, take over its
    // name. Dropping it drops its indexes too, so postings_snapshot is made again before the
    // version is set back to 2.
    sqlite(db, "BEGIN; CREATE TABLE old(name INTEGER NOT NULL, snapshot INTEGER NOT NULL, "
               "count INTEGER NOT NULL, folders BLOB NOT NULL, PRIMARY KEY(name, snapshot)) "
               "WITHOUT ROWID; INSERT INTO old SELECT * FROM postings; DROP TABLE postings; "
               "ALTER TABLE old RENAME TO postings; "
               "CREATE INDEX postings_snapshot ON postings(snapshot); "
               "PRAGMA user_version = 2; COMMIT;");
    // Confirms that the old form is in place before the program meets it, since sqlite() returns
    // no exit code.
    ASSERT_NE(
        sqlite(db, "SELECT sql FROM sqlite_schema WHERE name = 'postings'").find("WITHOUT ROWID"),
        std::string::npos);

    EXPECT_EQ(RunCli("catalogue search" + cat + "file-12").out, hits);
    EXPECT_EQ(RunCli("catalogue search --count" + cat + ".dat").out, count);
    // Searching must not convert the file: the version is still 2 after both searches.
    EXPECT_EQ(sqlite(db, "PRAGMA user_version"), "2\n");

    ASSERT_EQ(RunCli("catalogue add" + cat + ShellQuote(t.path("Two"))).code, 0);
    EXPECT_EQ(sqlite(db, "PRAGMA user_version"), "3\n");
    EXPECT_EQ(
        sqlite(db, "SELECT sql FROM sqlite_schema WHERE name = 'postings'").find("WITHOUT ROWID"),
        std::string::npos);
    // Two also holds a file-12.dat in each folder, so the search is confined to One to be
    // comparable with the earlier hits.
    EXPECT_EQ(RunCli("catalogue search --snapshot One" + cat + "file-12").out, hits);
    EXPECT_EQ(RunCli("catalogue search --count --snapshot One" + cat + ".dat").out, count);
    // 2400 files of One and 60 of Two; removing One must leave just the 60, so none of its hits
    // may linger in the converted table.
    EXPECT_EQ(RunCli("catalogue search --count" + cat + ".dat").out, "2460\n");
    ASSERT_EQ(RunCli("catalogue remove One" + cat).code, 0);
    EXPECT_EQ(RunCli("catalogue search --count" + cat + ".dat").out, "60\n");
    EXPECT_EQ(sqlite(db, "PRAGMA integrity_check"), "ok\n");
}

TEST(CatalogueSafety, ReadOnlyCatalogueStillSearches) {
    if (AsNobodyPrefix().empty())
        GTEST_SKIP() << "runs as an ordinary user: the file's permissions are the test";
    TempTree t;
    t.file("A/one.txt");
    ::chmod(t.root().c_str(), 0755);
    const std::string cat = " --catalogue " + ShellQuote(t.path("c.db")) + " ";
    ASSERT_EQ(RunCli("catalogue add" + cat + ShellQuote(t.path("A"))).code, 0);
    ::chmod(t.path("c.db").c_str(), 0644);
    // The other user may read the catalogue (0644) and enter its folder (0755) but may write to
    // neither, so the search has to work without creating a file beside the database.
    const std::string nobody = AsNobodyPrefix() + LISTAVO_CLI + " ";
    const CliResult search = RunShell(nobody + "catalogue search" + cat + "one");
    EXPECT_EQ(search.out, "A:/one.txt\n") << search.err;
    const CliResult add =
        RunShell(nobody + "catalogue add --name B" + cat + ShellQuote(t.path("A")));
    EXPECT_EQ(add.code, 2);
    EXPECT_EQ(std::count(add.err.begin(), add.err.end(), '\n'), 1) << add.err;
    EXPECT_EQ(RunCli("catalogue list" + cat).out.find("B\t"), std::string::npos);
}

TEST(CatalogueSafety, ACatalogueInUseIsSaidSo) {
    TempTree t;
    t.file("A/one.txt");
    const std::string db = t.path("c.db");
    const std::string cat = " --catalogue " + ShellQuote(db) + " ";
    ASSERT_EQ(RunCli("catalogue add" + cat + ShellQuote(t.path("A"))).code, 0);
    const std::string before = RunCli("catalogue list" + cat).out;
    // Another program holds the write lock until its standard input ends.
    const std::string fifo = t.path("hold");
    ::mkfifo(fifo.c_str(), 0600);
    // It waits for the lock itself should anything still hold it for a moment.
    const std::string holder = "(echo '.timeout 10000'; echo 'BEGIN IMMEDIATE; SELECT 1;'; cat " +
                               ShellQuote(fifo) + ") | sqlite3 " + ShellQuote(db) + " >/dev/null &";
    // The echoes open a transaction, then cat blocks on the fifo, which keeps sqlite3's input open
    // and the transaction with it. The & lets RunShell return while the lock is held.
    RunShell(holder);
    // Opening a fifo for writing blocks until a reader has it open. That proves only that cat
    // runs, not that sqlite3 has begun its transaction, hence the probe below.
    const int keep = ::open(fifo.c_str(), O_WRONLY); // the holder is reading it now
    ASSERT_GE(keep, 0);
    // Wait until the holder has the lock: a write of our own fails at once.
    const bool held = WaitUntil(
        [&] {
            // Removing a snapshot that does not exist changes nothing, whether or not the lock is
            // free. Once the holder has it, the error becomes "in use" instead of "no snapshot
            // Nothing".
            const CliResult probe =
                RunShell("LISTAVO_CATALOGUE_TIMEOUT=0 " + std::string(LISTAVO_CLI) +
                         " catalogue remove" + cat + "Nothing");
            return probe.err.find("in use") != std::string::npos;
        },
        60000);
    // ASSERT_TRUE leaves the function at once, so the fifo is closed first; otherwise the holder
    // would go on waiting for its end.
    if (!held)
        ::close(keep);
    ASSERT_TRUE(held) << "the other program never took the write lock";
    const CliResult r = RunShell("LISTAVO_CATALOGUE_TIMEOUT=1 " + std::string(LISTAVO_CLI) +
                                 " catalogue add --name B" + cat + ShellQuote(t.path("A")));
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("in use by another program"), std::string::npos) << r.err;
    // Reading goes on meanwhile.
    EXPECT_EQ(RunCli("catalogue search" + cat + "one").out, "A:/one.txt\n");
    ::close(keep);
    EXPECT_EQ(RunCli("catalogue list" + cat).out, before);
}

TEST(CatalogueSafety, KilledAddLeavesTheCatalogueAsItWas) {
    TempTree t;
    makeTree(t, "Big", 40, 250);
    t.file("Small/one.txt");
    const std::string db = t.path("c.db");
    const std::string cat = " --catalogue " + ShellQuote(db) + " ";
    ASSERT_EQ(RunCli("catalogue add" + cat + ShellQuote(t.path("Small"))).code, 0);
    const std::string before = RunCli("catalogue list" + cat).out;

    // How long a whole add takes here, so that the kills fall anywhere within it.
    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::string> add = {"listavo-cli", "catalogue",   "add", "--name",
                                          "Big",         "--catalogue", db,    t.path("Big")};
    ASSERT_EQ(waitFor(spawn(add)), 0);
    const auto whole = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(RunCli("catalogue remove" + cat + "Big").code, 0);

    std::mt19937 random(std::random_device{}());
    for (int round = 0; round < 6; ++round) {
        const pid_t pid = spawn(add);
        // A delay near 0 may strike before the program has opened the catalogue, one near the
        // upper end after its commit; both outcomes are allowed for below.
        std::uniform_int_distribution<long> at(
            0, std::chrono::duration_cast<std::chrono::microseconds>(whole).count());
        const long delay = at(random);
        SCOPED_TRACE("killed after " + std::to_string(delay) + " µs");
        ::usleep(useconds_t(delay)); // the point of the kill, not a wait for anything
        ::kill(pid, SIGKILL);
        // Reaping the child makes sure that it has ended and its locks are released before the
        // catalogue is examined.
        waitFor(pid);
        EXPECT_EQ(sqlite(db, "PRAGMA integrity_check"), "ok\n");
        // Killed before its commit, nothing of the add is there; killed after it (before
        // the process ended), the whole snapshot is. Never a part.
        const std::string after = RunCli("catalogue list" + cat).out;
        // Small's one.txt does not contain "file-", so the count is that of Big alone: 40 folders
        // of 250 files, or 0.
        const std::string count = RunCli("catalogue search --count" + cat + "file-").out;
        if (after.find("Big\t") != std::string::npos) {
            EXPECT_EQ(count, "10000\n");
            // The 41 folders are the 40 made by makeTree and the top folder itself.
            EXPECT_NE(after.find("\t10000\t41\t"), std::string::npos) << after;
            EXPECT_EQ(RunCli("catalogue remove" + cat + "Big").code, 0);
        } else {
            EXPECT_EQ(after, before);
            EXPECT_EQ(count, "0\n");
        }
    }
}

TEST(CatalogueSafety, TwoAddsAndASearchAtOnce) {
    TempTree t;
    makeTree(t, "One", 20, 200);
    makeTree(t, "Two", 20, 200);
    const std::string db = t.path("c.db");
    const std::string cat = " --catalogue " + ShellQuote(db) + " ";
    // Seed creates the catalogue before the two adds start, and gives the search a finished
    // snapshot to look in.
    ASSERT_EQ(RunCli("catalogue add --name Seed" + cat + ShellQuote(t.path("One/folder0"))).code,
              0);
    const pid_t one = spawn(
        {"listavo-cli", "catalogue", "add", "--name", "One", "--catalogue", db, t.path("One")});
    const pid_t two = spawn(
        {"listavo-cli", "catalogue", "add", "--name", "Two", "--catalogue", db, t.path("Two")});
    // Searches answer while both add.
    const CliResult during = RunCli("catalogue search --snapshot Seed" + cat + "file-1.dat");
    EXPECT_EQ(during.code, 0) << during.err;
    // SQLite admits one writer at a time, so both adds ending with 0 means that neither gave up
    // where they met.
    EXPECT_EQ(waitFor(one), 0);
    EXPECT_EQ(waitFor(two), 0);
    EXPECT_EQ(sqlite(db, "PRAGMA integrity_check"), "ok\n");
    EXPECT_EQ(RunCli("catalogue search --count --snapshot One" + cat + "file-").out, "4000\n");
    EXPECT_EQ(RunCli("catalogue search --count --snapshot Two" + cat + "file-").out, "4000\n");
}

TEST(CatalogueSafety, FullDiskDuringAnAdd) {
    TempTree t;
    const std::string small = t.dir("small");
    if (::mount("listavo-test", small.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here (not root)";
    makeTree(t, "Big", 30, 200);
    t.file("A/one.txt");
    const std::string db = small + "/c.db";
    const std::string cat = " --catalogue " + ShellQuote(db) + " ";
    // Temporary files of programs that honour TMPDIR then draw on the same 256 KiB instead of
    // finding room elsewhere.
    const std::string env = "TMPDIR=" + ShellQuote(small) + " ";
    // From the mount on the checks are EXPECTs, which carry on after a failure, so the unmount at
    // the end is still reached.
    EXPECT_EQ(RunShell(env + LISTAVO_CLI + " catalogue add" + cat + ShellQuote(t.path("A"))).code,
              0);
    const std::string before = RunCli("catalogue list" + cat).out;
    const CliResult r =
        RunShell(env + LISTAVO_CLI + " catalogue add" + cat + ShellQuote(t.path("Big")));
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("disk is full"), std::string::npos) << r.err;
    EXPECT_EQ(RunCli("catalogue list" + cat).out, before);
    EXPECT_EQ(sqlite(db, "PRAGMA integrity_check"), "ok\n");
    ::umount2(small.c_str(), MNT_DETACH);
}

} // namespace
