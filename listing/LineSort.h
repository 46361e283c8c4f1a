// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ListOrder.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace listavo {

// The lines of a text as the line count reads them: a line ends at "\n" or "\r\n" (the
// break is not part of the line); an empty last line after the final line break is not a line,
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

// How far a sort has come, in thousandths of the whole work, write() included: the sort
// stores it as it goes, and another thread may read it meanwhile (a window showing it).
using SortProgress = std::atomic<int>;

// Which keys the sort compares lines by before it asks the collator (see LineSort.cpp).
// Automatic picks by the text; the others are there to try each way on the same text.
enum class LineKeys { Automatic, Collator, AsciiRanks, None };

// The lines of a text in list order (the order of ListOrder: whole lines, letter case
// ignored, locale-aware, ties by bytes), sorted in memory. A line ends at "\n", which is not
// part of it; every other byte is, so a "\r" before the "\n" stays with its line. An empty
// last line after the final "\n" is not a line. Every line stays, duplicates and empty ones
// included, with its blanks and tabs. The result refers into the text, which must outlive
// it.
//
// Lines compare by keys made from the collator's weights (see CollationKeys), the first
// eight key bytes kept beside each line, so most comparisons touch no text at all; lines
// with equal keys, and lines the keys do not cover (scripts outside their table, text that
// is not UTF-8), go to the order's collator. The two kinds are sorted apart and merged at
// the end. The work is split over the processor's cores. Memory: 16 bytes per line beside
// the text, twice that while lines without keys are merged in.
class SortedLines {
public:
    // threads 0 = one per core (a small text always takes one). `progress`, when given,
    // is kept up to date until write() has ended and must outlive both.
    explicit SortedLines(std::string_view text, const ListOrder& order = ListOrder::instance(),
                         unsigned threads = 0, LineKeys keys = LineKeys::Automatic,
                         SortProgress* progress = nullptr);

    size_t size() const { return entries_.size(); }
    std::string_view operator[](size_t i) const { return view(entries_[i]); }

    // The sorted text as the sort leaves the pane: every line followed by "\n".
    std::string joined() const;

    // Hands the sorted text, every line followed by "\n", to `sink` in blocks of about
    // `blockSize` bytes; stops and returns false as soon as the sink returns false.
    bool write(const std::function<bool(std::string_view)>& sink, size_t blockSize = size_t(1)
                                                                                     << 20) const;

    struct Entry {
        uint64_t prefix; // the first eight bytes of the line's key (see LineSort.cpp)
        uint64_t where;  // offset << 24 | length (LongLine: look the length up)
    };

private:
    std::string_view view(const Entry& e) const;

    std::string_view text_;
    std::vector<Entry> entries_;
    SortProgress* progress_;
};

// The sorted text of `text` (SortedLines(text).joined()).
std::string SortLines(std::string_view text, const ListOrder& order = ListOrder::instance());

} // namespace listavo
