// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The text both pane benchmarks load: `lines` lines shaped like a details listing (name,
// size, date and time), the same every run.

#include <cstdio>
#include <random>
#include <string>

inline std::string generated(size_t lines) {
    std::mt19937 random(42);
    std::string text;
    text.reserve(lines * 48);
    char line[128];
    for (size_t i = 0; i < lines; ++i) {
        const unsigned n = random();
        std::snprintf(line, sizeof line,
                      "%c%07u-name.txt%*s%10u  %02u.%02u.20%02u %02u:%02u:%02u\n", 'A' + n % 26,
                      n % 10000000, 8, "", n % 999999, 1 + n % 28, 1 + n % 12, n % 24, n % 24,
                      n % 60, n % 60);
        text += line;
    }
    return text;
}
