// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportText.h"

#include "TextFormat.h"

#include <sys/stat.h>

namespace listavo {

namespace {

// Appends values as text to a string the caller owns, so that one buffer can gather a whole
// record. Only IsoTimeText keeps state between calls, one broken-down hour, so one object must not
// serve two threads at once. AppendJsonString copies bytes from 0x80 up unchecked and relies on
// valid UTF-8, which IsValidUtf8 tests and AppendReadableUtf8 produces. append2 writes exactly two
// digits and needs a value from 0 to 99: 7 gives "07".
void append2(std::string& out, int v) {
    out += char('0' + v / 10);
    out += char('0' + v % 10);
}

} // namespace

bool IsValidUtf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (size_t i = 0; i < bytes.size();) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        // The length passed is what remains of the text, so a sequence cut short at the end counts
        // as invalid.
        const size_t len = Utf8SequenceLength(p + i, bytes.size() - i);
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

void AppendReadableUtf8(std::string& out, std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (size_t i = 0; i < bytes.size();) {
        const size_t len = Utf8SequenceLength(p + i, bytes.size() - i);
        if (len == 0) {
            // Only one byte is given up, and the next is tried as a new start: "a", 0xFF, "b"
            // becomes "a", U+FFFD, "b".
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(bytes.substr(i, len));
            i += len;
        }
    }
}

void AppendBase64(std::string& out, std::string_view bytes) {
    static constexpr char digits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t i = 0;
    // Three bytes make 24 bits, cut into four indices of 6 bits: "Man" is 0x4D616E, indices 19,
    // 22, 5 and 46, so "TWFu". Adding 3 to i, not taking it from the size, keeps texts shorter
    // than 3 from wrapping round.
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = uint32_t(p[i]) << 16 | uint32_t(p[i + 1]) << 8 | p[i + 2];
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += digits[(v >> 6) & 63];
        out += digits[v & 63];
    }
    const size_t rest = bytes.size() - i;
    // The missing low bits are zero and "=" fills the group up to four characters: "M" gives
    // "TQ==", "Ma" gives "TWE=". With no rest nothing is added.
    if (rest == 1) {
        const uint32_t v = uint32_t(p[i]) << 16;
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const uint32_t v = uint32_t(p[i]) << 16 | uint32_t(p[i + 1]) << 8;
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += digits[(v >> 6) & 63];
        out += '=';
    }
}

void AppendModeText(std::string& out, uint32_t mode) {
    // Stays '?' for type bits not listed below, so a mode of 0 gives "?---------".
    char type = '?';
    switch (mode & S_IFMT) {
    case S_IFREG:
        type = '-';
        break;
    case S_IFDIR:
        type = 'd';
        break;
    case S_IFLNK:
        type = 'l';
        break;
    case S_IFIFO:
        type = 'p';
        break;
    case S_IFSOCK:
        type = 's';
        break;
    case S_IFCHR:
        type = 'c';
        break;
    case S_IFBLK:
        type = 'b';
        break;
    }
    char m[10] = {type, '-', '-', '-', '-', '-', '-', '-', '-', '-'};
    const uint32_t bits[9] = {S_IRUSR, S_IWUSR, S_IXUSR, S_IRGRP, S_IWGRP,
                              S_IXGRP, S_IROTH, S_IWOTH, S_IXOTH};
    static constexpr char letters[] = "rwxrwxrwx";
    for (int i = 0; i < 9; ++i)
        if (mode & bits[i])
            m[i + 1] = letters[i];
    // Must run after the rwx loop, since it reads the x already placed there: 04755 shows "rws"
    // for the owner, 04644 shows "rwS".
    auto special = [&m, mode](int at, uint32_t bit, char withX, char withoutX) {
        if (mode & bit)
            m[at] = m[at] == 'x' ? withX : withoutX;
    };
    special(3, S_ISUID, 's', 'S');
    special(6, S_ISGID, 's', 'S');
    special(9, S_ISVTX, 't', 'T');
    out.append(m, 10);
}

void IsoTimeText::append(std::string& out, const timespec& t) {
    // The broken-down start of the hour and its offset, kept while the times stay within
    // it: an hour with one offset throughout that begins on a full local hour needs only
    // minutes and seconds added. Any other hour is looked up for each time.
    const time_t hour = t.tv_sec - ((t.tv_sec % 3600) + 3600) % 3600;
    struct tm tm;
    // `hour` is a multiple of 3600, rounded down before 1970 too (-1 belongs to -3600). The kept
    // hour starts at minute 0, so nothing carries: 754 seconds into it are 12 minutes and 34
    // seconds.
    if (hour == hourStart_) {
        tm = hour_;
        const int into = int(t.tv_sec - hour);
        tm.tm_min += into / 60;
        tm.tm_sec += into % 60;
    } else {
        if (!localtime_r(&t.tv_sec, &tm)) {
            gmtime_r(&t.tv_sec, &tm);
            tm.tm_gmtoff = 0;
        }
        struct tm start;
        const bool sameOffset = localtime_r(&hour, &start) && start.tm_gmtoff == tm.tm_gmtoff;
        const time_t last = hour + 3599;
        struct tm end;
        // Both ends of the hour must share the moment's offset. At +05:30 a UTC hour begins at
        // half past locally, where added minutes could pass 59, so it is not kept.
        if (sameOffset && start.tm_min == 0 && start.tm_sec == 0 && localtime_r(&last, &end) &&
            end.tm_gmtoff == tm.tm_gmtoff) {
            hourStart_ = hour;
            hour_ = start;
        } else {
            hourStart_ = 1;
        }
    }
    const long year = long(tm.tm_year) + 1900;
    // Four digits are padded with zeros (33 gives "0033"); a year outside them gets a sign and no
    // padding (12026 gives "+12026").
    if (year < 0 || year > 9999) {
        out += year < 0 ? '-' : '+';
        out += std::to_string(year < 0 ? -year : year);
    } else {
        out += char('0' + year / 1000);
        out += char('0' + year / 100 % 10);
        append2(out, int(year % 100));
    }
    out += '-';
    append2(out, tm.tm_mon + 1);
    out += '-';
    append2(out, tm.tm_mday);
    out += 'T';
    append2(out, tm.tm_hour);
    out += ':';
    append2(out, tm.tm_min);
    out += ':';
    append2(out, tm.tm_sec);
    out += '.';
    char frac[9];
    long ns = t.tv_nsec;
    // Filled from the last digit back, so leading zeros stay: 5000 ns gives "000005000".
    for (int i = 8; i >= 0; --i) {
        frac[i] = char('0' + ns % 10);
        ns /= 10;
    }
    out.append(frac, 9);
    long off = tm.tm_gmtoff;
    out += off < 0 ? '-' : '+';
    // The sign is written first and then dropped, so the divisions below see a positive number:
    // -12600 gives "-03:30", and 3208 gives "+00:53:28".
    if (off < 0)
        off = -off;
    append2(out, int(off / 3600));
    out += ':';
    append2(out, int(off / 60 % 60));
    if (off % 60) {
        out += ':';
        append2(out, int(off % 60));
    }
}

void AppendJsonString(std::string& out, std::string_view utf8, bool forScript) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    size_t plain = 0; // start of the run not yet copied
    auto flush = [&](size_t at) { out.append(utf8.substr(plain, at - plain)); };
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const char* escape = nullptr;
        bool unicode = false;
        size_t skip = 0;
        if (c == '"')
            escape = "\\\"";
        else if (c == '\\')
            escape = "\\\\";
        else if (c == '\n')
            escape = "\\n";
        else if (c == '\t')
            escape = "\\t";
        else if (c == '\r')
            escape = "\\r";
        else if (c < 0x20 || (forScript && (c == '<' || c == '>' || c == '&')))
            unicode = true;
        else if (forScript && c == 0xE2 && i + 2 < utf8.size() &&
                 static_cast<unsigned char>(utf8[i + 1]) == 0x80 &&
                 (static_cast<unsigned char>(utf8[i + 2]) == 0xA8 ||
                  static_cast<unsigned char>(utf8[i + 2]) == 0xA9)) {
            // U+2028 and U+2029 take three bytes in UTF-8; `skip` passes over the last two, so
            // they are not copied after the escape.
            escape = static_cast<unsigned char>(utf8[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
            skip = 2;
        }
        if (!escape && !unicode)
            continue;
        // Copies the plain run before the escape, which keeps the output in order.
        flush(i);
        if (escape) {
            out += escape;
        } else {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
        i += skip;
        plain = i + 1;
    }
    // The run after the last escape is still waiting here; without this the end of the text would
    // be lost.
    flush(utf8.size());
    out += '"';
}

void AppendDecimal(std::string& out, uint64_t value) {
    // The largest uint64_t has 20 digits. They come lowest first and are written out backwards;
    // the do loop gives "0" for zero.
    char buf[20];
    int n = 0;
    do {
        buf[n++] = char('0' + value % 10);
        value /= 10;
    } while (value);
    while (n)
        out += buf[--n];
}

} // namespace listavo
