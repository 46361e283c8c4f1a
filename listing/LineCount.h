// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace listavo {

// The line count of the text pane: the first line always counts, every further line
// counts when it holds at least one character (blanks included), and while the option
// "Zeit und Pfad eintragen" is on, 2 are taken off for the two header lines that listings
// write on top, whether or not the text holds them. Lines as ForEachLine splits them (an
// empty last line after the final line break is not a line), so an empty text counts 1,
// or -1 with the option on.
long long CountLines(std::string_view text, bool headerOption);

// The message that shows a count: "12 Lines" (English in both interface languages).
std::string LineCountMessage(long long count);

} // namespace listavo
