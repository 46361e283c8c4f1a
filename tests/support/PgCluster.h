// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A throwaway PostgreSQL cluster for the tests: initdb into a temporary folder, a server on
// a free port of 127.0.0.1 and a Unix socket in that folder, stopped and removed again at
// the end. Run as root, the cluster belongs to the user nobody (the server refuses root).
// Where no server is installed (Debian's postgresql-15) Running() is false and Why() says
// why, for the test to skip with.
//
//   PgCluster pg;                      // superuser "listavo", password PgCluster::Password
//   pg.Sql("CREATE ROLE reader LOGIN PASSWORD 'r'");
//   std::string uri = pg.Uri("reader"); // postgresql://reader@127.0.0.1:PORT/listavo
//
// The password is never in a URI: tests hand it over as the user would, through
// PGPASSWORD or a pgpass file (PgPassFile()).

#include <string>

class PgCluster {
public:
    static constexpr const char* Password = "listavo-test-secret";

    // tls: the server offers TLS with a self-signed certificate made for it.
    explicit PgCluster(bool tls = false);
    ~PgCluster(); // stops the server at once and removes the folder
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    bool Running() const { return running_; }
    const std::string& Why() const { return why_; }
    int Port() const { return port_; }

    // A libpq URI on TCP without a password; `user` defaults to the superuser.
    std::string Uri(const std::string& user = "listavo",
                    const std::string& database = "listavo") const;
    // A pgpass file (mode 0600) that holds the superuser's password and, where given, more
    // "user:password" pairs; for PGPASSFILE.
    std::string PgPassFile(const std::string& moreUser = {}, const std::string& password = {});

    // Runs SQL as the superuser through psql on the socket; answers psql's output, throws
    // when psql fails.
    std::string Sql(const std::string& sql, const std::string& database = "listavo") const;

    // Stops the server at once (as a crash or a pulled cable would) and starts it again.
    void Stop();
    void Start();

private:
    std::string folder_;
    std::string bin_;
    int port_ = 0;
    bool running_ = false;
    std::string why_;
};
