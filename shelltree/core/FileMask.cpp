// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileMask.h"

#include <QLocale>
#include <QString>

#include <algorithm>

namespace {

// Lower case by the locale's rules, as code points so that "?" takes one character.
std::u32string lowered(std::string_view text) {
    // Read once, on the first call; a later change of the system locale does not reach the masks.
    static const QLocale locale = QLocale::system();
    const QString s = locale.toLower(QString::fromUtf8(text.data(), qsizetype(text.size())));
    // Surrogate pairs become one code point here, so a character outside the basic plane costs one
    // "?", not two.
    const QList<uint> ucs4 = s.toUcs4();
    return std::u32string(ucs4.begin(), ucs4.end());
}

// The result is a view into the caller's text and lives no longer than that.
std::string_view trimmed(std::string_view s) {
    // Blanks and control characters, as the platform's trimming takes them.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace

bool MatchesMask(std::string_view nameText, std::string_view maskText) {
    const std::u32string name = lowered(nameText);
    const std::u32string mask = lowered(maskText);
    if (mask == U"*")
        return true;
    if (mask == U"*.*" && name.find(U'.') != std::u32string::npos)
        return true;
    const bool wild = mask.find_first_of(U"*?") != std::u32string::npos;
    if (!wild && mask == name)
        return true;
    // An empty name has already matched an empty mask above, so only non-empty names are turned
    // down here.
    if (mask.empty())
        return false;

    // Token by token, left to right; a literal after "*" takes its first occurrence.
    size_t p = 0;
    // Set while a "*" waits for the literal that ends its run. A "?" in between moves p but leaves
    // it set: "*?b" takes "xyb" with p going 0, 1, 3.
    bool floating = false;
    size_t i = 0;
    while (i < mask.size()) {
        const char32_t c = mask[i];
        if (c == U'*') {
            floating = true;
            ++i;
        } else if (c == U'?') {
            if (p >= name.size())
                return false;
            ++p;
            ++i;
        } else {
            const size_t end = std::min(mask.find_first_of(U"*?", i), mask.size());
            const std::u32string_view literal(mask.data() + i, end - i);
            i = end;
            if (floating) {
                const size_t at = std::u32string_view(name).find(literal, p);
                if (at == std::u32string::npos)
                    return false;
                p = at + literal.size();
                floating = false;
            } else {
                // p never passes name.size(), so substr cannot throw; a rest that is too short
                // compares unequal.
                if (std::u32string_view(name).substr(p, literal.size()) != literal)
                    return false;
                p += literal.size();
            }
        }
    }
    // A closing "*" takes whatever is left; otherwise the name must be used up. "a*c" on "abcbc"
    // stops at p = 3 of 5 and fails.
    return floating || p == name.size();
}

bool MatchesMaskList(std::string_view name, const std::vector<std::string>& masks) {
    if (masks.empty())
        return true;
    return std::any_of(masks.begin(), masks.end(),
                       [&](const std::string& mask) { return MatchesMask(name, mask); });
}

std::vector<std::string> ParseFileMask(std::string_view text) {
    std::vector<std::string> masks;
    // Only blank text gets the default. ";;" yields an empty list, which MatchesMaskList lets
    // match every name, even one without a dot.
    if (trimmed(text).empty()) {
        masks.emplace_back("*.*");
        return masks;
    }
    while (true) {
        const size_t semi = text.find(';');
        const std::string_view part = trimmed(text.substr(0, semi));
        if (!part.empty())
            masks.emplace_back(part);
        // Must come before the remove_prefix: npos + 1 wraps to 0 and the loop would never end.
        if (semi == std::string_view::npos)
            break;
        text.remove_prefix(semi + 1);
    }
    return masks;
}

std::string JoinFileMask(const std::vector<std::string>& masks) {
    // An empty list gives "", which ParseFileMask reads back as "*.*".
    std::string out;
    for (const auto& m : masks) {
        if (!out.empty())
            out += ';';
        out += m;
    }
    return out;
}
