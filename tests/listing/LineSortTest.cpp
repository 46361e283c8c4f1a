// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineSort.h"
#include "CollationKeys.h"
#include "LineCount.h"
#include "ListOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace listavo;

namespace {

// The lines as the sort takes them: up to each "\n", a "\r" before it included.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        const size_t nl = std::min(text.find('\n', start), text.size());
        out.emplace_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return out;
}

// The reference: every line through ListOrder::compare, each followed by "\n".
std::string Reference(std::string_view text, const ListOrder& order) {
    auto lines = Lines(text);
    std::sort(lines.begin(), lines.end(),
              [&](const std::string& a, const std::string& b) { return order.less(a, b); });
    std::string out;
    for (const auto& l : lines)
        out += l + "\n";
    return out;
}

// Lines that mix the cases the sort treats apart: printable ASCII, tabs, blanks, carriage
// returns, letters with diacritics (composed, decomposed, marks out of canonical order),
// letters that some locales count as one ("aa", "ch", "l·"), other scripts, control
// characters, byte order marks and bytes that are no UTF-8.
std::string RandomText(size_t lines, unsigned seed) {
    static const std::vector<std::string> pieces = {
        "a",
        "A",
        "b",
        "B",
        "z",
        "Z",
        "0",
        "9",
        " ",
        "\t",
        "\r",
        "-",
        "_",
        ".",
        "~",
        "[",
        "/home/user/report",
        "Report",
        "REPORT",
        "ä",
        "Ä",
        "a\xcc\x88",    // a + combining diaeresis
        "\xcc\xa3",     // combining dot below
        "\xe1\xba\xa1", // a with dot below
        "ö",
        "ß",
        "\xe1\xba\x9e", // capital sharp s
        "é",
        "É",
        "ø",
        "Å",
        "aa",
        "ch",
        "l\xc2\xb7", // l + middle dot
        "ж",
        "Ж",
        "й",
        "\xd0\xb8\xcc\x86", // и + combining breve
        "\xce\xac",         // Greek alpha with tonos
        "\xd8\xa2",         // Arabic alef with madda
        "\xe2\x80\x93",     // en dash
        "\xe2\x82\xac",     // euro sign
        "\xe1\xbe\xb3",     // Greek alpha with ypogegrammeni (outside the key table)
        "日本",
        "\x01",
        "\x7f",
        "\xff",
        "\xc3",
        "\xef\xbb\xbf",
        "\xef\xbf\xbd",
        "\xe2\x82",
        "ab",
        "aB",
        "a b",
        "a\tb",
    };
    std::mt19937 rng(seed);
    std::string text;
    for (size_t i = 0; i < lines; ++i) {
        const int n = static_cast<int>(rng() % 14);
        for (int k = 0; k < n; ++k)
            text += pieces[rng() % pieces.size()];
        text += '\n';
        // Now and then the same line twice.
        if (rng() % 50 == 0) {
            const size_t start = text.rfind('\n', text.size() - 2);
            text += text.substr(start == std::string::npos ? 0 : start + 1);
        }
    }
    return text;
}

// Where two sorted texts part, in a few lines instead of two whole texts.
std::string Difference(const std::string& got, const std::string& expected) {
    const auto a = Lines(got), b = Lines(expected);
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i)
        if (i >= a.size() || i >= b.size() || a[i] != b[i])
            return "line " + std::to_string(i) + ": got \"" + (i < a.size() ? a[i] : "<none>") +
                   "\", expected \"" + (i < b.size() ? b[i] : "<none>") + "\"";
    return "";
}

} // namespace

TEST(LineSort, CasesOfThePane) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        // Empty line first, A and a side by side (ties by bytes: A first), then b.
        {"b\nA\na\n\n", "\nA\na\nb\n"},
        {"", ""},
        {"\n", "\n"},
        {"\n\n", "\n\n"},
        // A line break follows the last line, also when the text had none.
        {"b\na", "a\nb\n"},
        // A carriage return before the line break stays with its line, as every byte does.
        {"b\r\na\r\n", "a\r\nb\r\n"},
        {"b\r\na", "a\nb\r\n"},
        {"a\r\na\n", "a\na\r\n"},
        // Duplicates stay.
        {"x\ny\nx\nx\n", "x\nx\nx\ny\n"},
        // Blanks and tabs at the start or end stay in place and take part in the order.
        {"b \n a\n\tc\nb\t\na\n", "\tc\n a\na\nb\t\nb \n"},
        // Whole lines, not words; case ignored along the whole line.
        {"ab c\nAB\nAb b\nab\n", "AB\nab\nAb b\nab c\n"},
        // A lone "\r" is part of its line.
        {"a\rb\na\n", "a\na\rb\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SortLines(c.in), c.out) << c.in;
}

// Every way of comparing lines gives the order of the reference comparison, in locales
// with and without letters that count as one.
TEST(LineSort, SameOrderAsTheListOrderInEveryLocale) {
    const LineKeys ways[] = {LineKeys::Automatic, LineKeys::Collator, LineKeys::AsciiRanks,
                             LineKeys::None};
    // A small text takes one thread; the big one (over 1 MiB) is cut into pieces.
    const std::string small = RandomText(3000, 2);
    for (const char* name : {"C", "de_DE", "en_US", "sv_SE", "da_DK", "cs_CZ", "ru_RU"}) {
        const ListOrder order{QLocale(QString::fromLatin1(name))};
        const std::string expected = Reference(small, order);
        for (LineKeys keys : ways)
            EXPECT_EQ(Difference(SortedLines(small, order, 1, keys).joined(), expected), "")
                << name << ", keys " << int(keys);
    }
    const std::string big = RandomText(90000, 1);
    ASSERT_GT(big.size(), size_t(1) << 20);
    for (const char* name : {"C", "de_DE"}) {
        const ListOrder order{QLocale(QString::fromLatin1(name))};
        const std::string expected = Reference(big, order);
        for (unsigned threads : {2u, 3u})
            for (LineKeys keys : {LineKeys::Automatic, LineKeys::AsciiRanks})
                EXPECT_EQ(Difference(SortedLines(big, order, threads, keys).joined(), expected), "")
                    << name << ", threads " << threads << ", keys " << int(keys);
    }
}

// A sort tells how far it has come: never back, the sort itself done at 900 thousandths,
// all at 1000 once the sorted text is written; every block written reports.
TEST(LineSort, ProgressGoesUpToTheWrittenText) {
    const std::string big = RandomText(90000, 1);
    for (unsigned threads : {1u, 3u}) {
        SortProgress progress{-1};
        const SortedLines lines(big, ListOrder::instance(), threads, LineKeys::Automatic,
                                &progress);
        EXPECT_EQ(progress.load(), 900);
        std::vector<int> seen;
        ASSERT_TRUE(lines.write(
            [&](std::string_view) {
                seen.push_back(progress.load());
                return true;
            },
            size_t(64) << 10));
        EXPECT_EQ(progress.load(), 1000);
        ASSERT_GT(seen.size(), size_t(4));
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        EXPECT_GE(seen.front(), 900);
        EXPECT_GT(seen.back(), seen.front());
    }
}

// Texts of one kind of line only: ASCII, Latin letters with accents (keys), a script
// outside the key table (the collator alone), and paths that share long starts, so that
// the keys are compared far beyond their first bytes and some are equal to the end.
TEST(LineSort, OnlyAsciiOrOnlyOtherLines) {
    std::string ascii, accents, other, paths;
    std::mt19937 rng(3);
    const char* folders[] = {"/home/user/Dokumente/Projekte/Übersicht 2019/Berichte/",
                             "/home/user/Dokumente/Projekte/Übersicht 2019/berichte/",
                             "/home/user/Dokumente/Projekte/Uebersicht 2019/Berichte/",
                             "/home/user/Dokumente/Projekte/Übersicht 2019/"};
    for (int i = 0; i < 60000; ++i) {
        std::string line = "name" + std::to_string(rng() % 100000);
        if (rng() % 2)
            line[0] = 'N';
        ascii += line + "\n";
        accents += (rng() % 2 ? "ä" : "Ä") + line + "\n";
        other += "日" + line + "\n";
        paths +=
            folders[rng() % 4] + line.substr(0, 4 + rng() % 4) + (rng() % 2 ? "é" : "e") + "\n";
    }
    const ListOrder order{QLocale(QStringLiteral("de_DE"))};
    for (const auto* text : {&ascii, &accents, &other, &paths})
        EXPECT_EQ(Difference(SortedLines(*text, order, 2).joined(), Reference(*text, order)), "");
}

// The collator's keys cover what listings hold, so such text takes the fast way; text they
// cannot stand for goes to the collator.
TEST(CollationKeys, CoverWhatListingsHold) {
    for (const char* name : {"C", "de_DE"}) {
        const ListOrder order{QLocale(QString::fromLatin1(name))};
        const CollationKeys* keys = order.collationKeys();
        ASSERT_NE(keys, nullptr) << name;
        uint64_t prefix;
        for (const char* line : {"", "Übersicht_Größe-12.txt     1.234 03.02.2003 07:05:08",
                                 "/home/user/Café naïve – 5 € ẞ", "Ωμέγα\tжук\r"})
            EXPECT_TRUE(keys->prefix(line, prefix)) << name << ": " << line;
        for (const char* line :
             {"\xef\xbb\xbf"
              "bom",
              "bad \xff", "日本", "a\xcc\x88\xcc\xa3"}) // marks out of canonical order
            EXPECT_FALSE(keys->prefix(line, prefix)) << name << ": " << line;
    }
    // Russian puts Cyrillic before Latin at comparison time: no keys from its weights.
    EXPECT_EQ(ListOrder(QLocale(QStringLiteral("ru_RU"))).collationKeys(), nullptr);
}

TEST(LineSort, LinesLongerThanTheLengthField) {
    // Lines of 16 MiB and more keep their length through a lookup, the carriage return of
    // the long one included.
    const std::string longA(size_t(1) << 24, 'a');
    const std::string longB = std::string((size_t(1) << 24) + 5, 'b') + "\t\r";
    const std::string text = longB + "\n" + "b\n" + longA + "\n" + "a";
    const SortedLines sorted(text);
    ASSERT_EQ(sorted.size(), 4u);
    EXPECT_EQ(sorted[0], "a");
    EXPECT_TRUE(sorted[1] == longA);
    EXPECT_EQ(sorted[2], "b");
    EXPECT_TRUE(sorted[3] == longB);
}

TEST(LineSort, WriteHandsOverBlocksAndStopsOnFailure) {
    const std::string text = RandomText(20000, 4);
    const SortedLines sorted(text);
    std::string written;
    int blocks = 0;
    EXPECT_TRUE(sorted.write(
        [&](std::string_view b) {
            written += b;
            ++blocks;
            return true;
        },
        4096));
    EXPECT_EQ(written, sorted.joined());
    EXPECT_GT(blocks, 10);

    int calls = 0;
    EXPECT_FALSE(sorted.write(
        [&](std::string_view) {
            ++calls;
            return false;
        },
        4096));
    EXPECT_EQ(calls, 1);
}

TEST(LineCount, CountRule) {
    const struct {
        const char* text;
        bool header;
        long long count;
    } cases[] = {
        {"", false, 1},
        {"", true, -1},
        {"a\n\nb", false, 2},
        {"\nb", false, 2},
        {"a\n   \nb\n", false, 3},    // a line of blanks counts
        {"a\nb\n", false, 2},         // the empty line after the last break is no line
        {"a\n\n", false, 1},          // but an empty line before it is one, and does not count
        {"a\r\n\r\nb\r\n", false, 2}, // CR LF breaks
        {"\n\n\n", false, 1},
        {"\t\n\t", false, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountLines(c.text, c.header), c.count) << c.text << " header " << c.header;

    // A listing of ten files under its two header lines counts ten with the option on.
    std::string listing = "          </home>\n          01.02.2024 10:00:00\n";
    for (int i = 0; i < 10; ++i)
        listing += "file" + std::to_string(i) + ".txt\n";
    EXPECT_EQ(CountLines(listing, true), 10);
    EXPECT_EQ(CountLines(listing, false), 12);
}

TEST(LineCount, Message) {
    EXPECT_EQ(LineCountMessage(12), "12 Lines");
    EXPECT_EQ(LineCountMessage(0), "0 Lines");
    EXPECT_EQ(LineCountMessage(-1), "-1 Lines");
}
