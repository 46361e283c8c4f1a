// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Paths as text: POSIX paths as byte strings, "/" the root of the file system. Nothing here
// touches the disk.

#include <string>
#include <string_view>
#include <vector>

namespace listavo {

// The path without trailing "/" ("/" itself stays; "" stays "").
std::string TrimTrailingSlashes(std::string_view path);
// The same without a copy.
std::string_view TrimmedPath(std::string_view path);
// `folder` + "/" + `name`, without doubling a "/" that `folder` ends in (the root's).
std::string JoinPath(std::string_view folder, std::string_view name);
// The last component of a path ("/" for the root; trailing "/" are not part of it).
std::string_view LastComponent(std::string_view path);
// The components of a path, without empty ones and without ".".
std::vector<std::string> SplitPath(std::string_view path);
// Whether `path` is `prefix` or lies below it (whole components; both without trailing "/"
// except the root).
bool PathIsBelow(std::string_view path, std::string_view prefix);
// What follows `prefix` in `path` (which PathIsBelow), without a leading "/": the path
// relative to `prefix`.
std::string PathRemainder(std::string_view path, std::string_view prefix);
// The value of a hex digit (either case), or -1: for the escapes names and digests carry.
int HexDigitValue(char c);

} // namespace listavo
