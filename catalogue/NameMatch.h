// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How a catalogue search matches one name: a part of it (letter case ignored unless asked)
// or, as a shell pattern, all of it; and the runs of three characters a trigram index can
// narrow the names down with first. Store-independent.

#include <string>
#include <string_view>
#include <vector>

namespace listavo {

class NameMatch {
public:
    NameMatch(std::string pattern, bool caseSensitive, bool glob);
    bool matches(std::string_view name) const;
    // Runs of three characters every matching name holds (its letter case as given: the
    // index folds it); empty when the pattern has no run of three literal characters.
    const std::vector<std::string>& trigrams() const { return trigrams_; }

private:
    std::string pattern_; // folded unless case-sensitive
    bool caseSensitive_;
    bool glob_;
    std::vector<std::string> trigrams_;
};

// The name with its letter case folded (Unicode simple folding; bytes that are not UTF-8
// stand as U+FFFD).
std::string FoldCase(std::string_view name);

} // namespace listavo
