// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pieces of text the export documents share: names that may not be UTF-8, base64 of
// raw bytes, permissions as `ls -l` shows them, times in ISO 8601 with the local offset.

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace listavo {

bool IsValidUtf8(std::string_view bytes);

// `bytes` with U+FFFD in place of every byte that is not part of a valid UTF-8 sequence.
void AppendReadableUtf8(std::string& out, std::string_view bytes);

// RFC 4648 base64 with padding.
void AppendBase64(std::string& out, std::string_view bytes);

// Ten characters as `ls -l` shows them: the type letter, then rwx for owner, group and
// others, with s/S, s/S and t/T for set-user-ID, set-group-ID and sticky.
void AppendModeText(std::string& out, uint32_t mode);

// "2026-01-01T10:00:00.123456789+01:00": local time at the moment's own date, always nine
// fraction digits, the offset in force then (with seconds, ":SS", only where the offset
// has them, as the local mean times before time zones). Years outside 0..9999 get a sign.
// Keeps the offset of the last hour asked for: most times of a branch lie close together.
class IsoTimeText {
public:
    void append(std::string& out, const timespec& t);

private:
    time_t hourStart_ = 1; // not a multiple of 3600: nothing kept yet
    struct tm hour_ {};
};

// A JSON string of valid UTF-8 text (quotes included): `"`, `\` and control characters
// escaped; with `forScript`, also `<`, `>`, `&`, U+2028 and U+2029 (\u escapes), so that
// the text can stand inside an HTML script element.
void AppendJsonString(std::string& out, std::string_view utf8, bool forScript = false);

void AppendDecimal(std::string& out, uint64_t value);

} // namespace listavo
