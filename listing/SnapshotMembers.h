// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The members of a JSON export that the snapshot reader knows, by name, and the decoding of
// their values (whole numbers as written, Base64): the reader's vocabulary, apart from its
// state machine.

#include <cstdint>
#include <string>
#include <string_view>

namespace listavo::snapshot {

// The members compare reads; everything else is passed over (later versions may add).
enum class Member {
    Other,
    Format,
    FormatVersion,
    Root,
    RootBase64,
    Mask,
    Status,
    Entries,
    Unreadable,
    Totals,
    OwnFiles,
    OwnBytes,
    BranchFiles,
    BranchBytes,
    Files,
    Folders,
    Links,
    OtherEntries,
    Bytes,
    Path,
    PathBase64,
    Type,
    Size,
    Mtime,
    Target,
    TargetBase64,
    Error,
    Errno,
    ChecksumAlgorithm,
    Checksum,
    // Read for a catalogue only (SnapshotDetails).
    Mode,
    Uid,
    Gid,
    Owner,
    Group,
    Entered,
};

// The member named `k` inside the root object, the totals, an entry's details, an entry.
Member rootMember(std::string_view k);
Member totalsMember(std::string_view k);
Member detailMember(std::string_view k);
Member entryMember(std::string_view k);

// A JSON number as written, read as a whole number of 64 bits; else why not.
const char* parseWhole(std::string_view s, uint64_t& value);
bool decodeBase64(std::string_view text, std::string& out);

} // namespace listavo::snapshot
