// SPDX-License-Identifier: GPL-3.0-or-later
#include "SnapshotTime.h"

#include <ctime>

namespace listavo {

namespace {

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar (H. Hinnant's
// days_from_civil), for years far beyond what time_t conversions of the C library take.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last.
    y -= m <= 2;
    // Rounds down for negative years too, so that yoe stays within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and
    // doe 135080, so 584388 + 135080 - 719468 gives 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of daysFromCivil, with the same years starting in March.
void civilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. The last day of an era, 146096, becomes
    // 145999 and so year 399, not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts months from March as 0, so 10 and 11 are January and February, for which the next
    // line adds the year back.
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
}

bool isLeap(int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must be 1 to 12, since it indexes the array.
unsigned daysInMonth(int64_t y, unsigned m) {
    static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// Reads exactly `count` digits at `pos`.
bool digits(std::string_view s, size_t& pos, size_t count, int64_t& value) {
    if (pos + count > s.size())
        return false;
    value = 0;
    for (size_t i = 0; i < count; ++i) {
        const char c = s[pos + i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    pos += count;
    return true;
}

bool expect(std::string_view s, size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c)
        return false;
    ++pos;
    return true;
}

// Writes v, which must not be negative, with at least width digits: shorter numbers get leading
// zeros, longer ones are written whole. The digits come out last first, hence the buffer.
void put(std::string& s, int64_t v, int width) {
    char buf[24];
    int n = 0;
    do {
        buf[n++] = char('0' + v % 10);
        v /= 10;
    } while (v > 0);
    for (int i = n; i < width; ++i)
        s += '0';
    while (n > 0)
        s += buf[--n];
}

} // namespace

// Accepts a text only as a whole and assigns out at the very end, so a failed parse leaves it
// unchanged.
bool ParseSnapshotTime(std::string_view s, SnapshotTime& out) {
    size_t pos = 0;
    bool negativeYear = false;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-'))
        negativeYear = s[pos++] == '-';
    size_t yearDigits = 0;
    while (pos + yearDigits < s.size() && s[pos + yearDigits] >= '0' && s[pos + yearDigits] <= '9')
        ++yearDigits;
    if (yearDigits < 4 || yearDigits > 12)
        return false;
    int64_t year, month, day, hour, minute, second;
    if (!digits(s, pos, yearDigits, year) || !expect(s, pos, '-') || !digits(s, pos, 2, month) ||
        !expect(s, pos, '-') || !digits(s, pos, 2, day) || !expect(s, pos, 'T') ||
        !digits(s, pos, 2, hour) || !expect(s, pos, ':') || !digits(s, pos, 2, minute) ||
        !expect(s, pos, ':') || !digits(s, pos, 2, second))
        return false;
    if (negativeYear)
        year = -year;
    // The month is tested first because daysInMonth relies on it. A second of 60 is refused.
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, unsigned(month)) ||
        hour > 23 || minute > 59 || second > 59)
        return false;
    uint32_t nanos = 0;
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        size_t n = 0;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
            // More than nine digits are refused, not rounded.
            if (++n > 9)
                return false;
            nanos = nanos * 10 + uint32_t(s[pos++] - '0');
        }
        if (n == 0)
            return false;
        // Scales the fraction to nanoseconds: ".5" reads as 5 with one digit and is multiplied by
        // ten eight times, giving 500000000.
        for (; n < 9; ++n)
            nanos *= 10;
    }
    int32_t offset = 0;
    if (pos < s.size() && s[pos] == 'Z') {
        ++pos;
    } else if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        // The sign is kept apart from the hours, as "-00:30" would lose it in an hour value of 0.
        const bool negative = s[pos++] == '-';
        int64_t oh, om, os = 0;
        if (!digits(s, pos, 2, oh) || !expect(s, pos, ':') || !digits(s, pos, 2, om) || oh > 23 ||
            om > 59)
            return false;
        // Seconds in the offset are optional, but once a second colon is there, two digits must
        // follow.
        if (pos < s.size() && s[pos] == ':' &&
            (!expect(s, pos, ':') || !digits(s, pos, 2, os) || os > 59))
            return false;
        // "+05:30" gives 19800.
        offset = int32_t(oh * 3600 + om * 60 + os);
        if (negative)
            offset = -offset;
    } else {
        // A time without a zone is refused, as it would not name one moment.
        return false;
    }
    if (pos != s.size())
        return false;
    // The fields are local time, so subtracting the offset gives UTC: 01:00:00+01:00 on 1970-01-01
    // is 3600 - 3600 = 0.
    out.seconds = daysFromCivil(year, unsigned(month), unsigned(day)) * 86400 + hour * 3600 +
                  minute * 60 + second - offset;
    out.nanoseconds = nanos;
    out.offsetSeconds = offset;
    return true;
}

std::string SnapshotTimeText(const SnapshotTime& t) {
    const int64_t local = t.seconds + t.offsetSeconds;
    int64_t days = local / 86400, rest = local % 86400;
    // Division truncates toward zero, so times before 1970 need a step back: -1 gives day 0 and
    // rest -1, corrected to day -1 and 86399, which is 23:59:59 on 1969-12-31.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    int64_t year;
    unsigned month, day;
    civilFromDays(days, year, month, day);
    std::string s;
    s.reserve(36);
    if (year < 0)
        s += '-';
    put(s, year < 0 ? -year : year, 4);
    s += '-';
    put(s, month, 2);
    s += '-';
    put(s, day, 2);
    s += 'T';
    put(s, rest / 3600, 2);
    s += ':';
    put(s, rest / 60 % 60, 2);
    s += ':';
    put(s, rest % 60, 2);
    s += '.';
    put(s, t.nanoseconds, 9);
    const int32_t off = t.offsetSeconds < 0 ? -t.offsetSeconds : t.offsetSeconds;
    // An offset of 0 is written as "+00:00", so a time parsed with "Z" does not come back with
    // that letter.
    s += t.offsetSeconds < 0 ? '-' : '+';
    put(s, off / 3600, 2);
    s += ':';
    put(s, off / 60 % 60, 2);
    // Written only when not zero, in the form ParseSnapshotTime takes as optional.
    if (off % 60 != 0) {
        s += ':';
        put(s, off % 60, 2);
    }
    return s;
}

SnapshotTime LocalSnapshotTime(int64_t seconds, uint32_t nanoseconds) {
    SnapshotTime t;
    t.seconds = seconds;
    t.nanoseconds = nanoseconds;
    const time_t tt = static_cast<time_t>(seconds);
    struct tm tm;
    // Takes the offset in force at that moment, daylight saving included, not today's. If the
    // conversion fails, the offset stays as SnapshotTime initialises it.
    if (localtime_r(&tt, &tm))
        t.offsetSeconds = static_cast<int32_t>(tm.tm_gmtoff);
    return t;
}

} // namespace listavo
