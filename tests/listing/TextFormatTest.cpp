// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextFormat.h"
#include "ListOrder.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace listavo;

TEST(TextFormat, IntToDottedStr) {
    const std::pair<uint64_t, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1.000"},
        {1000000, "1.000.000"},
        {1234567, "1.234.567"},
        {1234567890, "1.234.567.890"},
        {1234567890123ULL, "1234.567.890.123"},
        {5000000000000ULL, "5000.000.000.000"},
        {18446744073709551615ULL, "18446744073.709.551.615"},
    };
    for (const auto& [v, text] : cases)
        EXPECT_EQ(IntToDottedStr(v), text) << v;
}

TEST(TextFormat, AttrToStr) {
    EXPECT_EQ(AttrToStr(0x20 | 0x02 | 0x04), "AHS");
    EXPECT_EQ(AttrToStr(0x20 | 0x01), "AR");
    EXPECT_EQ(AttrToStr(0x10), "");
    EXPECT_EQ(AttrToStr(0x3F), "ARHS");
    EXPECT_EQ(AttrToStr(0), "");
}

TEST(TextFormat, NameWithSize) {
    struct Case {
        const char* name;
        uint64_t size;
        int width;
        const char* expected;
    } cases[] = {
        {"a.txt", 1234, 10, "a.tx1.234 "},
        {"abcdefghij.txt", 5, 10, "abcdefghij.t5t"},
        {"verylongfilename.txt", 1234, 10, "verylongfilena1.234t"},
        {"", 0, 3, " 0 "},
        // The size does not fit: written whole, the last character of the filled name after it.
        {"ab", 123456, 3, "123.456 "},
        {"abc", 1234, 0, "1.234c"},
        {"", 7, 0, "7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameWithSize(c.name, c.size, c.width), c.expected) << c.name;

    const std::string line = NameWithSize("b.txt", 2000, 50);
    ASSERT_EQ(line.size(), 50u);
    EXPECT_EQ(line.substr(44, 5), "2.000");
    EXPECT_EQ(line.substr(5, 39), std::string(39, ' '));
    EXPECT_EQ(line[49], ' ');

    // Characters, not bytes: "Übung" is five characters wide.
    const std::string u = NameWithSize("\xC3\x9C"
                                       "bung",
                                       12, 10);
    EXPECT_EQ(TextLength(u), 10u);
    EXPECT_EQ(u, "\xC3\x9C"
                 "bung  12 ");
    EXPECT_EQ(NameWithSize("\xC3\x9C\xC3\x9C\xC3\x9C", 5, 2), "\xC3\x9C"
                                                              "5\xC3\x9C");
}

TEST(TextFormat, DisplayNameKeepsEveryEntryOnOneLine) {
    EXPECT_EQ(DisplayName("plain name.txt"), "plain name.txt");
    EXPECT_EQ(DisplayName("a\nb\tc\rd\x1b"
                          "e\x7f"),
              "a\\nb\\tc\\rd\\x1be\\x7f");
    EXPECT_EQ(DisplayName("bad\xff\xfe.txt"), "bad\xEF\xBF\xBD\xEF\xBF\xBD.txt");
    EXPECT_EQ(DisplayName("\xC3\x9C"
                          "bung"),
              "\xC3\x9C"
              "bung");
    EXPECT_EQ(DisplayName("\xC2\x85"), "\\u0085");
    EXPECT_EQ(DisplayName("\xE2\x82"), "\xEF\xBF\xBD\xEF\xBF\xBD"); // cut sequence
}

namespace {

// Reads a shown name back: the escapes DisplayName writes, in one pass.
std::string ReadBack(std::string_view shown) {
    std::string raw;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] != '\\') {
            raw += shown[i];
            continue;
        }
        const char c = shown.at(++i);
        if (c == 'x' || c == 'u') {
            const size_t digits = c == 'x' ? 2 : 4;
            const unsigned v =
                unsigned(std::stoul(std::string(shown.substr(i + 1, digits)), nullptr, 16));
            if (v < 0x80) {
                raw += char(v);
            } else { // a C1 control character, U+0080 to U+009F
                raw += char(0xC2);
                raw += char(v);
            }
            i += digits;
        } else {
            raw += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
        }
    }
    return raw;
}

} // namespace

// A backslash of the name is doubled, so every shown name reads back to the one name it
// came from: a backslash and "n" never prints like a line break.
TEST(TextFormat, DisplayNameReadsBackToOneName) {
    const struct {
        const char* raw;
        const char* shown;
    } cases[] = {
        {"a\\nb", "a\\\\nb"}, {"a\nb", "a\\nb"},
        {"\\x1b", "\\\\x1b"}, {"\x1b", "\\x1b"},
        {"\\", "\\\\"},       {"C:\\Daten\\", "C:\\\\Daten\\\\"},
        {"\\\t", "\\\\\\t"},  {"\xC3\x9C\\\xC2\x85", "\xC3\x9C\\\\\\u0085"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DisplayName(c.raw), c.shown) << c.raw;
        EXPECT_EQ(ReadBack(DisplayName(c.raw)), c.raw) << c.raw;
    }
    EXPECT_EQ(HeaderPathLine("/a\\b"), "          </a\\\\b>");
}

TEST(TextFormat, DateAndFileTimes) {
    struct tm t {};
    t.tm_mday = 3;
    t.tm_mon = 1;
    t.tm_year = 103;
    t.tm_hour = 7;
    t.tm_min = 5;
    t.tm_sec = 8;
    EXPECT_EQ(DateTimeText(t), "03.02.2003 07:05:08");
    t.tm_hour = t.tm_min = t.tm_sec = 0;
    EXPECT_EQ(DateTimeText(t), "03.02.2003");

    // Odd seconds drop to the even second below; midnight gets " 00:00:00".
    EXPECT_EQ(FileTimeText({LocalTime(2024, 5, 6, 10, 15, 7), 0}), "06.05.2024 10:15:06");
    EXPECT_EQ(FileTimeText({LocalTime(2024, 5, 6, 10, 15, 8), 999999999}), "06.05.2024 10:15:08");
    EXPECT_EQ(FileTimeText({LocalTime(2024, 12, 31, 0, 0, 0), 0}), "31.12.2024 00:00:00");
    EXPECT_EQ(FileTimeText({LocalTime(2024, 12, 31, 0, 0, 1), 0}), "31.12.2024 00:00:00");

    EXPECT_EQ(HeaderDateLine(LocalTime(2003, 2, 3, 0, 0, 0)), "          03.02.2003");
    EXPECT_EQ(HeaderDateLine(LocalTime(2003, 2, 3, 7, 5, 8)), "          03.02.2003 07:05:08");
    EXPECT_EQ(HeaderPathLine("/home/test"), "          </home/test>");
}

TEST(TextFormat, ParseInteger) {
    long long v = 0;
    EXPECT_TRUE(ParseInteger("50", v));
    EXPECT_EQ(v, 50);
    EXPECT_TRUE(ParseInteger("-10", v));
    EXPECT_EQ(v, -10);
    EXPECT_TRUE(ParseInteger(" 7", v));
    EXPECT_EQ(v, 7);
    for (const char* bad : {"", "abc", "7a", "1.5", "-", "99999999999999999999"})
        EXPECT_FALSE(ParseInteger(bad, v)) << bad;
}

TEST(ListOrder, CaseInsensitiveWholeStrings) {
    const auto& order = ListOrder::instance();
    std::vector<std::string> v = {"b", "A", "a", "", "c.txt", "B.txt", "a.txt"};
    std::sort(v.begin(), v.end(), order.lessFunction());
    EXPECT_EQ(v[0], "");
    EXPECT_EQ(order.collate(v[1], v[2]), 0); // A and a side by side
    EXPECT_EQ(v[3], "a.txt");
    EXPECT_EQ(v[4], "b");
    EXPECT_EQ(v[5], "B.txt");
    EXPECT_EQ(v[6], "c.txt");

    // Punctuation before digits before letters, in every locale (C included): the path
    // line of a sorted listing stands before its date line.
    EXPECT_LT(order.compare("          </data>", "          03.02.2003 07:05:08"), 0);
    EXPECT_LT(order.compare("_x", "1"), 0);
    EXPECT_LT(order.compare("1", "a"), 0);
}

// Letters of two characters that the locale counts as one sort where the locale puts them,
// also when both strings are plain ASCII.
TEST(ListOrder, LettersThatCountAsOne) {
    const ListOrder da{QLocale(QStringLiteral("da_DK"))}, cs{QLocale(QStringLiteral("cs_CZ"))},
        de{QLocale(QStringLiteral("de_DE"))};
    EXPECT_LT(da.compare("zz", "aa"), 0); // "aa" is the letter after "z"
    EXPECT_LT(cs.compare("hz", "ch"), 0); // "ch" follows "h"
    EXPECT_LT(de.compare("aa", "zz"), 0);
    EXPECT_LT(de.compare("ch", "hz"), 0);
}

// The ASCII fast path must agree with the collator it was read from, in every locale; in
// Danish "aa" is one letter after "z", in Czech "ch" one after "h".
TEST(ListOrder, FastPathAgreesWithCollator) {
    for (const char* name : {"C", "en_US", "de_DE", "da_DK", "cs_CZ"}) {
        const QLocale locale(QString::fromLatin1(name));
        ListOrder order(locale);
        const QCollator& collator = order.collator();
        std::mt19937 rng(42);
        const std::string alphabet = " !#$%&'()+,-.0123456789;=@ABCHXYZ[]^_`abchxyz{}~";
        for (int i = 0; i < 3000; ++i) {
            std::string a, b;
            const int la = int(rng() % 6), lb = int(rng() % 6);
            for (int k = 0; k < la; ++k)
                a += alphabet[rng() % alphabet.size()];
            b = a.substr(0, rng() % (a.size() + 1));
            for (int k = 0; k < lb; ++k)
                b += alphabet[rng() % alphabet.size()];
            const int want =
                collator.compare(QString::fromLatin1(a.c_str()), QString::fromLatin1(b.c_str()));
            const int got = order.collate(a, b);
            ASSERT_EQ(got, want < 0 ? -1 : (want > 0 ? 1 : 0))
                << name << ": '" << a << "' vs '" << b << "'";
        }
    }
}
