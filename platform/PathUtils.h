// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Path strings of the tree: POSIX paths as byte strings, "/" the root of the file system.
// The plain text helpers (join, trim, split, relative) are the file-system floor's.

#include "PathText.h"

#include <string>
#include <string_view>
#include <vector>

namespace listavo {

// "/" for an absolute path, empty for a relative or empty one.
std::string PathRoot(std::string_view path);

// Texts of 0 or 1 characters come back unchanged; others get a "/" appended unless they
// end in one.
std::string WithTrailingBackslash(std::string_view text);

// Whether `path` names an existing folder (links to folders count).
bool FolderExists(const std::string& path);

// The canonical form the tree parses: an existing folder as it is (a trailing "/" it has
// stays); a missing one gives its deepest existing ancestor with a trailing "/"; an empty or
// relative path gives "".
std::string NormalizePath(const std::string& path);

// `path` with links in its folder part resolved and "." and ".." taken out; the last
// component itself is kept as it is (a link there names the link). Empty, with errno set,
// when the folder part does not exist. `path` must be absolute.
std::string ResolveFolderPart(const std::string& path);

// "%xx" escapes of a URI turned into bytes.
std::string PercentDecode(std::string_view text);
// Bytes other than unreserved characters and "/" written as "%XX".
std::string PercentEncode(std::string_view text);

} // namespace listavo
