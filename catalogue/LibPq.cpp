// SPDX-License-Identifier: GPL-3.0-or-later
#include "LibPq.h"

#include "Catalogue.h"

#include <dlfcn.h>
#include <string>

namespace listavo::pg {

namespace {

// Opens libpq at run time and fills a table of its functions, with load() reporting failure as
// text beside the table and Pq() running it once, then either throwing that text or handing out
// the table.
struct Loaded {
    LibPq functions;
    std::string error; // why it could not be loaded, or empty
};

Loaded load() {
    Loaded l;
    // The library's ABI name, as the package links it; never unloaded.
    void* handle = ::dlopen("libpq.so.5", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        l.error = std::string("PostgreSQL's client library libpq.so.5 cannot be loaded (") +
                  (why ? why : "not found") + "); install the package libpq5";
        return l;
    }
// The pointer type comes from the header's declaration, which creates no link-time need for the
// library. The first missing symbol returns early, leaving later members null.
#define LISTAVO_LIBPQ_RESOLVE(symbol, member)                                                      \
    l.functions.member = reinterpret_cast<decltype(&::symbol)>(::dlsym(handle, #symbol));          \
    if (!l.functions.member) {                                                                     \
        l.error = "PostgreSQL's client library libpq.so.5 lacks " #symbol                          \
                  "; it is older than this program needs";                                         \
        return l;                                                                                  \
    }
    LISTAVO_LIBPQ_FUNCTIONS(LISTAVO_LIBPQ_RESOLVE)
#undef LISTAVO_LIBPQ_RESOLVE
    return l;
}

} // namespace

const LibPq& Pq() {
    // A failed load is kept like a good one: later calls throw the same text without trying again.
    static const Loaded loaded = load();
    if (!loaded.error.empty())
        throw CatalogueError(loaded.error);
    return loaded.functions;
}

} // namespace listavo::pg
