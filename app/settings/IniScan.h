// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace listavo {

// An ini file, line by line, as QSettings would read it. QSettings reads on past a line it
// cannot make sense of: a stray double quote runs the value on over the following lines
// (a whole section disappears into it), a line without "=" becomes a key of its own, and
// both are written back on the next save. The scan finds such lines before QSettings sees
// the file.
struct IniScan {
    // The readable lines (sections, entries, comments, blank lines) in their order, each
    // ended by "\n".
    QByteArray readable;
    // True when at least one line was left out.
    bool damaged = false;
};

// A line is readable when it is UTF-8 without control characters (tabs aside) and is blank,
// a comment (";"), a section header ("[name]" and nothing after it) or an entry
// ("key=value" with a key), with its double quotes paired and no backslash at its end
// (QSettings would join the next line to it). A byte order mark at the start is passed over.
IniScan ScanIni(const QByteArray& bytes);

} // namespace listavo
