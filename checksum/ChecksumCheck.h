// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The check of a checksum list, as sha256sum -c does it: every properly formatted line's
// file is hashed (in parallel, ChecksumRun; a link is followed, what is no regular file is
// never opened) and reported in the list's order, "NAME: OK", "NAME: FAILED" or "NAME:
// FAILED open or read"; then the warnings, worded as sha256sum words them.

#include "ChecksumAlgorithm.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <string_view>

namespace listavo {

struct ChecksumProgress;

struct CheckOptions {
    ChecksumAlgorithm algorithm = ChecksumAlgorithm::Sha256; // of the GNU lines
    bool quiet = false;                                      // no "OK" lines
    bool ignoreMissing = false; // a file that is not there is passed over
    int readers = -1;
    const std::atomic<bool>* cancel = nullptr;
    ChecksumProgress* progress = nullptr;
};

struct CheckReport {
    uint64_t matched = 0;
    uint64_t mismatched = 0;     // "FAILED"
    uint64_t unreadable = 0;     // "FAILED open or read"
    uint64_t malformed = 0;      // lines not properly formatted
    uint64_t missing = 0;        // passed over with ignoreMissing
    bool listUnreadable = false; // the list itself could not be read
    bool cancelled = false;
    // 0 when every listed file was read and matched (and at least one line was proper,
    // and with ignoreMissing one file was there); 1 otherwise, as sha256sum -c.
    int exitCode() const;
};

// Checks the list read from `list`, called `listName` in messages. `out` gets the lines of
// standard output, `err` the messages for standard error (without the program's name),
// each a whole line without its "\n".
CheckReport CheckChecksumList(std::istream& list, const std::string& listName,
                              const CheckOptions& options,
                              const std::function<void(std::string_view)>& out,
                              const std::function<void(std::string_view)>& err);

} // namespace listavo
