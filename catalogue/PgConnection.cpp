// SPDX-License-Identifier: GPL-3.0-or-later
#include "PgConnection.h"

#include "LibPq.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <endian.h>

namespace listavo::pg {

namespace {

// libpq's messages may span lines ("... failed: ...\n\tIs the server running ..."): one.
std::string oneLine(const char* text) {
    // A line break followed by a tab becomes one space: "failed:\n\tIs" reads "failed: Is". Null
    // gives an empty string.
    std::string out;
    for (const char* p = text ? text : ""; *p; ++p) {
        const char c = (*p == '\n' || *p == '\t' || *p == '\r') ? ' ' : *p;
        if (c == ' ' && (out.empty() || out.back() == ' '))
            continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// What the user can do about it, where the server's words leave that open.
std::string reason(pg_conn* conn, pg_result* r) {
    // The two SQLSTATE cases come first because they have advice of their own. The server's
    // primary message is used only while the connection stands; otherwise the loss itself is
    // reported.
    if (r) {
        const char* state = Pq().resultErrorField(r, PG_DIAG_SQLSTATE);
        const std::string primary = oneLine(Pq().resultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
        if (state && std::strcmp(state, "42501") == 0)
            return "the role may not do this (" + primary +
                   "); ask the catalogue's owner for the right";
        if (state && std::strcmp(state, "25006") == 0)
            return "the server takes only reads (" + primary + ")";
        if (!primary.empty() && Pq().status(conn) == CONNECTION_OK)
            return primary;
    }
    if (Pq().status(conn) != CONNECTION_OK)
        return "the connection to the server was lost (" + oneLine(Pq().errorMessage(conn)) + ")";
    return oneLine(r ? Pq().resultErrorMessage(r) : Pq().errorMessage(conn));
}

bool hasKeyword(PQconninfoOption* options, const char* keyword) {
    // libpq's array ends at a null keyword and also lists options that were not set, so the value
    // decides. An empty value, as in "password=", counts as not given.
    for (PQconninfoOption* o = options; o && o->keyword; ++o)
        if (std::strcmp(o->keyword, keyword) == 0)
            return o->val && *o->val;
    return false;
}

} // namespace

bool IsConnectionString(const std::string& location) {
    if (location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0)
        return true;
    // keyword=value: a keyword, then "=", and libpq knows every keyword given.
    size_t i = location.find_first_not_of(" \t");
    // These cheap tests come before libpq is needed: "/data/x.db" fails here and "my.db" fails at
    // the "=" test below, so neither loads the library.
    if (i == std::string::npos || !std::isalpha(static_cast<unsigned char>(location[i])))
        return false;
    while (i < location.size() &&
           (std::isalnum(static_cast<unsigned char>(location[i])) || location[i] == '_'))
        ++i;
    i = location.find_first_not_of(" \t", i);
    if (i == std::string::npos || location[i] != '=')
        return false;
    char* error = nullptr;
    PQconninfoOption* options = Pq().conninfoParse(location.c_str(), &error);
    Pq().freemem(error);
    if (!options)
        return false;
    Pq().conninfoFree(options);
    return true;
}

// values_ and binary_ grow together, one format flag for each value. Zero means text, so the
// number travels as decimal digits and the server converts it to the parameter's type.
Params& Params::integer(int64_t v) {
    values_.push_back(std::to_string(v));
    binary_.push_back(0);
    return *this;
}

// The binary format carries the bytes as they are, zero bytes and invalid UTF-8 included, with the
// length that exec() passes.
Params& Params::bytes(std::string_view v) {
    values_.emplace_back(v);
    binary_.push_back(1);
    return *this;
}

// libpq reads a text-format value as a C string and ignores its length, so the value must not
// contain a zero byte.
Params& Params::text(std::string_view v) {
    values_.emplace_back(v);
    binary_.push_back(0);
    return *this;
}

Result& Result::operator=(Result&& o) noexcept {
    // Without this test, assigning a result to itself would clear it and then keep the dangling
    // pointer.
    if (this != &o) {
        if (r_)
            Pq().clear(r_);
        r_ = o.r_;
        o.r_ = nullptr;
    }
    return *this;
}

Result::~Result() {
    if (r_) // an empty result needs no library, and a destructor must not throw
        Pq().clear(r_);
}

int Result::rows() const {
    return r_ ? Pq().ntuples(r_) : 0;
}

bool Result::isNull(int row, int col) const {
    return Pq().getisnull(r_, row, col) != 0;
}

int64_t Result::integer(int row, int col) const {
    // NULL reads as 0 here; isNull() tells the two apart.
    if (Pq().getisnull(r_, row, col))
        return 0;
    const char* p = Pq().getvalue(r_, row, col);
    // exec() asks for binary results, so the column's width picks the case: one byte for a
    // boolean, otherwise a big-endian integer. Two bytes FF FE become -2 through the signed cast.
    // Other widths give 0.
    switch (Pq().getlength(r_, row, col)) {
    case 1:
        return *p;
    case 2: {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return int16_t(be16toh(v));
    }
    case 4: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return int32_t(be32toh(v));
    }
    case 8: {
        uint64_t v;
        std::memcpy(&v, p, 8);
        return int64_t(be64toh(v));
    }
    default:
        return 0;
    }
}

std::string_view Result::bytes(int row, int col) const {
    // The view points into the result and ends with it, so copy what must outlive this object.
    // NULL gives an empty view.
    return {Pq().getvalue(r_, row, col), size_t(Pq().getlength(r_, row, col))};
}

Connection::Connection(const std::string& location) : location_(location) {
    char* error = nullptr;
    PQconninfoOption* given = Pq().conninfoParse(location.c_str(), &error);
    if (!given) {
        const std::string why = oneLine(error);
        Pq().freemem(error);
        throw CatalogueError(location + ": not a connection string PostgreSQL understands (" + why +
                             ")");
    }
    // Both flags are taken now because the parsed options are freed before they are used.
    const bool password = hasKeyword(given, "password");
    const bool timeout = hasKeyword(given, "connect_timeout");
    // A connection whose server went away without a word (a cut network) is noticed within
    // about a minute: TCP keepalives and a bound on unacknowledged data, unless given.
    static constexpr std::pair<const char*, const char*> kLiveness[] = {
        {"keepalives_idle", "30"},
        {"keepalives_interval", "10"},
        {"keepalives_count", "3"},
        {"tcp_user_timeout", "60000"},
    };
    // The settings add up to about a minute: 30 seconds idle, then 3 probes 10 seconds apart. Only
    // those the location leaves out are collected, and the pointers refer to static strings, so
    // they outlive the parsed options.
    std::vector<std::pair<const char*, const char*>> liveness;
    for (const auto& setting : kLiveness)
        if (!hasKeyword(given, setting.first))
            liveness.push_back(setting);
    // Freed before the password check, which may throw.
    Pq().conninfoFree(given);
    if (password)
        throw CatalogueError("the catalogue's location holds a password: put it in ~/.pgpass, "
                             "PGPASSWORD or the service file instead, never on the command line "
                             "or in the settings");

    // A server that does not answer is given up after a while, not waited for forever.
    std::vector<const char*> keys = {"dbname", "fallback_application_name"};
    // The location goes in as "dbname", which libpq expands into its separate settings. Later
    // entries override earlier ones, so a default added after it must be one the location does not
    // set.
    std::vector<const char*> values = {location.c_str(), "listavo"};
    // An explicit connect_timeout would override the environment variable, so the default stays
    // out when the variable has a value.
    const char* envTimeout = std::getenv("PGCONNECT_TIMEOUT");
    if (!timeout && !(envTimeout && *envTimeout)) {
        keys.push_back("connect_timeout");
        values.push_back("10");
    }
    for (const auto& [key, value] : liveness) {
        keys.push_back(key);
        values.push_back(value);
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    conn_ = Pq().connectdbParams(keys.data(), values.data(), 1);
    if (!conn_)
        throw CatalogueError(location + ": cannot connect: out of memory");
    if (Pq().status(conn_) != CONNECTION_OK) {
        // The message belongs to the connection and must be copied before finish(). The destructor
        // does not run when a constructor throws, so the connection is closed here.
        const std::string why = oneLine(Pq().errorMessage(conn_));
        Pq().finish(conn_);
        conn_ = nullptr;
        throw CatalogueError(location + ": cannot connect: " + why);
    }
    // libpq would otherwise print the server's notices to standard error.
    Pq().setNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
}

Connection::~Connection() {
    if (conn_)
        Pq().finish(conn_);
}

// Does not return. The caller still owns the result, which is cleared as the exception unwinds,
// after its text has been copied into the message.
void Connection::fail(const std::string& doing, pg_result* r) const {
    throw CatalogueError(location_ + ": " + doing + ": " + reason(conn_, r));
}

void Connection::command(const char* sql) {
    // Only for statements without rows: a SELECT would end with PGRES_TUPLES_OK and be reported as
    // a failure.
    Result r(Pq().exec(conn_, sql));
    if (!r.get() || Pq().resultStatus(r.get()) != PGRES_COMMAND_OK)
        fail("cannot use the catalogue", r.get());
}

Result Connection::exec(const char* sql, const Params& params) {
    std::vector<const char*> values;
    std::vector<int> lengths;
    for (const std::string& v : params.values_) {
        // The pointers borrow from params, which must live through the call. An empty string still
        // has a non-null pointer, so it arrives as an empty value and not as NULL.
        values.push_back(v.data());
        lengths.push_back(int(v.size()));
    }
    // The null type list leaves parameter types to the server; the final 1 asks for binary
    // results, which Result::integer() depends on.
    Result r(Pq().execParams(conn_, sql, int(values.size()), nullptr, values.data(), lengths.data(),
                             params.binary_.data(), 1));
    if (!r.get() || (Pq().resultStatus(r.get()) != PGRES_TUPLES_OK &&
                     Pq().resultStatus(r.get()) != PGRES_COMMAND_OK))
        fail("cannot use the catalogue", r.get());
    return r;
}

void Connection::declare(const std::string& sql, const Params& params) {
    // Such a cursor lives only inside a transaction, and its fixed name allows one open at a time
    // on a connection.
    exec(("DECLARE listavo_rows NO SCROLL CURSOR FOR " + sql).c_str(), params);
}

void Connection::copyStart(const char* sql) {
    // After success the connection stays in COPY mode and takes no other statement until
    // copyEnd().
    Result r(Pq().exec(conn_, sql));
    if (!r.get() || Pq().resultStatus(r.get()) != PGRES_COPY_IN)
        fail("cannot write to the catalogue", r.get());
}

void Connection::copySend(std::string_view data) {
    if (Pq().putCopyData(conn_, data.data(), int(data.size())) != 1)
        fail("cannot write to the catalogue");
    // libpq keeps a failed write to itself until it next reads: reading what the server
    // sent (nothing, while it takes rows) finds a server that went away now, not at the end.
    if (!Pq().consumeInput(conn_) || Pq().status(conn_) == CONNECTION_BAD)
        fail("cannot write to the catalogue");
}

void Connection::copyEnd() {
    // A null message ends the COPY normally; a text here would make the server fail it.
    if (Pq().putCopyEnd(conn_, nullptr) != 1)
        fail("cannot write to the catalogue");
    // Rows the server rejects may show up only in this result. It is kept while the others are
    // drained, so that fail() can quote it and a ROLLBACK can still be sent afterwards.
    Result r(Pq().getResult(conn_));
    const bool ok = r.get() && Pq().resultStatus(r.get()) == PGRES_COMMAND_OK;
    // The rest of the results of the COPY, so the connection is ready for the next.
    while (pg_result* more = Pq().getResult(conn_))
        Pq().clear(more);
    if (!ok)
        fail("cannot write to the catalogue", r.get());
}

Transaction::Transaction(Connection& c, const char* begin) : c_(c) {
    c_.command(begin);
    open_ = true;
}

Transaction::~Transaction() {
    // On a lost connection nothing is sent, as the server rolls back by itself. The outcome is
    // ignored, since a destructor must not throw.
    if (open_ && Pq().status(c_.get()) == CONNECTION_OK)
        Pq().clear(Pq().exec(c_.get(), "ROLLBACK"));
}

void Transaction::commit() {
    c_.command("COMMIT");
    // Reached only if COMMIT did not throw; otherwise the destructor still tries a ROLLBACK.
    open_ = false;
}

void CopyRows::start() {
    static const char header[] = "PGCOPY\n\377\r\n\0";
    // The length is given because the signature ends in a zero byte, which a plain C-string
    // assignment would drop.
    block_.assign(header, 11);
    raw32(0); // flags
    raw32(0); // no header extension
}

void CopyRows::flushIfFull() {
    // Tested only between rows, at 262144 bytes, so a block may exceed that by the last row.
    if (block_.size() >= (1u << 18)) {
        c_.copySend(block_);
        block_.clear();
    }
}

void CopyRows::row(int16_t fields) {
    flushIfFull();
    // The count opens the row, and exactly that many field calls must follow before the next
    // row().
    const uint16_t v = htobe16(uint16_t(fields));
    block_.append(reinterpret_cast<const char*>(&v), 2);
}

void CopyRows::raw32(int32_t value) {
    const uint32_t v = htobe32(uint32_t(value));
    block_.append(reinterpret_cast<const char*>(&v), 4);
}

void CopyRows::int32(int32_t value) {
    // Each field is its length in bytes, then its value: 7 is sent as 00 00 00 04 00 00 00 07.
    raw32(4);
    raw32(value);
}

void CopyRows::int64(int64_t value) {
    raw32(8);
    const uint64_t v = htobe64(uint64_t(value));
    block_.append(reinterpret_cast<const char*>(&v), 8);
}

void CopyRows::boolean(bool value) {
    raw32(1);
    block_ += char(value ? 1 : 0);
}

void CopyRows::bytes(std::string_view value) {
    raw32(int32_t(value.size()));
    block_.append(value);
}

void CopyRows::null() {
    // A length of -1 with no bytes after it means NULL, while an empty value has length 0.
    raw32(-1);
}

void CopyRows::finish() {
    // A field count of -1 marks the end of the data. The last, partly filled block must go out
    // before copyEnd().
    row(-1);
    c_.copySend(block_);
    block_.clear();
    c_.copyEnd();
}

} // namespace listavo::pg
