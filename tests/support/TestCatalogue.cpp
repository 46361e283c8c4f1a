// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestCatalogue.h"

#include "CliRun.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace {

// Numbers the databases of this process. With the pid in front, the first one of process 4711 is
// catalogue_4711_1.
std::atomic<int> databases{0};

// A new database on the cluster: its name.
std::string newDatabase() {
    PgCluster& pg = TestCatalogue::Cluster();
    const std::string name =
        "catalogue_" + std::to_string(::getpid()) + "_" + std::to_string(++databases);
    pg.Sql("CREATE DATABASE " + name, "postgres");
    return name;
}

} // namespace

PgCluster& TestCatalogue::Cluster() {
    // Built on the first call and destroyed at normal program exit, which stops the server. A
    // cluster that failed to start is kept too, so later calls give the same reason without
    // another try.
    static std::unique_ptr<PgCluster> cluster = [] {
        auto c = std::make_unique<PgCluster>();
        ::setenv("PGPASSWORD", PgCluster::Password, 1);
        return c;
    }();
    return *cluster;
}

TestCatalogue::TestCatalogue(const std::string& store) : postgres_(store == "postgresql") {
    if (postgres_) {
        if (!Cluster().Running()) {
            why_ = Cluster().Why();
            return;
        }
        database_ = newDatabase();
        location_ = Cluster().Uri("listavo", database_);
        return;
    }
    char dir[] = "/tmp/listavo-catalogue-XXXXXX";
    if (!::mkdtemp(dir)) {
        why_ = "no temporary folder";
        return;
    }
    folder_ = dir;
    // The commands may run as the user nobody (permission tests as root).
    std::filesystem::permissions(folder_, std::filesystem::perms::all);
    // Only a path: no file is made here.
    location_ = folder_ + "/catalogue.db";
}

TestCatalogue::~TestCatalogue() {
    // Empty for PostgreSQL, whose databases stay until the cluster itself is removed.
    if (!folder_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
}

// For PostgreSQL the database is created at once; for SQLite the answer is just an unused path,
// another-1.db and then another-2.db.
std::string TestCatalogue::Another() {
    if (postgres_)
        return Cluster().Uri("listavo", newDatabase());
    return folder_ + "/another-" + std::to_string(++another_) + ".db";
}

std::string TestCatalogue::Sql(const std::string& sql) const {
    if (postgres_)
        return Cluster().Sql(sql, database_);
    const CliResult r = RunShell("sqlite3 " + ShellQuote(location_) + " " + ShellQuote(sql));
    if (r.code != 0)
        throw std::runtime_error("sqlite3: " + r.err);
    return r.out;
}
