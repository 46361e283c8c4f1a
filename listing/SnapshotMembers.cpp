// SPDX-License-Identifier: GPL-3.0-or-later
#include "SnapshotMembers.h"

#include "SnapshotReader.h"

#include <QByteArray>

#include <sys/stat.h>

namespace listavo::snapshot {

// Translates member names of the JSON export into Member values and decodes the texts and numbers
// stored under them. There is one lookup per place in the document, because the same name can mean
// different things: "other" is a count inside the totals and unknown elsewhere. A name that a
// lookup does not know gives Member::Other, which the reader passes over. The decoders report bad
// input through their return value and leave the message's place to the caller.
Member rootMember(std::string_view k) {
    if (k == "format")
        return Member::Format;
    if (k == "formatVersion")
        return Member::FormatVersion;
    if (k == "root")
        return Member::Root;
    if (k == "rootBase64")
        return Member::RootBase64;
    if (k == "mask")
        return Member::Mask;
    if (k == "checksumAlgorithm")
        return Member::ChecksumAlgorithm;
    if (k == "status")
        return Member::Status;
    if (k == "entries")
        return Member::Entries;
    if (k == "unreadable")
        return Member::Unreadable;
    if (k == "totals")
        return Member::Totals;
    return Member::Other;
}

Member totalsMember(std::string_view k) {
    if (k == "files")
        return Member::Files;
    if (k == "folders")
        return Member::Folders;
    if (k == "links")
        return Member::Links;
    if (k == "other")
        return Member::OtherEntries;
    if (k == "bytes")
        return Member::Bytes;
    return Member::Other;
}

// Asked by the reader after entryMember has found nothing, and then only when details are wanted.
Member detailMember(std::string_view k) {
    if (k == "mode")
        return Member::Mode;
    if (k == "uid")
        return Member::Uid;
    if (k == "gid")
        return Member::Gid;
    if (k == "owner")
        return Member::Owner;
    if (k == "group")
        return Member::Group;
    if (k == "entered")
        return Member::Entered;
    return Member::Other;
}

Member entryMember(std::string_view k) {
    if (k == "path")
        return Member::Path;
    if (k == "pathBase64")
        return Member::PathBase64;
    if (k == "type")
        return Member::Type;
    if (k == "size")
        return Member::Size;
    if (k == "mtime")
        return Member::Mtime;
    if (k == "target")
        return Member::Target;
    if (k == "targetBase64")
        return Member::TargetBase64;
    if (k == "checksum")
        return Member::Checksum;
    if (k == "error")
        return Member::Error;
    if (k == "errno")
        return Member::Errno;
    if (k == "ownFiles")
        return Member::OwnFiles;
    if (k == "ownBytes")
        return Member::OwnBytes;
    if (k == "branchFiles")
        return Member::BranchFiles;
    if (k == "branchBytes")
        return Member::BranchBytes;
    return Member::Other;
}

// Returns nullptr on success, else the reason as text for a message. "-5" is "negative", while
// "-1.5" and "1e3" are "not a whole number".
const char* parseWhole(std::string_view s, uint64_t& value) {
    if (!s.empty() && s[0] == '-')
        return s.find_first_of(".eE") == std::string_view::npos ? "negative" : "not a whole number";
    value = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return "not a whole number";
        const uint64_t digit = uint64_t(c - '0');
        // Tested before multiplying, so the value cannot wrap. With 1844674407370955161 read so
        // far, a next digit 5 gives exactly UINT64_MAX and passes, while a 6 is refused.
        if (value > (UINT64_MAX - digit) / 10)
            return "too large for 64 bits";
        value = value * 10 + digit;
    }
    return nullptr;
}

// Decoding stops at the first invalid character instead of skipping it, and out is then left as it
// was. The raw data wrapper does not copy the text, which must live until the decoding is done.
bool decodeBase64(std::string_view text, std::string& out) {
    const auto decoded =
        QByteArray::fromBase64Encoding(QByteArray::fromRawData(text.data(), qsizetype(text.size())),
                                       QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return false;
    out.assign(decoded.decoded.constData(), size_t(decoded.decoded.size()));
    return true;
}
} // namespace listavo::snapshot

namespace listavo {

// Reads the ten characters as ls writes them: "drwxr-xr-x" gives S_IFDIR with 0755, "-rwsr-xr-x"
// gives S_IFREG with 04755. A success gives a mode other than 0, since the type bits are set.
// After a failure mode may hold part of a result.
bool ParseModeText(std::string_view text, uint32_t& mode) {
    if (text.size() != 10)
        return false;
    switch (text[0]) {
    case '-':
        mode = S_IFREG;
        break;
    case 'd':
        mode = S_IFDIR;
        break;
    case 'l':
        mode = S_IFLNK;
        break;
    case 'p':
        mode = S_IFIFO;
        break;
    case 's':
        mode = S_IFSOCK;
        break;
    case 'c':
        mode = S_IFCHR;
        break;
    case 'b':
        mode = S_IFBLK;
        break;
    default:
        return false;
    }
    static constexpr uint32_t bits[9] = {S_IRUSR, S_IWUSR, S_IXUSR, S_IRGRP, S_IWGRP,
                                         S_IXGRP, S_IROTH, S_IWOTH, S_IXOTH};
    static constexpr char letters[] = "rwxrwxrwx";
    for (int i = 0; i < 9; ++i) {
        const char c = text[size_t(i) + 1];
        const bool execute = i % 3 == 2;
        if (c == letters[i]) {
            mode |= bits[i];
        } else if (execute && (c == 's' || c == 'S' || c == 't' || c == 'T')) {
            // The letter s belongs to the owner's and group's execute places (i = 2 and 5), t to
            // the last one (i = 8). Lower case means that the execute bit is set too, upper case
            // that it is not.
            const bool sticky = c == 't' || c == 'T';
            if (sticky != (i == 8))
                return false;
            mode |= i == 2 ? S_ISUID : i == 5 ? S_ISGID : S_ISVTX;
            if (c == 's' || c == 't')
                mode |= bits[i];
        } else if (c != '-') {
            return false;
        }
    }
    return true;
}

} // namespace listavo
