// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace listavo {

// Decimal text with "." before the last 3, 7 and 11 characters where the text is longer:
// 1234567 -> "1.234.567", 1234567890123 -> "1234.567.890.123" (at most three dots).
std::string IntToDottedStr(uint64_t value);

// "A", "R", "H", "S" for the archive, read-only, hidden and system bits, in that order.
std::string AttrToStr(uint32_t attr);

// "dd.mm.yyyy", then, unless the time is 00:00:00, a blank and the time of day in the
// locale's time format (nl_langinfo(T_FMT)).
std::string DateTimeText(const struct tm& t);

// The entry time as listed: local time (at the file's own date), odd seconds reduced to
// the even second below, DateTimeText of that, " 00:00:00" appended at midnight.
std::string FileTimeText(const timespec& mtime);

// A name as one line of text: valid UTF-8, control characters as C escapes ("\n", "\t",
// "\r", "\x1b"), a backslash as "\\", bytes that are not UTF-8 as U+FFFD.
std::string DisplayName(std::string_view raw);

// Number of characters (code points) of valid UTF-8 text.
size_t TextLength(std::string_view utf8);

// The length of the valid UTF-8 sequence at `p` (at most `avail` bytes), or 0: overlong
// forms, surrogates and code points above U+10FFFF are not valid.
size_t Utf8SequenceLength(const unsigned char* p, size_t avail);

// The name-and-size column: the name filled with blanks to `width` characters, then the
// dotted size written over it so that it ends one character before the end. When the size
// is longer than the filled name allows, it is written whole from the first column and
// the filled name's last character follows it. `name` must be valid UTF-8 (DisplayName).
std::string NameWithSize(std::string_view name, uint64_t size, int width);

// The two header lines: ten blanks, "<", the folder, ">"; ten blanks and the date-time.
std::string HeaderPathLine(std::string_view folder);
std::string HeaderDateLine(time_t now);

// A whole number as the platform's integer conversion reads it: optional blanks around,
// optional sign, decimal digits, nothing else. False when the text is not such a number.
bool ParseInteger(std::string_view text, long long& value);

} // namespace listavo
