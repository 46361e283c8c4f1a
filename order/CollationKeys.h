// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace listavo {

// Keys that order lines the way the locale's collator orders them at its first level (the
// base letters, ignoring accents and case), made from a table of the code points whose
// weights do not depend on their neighbours. A line's key is the concatenation of the
// weights of its characters, so it is made by table lookups alone, any part of it can be
// made again from the line, and two keys compare as byte strings.
//
// A line is covered when it is valid UTF-8 made only of table characters in an order that
// needs no normalisation. Lines whose keys are equal may still differ at the collator's
// second level (accents): the caller asks the collator then. Other lines are not covered
// and go to the collator as a whole.
class CollationKeys {
public:
    // The first-level weights of the locale's ICU collator, set up as list order sets up
    // its collator. Null where such keys cannot stand for it: no ICU collator for the locale
    // or one that reorders scripts (its weights are rewritten at comparison time).
    static std::unique_ptr<CollationKeys> fromCollator(const QLocale& locale);

    // One byte per character for tab and printable ASCII: their ranks, where characters of
    // equal rank compare equal and lower ranks come first. Covers nothing else.
    static std::unique_ptr<CollationKeys> fromRanks(const std::array<uint8_t, 128>& ranks);

    // Whether tab and printable ASCII compare, character by character, like their single-
    // character collation (one weight each, no accent weight, no letter pairs that the
    // locale treats as one letter, such as the Danish "aa"). Where they do not, a
    // comparison by ranks is wrong.
    static bool asciiRanksExact(const QLocale& locale);

    // The first eight bytes of the key of `line`, big-endian, zero past the key's end, if the
    // line is covered. Key bytes are never zero, so a zero byte marks the end.
    bool prefix(std::string_view line, uint64_t& out) const;

    // Key bytes `offset` to `offset` + 8 of a covered line, as prefix() gives the first.
    uint64_t bytesAt(std::string_view line, size_t offset) const;

    // Compares the keys of two covered lines (negative, zero, positive).
    int compare(std::string_view a, std::string_view b) const;

    // A code point's cell: the bytes of its weights and its canonical combining classes.
    struct Cell {
        uint8_t bytes[12];
        uint8_t size;  // NotCovered: the code point makes a line uncovered
        uint8_t lead;  // combining class of the first character of its decomposition
        uint8_t trail; // ... and of the last
        uint8_t unused;
    };
    static constexpr uint8_t NotCovered = 0xFF;

private:
    CollationKeys();

    // Reads the code point at p (p < end) and returns its cell, or null if the byte
    // sequence is not one the table holds; `p` moves past it.
    const Cell* next(const char*& p, const char* end) const {
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x80) {
            ++p;
            return &cells_[c];
        }
        if (c >= 0xC2 && c <= 0xDF) {
            if (end - p < 2 || (p[1] & 0xC0) != 0x80)
                return nullptr;
            const unsigned cp = (c & 0x1Fu) << 6 | (static_cast<unsigned char>(p[1]) & 0x3Fu);
            p += 2;
            return &cells_[cp];
        }
        if (c == 0xE1 || c == 0xE2) {
            if (end - p < 3 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80)
                return nullptr;
            const unsigned cp = (c & 0x0Fu) << 12 |
                                (static_cast<unsigned char>(p[1]) & 0x3Fu) << 6 |
                                (static_cast<unsigned char>(p[2]) & 0x3Fu);
            const int index = IndexOf(cp);
            if (index < 0)
                return nullptr;
            p += 3;
            return &cells_[static_cast<size_t>(index)];
        }
        return nullptr;
    }

public:
    // The code points the table holds: U+0000..U+07FF (Latin, Greek, Cyrillic and others of
    // two UTF-8 bytes), U+1E00..U+1EFF (more Latin letters) and U+2000..U+20CF (general
    // punctuation and currency signs). -1 for others.
    static int IndexOf(unsigned cp) {
        if (cp < 0x800)
            return static_cast<int>(cp);
        if (cp >= 0x1E00 && cp < 0x1F00)
            return static_cast<int>(0x800 + cp - 0x1E00);
        if (cp >= 0x2000 && cp < 0x20D0)
            return static_cast<int>(0x900 + cp - 0x2000);
        return -1;
    }
    static constexpr size_t TableSize = 0x900 + 0xD0;

private:
    // Writes key bytes of a covered line to `out`, from the code point at `p` on, until at
    // least `want` bytes are there or the line ends; returns how many. `out` needs room for
    // want + 16 bytes.
    size_t fill(const char*& p, const char* end, uint8_t* out, size_t want) const;

    std::vector<Cell> cells_;
};

} // namespace listavo
