// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Thin owners of SQLite's connection and statement handles; every failure becomes a
// CatalogueError that says what could not be done and why, in one line.

#include "Catalogue.h"

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace listavo::sqlite {

class Db {
public:
    Db() = default;
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    ~Db();

    // Opens `path` with the sqlite3_open_v2 flags; throws with `path` in the message.
    void open(const std::string& path, int flags);
    // Opens `path` to be read. A catalogue in WAL mode in a folder the user may not write
    // cannot make its shared-memory file; it is then read as a file nobody changes
    // meanwhile (SQLite's "immutable"), which is what such a user can see of it anyway.
    void openToRead(const std::string& path);
    sqlite3* get() const { return db_; }
    const std::string& path() const { return path_; }
    void exec(const char* sql);
    // The message of the last failure ("database is locked"), said for the user.
    [[noreturn]] void fail(const std::string& doing) const;
    [[noreturn]] void fail(const std::string& doing, int code) const;

private:
    sqlite3* db_ = nullptr;
    std::string path_;
};

class Stmt {
public:
    Stmt(const Db& db, const char* sql);
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    ~Stmt();

    Stmt& bind(int i, int64_t v);
    Stmt& bind(int i, std::string_view text); // as text
    Stmt& blob(int i, std::string_view bytes);
    Stmt& null(int i);
    // One step: true with a row, false when done. Throws on failure.
    bool step();
    void run() { step(), reset(); }
    void reset();

    int64_t integer(int col) const { return sqlite3_column_int64(stmt_, col); }
    std::string_view text(int col) const; // text or blob bytes
    bool isNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }

private:
    const Db& db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// A transaction that rolls back unless committed.
class Transaction {
public:
    Transaction(Db& db, const char* begin = "BEGIN IMMEDIATE");
    ~Transaction();
    void commit();

private:
    Db& db_;
    bool open_ = false;
};

} // namespace listavo::sqlite
