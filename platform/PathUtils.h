// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Path strings of the tree: POSIX paths as byte strings, "/" the root of the file system.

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

// ---- Helpers -----------------------------------------------------------------------------

// The path without trailing "/" ("/" itself stays).
std::string TrimTrailingSlashes(std::string_view path);
// `folder` + "/" + `name`, without doubling the "/" after the root.
std::string JoinPath(std::string_view folder, std::string_view name);
// The components of a path, without empty ones and without ".".
std::vector<std::string> SplitPath(std::string_view path);
// Whether `path` is `prefix` or lies below it (whole components; both without trailing "/"
// except the root).
bool PathIsBelow(std::string_view path, std::string_view prefix);
// What follows `prefix` in `path` (which PathIsBelow), without a leading "/".
std::string PathRemainder(std::string_view path, std::string_view prefix);

// `path` with links in its folder part resolved and "." and ".." taken out; the last
// component itself is kept as it is (a link there names the link). Empty, with errno set,
// when the folder part does not exist. `path` must be absolute.
std::string ResolveFolderPart(const std::string& path);

// "%xx" escapes of a URI turned into bytes.
std::string PercentDecode(std::string_view text);
// Bytes other than unreserved characters and "/" written as "%XX".
std::string PercentEncode(std::string_view text);

} // namespace listavo
