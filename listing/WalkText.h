// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Names as the branch listings show them, with a fast path for the common plain name.

#include "TextFormat.h"

#include <string>
#include <string_view>

namespace listavo {

// Printable ASCII but the backslash: text that DisplayName leaves as it is, one byte per
// character, on the list order's fast path. Everything else takes the general way.
inline bool IsPlainAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c < 0x20 || c > 0x7E || c == '\\')
            return false;
    return true;
}

// Appends DisplayName(raw), without a copy when the name is plain.
inline void AppendDisplayName(std::string& out, std::string_view raw) {
    if (IsPlainAscii(raw))
        out.append(raw);
    else
        out += DisplayName(raw);
}

} // namespace listavo
