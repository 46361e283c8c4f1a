// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// File masks of the tree: "*" any run, "?" one character, letters without regard to case.

#include <string>
#include <string_view>
#include <vector>

// Whether `name` matches `mask`. Both are lower-cased with the locale's rules first. "*"
// matches everything; "*.*" every name with a dot. Otherwise the mask is read token by
// token from the left without backtracking: after a "*" a literal binds to its first
// occurrence, so "abcbc" does not match "a*c".
bool MatchesMask(std::string_view name, std::string_view mask);

// True for an empty list; otherwise whether any mask of the list matches.
bool MatchesMaskList(std::string_view name, const std::vector<std::string>& masks);

// The masks of a text such as " *.txt ; *.doc;;": split at ";", blanks trimmed, empty parts
// dropped. A text that is blank as a whole gives the one mask "*.*".
std::vector<std::string> ParseFileMask(std::string_view text);

// The masks joined by ";" ("" for none).
std::string JoinFileMask(const std::vector<std::string>& masks);
