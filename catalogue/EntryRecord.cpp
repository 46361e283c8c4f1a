// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryRecord.h"

#include "ChecksumAlgorithm.h"

namespace listavo {

namespace {

// Layout of a record's flags byte: the low two bits hold the type, and each higher bit says
// whether an optional field follows. Stored records depend on these values. A link with details
// and a target has 2 + 4 + 8 = 14.
constexpr unsigned kTypeMask = 3, kDetails = 4, kTarget = 8, kFolder = 16, kChecksum = 32;

unsigned typeBits(ExportType type) {
    switch (type) {
    case ExportType::Folder:
        return 1;
    case ExportType::Link:
        return 2;
    case ExportType::Other:
        return 3;
    case ExportType::File:
        break;
    }
    return 0;
}

// The order of the table must match the numbers typeBits gives; the mask keeps the index within 0
// to 3 whatever the other flags are.
EntryType entryType(unsigned bits) {
    static constexpr EntryType types[4] = {EntryType::File, EntryType::Folder, EntryType::Link,
                                           EntryType::Other};
    return types[bits & kTypeMask];
}

// Folds the sign into the lowest bit, so that numbers near zero on either side stay short as
// varints: 0, -1, 1, -2 become 0, 1, 2, 3. A time shortly before 1970 would otherwise take the
// full ten bytes.
uint64_t zigzag(int64_t v) {
    return (uint64_t(v) << 1) ^ uint64_t(v >> 63);
}
// Undoes zigzag: 3 gives 1 ^ -1 = -2.
int64_t unzigzag(uint64_t v) {
    return int64_t(v >> 1) ^ -int64_t(v & 1);
}

// One record at `pos`; its strings as offsets into `in`.
struct Raw {
    size_t nameOff = 0, nameLen = 0, targetOff = 0, targetLen = 0, sumOff = 0, sumLen = 0;
    unsigned flags = 0;
    EntryStatus status;
    uint64_t folder = 0;
};

// Reads the fields in the order AppendEntryRecord writes them, so the two must change together.
// False means the input ended early or a length or number is malformed; pos then lies somewhere
// inside the record.
bool readRaw(std::string_view in, size_t& pos, Raw& r) {
    uint64_t v = 0;
    // Compared with what remains rather than by adding v to pos, since a huge length could wrap
    // the sum round and pass.
    if (!ReadVarint(in, pos, v) || v > in.size() - pos)
        return false;
    r.nameOff = pos;
    r.nameLen = size_t(v);
    pos += r.nameLen;
    if (pos >= in.size())
        return false;
    r.flags = static_cast<unsigned char>(in[pos++]);
    // The caller may use one Raw for many records, so the status and the optional fields are
    // reset, or one entry would inherit values from the one before.
    r.status = EntryStatus{};
    r.status.type = entryType(r.flags);
    if (r.flags & kDetails) {
        uint64_t mode = 0, uid = 0, gid = 0, size = 0, sec = 0, nsec = 0;
        if (!ReadVarint(in, pos, mode) || !ReadVarint(in, pos, uid) || !ReadVarint(in, pos, gid) ||
            !ReadVarint(in, pos, size) || !ReadVarint(in, pos, sec) || !ReadVarint(in, pos, nsec))
            return false;
        r.status.mode = uint32_t(mode);
        r.status.uid = uint32_t(uid);
        r.status.gid = uint32_t(gid);
        r.status.size = size;
        r.status.mtime.tv_sec = time_t(unzigzag(sec));
        r.status.mtime.tv_nsec = long(nsec);
        // The type the status call gave: an "other" entry keeps its own kind of node.
        r.status.type = EntryTypeOfMode(r.status.mode);
    }
    r.targetLen = 0;
    if (r.flags & kTarget) {
        if (!ReadVarint(in, pos, v) || v > in.size() - pos)
            return false;
        r.targetOff = pos;
        r.targetLen = size_t(v);
        pos += r.targetLen;
    }
    r.folder = 0;
    if ((r.flags & kFolder) && !ReadVarint(in, pos, r.folder))
        return false;
    r.sumLen = 0;
    if (r.flags & kChecksum) {
        if (!ReadVarint(in, pos, v) || v > in.size() - pos)
            return false;
        r.sumOff = pos;
        r.sumLen = size_t(v);
        pos += r.sumLen;
    }
    return true;
}

} // namespace

// Writes seven bits per byte, lowest first, with the high bit set on every byte but the last: 300
// becomes 0xAC 0x02. Zero still takes one byte.
void AppendVarint(std::string& out, uint64_t value) {
    while (value >= 0x80) {
        out += char((value & 0x7F) | 0x80);
        value >>= 7;
    }
    out += char(value);
}

// Advances pos past the bytes it reads, also when it fails. 0xAC 0x02 gives 44 + (2 << 7) = 300. A
// 64-bit value needs at most ten bytes; if the tenth still announces another, the number is
// refused.
bool ReadVarint(std::string_view in, size_t& pos, uint64_t& value) {
    value = 0;
    for (unsigned shift = 0; shift < 64; shift += 7) {
        if (pos >= in.size())
            return false;
        const auto b = static_cast<unsigned char>(in[pos++]);
        value |= uint64_t(b & 0x7F) << shift;
        if (!(b & 0x80))
            return true;
    }
    return false;
}

void AppendEntryRecord(std::string& out, std::string_view name, const ExportEntry& e,
                       uint64_t folderKey) {
    AppendVarint(out, name.size());
    out.append(name);
    // The flags are settled before any optional field is written, because their byte precedes
    // those fields and readRaw relies on it to know what follows.
    unsigned flags = typeBits(e.type);
    if (e.detailsKnown)
        flags |= kDetails;
    const bool target = e.type == ExportType::Link && e.targetKnown;
    if (target)
        flags |= kTarget;
    if (folderKey)
        flags |= kFolder;
    std::string digest;
    // The digest is stored as bytes, half the length of its hex text: 64 digits of a SHA-256 take
    // 32 bytes. Text that does not convert leaves the flag unset, and the entry is recorded
    // without a checksum.
    if (e.type == ExportType::File && !e.checksum.empty() && DigestBytesOfHex(e.checksum, digest))
        flags |= kChecksum;
    out += char(flags);
    if (e.detailsKnown) {
        AppendVarint(out, e.mode);
        AppendVarint(out, e.uid);
        AppendVarint(out, e.gid);
        AppendVarint(out, e.size);
        AppendVarint(out, zigzag(int64_t(e.mtime.tv_sec)));
        AppendVarint(out, uint64_t(e.mtime.tv_nsec));
    }
    if (target) {
        AppendVarint(out, e.target.size());
        out.append(e.target);
    }
    // Key 0 stands for no folder and is not written; the reader gives 0 back when the flag is
    // missing.
    if (folderKey)
        AppendVarint(out, folderKey);
    if (flags & kChecksum) {
        AppendVarint(out, digest.size());
        out.append(digest);
    }
}

bool ReadEntryRecords(std::string_view blob, SourceFolder& out) {
    const size_t base = out.bytes.size();
    // The strings of the entries are cut from this copy, not from blob. Parsing starts at base,
    // behind any bytes already there.
    out.bytes.append(blob);
    const std::string_view in(out.bytes);
    size_t pos = base;
    Raw r;
    while (pos < in.size()) {
        // Entries read before the malformed record stay in out, so a caller must go by the result
        // and not by the entries.
        if (!readRaw(in, pos, r))
            return false;
        SourceEntry& e = out.entries.emplace_back();
        e.name = in.substr(r.nameOff, r.nameLen);
        e.status = r.status;
        e.detailsKnown = (r.flags & kDetails) != 0;
        e.targetKnown = (r.flags & kTarget) != 0;
        if (e.targetKnown)
            e.target = in.substr(r.targetOff, r.targetLen);
        e.folder = r.folder;
        if (r.sumLen)
            e.checksum = in.substr(r.sumOff, r.sumLen);
    }
    return true;
}

// Reads just the first record of blob and ignores what follows it. The whole record must be well
// formed even though only its status is wanted; on failure neither output is touched.
bool ReadEntryStatus(std::string_view blob, EntryStatus& status, bool& detailsKnown) {
    size_t pos = 0;
    Raw r;
    if (!readRaw(blob, pos, r))
        return false;
    status = r.status;
    detailsKnown = (r.flags & kDetails) != 0;
    return true;
}

} // namespace listavo
