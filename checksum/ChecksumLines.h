// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The lines of a checksum list, as GNU coreutils' sha256sum writes and reads them.
//
// Written: "HEX  NAME". A name holding a backslash, a line break or a carriage return is
// written with "\\", "\n" and "\r" in their places, and the line then begins with "\"
// (coreutils' convention; a line without it holds the name as it is). XXH128 lines are
// written as xxh128sum writes them: the name as it is (xxhsum -c reads no escapes), unless
// it holds a line break or a carriage return, which only the escaped form can carry.
//
// Read: the GNU form "HEX  NAME" or "HEX *NAME" and the BSD form "TAG (NAME) = HEX", each
// maybe escaped as above and preceded by blanks; a carriage return before the line's end
// is dropped. Hex digits may be upper or lower case.

#include "ChecksumAlgorithm.h"

#include <optional>
#include <string>
#include <string_view>

namespace listavo {

// The line for `name` (with its "\n").
std::string ChecksumLine(ChecksumAlgorithm algorithm, std::string_view hex, std::string_view name);

// Whether a line of a list is to be passed over: empty, or a comment ("#" first).
bool ChecksumLineIgnored(std::string_view line);

struct ParsedChecksumLine {
    std::optional<ChecksumAlgorithm> tagged; // BSD form: the algorithm its tag names
    std::string hex;                         // lower case
    std::string name;                        // unescaped
};

// Reads one line (without its "\n"). GNU lines are of `algorithm`; BSD lines of the one
// their tag names. False for a line that is not properly formatted.
bool ParseChecksumLine(std::string_view line, ChecksumAlgorithm algorithm, ParsedChecksumLine& out);

// A name as a check reports it ("NAME: OK"): as it is, unless it holds a line break; then
// escaped as in a list line, with the "\" to put before the line in `escaped`.
std::string CheckedName(std::string_view name, bool& escaped);

// A name in a message on standard error, quoted as the shell would need it when it holds
// anything but letters, digits and "._-+,/:@%^=" (as coreutils quotes names there).
std::string QuotedName(std::string_view name);

} // namespace listavo
