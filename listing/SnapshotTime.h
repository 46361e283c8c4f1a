// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The times of a snapshot document: ISO 8601 with nanoseconds and the UTC offset in force
// at the file's own date ("2026-01-01T10:00:00.123456789+01:00"), read back exactly.

#include <cstdint>
#include <string>
#include <string_view>

namespace listavo {

struct SnapshotTime {
    int64_t seconds = 0; // since 1970-01-01T00:00:00Z
    uint32_t nanoseconds = 0;
    int32_t offsetSeconds = 0; // the UTC offset the text was written with (display only)

    // Equal instants, whatever offset they were written with.
    bool sameInstant(const SnapshotTime& o) const {
        return seconds == o.seconds && nanoseconds == o.nanoseconds;
    }
};

// Reads "YYYY-MM-DDTHH:MM:SS[.fraction]±HH:MM" (or "Z" for the offset; the fraction has
// 1 to 9 digits, the offset may carry seconds ":SS"; the year may have a sign and more
// than four digits). False when the text is not such a time.
bool ParseSnapshotTime(std::string_view text, SnapshotTime& out);

// The time as the snapshot writes it: nine fraction digits, the offset it carries.
std::string SnapshotTimeText(const SnapshotTime& t);

// The local time of `seconds` with the offset in force at that date (the time zone of the
// process).
SnapshotTime LocalSnapshotTime(int64_t seconds, uint32_t nanoseconds);

} // namespace listavo
