// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineCount.h"

#include "LineSort.h"

namespace listavo {

long long CountLines(std::string_view text, bool headerOption) {
    // Stands for the first line, which the loop passes over, empty or not: "a\n\nb" gives 2, or 0
    // with the option on.
    long long count = 1;
    bool first = true;
    ForEachLine(text, [&](std::string_view line) {
        if (!first && !line.empty())
            ++count;
        first = false;
    });
    return headerOption ? count - 2 : count;
}

std::string LineCountMessage(long long count) {
    return std::to_string(count) + " Lines";
}

} // namespace listavo
