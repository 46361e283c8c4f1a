// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChecksumLines.h"

#include <cctype>
#include <cstdio>

namespace listavo {

namespace {

// Turns a digest and a file name into one line of a checksum list, reads such lines back, and
// renders names for a check's messages. Writing first decides whether the name needs escapes,
// since the marker stands before the digest. Reading strips blanks and the marker, then tries the
// tagged form before the plain one; both undo escapes through the same helper. No state is kept
// between calls. After a failed parse the result may be partly filled.
bool needsEscape(std::string_view name, bool backslashToo) {
    for (char c : name)
        if (c == '\n' || c == '\r' || (backslashToo && c == '\\'))
            return true;
    return false;
}

// Backslashes are doubled whatever made the name need escapes: once a line has the marker,
// unescape takes a backslash as the start of a pair.
void appendEscaped(std::string& out, std::string_view name) {
    for (char c : name) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
}

// Fails on a lone backslash at the end and on any pair appendEscaped does not write. The result is
// never longer than the input, so one reserve is enough.
bool unescape(std::string_view in, std::string& out) {
    out.clear();
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') {
            out += in[i];
            continue;
        }
        if (++i == in.size())
            return false;
        switch (in[i]) {
        case '\\':
            out += '\\';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            return false;
        }
    }
    return true;
}

bool isWhite(char c) {
    return c == ' ' || c == '\t';
}

// The length must match exactly, so a digest cut short or run on is refused. On false, hex may
// already hold some of the digits.
bool takeHex(std::string_view text, size_t length, std::string& hex) {
    if (text.size() != length)
        return false;
    hex.resize(length);
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isxdigit(c))
            return false;
        hex[i] = char(std::tolower(c));
    }
    return true;
}

// "(NAME) = HEX" after the tag: the name runs to the last ")".
bool parseBsd(std::string_view s, ChecksumAlgorithm algorithm, bool escaped,
              ParsedChecksumLine& out) {
    // Searching from the end lets a name hold brackets: in "a (1).txt) = HEX" the last ")" is at
    // index 9, so the name is the nine characters before it.
    const size_t close = s.rfind(')');
    if (close == std::string_view::npos)
        return false;
    const std::string_view name = s.substr(0, close);
    size_t i = close + 1;
    while (i < s.size() && isWhite(s[i]))
        ++i;
    if (i == s.size() || s[i] != '=')
        return false;
    ++i;
    while (i < s.size() && isWhite(s[i]))
        ++i;
    if (!takeHex(s.substr(i), ChecksumHexLength(algorithm), out.hex))
        return false;
    if (escaped)
        return unescape(name, out.name);
    out.name.assign(name);
    return true;
}

} // namespace

std::string ChecksumLine(ChecksumAlgorithm algorithm, std::string_view hex, std::string_view name) {
    std::string line;
    line.reserve(hex.size() + name.size() + 4);
    // For XXH128 a backslash alone does not bring the marker, but a line break does, and then the
    // name's backslashes are doubled as well.
    const bool escape = needsEscape(name, algorithm != ChecksumAlgorithm::Xxh128);
    if (escape)
        line += '\\';
    line += hex;
    line += "  ";
    if (escape)
        appendEscaped(line, name);
    else
        line += name;
    line += '\n';
    return line;
}

// The carriage return goes first, so an empty line of a CRLF list counts as empty. A line of
// blanks is not ignored and fails in ParseChecksumLine.
bool ChecksumLineIgnored(std::string_view line) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line.empty() || line.front() == '#';
}

bool ParseChecksumLine(std::string_view s, ChecksumAlgorithm algorithm, ParsedChecksumLine& out) {
    out = {};
    if (!s.empty() && s.back() == '\r')
        s.remove_suffix(1);
    size_t i = 0;
    while (i < s.size() && isWhite(s[i]))
        ++i;
    bool escaped = false;
    if (i < s.size() && s[i] == '\\') {
        escaped = true;
        ++i;
    }
    // The BSD form: a tag, a blank maybe, "(".
    size_t t = i;
    // The digits of a GNU line pass this scan too. There a second blank or "*" follows the first
    // blank, so no "(" is found and the line falls through to the GNU form.
    while (t < s.size() && (std::isalnum(static_cast<unsigned char>(s[t])) || s[t] == '-'))
        ++t;
    if (t > i) {
        size_t p = t;
        if (p < s.size() && s[p] == ' ')
            ++p;
        if (p < s.size() && s[p] == '(') {
            const std::optional<ChecksumAlgorithm> tagged = ChecksumTagged(s.substr(i, t - i));
            if (!tagged)
                return false;
            out.tagged = tagged;
            return parseBsd(s.substr(p + 1), *tagged, escaped, out);
        }
    }
    // The GNU form: the hex digits, a blank, a blank or "*", the name.
    const size_t length = ChecksumHexLength(algorithm);
    // Room for the digits and both separators, 66 characters for SHA-256. A line that ends right
    // there passes this test and is refused below for its empty name.
    if (s.size() < i + length + 2)
        return false;
    if (!takeHex(s.substr(i, length), length, out.hex))
        return false;
    i += length;
    if (s[i] != ' ')
        return false;
    ++i;
    if (s[i] != ' ' && s[i] != '*')
        return false;
    ++i;
    const std::string_view name = s.substr(i);
    if (name.empty())
        return false;
    if (escaped)
        return unescape(name, out.name);
    out.name.assign(name);
    return true;
}

std::string CheckedName(std::string_view name, bool& escaped) {
    escaped = name.find('\n') != std::string_view::npos;
    if (!escaped)
        return std::string(name);
    std::string out;
    appendEscaped(out, name);
    return out;
}

std::string QuotedName(std::string_view name) {
    // Bytes from 0x80 up count as plain, so UTF-8 letters alone do not cause quoting.
    auto safe = [](unsigned char c) {
        return std::isalnum(c) ||
               std::string_view("._-+,/:@%^=").find(char(c)) != std::string_view::npos || c >= 0x80;
    };
    // An empty name starts as not plain and so comes out as a pair of quotes, which keeps it
    // visible in a message.
    bool plain = !name.empty();
    bool control = false;
    for (unsigned char c : name) {
        plain = plain && safe(c);
        control = control || c < 0x20 || c == 0x7F;
    }
    if (plain)
        return std::string(name);
    std::string out;
    if (!control) {
        // 'a b', with a quote of its own as '\''.
        out += '\'';
        for (char c : name) {
            if (c == '\'')
                out += "'\\''";
            else
                out += c;
        }
        out += '\'';
        return out;
    }
    // Control characters as $'\n' between quoted runs, as coreutils writes them.
    bool open = false;
    // Tracks whether a quoted run is open, so that it is closed before a control character and
    // reopened after it: a, line break, b becomes 'a'$'\n''b'.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F) {
            if (open)
                out += '\'';
            open = false;
            char esc[16];
            switch (c) {
            case '\n':
                out += "$'\\n'";
                break;
            case '\r':
                out += "$'\\r'";
                break;
            case '\t':
                out += "$'\\t'";
                break;
            default:
                std::snprintf(esc, sizeof esc, "$'\\%03o'", c);
                out += esc;
            }
            continue;
        }
        if (!open)
            out += '\'';
        open = true;
        if (c == '\'')
            out += "'\\''";
        else
            out += char(c);
    }
    if (open)
        out += '\'';
    return out;
}

} // namespace listavo
