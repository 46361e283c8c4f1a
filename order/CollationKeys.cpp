// SPDX-License-Identifier: GPL-3.0-or-later
#include "CollationKeys.h"

#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/ucoleitr.h>
#include <unicode/unorm2.h>
#include <unicode/uset.h>
#include <unicode/utf16.h>

#include <algorithm>

namespace listavo {

namespace {

struct CollatorCloser {
    void operator()(UCollator* c) const { ucol_close(c); }
};
struct ElementsCloser {
    void operator()(UCollationElements* e) const { ucol_closeElements(e); }
};
struct SetCloser {
    void operator()(USet* s) const { uset_close(s); }
};
using Collator = std::unique_ptr<UCollator, CollatorCloser>;
using Elements = std::unique_ptr<UCollationElements, ElementsCloser>;
using Set = std::unique_ptr<USet, SetCloser>;

// The ICU collator that QCollator sets up for a case-insensitive comparison in `locale`:
// canonical normalisation on, accents compared, case not, digits one by one, punctuation
// not ignored.
Collator OpenCollator(const QLocale& locale) {
    const QByteArray name = locale.bcp47Name().toLatin1().replace('-', '_');
    UErrorCode status = U_ZERO_ERROR;
    Collator c(ucol_open(name.constData(), &status));
    if (U_FAILURE(status))
        return nullptr;
    ucol_setAttribute(c.get(), UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    ucol_setAttribute(c.get(), UCOL_STRENGTH, UCOL_SECONDARY, &status);
    ucol_setAttribute(c.get(), UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
    ucol_setAttribute(c.get(), UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    if (U_FAILURE(status))
        return nullptr;
    return c;
}

struct Weight {
    uint32_t primary;
    uint32_t secondary;
};

// The collation elements of a string with their first two weights. ICU's element iterator
// hands out each element as one 32-bit value, or two when its weights do not fit: the
// second one, marked by 0xC0 in its low byte, holds the low halves of the primary weight
// and the low byte of the secondary one.
bool WeightsOf(UCollationElements* it, const UChar* s, int32_t n, std::vector<Weight>& out) {
    out.clear();
    UErrorCode status = U_ZERO_ERROR;
    ucol_setText(it, s, n, &status);
    for (;;) {
        const int32_t value = ucol_next(it, &status);
        if (U_FAILURE(status))
            return false;
        if (value == UCOL_NULLORDER)
            return true;
        const auto v = static_cast<uint32_t>(value);
        if ((v & 0xC0) == 0xC0) {
            if (out.empty())
                return false;
            out.back().primary |= v >> 16;
            out.back().secondary |= (v >> 8) & 0xFF;
        } else {
            out.push_back({v & 0xFFFF0000u, v & 0xFF00u});
        }
    }
}

// Appends the bytes of a primary weight without its trailing zero bytes, as ICU writes
// them into its own sort keys. False for a weight with a zero byte inside (ICU makes none).
bool AppendPrimary(uint32_t p, uint8_t* out, size_t& n, size_t room) {
    bool ended = false;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto b = static_cast<uint8_t>(p >> shift);
        if (b == 0) {
            ended = true;
            continue;
        }
        if (ended || n >= room)
            return false;
        out[n++] = b;
    }
    return true;
}

// The code points that may make their neighbours collate differently: all but the first
// code point of every contraction (letters that count as one, such as "ch" in Czech, or a
// letter with a combining mark) and of every mapping that depends on the preceding text.
// A line without any of them collates as the concatenation of its characters' weights.
// Contractions that begin with a code point outside the table cannot occur in a covered
// line and are left out (ICU uses some that begin with noncharacters).
Set ContextCodePoints(const UCollator* collator) {
    Set contractions(uset_openEmpty());
    Set context(uset_openEmpty());
    UErrorCode status = U_ZERO_ERROR;
    ucol_getContractionsAndExpansions(collator, contractions.get(), nullptr, true, &status);
    if (U_FAILURE(status))
        return nullptr;
    std::vector<UChar> s(64);
    const int32_t items = uset_getItemCount(contractions.get());
    for (int32_t i = 0; i < items; ++i) {
        UChar32 start, end;
        status = U_ZERO_ERROR;
        int32_t n = uset_getItem(contractions.get(), i, &start, &end, s.data(),
                                 static_cast<int32_t>(s.size()), &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            s.resize(static_cast<size_t>(n) + 1);
            status = U_ZERO_ERROR;
            n = uset_getItem(contractions.get(), i, &start, &end, s.data(),
                             static_cast<int32_t>(s.size()), &status);
        }
        if (U_FAILURE(status))
            return nullptr;
        if (n <= 0) // a range of single code points: no context
            continue;
        int32_t at = 0;
        UChar32 cp;
        U16_NEXT(s.data(), at, n, cp);
        if (CollationKeys::IndexOf(static_cast<unsigned>(cp)) < 0)
            continue;
        while (at < n) {
            U16_NEXT(s.data(), at, n, cp);
            uset_add(context.get(), cp);
        }
    }
    return context;
}

UChar32 CodePointAt(int index) {
    if (index < 0x800)
        return index;
    if (index < 0x900)
        return 0x1E00 + (index - 0x800);
    return 0x2000 + (index - 0x900);
}

} // namespace

CollationKeys::CollationKeys() : cells_(TableSize) {
    for (auto& c : cells_)
        c.size = NotCovered;
}

std::unique_ptr<CollationKeys> CollationKeys::fromCollator(const QLocale& locale) {
    const Collator collator = OpenCollator(locale);
    if (!collator)
        return nullptr;
    // Reordered scripts get other lead bytes at comparison time than the elements show.
    UErrorCode status = U_ZERO_ERROR;
    if (ucol_getReorderCodes(collator.get(), nullptr, 0, &status) != 0)
        return nullptr;
    const Set context = ContextCodePoints(collator.get());
    status = U_ZERO_ERROR;
    const Elements it(ucol_openElements(collator.get(), nullptr, 0, &status));
    const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
    if (!context || U_FAILURE(status))
        return nullptr;

    std::unique_ptr<CollationKeys> keys(new CollationKeys);
    std::vector<Weight> weights;
    for (int index = 0; index < static_cast<int>(TableSize); ++index) {
        const UChar32 cp = CodePointAt(index);
        if (U_IS_SURROGATE(cp) || uset_contains(context.get(), cp))
            continue;
        UChar s[2];
        int32_t n = 0;
        U16_APPEND_UNSAFE(s, n, cp);
        // A decomposition that starts with a code point of a contraction could continue
        // one that the character before began.
        UChar d[32];
        status = U_ZERO_ERROR;
        const int32_t dn = unorm2_normalize(nfd, s, n, d, 32, &status);
        if (U_FAILURE(status) || dn <= 0)
            continue;
        UChar32 first;
        int32_t at = 0;
        U16_NEXT(d, at, dn, first);
        if (uset_contains(context.get(), first))
            continue;
        if (!WeightsOf(it.get(), s, n, weights))
            continue;
        Cell& cell = keys->cells_[static_cast<size_t>(index)];
        size_t size = 0;
        bool fits = true;
        for (const Weight& w : weights)
            if (w.primary != 0 && !AppendPrimary(w.primary, cell.bytes, size, sizeof cell.bytes))
                fits = false;
        if (!fits)
            continue;
        cell.size = static_cast<uint8_t>(size);
        cell.lead =
            static_cast<uint8_t>(u_getIntPropertyValue(cp, UCHAR_LEAD_CANONICAL_COMBINING_CLASS));
        cell.trail =
            static_cast<uint8_t>(u_getIntPropertyValue(cp, UCHAR_TRAIL_CANONICAL_COMBINING_CLASS));
    }
    return keys;
}

std::unique_ptr<CollationKeys> CollationKeys::fromRanks(const std::array<uint8_t, 128>& ranks) {
    std::unique_ptr<CollationKeys> keys(new CollationKeys);
    for (int c = 0; c < 128; ++c) {
        if (!(c == '\t' || (c >= 0x20 && c < 0x7F)) || ranks[static_cast<size_t>(c)] == 0)
            continue;
        Cell& cell = keys->cells_[static_cast<size_t>(c)];
        cell.bytes[0] = ranks[static_cast<size_t>(c)];
        cell.size = 1;
        cell.lead = cell.trail = 0;
    }
    return keys;
}

bool CollationKeys::asciiRanksExact(const QLocale& locale) {
    const Collator collator = OpenCollator(locale);
    if (!collator)
        return true; // QCollator then compares case-folded code units
    UErrorCode status = U_ZERO_ERROR;
    const Elements it(ucol_openElements(collator.get(), nullptr, 0, &status));
    if (U_FAILURE(status))
        return false;
    std::vector<Weight> weights;
    uint32_t secondary = 0;
    for (int c = '\t'; c < 0x7F; ++c) {
        if (c > '\t' && c < 0x20)
            continue;
        const UChar s = static_cast<UChar>(c);
        if (!WeightsOf(it.get(), &s, 1, weights) || weights.size() != 1 ||
            weights[0].primary == 0 || (secondary != 0 && weights[0].secondary != secondary))
            return false;
        secondary = weights[0].secondary;
    }
    // Letters that the locale treats as one (the Danish "aa") are tailored sequences.
    status = U_ZERO_ERROR;
    const Set tailored(ucol_getTailoredSet(collator.get(), &status));
    if (U_FAILURE(status))
        return false;
    std::vector<UChar> s(64);
    const int32_t items = uset_getItemCount(tailored.get());
    for (int32_t i = 0; i < items; ++i) {
        UChar32 start, end;
        status = U_ZERO_ERROR;
        const int32_t n = uset_getItem(tailored.get(), i, &start, &end, s.data(),
                                       static_cast<int32_t>(s.size()), &status);
        if (status == U_BUFFER_OVERFLOW_ERROR)
            continue; // a long sequence: not one of ASCII letters
        if (n <= 1)
            continue;
        if (std::all_of(s.begin(), s.begin() + n, [](UChar u) { return u < 0x80; }))
            return false;
    }
    return true;
}

size_t CollationKeys::fill(const char*& p, const char* end, uint8_t* out, size_t want) const {
    size_t n = 0;
    while (p < end && n < want) {
        const Cell* c = next(p, end);
        std::memcpy(out + n, c, sizeof(Cell));
        n += c->size;
    }
    return n;
}

bool CollationKeys::prefix(std::string_view line, uint64_t& out) const {
    const char* p = line.data();
    const char* const end = p + line.size();
    uint8_t buf[8 + sizeof(Cell)];
    size_t n = 0;
    uint8_t trail = 0;
    while (p < end) {
        const Cell* c = next(p, end);
        if (!c || c->size == NotCovered)
            return false;
        // Marks in another order than the canonical one would be reordered by the collator.
        if (c->lead != 0 && trail > c->lead)
            return false;
        trail = c->trail;
        if (n < 8) {
            std::memcpy(buf + n, c, sizeof(Cell));
            n += c->size;
        }
    }
    if (n < 8)
        std::memset(buf + n, 0, 8 - n);
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = v << 8 | buf[i];
    out = v;
    return true;
}

uint64_t CollationKeys::bytesAt(std::string_view line, size_t offset) const {
    const char* p = line.data();
    const char* const end = p + line.size();
    uint8_t buf[8 + sizeof(Cell)];
    size_t at = 0, n = 0;
    while (p < end && n < 8) {
        const Cell* c = next(p, end);
        if (at + c->size <= offset) {
            at += c->size;
            continue;
        }
        for (size_t i = at < offset ? offset - at : 0; i < c->size; ++i)
            buf[n++] = c->bytes[i];
        at += c->size;
    }
    uint64_t v = 0;
    for (size_t i = 0; i < 8; ++i)
        v = v << 8 | (i < n ? buf[i] : 0);
    return v;
}

namespace {

// How many bytes two texts share at their start.
size_t CommonStart(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        if (x != y)
            return i + static_cast<size_t>(__builtin_ctzll(x ^ y) / 8);
    }
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

} // namespace

int CollationKeys::compare(std::string_view a, std::string_view b) const {
    // A common start gives common key bytes: begin with the code point where they part.
    size_t m = CommonStart(a, b);
    if (m == a.size() && m == b.size())
        return 0;
    while (m > 0 && m < a.size() && (static_cast<unsigned char>(a[m]) & 0xC0) == 0x80)
        --m;
    const char *pa = a.data() + m, *pb = b.data() + m;
    const char *ea = a.data() + a.size(), *eb = b.data() + b.size();
    // Most characters are ASCII of one key byte each: compare those in step, as long as
    // both lines have them.
    while (pa < ea && pb < eb) {
        const auto ca = static_cast<unsigned char>(*pa), cb = static_cast<unsigned char>(*pb);
        if ((ca | cb) & 0x80)
            break;
        const Cell &xa = cells_[ca], &xb = cells_[cb];
        if (xa.size != 1 || xb.size != 1)
            break;
        if (xa.bytes[0] != xb.bytes[0])
            return xa.bytes[0] < xb.bytes[0] ? -1 : 1;
        ++pa;
        ++pb;
    }
    uint8_t ka[16 + sizeof(Cell)], kb[16 + sizeof(Cell)];
    size_t ia = 0, na = 0, ib = 0, nb = 0;
    for (;;) {
        if (ia == na) {
            ia = 0;
            na = fill(pa, ea, ka, 16);
        }
        if (ib == nb) {
            ib = 0;
            nb = fill(pb, eb, kb, 16);
        }
        if (na == 0 || nb == 0)
            return na == nb ? 0 : (na == 0 ? -1 : 1);
        const size_t k = std::min(na - ia, nb - ib);
        const int r = std::memcmp(ka + ia, kb + ib, k);
        if (r != 0)
            return r < 0 ? -1 : 1;
        ia += k;
        ib += k;
    }
}

} // namespace listavo
