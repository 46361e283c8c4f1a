// SPDX-License-Identifier: GPL-3.0-or-later
#include "ItemData.h"

#include <cstring>

namespace listavo {

namespace {

// Turns an ItemData into the bytes of one item and back. EncodeItem measures with EncodedItemSize,
// allocates, and has WriteItem fill the block through Writer; DecodeItem reads the fields in the
// same order through Reader and accepts an item only when they use up its count exactly. The
// layout of each kind is thus spelled out in three switches (size, write, read) that must change
// together: a field missing from one of them makes the writer overrun its block or the reader
// refuse the item.
constexpr size_t kHeader = 4;      // count (2), kind, flags
// 8 + 8 + 8 + 8 + 4 bytes. With the name "a.txt" such an item takes 4 + 36 + 5 + 1 = 46 bytes.
constexpr size_t kEntryFixed = 36; // dev, ino, size, mtime, nsec

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a kind is added. Until it is listed, DecodeItem refuses its items.
bool knownKind(uint8_t k) {
    switch (static_cast<ItemKind>(k)) {
    case ItemKind::Home:
    case ItemKind::Computer:
    case ItemKind::Trash:
    case ItemKind::Network:
    case ItemKind::Bookmarks:
    case ItemKind::Volume:
    case ItemKind::Folder:
    case ItemKind::File:
    case ItemKind::Link:
    case ItemKind::Special:
    case ItemKind::TrashEntry:
    case ItemKind::Bookmark:
    case ItemKind::Catalogue:
    case ItemKind::CatalogueSnapshot:
    case ItemKind::CatalogueEntry:
        return true;
    }
    return false;
}

// Does no bounds checking: the destination must hold EncodedItemSize bytes, and the calls must
// match what that function counted.
class Writer {
public:
    explicit Writer(uint8_t* p) : p_(p) {}
    void u8(uint8_t v) { *p_++ = v; }
    // Shifting fixes the byte order whatever the host's is: 0x1234 goes out as 34 12.
    void u16(uint16_t v) {
        u8(static_cast<uint8_t>(v));
        u8(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v) {
        for (int i = 0; i < 4; ++i)
            u8(static_cast<uint8_t>(v >> (8 * i)));
    }
    void u64(uint64_t v) {
        for (int i = 0; i < 8; ++i)
            u8(static_cast<uint8_t>(v >> (8 * i)));
    }
    // `s` must hold no zero byte of its own, since Reader::str ends the text at the first one it
    // meets.
    void str(const std::string& s) {
        std::memcpy(p_, s.data(), s.size());
        p_ += s.size();
        u8(0);
    }

private:
    uint8_t* p_;
};

// A read that does not fit clears ok_, which nothing sets again, and yields zero or an empty
// string. Callers can therefore read a whole run of fields and test ok() once at the end.
class Reader {
public:
    Reader(const uint8_t* p, size_t n) : p_(p), end_(p + n) {}
    bool ok() const { return ok_; }
    size_t offset(const uint8_t* start) const { return static_cast<size_t>(p_ - start); }
    uint64_t num(int bytes) {
        // Compares the bytes left rather than forming p_ + bytes, which could point past the
        // buffer.
        if (end_ - p_ < bytes) {
            ok_ = false;
            return 0;
        }
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= uint64_t(p_[i]) << (8 * i);
        p_ += bytes;
        return v;
    }
    std::string str() {
        // The search stops at the item's end, so a string whose zero byte is missing fails instead
        // of running into the next item.
        const void* nul = std::memchr(p_, 0, static_cast<size_t>(end_ - p_));
        if (!nul) {
            ok_ = false;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(p_), static_cast<const uint8_t*>(nul) - p_);
        p_ = static_cast<const uint8_t*>(nul) + 1;
        return s;
    }
    bool atEnd() const { return p_ == end_; }

private:
    const uint8_t* p_;
    const uint8_t* end_;
    bool ok_ = true;
};

} // namespace

// Has to agree byte for byte with WriteItem. A Bookmark with the name "/srv" and no label gives 4
// + 16 + 5 + 1 = 26: the empty label still costs its zero byte.
size_t EncodedItemSize(const ItemData& d) {
    switch (d.kind) {
    case ItemKind::Home:
        return kHeader + 16;
    case ItemKind::Computer:
    case ItemKind::Trash:
    case ItemKind::Network:
    case ItemKind::Bookmarks:
    case ItemKind::Catalogue:
        return kHeader;
    case ItemKind::Volume:
        return kHeader + 8 + d.name.size() + 1;
    case ItemKind::Folder:
    case ItemKind::File:
    case ItemKind::Link:
    case ItemKind::Special:
    case ItemKind::CatalogueSnapshot:
    case ItemKind::CatalogueEntry:
        return kHeader + kEntryFixed + d.name.size() + 1;
    case ItemKind::TrashEntry:
        return kHeader + 16 + d.name.size() + 1;
    case ItemKind::Bookmark:
        return kHeader + 16 + d.name.size() + 1 + d.label.size() + 1;
    }
    return kHeader;
}

void WriteItem(const ItemData& d, uint8_t* dest) {
    Writer w(dest);
    // The cast keeps only the low 16 bits. EncodeItem rules out larger sizes beforehand; a direct
    // caller of WriteItem must do so itself.
    w.u16(static_cast<uint16_t>(EncodedItemSize(d)));
    w.u8(static_cast<uint8_t>(d.kind));
    w.u8(d.flags);
    switch (d.kind) {
    case ItemKind::Home:
        w.u64(d.dev);
        w.u64(d.ino);
        break;
    case ItemKind::Computer:
    case ItemKind::Trash:
    case ItemKind::Network:
    case ItemKind::Bookmarks:
    case ItemKind::Catalogue:
        break;
    case ItemKind::Volume:
        w.u32(d.major);
        w.u32(d.minor);
        w.str(d.name);
        break;
    case ItemKind::Folder:
    case ItemKind::File:
    case ItemKind::Link:
    case ItemKind::Special: {
        // A folder's size and time say nothing about the folder itself and change with
        // every entry made in it: they stay out of its bytes.
        const bool folder = d.kind == ItemKind::Folder;
        w.u64(d.dev);
        w.u64(d.ino);
        // Folders get zeros here rather than a shorter layout, so all four kinds share one size
        // formula and one decoding branch.
        w.u64(folder ? 0 : d.size);
        w.u64(folder ? 0 : static_cast<uint64_t>(d.mtimeSec));
        w.u32(folder ? 0 : d.mtimeNsec);
        w.str(d.name);
        break;
    }
    case ItemKind::CatalogueSnapshot:
    case ItemKind::CatalogueEntry:
        // As recorded: a catalogued entry never changes under its bytes.
        w.u64(d.dev);
        w.u64(d.ino);
        w.u64(d.size);
        w.u64(static_cast<uint64_t>(d.mtimeSec));
        w.u32(d.mtimeNsec);
        w.str(d.name);
        break;
    case ItemKind::TrashEntry:
        w.u64(d.dev);
        w.u64(d.ino);
        w.str(d.name);
        break;
    case ItemKind::Bookmark:
        w.u64(d.dev);
        w.u64(d.ino);
        w.str(d.name);
        w.str(d.label);
        break;
    }
}

LPITEMIDLIST EncodeItem(IMalloc* malloc, const ItemData& d) {
    const size_t n = EncodedItemSize(d);
    // The count field is 16 bits wide and includes itself, so 0xFFFF is the longest item; the
    // terminator added below is not part of it.
    if (n > 0xFFFF || !malloc)
        return nullptr;
    auto* p = static_cast<uint8_t*>(malloc->Alloc(n + 2));
    if (!p)
        return nullptr;
    WriteItem(d, p);
    // A zero count after the item ends the list, which makes the block a complete one-item list.
    p[n] = p[n + 1] = 0;
    return reinterpret_cast<LPITEMIDLIST>(p);
}

// On false, `out` may be untouched or partly filled, so it must not be used; `nameOffset` is
// written on success alone.
bool DecodeItem(LPCITEMIDLIST list, ItemData& out, uint32_t* nameOffset) {
    const uint16_t cb = FirstItemSize(list);
    // Also covers null, the terminator and an item that does not fit its block, for which the
    // count comes back as 0. From here on the kind and flags bytes can be read.
    if (cb < kHeader)
        return false;
    const auto* start = reinterpret_cast<const uint8_t*>(list);
    if (!knownKind(start[2]))
        return false;
    out = ItemData{};
    out.kind = static_cast<ItemKind>(start[2]);
    out.flags = start[3];
    Reader r(start + kHeader, cb - kHeader);
    // Stays 0 for kinds without a name. Otherwise it counts from the item's first byte: 4 + 8 = 12
    // for a Volume, 4 + 36 = 40 for a file, 4 + 16 = 20 for a Bookmark.
    size_t nameAt = 0;
    switch (out.kind) {
    case ItemKind::Home:
        out.dev = r.num(8);
        out.ino = r.num(8);
        break;
    case ItemKind::Computer:
    case ItemKind::Trash:
    case ItemKind::Network:
    case ItemKind::Bookmarks:
    case ItemKind::Catalogue:
        break;
    case ItemKind::Volume:
        out.major = static_cast<uint32_t>(r.num(4));
        out.minor = static_cast<uint32_t>(r.num(4));
        nameAt = kHeader + r.offset(start + kHeader);
        out.name = r.str();
        break;
    case ItemKind::Folder:
    case ItemKind::File:
    case ItemKind::Link:
    case ItemKind::Special:
    case ItemKind::CatalogueSnapshot:
    case ItemKind::CatalogueEntry:
        out.dev = r.num(8);
        out.ino = r.num(8);
        out.size = r.num(8);
        out.mtimeSec = static_cast<int64_t>(r.num(8));
        out.mtimeNsec = static_cast<uint32_t>(r.num(4));
        nameAt = kHeader + r.offset(start + kHeader);
        out.name = r.str();
        // A name is one path component, never empty.
        if (out.kind != ItemKind::CatalogueSnapshot &&
            (out.name.empty() || out.name.find('/') != std::string::npos || out.name == "." ||
             out.name == ".."))
            return false;
        break;
    case ItemKind::TrashEntry:
    case ItemKind::Bookmark:
        out.dev = r.num(8);
        out.ino = r.num(8);
        nameAt = kHeader + r.offset(start + kHeader);
        out.name = r.str();
        // A bookmark's name is a whole path, so slashes are allowed in it; a trash entry's name
        // must be a single component.
        if (out.kind == ItemKind::Bookmark)
            out.label = r.str();
        else if (out.name.empty() || out.name.find('/') != std::string::npos)
            return false;
        break;
    }
    // Catches any short read above as well as bytes left over after the last field, so an accepted
    // item has exactly the length its fields call for.
    if (!r.ok() || !r.atEnd())
        return false;
    if (nameOffset)
        *nameOffset = static_cast<uint32_t>(nameAt);
    return true;
}

} // namespace listavo
