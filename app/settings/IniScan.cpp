// SPDX-License-Identifier: GPL-3.0-or-later
#include "IniScan.h"

#include <QByteArrayView>
#include <QStringDecoder>

namespace listavo {

namespace {

bool ValidUtf8(QByteArrayView line) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(line);
    return !decoder.hasError();
}

bool HasControlCharacters(QByteArrayView line) {
    for (const char c : line) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t') || u == 0x7f)
            return true;
    }
    return false;
}

// The rules QSettings reads a line by: a backslash takes the next character as it is (at
// the end of a line it takes the line end, joining the next line), double quotes pair up
// across line ends, the first "=" outside quotes ends the key, and a ";" outside quotes
// ends what is read of the line.
bool Readable(QByteArrayView line) {
    if (!ValidUtf8(line) || HasControlCharacters(line))
        return false;
    const QByteArrayView t = line.trimmed();
    if (t.isEmpty() || t.startsWith(';'))
        return true;
    bool inQuotes = false;
    qsizetype equals = -1;
    qsizetype stop = t.size();
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '\\') {
            if (i + 1 == t.size())
                return false;
            ++i;
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == '=' && !inQuotes && equals < 0) {
            equals = i;
        } else if (c == ';' && !inQuotes) {
            stop = i;
            break;
        }
    }
    if (inQuotes)
        return false;
    if (t.startsWith('[')) {
        const QByteArrayView header = t.first(stop).trimmed();
        return header.size() > 2 && header.endsWith(']') &&
               header.indexOf(']') == header.size() - 1 &&
               !header.sliced(1, header.size() - 2).trimmed().isEmpty();
    }
    return equals > 0 && !t.first(equals).trimmed().isEmpty();
}

} // namespace

IniScan ScanIni(const QByteArray& bytes) {
    QByteArrayView data(bytes);
    if (data.startsWith("\xef\xbb\xbf"))
        data = data.sliced(3);
    IniScan scan;
    qsizetype pos = 0;
    while (pos < data.size()) {
        qsizetype end = pos;
        while (end < data.size() && data[end] != '\n' && data[end] != '\r')
            ++end;
        const QByteArrayView line = data.sliced(pos, end - pos);
        // "\r\n" ends one line; a lone "\r" or "\n" ends one as well.
        pos = end;
        if (pos < data.size())
            pos += (data[pos] == '\r' && pos + 1 < data.size() && data[pos + 1] == '\n') ? 2 : 1;
        if (Readable(line)) {
            scan.readable += line;
            scan.readable += '\n';
        } else {
            scan.damaged = true;
        }
    }
    return scan;
}

} // namespace listavo
