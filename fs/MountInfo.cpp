// SPDX-License-Identifier: GPL-3.0-or-later
#include "MountInfo.h"

#include "PathText.h"

#include <fstream>
#include <sstream>

namespace listavo {

namespace {

// Turns the text of a mount table into entries, and decodes the escapes in udev names.
// ReadMountTable loads a whole file and hands its text to ParseMountTable, which cuts each line
// into fields and then decodes them. The fields are views into the text while the entries own
// their strings, so the table may outlive the text.
bool octal(char c) {
    return c >= '0' && c <= '7';
}

std::string unescapeOctal(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // Three octal digits must follow: "\040" gives 0, 4 << 3 and 0, so 32, a blank. A
        // backslash without them is kept as it is.
        if (s[i] == '\\' && i + 3 < s.size() && octal(s[i + 1]) && octal(s[i + 2]) &&
            octal(s[i + 3])) {
            out += char(((s[i + 1] - '0') << 6) | ((s[i + 2] - '0') << 3) | (s[i + 3] - '0'));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Splits at blanks (the fields hold none: they are escaped).
std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            out.push_back(line.substr(start, i - start));
    }
    return out;
}

bool number(std::string_view text, uint32_t& value) {
    // At most nine digits keep the value within 32 bits: 999999999 fits, while ten digits might
    // not.
    if (text.empty() || text.size() > 9)
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + uint32_t(c - '0');
    }
    return true;
}

} // namespace

std::vector<MountEntry> ParseMountTable(std::string_view text) {
    std::vector<MountEntry> table;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        const std::vector<std::string_view> f = fieldsOf(text.substr(at, end - at));
        // Moved on before the checks, so that a line passed over with `continue` does not come up
        // again.
        at = end + 1;
        // The optional fields end at "-"; type and source follow it.
        size_t dash = 6;
        while (dash < f.size() && f[dash] != "-")
            ++dash;
        // A line needs its six fixed fields and, after the "-", both a type and a source.
        if (f.size() < 6 || dash + 2 >= f.size())
            continue;
        MountEntry e;
        const size_t colon = f[2].find(':');
        if (colon == std::string_view::npos || !number(f[2].substr(0, colon), e.major) ||
            !number(f[2].substr(colon + 1), e.minor))
            continue;
        // Decoded only after the split, or a blank in a name would have cut its field in two.
        e.root = unescapeOctal(f[3]);
        e.mountPoint = unescapeOctal(f[4]);
        e.fsType = unescapeOctal(f[dash + 1]);
        e.source = unescapeOctal(f[dash + 2]);
        if (e.mountPoint.empty() || e.mountPoint[0] != '/')
            continue;
        table.push_back(std::move(e));
    }
    return table;
}

std::vector<MountEntry> ReadMountTable(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream text;
    text << in.rdbuf();
    return ParseMountTable(text.str());
}

std::string UnescapeUdevName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        // "\x20" gives 2 * 16 + 0 = 32, a blank; a backslash without "x" and two hex digits stays.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' &&
            HexDigitValue(name[i + 2]) >= 0 && HexDigitValue(name[i + 3]) >= 0) {
            out += char(HexDigitValue(name[i + 2]) * 16 + HexDigitValue(name[i + 3]));
            i += 3;
        } else {
            out += name[i];
        }
    }
    return out;
}

} // namespace listavo
