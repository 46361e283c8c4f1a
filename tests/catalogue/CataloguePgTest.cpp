// SPDX-License-Identifier: GPL-3.0-or-later
// What only the PostgreSQL store brings: TLS when the server offers it, passwords from
// libpq's own places, a role's rights, connections that fail or drop (one line, exit code
// 2, nothing half-written), and many processes at once, on a throwaway cluster.

#include "Catalogue.h"
#include "CliRun.h"
#include "ExportWalk.h"
#include "Files.h"
#include "PgConnection.h"
#include "TempTree.h"
#include "TestCatalogue.h"
#include "Waits.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

using namespace listavo;

std::string cat(const std::string& location) {
    return " --catalogue " + ShellQuote(location) + " ";
}

int lines(const std::string& text) {
    return int(std::count(text.begin(), text.end(), '\n'));
}

// A branch big enough that an add takes a moment.
void makeTree(TempTree& t, const std::string& top, int folders, int files) {
    for (int f = 0; f < folders; ++f)
        for (int i = 0; i < files; ++i)
            t.file(top + "/folder" + std::to_string(f) + "/file-" + std::to_string(i) + ".dat",
                   uint64_t(i));
}

struct Child {
    pid_t pid = -1;
    std::string err;
};

// listavo-cli with `args` in the background, its standard error into `errFile`.
pid_t spawnCli(const std::vector<std::string>& args, const std::string& errFile) {
    std::vector<std::string> all = {LISTAVO_CLI};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = -1;
    posix_spawn(&pid, LISTAVO_CLI, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int waitFor(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The number of rows of `table` everyone sees.
int rows(const std::string& location, const std::string& table) {
    pg::Connection c(location);
    return int(c.exec(("SELECT count(*) FROM " + table).c_str()).integer(0, 0));
}

TEST(CataloguePg, TlsWhenTheServerOffersIt) {
    PgCluster tls(true);
    if (!tls.Running())
        GTEST_SKIP() << tls.Why();
    ::setenv("PGPASSWORD", PgCluster::Password, 1);
    ::unsetenv("PGSSLMODE");
    pg::Connection c(tls.Uri());
    EXPECT_EQ(c.exec("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()").integer(0, 0), 1);

    // Without TLS on offer the same location connects in plain text.
    TestCatalogue plain("postgresql");
    if (!plain.Available())
        GTEST_SKIP() << plain.Why();
    pg::Connection d(plain.Location());
    EXPECT_EQ(d.exec("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()").integer(0, 0), 0);
    // And a catalogue works over TLS as over the plain connection.
    TempTree t;
    t.file("A/x.txt", 1);
    ASSERT_EQ(RunCli("catalogue add" + cat(tls.Uri()) + ShellQuote(t.path("A"))).code, 0);
    EXPECT_EQ(RunCli("catalogue search" + cat(tls.Uri()) + "x.t").out, "A:/x.txt\n");
}

TEST(CataloguePg, PasswordsComeFromLibpqsOwnPlaces) {
    TestCatalogue c("postgresql");
    if (!c.Available())
        GTEST_SKIP() << c.Why();
    PgCluster& pg = TestCatalogue::Cluster();
    pg.Sql("CREATE ROLE auditor LOGIN PASSWORD 'right'");
    const std::string pgpass = pg.PgPassFile("auditor", "right");
    const std::string db = c.Location().substr(
        c.Location().rfind('/') + 1, c.Location().find('?') - c.Location().rfind('/') - 1);
    const std::string auditor = pg.Uri("auditor", db);
    pg.Sql("GRANT ALL ON DATABASE " + db + " TO auditor; ALTER DATABASE " + db +
           " OWNER TO auditor");
    const std::string noEnv = "env -u PGPASSWORD PGPASSFILE=" + ShellQuote(pgpass) + " ";
    TempTree t;
    t.file("A/x.txt", 1);
    const CliResult add =
        RunShell(noEnv + LISTAVO_CLI + " catalogue add" + cat(auditor) + ShellQuote(t.path("A")));
    EXPECT_EQ(add.code, 0) << add.err;

    struct Case {
        std::string line, says;
    };
    const std::string port = std::to_string(pg.Port());
    const std::vector<Case> cases = {
        // A password in the location is refused before anything is sent.
        {std::string(LISTAVO_CLI) + " catalogue list --catalogue postgresql://auditor:right@" +
             "127.0.0.1:" + port + "/" + db,
         "~/.pgpass"},
        {std::string(LISTAVO_CLI) + " catalogue list --catalogue " +
             ShellQuote("host=127.0.0.1 port=" + port +
                        " user=auditor password=right dbname=" + db),
         "~/.pgpass"},
        {"env -u PGPASSWORD PGPASSFILE=/nonexistent " + std::string(LISTAVO_CLI) +
             " catalogue list" + cat(auditor),
         "password"},
        {"env PGPASSWORD=wrong " + std::string(LISTAVO_CLI) + " catalogue list" + cat(auditor),
         "password authentication failed"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        const CliResult r = RunShell(k.line);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(lines(r.err), 1) << r.err;
        EXPECT_NE(r.err.find(k.says), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("right"), std::string::npos) << r.err; // never said back
    }
}

TEST(CataloguePg, ARoleThatMayOnlyReadSearchesAndCannotAdd) {
    TestCatalogue c("postgresql");
    if (!c.Available())
        GTEST_SKIP() << c.Why();
    PgCluster& pg = TestCatalogue::Cluster();
    TempTree t;
    t.file("A/report.txt", 1);
    ASSERT_EQ(RunCli("catalogue add" + cat(c.Location()) + ShellQuote(t.path("A"))).code, 0);
    const std::string db = c.Location().substr(
        c.Location().rfind('/') + 1, c.Location().find('?') - c.Location().rfind('/') - 1);
    pg.Sql("CREATE ROLE reader LOGIN PASSWORD '" + std::string(PgCluster::Password) + "'");
    pg.Sql("GRANT SELECT ON ALL TABLES IN SCHEMA public TO reader", db);
    const std::string reader = " --catalogue " + ShellQuote(pg.Uri("reader", db)) + " ";

    EXPECT_EQ(RunCli("catalogue search" + reader + "report").out, "A:/report.txt\n");
    EXPECT_EQ(lines(RunCli("catalogue list" + reader).out), 1);
    const CliResult names = RunCli("names --no-header --snapshot A" + reader + "/");
    EXPECT_EQ(names.code, 0) << names.err;
    EXPECT_NE(names.out.find("/report.txt\n"), std::string::npos) << names.out;

    const std::vector<std::string> refused = {
        "catalogue add" + reader + ShellQuote(t.path("A")),
        "catalogue remove" + reader + "A",
        "catalogue copy --from " + ShellQuote(c.Location()) + " --to " +
            ShellQuote(pg.Uri("reader", db)),
    };
    for (const std::string& args : refused) {
        SCOPED_TRACE(args);
        const CliResult r = RunCli(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(lines(r.err), 1) << r.err;
        EXPECT_NE(r.err.find("may"), std::string::npos) << r.err;
    }
    EXPECT_EQ(lines(RunCli("catalogue list" + cat(c.Location())).out), 1);
    EXPECT_EQ(rows(c.Location(), "folders"), 1);
}

TEST(CataloguePg, ConnectionFailuresAreOneLineWithinTheTimeout) {
    TestCatalogue c("postgresql");
    if (!c.Available())
        GTEST_SKIP() << c.Why();
    const std::vector<std::string> locations = {
        "postgresql://listavo@no-such-host.invalid/x",
        "postgres://listavo@127.0.0.1:1/x?connect_timeout=3",
        "host=127.0.0.1 port=1 dbname=x",
        "postgresql://listavo@10.255.255.1/x?connect_timeout=3", // perhaps never answers
        c.Location() + "&dbname=does_not_exist",
    };
    for (const std::string& location : locations) {
        SCOPED_TRACE(location);
        for (const char* command : {"catalogue list", "catalogue search x", "all --snapshot A"}) {
            const auto start = std::chrono::steady_clock::now();
            const CliResult r = RunCli(std::string(command) + cat(location));
            const auto took = std::chrono::steady_clock::now() - start;
            EXPECT_EQ(r.code, 2);
            EXPECT_EQ(lines(r.err), 1) << r.err;
            EXPECT_NE(r.err.find("cannot connect"), std::string::npos) << r.err;
            // The connect timeout (3 s here, for each address of the host) and no more.
            EXPECT_LT(took, std::chrono::seconds(10)) << command;
        }
    }
}

// libpq is loaded only when a PostgreSQL catalogue is named: a SQLite file needs none, and
// a PostgreSQL location without a usable libpq says what to install, in one line.
TEST(CataloguePg, WithoutLibpqOnlyPostgresqlLocationsFail) {
    TempTree t;
    t.file("A/one.txt");
    WriteFile(t.path("lib/libpq.so.5"), "not a library\n");
    const std::string env = "LD_LIBRARY_PATH=" + ShellQuote(t.path("lib")) + " ";
    const std::string file = cat(t.path("c.db"));
    ASSERT_EQ(RunShell(env + LISTAVO_CLI + " catalogue add" + file + ShellQuote(t.path("A"))).code,
              0);
    EXPECT_EQ(RunShell(env + LISTAVO_CLI + " catalogue search" + file + "one").out, "A:/one.txt\n");
    for (const std::string location : {"postgresql://listavo@localhost/x", "service=team"}) {
        const CliResult r = RunShell(env + LISTAVO_CLI + " catalogue list" + cat(location));
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(lines(r.err), 1) << r.err;
        EXPECT_NE(r.err.find("libpq.so.5 cannot be loaded"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("install the package libpq5"), std::string::npos) << r.err;
    }
}

// The server goes away while an add has its rows on the way: the add says so in one line
// and nothing of it is there when the server is back.
TEST(CataloguePg, ServerStoppedDuringAnAdd) {
    TestCatalogue c("postgresql");
    if (!c.Available())
        GTEST_SKIP() << c.Why();
    PgCluster& pg = TestCatalogue::Cluster();
    TempTree t;
    makeTree(t, "A", 20, 50);
    auto catalogue = OpenCatalogue(c.Location(), CatalogueAccess::ReadWrite);
    NewSnapshot s;
    s.name = "A";
    auto add = catalogue->beginAdd(s);
    ExportRequest request;
    request.root = t.path("A");
    ASSERT_EQ(ExportBranch(request, *add).status, ExportStatus::Completed);
    pg.Stop();
    try {
        add->commit();
        ADD_FAILURE() << "the add was committed without a server";
    } catch (const CatalogueError& e) {
        const std::string what = e.what();
        EXPECT_EQ(what.find('\n'), std::string::npos) << what;
        EXPECT_NE(what.find("connection"), std::string::npos) << what;
    }
    add.reset();
    catalogue.reset();
    pg.Start();
    ASSERT_TRUE(pg.Running()) << pg.Why();
    EXPECT_EQ(rows(c.Location(), "snapshots"), 0);
    EXPECT_EQ(rows(c.Location(), "folders"), 0);

    // The server goes away early in a walk: the add says it can take no more, and the walk
    // that feeds it stops there instead of reading the rest of the branch.
    makeTree(t, "W", 400, 100);
    catalogue = OpenCatalogue(c.Location(), CatalogueAccess::ReadWrite);
    add = catalogue->beginAdd(s);
    request.root = t.path("W");
    std::atomic<bool> halt{false};
    int passed = 0;
    WalkControl control;
    control.threads = 0; // folders pass one by one on this thread
    control.cancel = &halt;
    control.afterFolder = [&] {
        if (++passed == 3)
            pg.Stop();
        if (add->failing())
            halt = true;
    };
    EXPECT_EQ(ExportBranch(request, *add, control).status, ExportStatus::Cancelled);
    EXPECT_LT(passed, 200) << "the walk went on after the catalogue took no more";
    EXPECT_NE(add->problem().find("cannot write to the catalogue"), std::string::npos)
        << add->problem();
    EXPECT_THROW(add->commit(), CatalogueError);
    add.reset();
    catalogue.reset();
    pg.Start();
    ASSERT_TRUE(pg.Running()) << pg.Why();
    EXPECT_EQ(rows(c.Location(), "snapshots"), 0);

    // The command line: the add is under way (its COPY runs) when the server stops.
    const std::string err = t.path("add.err");
    makeTree(t, "B", 200, 100);
    const pid_t child =
        spawnCli({"catalogue", "add", "--catalogue", c.Location(), t.path("B")}, err);
    const bool copying = WaitUntil(
        [&] {
            return pg.Sql("SELECT count(*) FROM pg_stat_activity WHERE query LIKE 'COPY folders%'")
                       .find('1') == 0;
        },
        30000);
    pg.Stop();
    const int code = waitFor(child);
    pg.Start();
    ASSERT_TRUE(pg.Running()) << pg.Why();
    if (copying) {
        EXPECT_EQ(code, 2);
        EXPECT_EQ(lines(ReadFile(err)), 1) << ReadFile(err);
    }
    EXPECT_EQ(rows(c.Location(), "snapshots"), code == 0 ? 1 : 0);
    EXPECT_EQ(rows(c.Location(), "folders"), code == 0 ? 201 : 0);
}

TEST(CataloguePg, AKilledAddLeavesNothing) {
    TestCatalogue c("postgresql");
    if (!c.Available())
        GTEST_SKIP() << c.Why();
    PgCluster& pg = TestCatalogue::Cluster();
    TempTree t;
    makeTree(t, "A", 200, 100);
    const pid_t child =
        spawnCli({"catalogue", "add", "--catalogue", c.Location(), t.path("A")}, t.path("err"));
    WaitUntil(
        [&] {
            return pg.Sql("SELECT count(*) FROM pg_stat_activity WHERE query LIKE 'COPY folders%'")
                       .find('1') == 0;
        },
        30000);
    ::kill(child, SIGKILL);
    const int code = waitFor(child);
    EXPECT_EQ(rows(c.Location(), "snapshots"), code == 0 ? 1 : 0);
    EXPECT_EQ(rows(c.Location(), "folders"), code == 0 ? 201 : 0);
    // A kill that came after the commit (a fast machine) leaves the whole snapshot.
    if (code == 0)
        EXPECT_GT(rows(c.Location(), "postings"), 0);
    else
        EXPECT_EQ(rows(c.Location(), "postings"), 0);
    // The server ends the dead client's transaction; the catalogue takes the next add.
    ASSERT_EQ(
        RunCli("catalogue add --name Next" + cat(c.Location()) + ShellQuote(t.path("A"))).code, 0);
    EXPECT_EQ(RunCli("catalogue search --count" + cat(c.Location()) + "file-9.dat").out,
              code == 0 ? "400\n" : "200\n");
}

// Two adds and two searches from four processes at once all succeed; an add under way (its
// transaction open, its rows sent) keeps neither searches nor another add waiting.
TEST(CataloguePg, FourProcessesAtOnce) {
    TestCatalogue c("postgresql");
    if (!c.Available())
        GTEST_SKIP() << c.Why();
    TempTree t;
    makeTree(t, "A", 50, 100);
    makeTree(t, "B", 50, 100);
    ASSERT_EQ(RunCli("catalogue add --name Old" + cat(c.Location()) + ShellQuote(t.path("A"))).code,
              0);

    // An add held open in this process.
    auto catalogue = OpenCatalogue(c.Location(), CatalogueAccess::ReadWrite);
    NewSnapshot held;
    held.name = "Held";
    auto add = catalogue->beginAdd(held);
    ExportRequest request;
    request.root = t.path("B");
    ASSERT_EQ(ExportBranch(request, *add).status, ExportStatus::Completed);

    std::vector<pid_t> children = {
        spawnCli({"catalogue", "add", "--name", "A", "--catalogue", c.Location(), t.path("A")},
                 t.path("e1")),
        spawnCli({"catalogue", "add", "--name", "B", "--catalogue", c.Location(), t.path("B")},
                 t.path("e2")),
        spawnCli({"catalogue", "search", "--catalogue", c.Location(), "file-1"}, t.path("e3")),
        spawnCli({"catalogue", "search", "--count", "--catalogue", c.Location(), "folder"},
                 t.path("e4")),
    };
    for (size_t i = 0; i < children.size(); ++i)
        EXPECT_EQ(waitFor(children[i]), 0) << ReadFile(t.path("e" + std::to_string(i + 1)));
    EXPECT_GT(add->commit(), 0);
    const CliResult list = RunCli("catalogue list" + cat(c.Location()));
    EXPECT_EQ(lines(list.out), 4) << list.out;
    EXPECT_EQ(RunCli("catalogue search --count" + cat(c.Location()) + "file-99.dat").out,
              "200\n"); // A, B, Held, Old: 50 each
}

} // namespace
