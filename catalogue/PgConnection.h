// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A connection to a PostgreSQL server through libpq, for the catalogue's PostgreSQL store.
// libpq's C interface is used directly: the store needs little of it (statements with
// parameters, results in binary, COPY in binary), and libpq is what every PostgreSQL
// program on the system links already. Every failure becomes a CatalogueError of one line
// that names the catalogue and says what could not be done and why.
//
// The password never comes from the location: libpq finds it where it looks for one
// (PGPASSWORD, ~/.pgpass or PGPASSFILE, the service file). TLS is libpq's default choice
// ("prefer": used when the server offers it) unless the location or PGSSLMODE says more.
// A Connection belongs to one thread at a time.

#include "Catalogue.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct pg_conn;
struct pg_result;

namespace listavo::pg {

// Whether `location` is a libpq connection string: a URI (postgresql://, postgres://) or
// keyword=value pairs ("host=db dbname=audit", "service=team").
bool IsConnectionString(const std::string& location);

// Parameters of a statement: whole numbers as text, bytes in binary.
class Params {
public:
    Params& integer(int64_t v);
    Params& bytes(std::string_view v);
    Params& text(std::string_view v);
    size_t size() const { return values_.size(); }

private:
    friend class Connection;
    std::vector<std::string> values_;
    std::vector<int> binary_;
};

// A result in binary: integers (int2, int4, int8, bool) and bytes (bytea, text).
class Result {
public:
    Result() = default;
    explicit Result(pg_result* r) : r_(r) {}
    Result(Result&& o) noexcept : r_(o.r_) { o.r_ = nullptr; }
    Result& operator=(Result&& o) noexcept;
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    ~Result();

    int rows() const;
    bool isNull(int row, int col) const;
    int64_t integer(int row, int col) const;
    std::string_view bytes(int row, int col) const;
    pg_result* get() const { return r_; }

private:
    pg_result* r_ = nullptr;
};

class Connection {
public:
    // Connects; CatalogueError (one line) when the server cannot be reached, refuses the
    // role, or the location holds a password.
    explicit Connection(const std::string& location);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    const std::string& location() const { return location_; }
    pg_conn* get() const { return conn_; }

    // One or more statements without parameters.
    void command(const char* sql);
    // One statement; results in binary.
    Result exec(const char* sql, const Params& params = {});
    // Runs `sql` (a SELECT) through a cursor, `batch` rows at a time, so a result of any
    // size is never held whole; inside the caller's transaction.
    template <class F>
    void forEachBatch(const std::string& sql, const Params& params, F&& f, int batch = 20000);

    // COPY ... FROM STDIN (FORMAT binary): start, send, finish.
    void copyStart(const char* sql);
    void copySend(std::string_view data);
    void copyEnd();

    [[noreturn]] void fail(const std::string& doing, pg_result* r = nullptr) const;

private:
    void declare(const std::string& sql, const Params& params);
    std::string location_;
    pg_conn* conn_ = nullptr;
};

template <class F>
void Connection::forEachBatch(const std::string& sql, const Params& params, F&& f, int batch) {
    declare(sql, params);
    const std::string fetch = "FETCH " + std::to_string(batch) + " FROM listavo_rows";
    for (;;) {
        Result r = exec(fetch.c_str());
        if (r.rows() == 0)
            break;
        f(r);
        if (r.rows() < batch)
            break;
    }
    command("CLOSE listavo_rows");
}

// A transaction that rolls back unless committed.
class Transaction {
public:
    explicit Transaction(Connection& c, const char* begin = "BEGIN");
    ~Transaction();
    void commit();

private:
    Connection& c_;
    bool open_ = false;
};

// The rows of a COPY in PostgreSQL's binary format, sent in blocks as they fill.
class CopyRows {
public:
    explicit CopyRows(Connection& c) : c_(c) { start(); }
    void row(int16_t fields);
    void int32(int32_t v);
    void int64(int64_t v);
    void boolean(bool v);
    void bytes(std::string_view v);
    void null();
    // Sends what is left and the end of the data.
    void finish();

private:
    void start();
    void flushIfFull();
    void raw32(int32_t v);
    Connection& c_;
    std::string block_;
};

} // namespace listavo::pg
