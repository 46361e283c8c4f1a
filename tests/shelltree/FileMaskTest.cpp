// SPDX-License-Identifier: GPL-3.0-or-later
// File masks: the matcher's table of cases and the parsing of mask lists.

#include "FileMask.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Runs name and mask pairs through the matcher as a parameterized table, then checks how mask
// lists are parsed, joined and matched. The table cases and the list tests share no state, so each
// can run alone.
struct MaskCase {
    const char* name;
    const char* mask;
    bool matches;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// MaskCase; otherwise a failing parameter prints as raw bytes.
void PrintTo(const MaskCase& c, std::ostream* os) {
    *os << "'" << c.name << "' ~ '" << c.mask << "'";
}

class MatchesMaskTable : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MatchesMaskTable, Case) {
    const MaskCase& c = GetParam();
    EXPECT_EQ(MatchesMask(c.name, c.mask), c.matches) << "'" << c.name << "' ~ '" << c.mask << "'";
}

// The literal after "*" is the whole run: "*.gz" finds ".gz" in "file.tar.gz" past ".tar", but in
// "a.gz.gz" it stops at the first ".gz" and the leftover fails the match.
INSTANTIATE_TEST_SUITE_P(
    Masks, MatchesMaskTable,
    ::testing::Values(
        MaskCase{"Readme.TXT", "*.txt", true}, MaskCase{"readme", "*.*", false},
        MaskCase{"read.me", "*.*", true}, MaskCase{"abc", "a?c", true}, MaskCase{"ab", "a?", true},
        MaskCase{"a", "a?", false}, MaskCase{"abc", "a*c", true},
        // No backtracking: after "*" a literal takes its first occurrence.
        MaskCase{"abcbc", "a*c", false}, MaskCase{"a.gz.gz", "*.gz", false},
        MaskCase{"file.tar.gz", "*.gz", true}, MaskCase{"x", "*", true}, MaskCase{"", "", true},
        MaskCase{"x", "", false}, MaskCase{"Name", "NAME", true}, MaskCase{"name2", "name", false},
        MaskCase{"abc", "a*", true}, MaskCase{"abc", "*c", true}, MaskCase{"abc", "*b", false},
        MaskCase{"abc", "???", true}, MaskCase{"abc", "????", false},
        MaskCase{"ÄRGER.txt", "ärger.*", true}, MaskCase{"straße", "stra?e", true}));

// Blank text yields "*.*", which rejects dotless names such as "readme", while ";" yields an empty
// list.
TEST(FileMaskText, ParsingAndJoining) {
    EXPECT_EQ(JoinFileMask(ParseFileMask(" *.txt ; *.doc;;")), "*.txt;*.doc");
    EXPECT_EQ(ParseFileMask("   "), std::vector<std::string>{"*.*"});
    EXPECT_EQ(ParseFileMask(""), std::vector<std::string>{"*.*"});
    EXPECT_TRUE(ParseFileMask(";").empty()) << "no mask left";
    EXPECT_EQ(JoinFileMask({}), "");
    EXPECT_EQ(ParseFileMask("a b.txt;\t*.c"), (std::vector<std::string>{"a b.txt", "*.c"}));
}

// An empty list means no filtering.
TEST(FileMaskText, ListMatchesAnyMaskAndEmptyListEverything) {
    EXPECT_TRUE(MatchesMaskList("x.bin", {}));
    EXPECT_TRUE(MatchesMaskList("x.doc", {"*.txt", "*.doc"}));
    EXPECT_FALSE(MatchesMaskList("x.bin", {"*.txt", "*.doc"}));
}

} // namespace
