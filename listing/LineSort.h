// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ListOrder.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace listavo {

// The lines of a text as the text pane has them: a line ends at "\n" or "\r\n" (the break
// is not part of the line); an empty last line after the final line break is not a line,
// so "" has no lines and "\n" has one empty line. Calls f(line) for each line in order.
template <class F> void ForEachLine(std::string_view text, F&& f) {
    size_t start = 0;
    const size_t size = text.size();
    while (start < size) {
        const void* hit = std::memchr(text.data() + start, '\n', size - start);
        if (!hit) {
            f(text.substr(start));
            return;
        }
        const size_t nl = static_cast<size_t>(static_cast<const char*>(hit) - text.data());
        size_t end = nl;
        if (end > start && text[end - 1] == '\r')
            --end;
        f(text.substr(start, end - start));
        start = nl + 1;
    }
}

// The lines of a text in list order (the order of ListOrder: whole lines, letter case
// ignored, locale-aware, ties by bytes), sorted in memory. Every line stays, duplicates
// and empty ones included, with its blanks and tabs. The result refers into the text,
// which must outlive it.
//
// Lines made of tabs and printable ASCII compare by per-character weights read off the
// order once, packed for their first characters into one integer, so most comparisons
// touch no text at all; other lines compare through the order itself. The two kinds are
// sorted apart and merged at the end, so the costly comparisons stay few. The work is
// split over the processor's cores. Memory: 16 bytes per line twice, beside the text.
class SortedLines {
public:
    // threads 0 = one per core (a small text always takes one).
    explicit SortedLines(std::string_view text, const ListOrder& order = ListOrder::instance(),
                         unsigned threads = 0);

    size_t size() const { return entries_.size(); }
    std::string_view operator[](size_t i) const { return view(entries_[i]); }

    // The sorted text as the sort leaves the pane: every line followed by "\n".
    std::string joined() const;

    // Hands the sorted text, every line followed by "\n", to `sink` in blocks of about
    // `blockSize` bytes; stops and returns false as soon as the sink returns false.
    bool write(const std::function<bool(std::string_view)>& sink, size_t blockSize = size_t(1)
                                                                                     << 20) const;

    struct Entry {
        uint64_t prefix; // weights of the first characters (see LineSort.cpp)
        uint64_t where;  // offset << 24 | length (LongLine: look the length up)
    };

private:
    std::string_view view(const Entry& e) const;

    std::string_view text_;
    std::vector<Entry> entries_;
};

// The sorted text of `text` (SortedLines(text).joined()).
std::string SortLines(std::string_view text, const ListOrder& order = ListOrder::instance());

} // namespace listavo
