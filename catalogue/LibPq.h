// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// libpq, loaded when a PostgreSQL catalogue is first named. Most runs of the program never
// talk to a server, and libpq brings some twenty libraries of its own (Kerberos, LDAP,
// GnuTLS, SASL …): loading them at every start was half of the start-up time of every
// command, a catalogue search on a SQLite file included. The table holds the functions the
// PostgreSQL store uses, with libpq's own types from its header.

#include <libpq-fe.h>

namespace listavo::pg {

#define LISTAVO_LIBPQ_FUNCTIONS(X)                                                                 \
    X(PQclear, clear)                                                                              \
    X(PQconnectdbParams, connectdbParams)                                                          \
    X(PQconninfoFree, conninfoFree)                                                                \
    X(PQconninfoParse, conninfoParse)                                                              \
    X(PQconsumeInput, consumeInput)                                                                \
    X(PQerrorMessage, errorMessage)                                                                \
    X(PQexec, exec)                                                                                \
    X(PQexecParams, execParams)                                                                    \
    X(PQexecPrepared, execPrepared)                                                                \
    X(PQfinish, finish)                                                                            \
    X(PQfreemem, freemem)                                                                          \
    X(PQgetResult, getResult)                                                                      \
    X(PQgetisnull, getisnull)                                                                      \
    X(PQgetlength, getlength)                                                                      \
    X(PQgetvalue, getvalue)                                                                        \
    X(PQntuples, ntuples)                                                                          \
    X(PQprepare, prepare)                                                                          \
    X(PQputCopyData, putCopyData)                                                                  \
    X(PQputCopyEnd, putCopyEnd)                                                                    \
    X(PQresultErrorField, resultErrorField)                                                        \
    X(PQresultErrorMessage, resultErrorMessage)                                                    \
    X(PQresultStatus, resultStatus)                                                                \
    X(PQsetNoticeProcessor, setNoticeProcessor)                                                    \
    X(PQstatus, status)

struct LibPq {
#define LISTAVO_LIBPQ_MEMBER(symbol, member) decltype(&::symbol) member = nullptr;
    LISTAVO_LIBPQ_FUNCTIONS(LISTAVO_LIBPQ_MEMBER)
#undef LISTAVO_LIBPQ_MEMBER
};

// The library, loaded on the first call (from any thread); CatalogueError of one line when
// it is not installed or lacks a function.
const LibPq& Pq();

} // namespace listavo::pg
