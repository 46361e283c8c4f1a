// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A catalogue of either store for the tests that run against both: an SQLite file in a
// temporary folder, or a database of its own on a throwaway PostgreSQL cluster (PgCluster,
// one per test program, started on first use). The password reaches libpq as it reaches
// it for a user, through PGPASSWORD in the environment, which the commands the test starts
// inherit.
//
//   class Stores : public testing::TestWithParam<std::string> {};
//   TEST_P(Stores, Something) {
//       TestCatalogue cat(GetParam());
//       if (!cat.Available()) GTEST_SKIP() << cat.Why();
//       RunCli("catalogue list --catalogue " + ShellQuote(cat.Location()));
//   }
//   INSTANTIATE_TEST_SUITE_P(, Stores, testing::ValuesIn(TestCatalogue::Stores()));

#include "PgCluster.h"

#include <string>
#include <vector>

class TestCatalogue {
public:
    // "sqlite" or "postgresql".
    static std::vector<std::string> Stores() { return {"sqlite", "postgresql"}; }

    explicit TestCatalogue(const std::string& store);
    ~TestCatalogue();
    TestCatalogue(const TestCatalogue&) = delete;
    TestCatalogue& operator=(const TestCatalogue&) = delete;

    bool Available() const { return why_.empty(); }
    const std::string& Why() const { return why_; }
    bool Postgres() const { return postgres_; }
    // What --catalogue takes.
    const std::string& Location() const { return location_; }
    // Another, empty catalogue of the same store (for copies).
    std::string Another();
    // Runs SQL on the catalogue behind the program's back (the sqlite3 shell, or psql as
    // the superuser); answers what it printed. Throws when it fails.
    std::string Sql(const std::string& sql) const;

    // The cluster of the PostgreSQL catalogues (started when first asked for).
    static PgCluster& Cluster();

private:
    bool postgres_ = false;
    std::string folder_, location_, database_, why_;
    int another_ = 0;
};
