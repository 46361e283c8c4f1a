// SPDX-License-Identifier: GPL-3.0-or-later
#include "SqliteDb.h"

#include <algorithm>
#include <cstdlib>

namespace listavo::sqlite {

namespace {

// Wraps SQLite's C handles in objects that release them, and turns result codes into
// CatalogueError. A Db opens the connection, a Stmt prepares and steps on it, and a Transaction
// runs its BEGIN and COMMIT through Db::exec; both keep a reference, so the Db must outlive them.
// Db::fail joins the path, the action and the text chosen by reason.
std::string reason(sqlite3* db, int code) {
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT, 517, gives 5,
    // SQLITE_BUSY.
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "the catalogue is in use by another program and stayed so (try again)";
    case SQLITE_FULL:
        return "the disk is full";
    case SQLITE_READONLY:
        return "the catalogue may only be read (no write permission)";
    case SQLITE_NOTADB:
        return "not a catalogue (not an SQLite database)";
    case SQLITE_CORRUPT:
        return "the catalogue is damaged";
    case SQLITE_CANTOPEN:
        return "cannot open the file";
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return "permission denied";
    default:
        return db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    }
}

} // namespace

Db::~Db() {
    if (db_)
        sqlite3_close_v2(db_);
}

void Db::open(const std::string& path, int flags) {
    path_ = path;
    const int rc = sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK)
        fail("cannot open", rc);
    sqlite3_extended_result_codes(db_, 1);
    // Another process's add or remove holds the catalogue for the moments of its commit:
    // wait for it, 30 seconds or LISTAVO_CATALOGUE_TIMEOUT.
    int seconds = 30;
    // Unset or empty keeps 30; a negative number or text without leading digits gives 0, which
    // means no waiting.
    if (const char* t = std::getenv("LISTAVO_CATALOGUE_TIMEOUT"); t && *t)
        seconds = std::max(0, std::atoi(t));
    sqlite3_busy_timeout(db_, seconds * 1000);
}

void Db::openToRead(const std::string& path) {
    open(path, SQLITE_OPEN_READONLY);
    sqlite3_stmt* probe = nullptr;
    // Opening alone does not read the database, so a small query brings a missing shared-memory
    // file to light.
    int rc = sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_schema", -1, &probe, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(probe);
    sqlite3_finalize(probe);
    if ((rc & 0xFF) != SQLITE_READONLY)
        return;
    sqlite3_close_v2(db_);
    db_ = nullptr;
    std::string uri = "file:";
    for (char c : path) {
        // These characters have a meaning of their own in a URI, so "a#b" is written "a%23b".
        if (c == '%' || c == '?' || c == '#') {
            static const char hex[] = "0123456789ABCDEF";
            uri += '%';
            uri += hex[(unsigned char)c >> 4];
            uri += hex[(unsigned char)c & 15];
        } else {
            uri += c;
        }
    }
    open(uri + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    // The second open stored the URI; later messages name the plain path.
    path_ = path;
}

void Db::exec(const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK)
        fail("cannot use", rc);
}

void Db::fail(const std::string& doing) const {
    fail(doing, db_ ? sqlite3_extended_errcode(db_) : SQLITE_ERROR);
}

void Db::fail(const std::string& doing, int code) const {
    // A file that is no database at all is said alone: what was being done does not matter.
    if ((code & 0xFF) == SQLITE_NOTADB)
        throw CatalogueError(path_ + ": " + reason(db_, code));
    throw CatalogueError(path_ + ": " + doing + ": " + reason(db_, code));
}

Stmt::Stmt(const Db& db, const char* sql) : db_(db) {
    const int rc =
        sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    if (rc != SQLITE_OK)
        db.fail("cannot read", rc);
}

Stmt::~Stmt() {
    sqlite3_finalize(stmt_);
}

Stmt& Stmt::bind(int i, int64_t v) {
    sqlite3_bind_int64(stmt_, i, v);
    return *this;
}

Stmt& Stmt::bind(int i, std::string_view text) {
    sqlite3_bind_text(stmt_, i, text.data(), int(text.size()), SQLITE_TRANSIENT);
    return *this;
}

Stmt& Stmt::blob(int i, std::string_view bytes) {
    // A zero-length blob is not NULL: an empty folder's records are no entries, not unknown.
    sqlite3_bind_blob(stmt_, i, bytes.data() ? bytes.data() : "", int(bytes.size()),
                      SQLITE_TRANSIENT);
    return *this;
}

Stmt& Stmt::null(int i) {
    sqlite3_bind_null(stmt_, i);
    return *this;
}

bool Stmt::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The reset ends the failed run; rc is passed on, so the report keeps the step's own code.
    sqlite3_reset(stmt_);
    db_.fail("cannot use", rc);
}

void Stmt::reset() {
    sqlite3_reset(stmt_);
    // A reset alone would keep the old values; after this, a parameter not bound again is NULL.
    sqlite3_clear_bindings(stmt_);
}

std::string_view Stmt::text(int col) const {
    // The view points into SQLite's memory and ends with the next step or reset. NULL and a
    // zero-length blob both come back empty; isNull tells them apart.
    const void* p = sqlite3_column_blob(stmt_, col);
    const int n = sqlite3_column_bytes(stmt_, col);
    return p ? std::string_view(static_cast<const char*>(p), size_t(n)) : std::string_view();
}

Transaction::Transaction(Db& db, const char* begin) : db_(db) {
    db_.exec(begin);
    open_ = true;
}

Transaction::~Transaction() {
    // The result is ignored: SQLite may already have rolled back by itself after an error such as
    // a full disk.
    if (open_)
        sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
    // If COMMIT fails, open_ stays true and the destructor rolls back.
    db_.exec("COMMIT");
    open_ = false;
}

} // namespace listavo::sqlite
