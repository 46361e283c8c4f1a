// SPDX-License-Identifier: GPL-3.0-or-later
#include "NameMatch.h"

#include <QString>

#include <algorithm>
#include <fnmatch.h>

namespace listavo {

namespace {

// Decides whether a name matches a search pattern and works out which three-character runs an
// index can look up first. The constructor folds the pattern where needed and cuts its literal
// text into trigrams; matches() then tests one name against the stored pattern. The trigrams only
// narrow the candidates, so a name found through them still has to pass matches().
bool isAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return (unsigned char)c < 0x80; });
}

// The characters (UTF-8 sequences) of a run.
std::vector<std::string_view> characters(std::string_view s) {
    std::vector<std::string_view> out;
    for (size_t i = 0; i < s.size();) {
        size_t n = 1;
        // Bytes of the form 10xxxxxx continue a character, so "aéb" is four bytes but three
        // characters. A stray one at the start still counts as one, which keeps the loop moving.
        while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80)
            ++n;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

void addTrigrams(std::string_view run, std::vector<std::string>& out) {
    const auto chars = characters(run);
    // Adding 3 to i, not subtracting it from the size, avoids unsigned wrap-around on runs under
    // three characters, which yield nothing. "abcd" gives "abc" and "bcd".
    for (size_t i = 0; i + 3 <= chars.size(); ++i) {
        std::string t;
        for (size_t k = 0; k < 3; ++k)
            t.append(chars[i + k]);
        if (std::find(out.begin(), out.end(), t) == out.end())
            out.push_back(std::move(t));
    }
}

// The literal runs of a shell pattern: what lies between "*", "?" and "[...]".
std::vector<std::string> literalRuns(std::string_view p) {
    // Starting with one empty run keeps back() valid. "ab*cde?f" gives "ab", "cde" and "f", of
    // which only "cde" yields a trigram.
    std::vector<std::string> runs(1);
    for (size_t i = 0; i < p.size(); ++i) {
        const char c = p[i];
        if (c == '*' || c == '?') {
            runs.emplace_back();
        } else if (c == '[') {
            // The search skips the character after "[", since a "]" standing there is a member of
            // the set and does not close it.
            const size_t close = p.find(']', i + 2);
            if (close == std::string_view::npos) {
                runs.back() += c;
                continue;
            }
            i = close;
            runs.emplace_back();
        } else if (c == '\\' && i + 1 < p.size()) {
            runs.back() += p[++i];
        } else {
            runs.back() += c;
        }
    }
    return runs;
}

} // namespace

std::string FoldCase(std::string_view name) {
    if (isAscii(name)) {
        std::string out(name);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z')
                c = char(c + 32);
        return out;
    }
    return QString::fromUtf8(name.data(), qsizetype(name.size())).toCaseFolded().toStdString();
}

// A shell pattern is kept as given even when case is ignored, because fnmatch does the folding in
// matches().
NameMatch::NameMatch(std::string pattern, bool caseSensitive, bool glob)
    : pattern_(caseSensitive || glob ? std::move(pattern) : FoldCase(pattern)),
      caseSensitive_(caseSensitive), glob_(glob) {
    if (glob_) {
        for (const std::string& run : literalRuns(pattern_))
            addTrigrams(run, trigrams_);
    } else {
        addTrigrams(pattern_, trigrams_);
    }
    // A few runs narrow as well as all of them, and each costs the index a look-up.
    if (trigrams_.size() > 8)
        trigrams_.resize(8);
}

bool NameMatch::matches(std::string_view name) const {
    if (glob_) {
        const std::string n(name);
        return ::fnmatch(pattern_.c_str(), n.c_str(), caseSensitive_ ? 0 : FNM_CASEFOLD) == 0;
    }
    if (caseSensitive_)
        return name.find(pattern_) != std::string_view::npos;
    if (isAscii(name) && isAscii(pattern_)) {
        // Most names: folded while compared, no copy.
        const size_t n = name.size(), m = pattern_.size();
        for (size_t i = 0; i + m <= n; ++i) {
            size_t k = 0;
            for (; k < m; ++k) {
                char c = name[i + k];
                if (c >= 'A' && c <= 'Z')
                    c = char(c + 32);
                if (c != pattern_[k])
                    break;
            }
            if (k == m)
                return true;
        }
        return m == 0;
    }
    return FoldCase(name).find(pattern_) != std::string::npos;
}

} // namespace listavo
