// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextFormat.h"

#include <cstdio>
#include <cstring>
#include <langinfo.h>
#include <string>

namespace listavo {

std::string IntToDottedStr(uint64_t value) {
    std::string s = std::to_string(value);
    // Each dot lengthens the text, so the next position counts the dots already set: 1234567
    // becomes "1234.567", now 8 long, and position 7 from the end then gives "1.234.567".
    for (size_t pos : {3u, 7u, 11u})
        if (s.size() > pos)
            s.insert(s.size() - pos, 1, '.');
    return s;
}

// Letters come in this fixed order, not in bit order: 0x23 gives "ARH", and 0 an empty string.
std::string AttrToStr(uint32_t attr) {
    std::string s;
    if (attr & 0x20)
        s += 'A';
    if (attr & 0x01)
        s += 'R';
    if (attr & 0x02)
        s += 'H';
    if (attr & 0x04)
        s += 'S';
    return s;
}

namespace {

// The locale's time format, read once; the common 24-hour form is formatted by hand.
struct TimeFormat {
    std::string fmt;
    bool plain24 = false;
    TimeFormat() {
        const char* f = nl_langinfo(T_FMT);
        // Copied because a later locale call may overwrite the text that nl_langinfo returns; a
        // null or empty format falls back to 24-hour time.
        fmt = (f && *f) ? f : "%H:%M:%S";
        plain24 = fmt == "%H:%M:%S" || fmt == "%T";
    }
};

const TimeFormat& timeFormat() {
    // Built on the first call and kept, so a locale set after that has no effect here.
    static const TimeFormat tf;
    return tf;
}

void put2(std::string& s, int v) {
    s += char('0' + (v / 10) % 10);
    s += char('0' + v % 10);
}

} // namespace

// Reads p[0] before it looks at `avail`, so the caller must have at least one byte left.
size_t Utf8SequenceLength(const unsigned char* p, size_t avail) {
    const unsigned char c = p[0];
    size_t len;
    uint32_t cp;
    if (c < 0x80)
        return 1;
    // C0 and C1 could only start overlong forms, and F5 upwards only code points above U+10FFFF,
    // so neither is accepted as a lead byte.
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (avail < len)
        return 0;
    for (size_t i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // Only the assembled value shows these cases: E0 80 80 yields 0, which is too small for three
    // bytes, and F4 90 80 80 yields 0x110000.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

std::string DateTimeText(const struct tm& t) {
    std::string s;
    s.reserve(24);
    put2(s, t.tm_mday);
    s += '.';
    put2(s, t.tm_mon + 1);
    s += '.';
    char year[16];
    std::snprintf(year, sizeof year, "%04d", t.tm_year + 1900);
    s += year;
    if (t.tm_hour == 0 && t.tm_min == 0 && t.tm_sec == 0)
        return s;
    s += ' ';
    const auto& tf = timeFormat();
    if (tf.plain24) {
        put2(s, t.tm_hour);
        s += ':';
        put2(s, t.tm_min);
        s += ':';
        put2(s, t.tm_sec);
    } else {
        char buf[64];
        // strftime returns 0 when the result does not fit, leaving the buffer's contents
        // unspecified; appending by count then adds nothing.
        const size_t n = std::strftime(buf, sizeof buf, tf.fmt.c_str(), &t);
        s.append(buf, n);
    }
    return s;
}

std::string FileTimeText(const timespec& mtime) {
    time_t secs = mtime.tv_sec;
    struct tm t;
    if (!localtime_r(&secs, &t)) {
        // A time that cannot be converted is shown as 01.01.1970 00:00:00; the day must be set
        // because tm_mday counts from 1.
        std::memset(&t, 0, sizeof t);
        t.tm_mday = 1;
        t.tm_year = 70;
    }
    t.tm_sec -= t.tm_sec % 2;
    std::string s = DateTimeText(t);
    // DateTimeText leaves out a midnight time, so only the ten characters of the date come back.
    // 00:00:01 ends up here too, as it has just been reduced to 00:00:00.
    if (s.size() <= 16)
        s += " 00:00:00";
    return s;
}

std::string DisplayName(std::string_view raw) {
    // Common case: printable ASCII without a backslash, returned as is.
    bool plain = true;
    for (unsigned char c : raw)
        if (c < 0x20 || c >= 0x7F || c == '\\') {
            plain = false;
            break;
        }
    if (plain)
        return std::string(raw);

    std::string out;
    out.reserve(raw.size() + 8);
    const auto* p = reinterpret_cast<const unsigned char*>(raw.data());
    const size_t n = raw.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = p[i];
        // A backslash of the name is doubled, so that it never reads as the start of an
        // escape: a backslash and "n" print as \\n, a line break as \n.
        if (c == '\\') {
            out += "\\\\";
            ++i;
            continue;
        }
        if (c < 0x20 || c == 0x7F) {
            switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default: {
                char esc[8];
                std::snprintf(esc, sizeof esc, "\\x%02x", c);
                out += esc;
            }
            }
            ++i;
            continue;
        }
        const size_t len = Utf8SequenceLength(p + i, n - i);
        // Only one byte is skipped, so reading resumes at the very next one: E2 82 41 gives two
        // U+FFFD and then "A".
        if (len == 0) {
            out += "\xEF\xBF\xBD"; // U+FFFD
            ++i;
            continue;
        }
        if (len == 2 && c == 0xC2 && p[i + 1] < 0xA0) { // C1 control characters
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", p[i + 1]);
            out += esc;
        } else {
            out.append(raw.data() + i, len);
        }
        i += len;
    }
    return out;
}

size_t TextLength(std::string_view utf8) {
    size_t n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

std::string NameWithSize(std::string_view name, uint64_t size, int width) {
    const std::string d = IntToDottedStr(size);
    // Work on character boundaries: offsets of each character's first byte.
    std::string text(name);
    // Widths count characters while the string is cut by bytes, so both are tracked from here on.
    size_t chars = TextLength(text);
    if (width > 0 && chars < size_t(width)) {
        text.append(size_t(width) - chars, ' ');
        chars = size_t(width);
    }
    const size_t L = chars;
    // An empty name without a width has no last character, and text.size() - 1 below would wrap
    // around.
    if (L == 0)
        return d;
    // Byte offset of the last character (position L).
    size_t lastStart = text.size() - 1;
    while (lastStart > 0 && (static_cast<unsigned char>(text[lastStart]) & 0xC0) == 0x80)
        --lastStart;
    const std::string lastChar = text.substr(lastStart);
    // Also keeps the unsigned subtraction below from wrapping. "ab" at width 4 with size 1234
    // gives "1.234" and the closing blank.
    if (d.size() > L - 1)
        return d + lastChar;
    // Keep the first L - 1 - len(d) characters, then d, then the last character.
    size_t keep = L - 1 - d.size();
    size_t pos = 0;
    for (size_t k = 0; k < keep; ++k) {
        ++pos;
        while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80)
            ++pos;
    }
    std::string out;
    out.reserve(pos + d.size() + lastChar.size());
    out.append(text, 0, pos);
    out += d;
    out += lastChar;
    return out;
}

std::string HeaderPathLine(std::string_view folder) {
    return "          <" + DisplayName(folder) + ">";
}

std::string HeaderDateLine(time_t now) {
    struct tm t;
    localtime_r(&now, &t);
    return "          " + DateTimeText(t);
}

// `value` is written only on success, so a caller's default survives a failed parse.
bool ParseInteger(std::string_view text, long long& value) {
    size_t i = 0, n = text.size();
    while (i < n && text[i] == ' ')
        ++i;
    while (n > i && text[n - 1] == ' ')
        --n;
    bool neg = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        neg = text[i++] == '-';
    // Catches empty text, blanks alone and a sign without digits.
    if (i == n)
        return false;
    long long v = 0;
    for (; i < n; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        // Checked before the multiplication, so that v * 10 + 9 still fits: v may be at most
        // 922337203685477579 here. The negation at the end cannot overflow either.
        if (v > (9223372036854775807LL - 9) / 10)
            return false;
        v = v * 10 + (text[i] - '0');
    }
    value = neg ? -v : v;
    return true;
}

} // namespace listavo
