// SPDX-License-Identifier: GPL-3.0-or-later
#include "SingleListings.h"
#include "ColumnListing.h"
#include "TempTree.h"
#include "TextFormat.h"

#include <gtest/gtest.h>

using namespace listavo;
using Lines = std::vector<std::string>;

namespace {

// The tree is built before setFolder reads it, so both files are in the list when a test asks for
// a listing. The subfolder and its inner file must not turn up in it.
struct Fixture {
    TempTree t;
    FileList list;
    // The odd second tells two rules apart: the header keeps 07:05:09, while the file time
    // 03:04:05 set below is listed as 03:04:04.
    time_t when = LocalTime(2003, 2, 3, 7, 5, 9);
    Fixture() {
        t.file("A.doc", 12, LocalTime(2020, 1, 2, 3, 4, 5));
        t.file("b.txt", 2000, LocalTime(2021, 6, 7, 0, 0, 0));
        t.dir("folder");
        t.file("folder/inner.txt", 1);
        list.setFolder(t.root());
    }
    SingleListingOptions opt(bool header = true, int width = 50) const {
        SingleListingOptions o;
        o.header = header;
        o.width = width;
        o.now = when;
        return o;
    }
    std::string path() const { return "          <" + t.root() + ">"; }
};

const std::string dateLine = "          03.02.2003 07:05:09";

} // namespace

TEST(SingleListings, NamesInDescendingListOrderUnderTheHeader) {
    Fixture f;
    EXPECT_EQ(ListNames(f.list, f.opt()), (Lines{f.path(), dateLine, "b.txt", "A.doc"}));
    EXPECT_EQ(ListNames(f.list, f.opt(false)), (Lines{"b.txt", "A.doc"}));
}

TEST(SingleListings, SizesAndTimesColumns) {
    Fixture f;
    const Lines sizes = ListNamesSizes(f.list, f.opt());
    ASSERT_EQ(sizes.size(), 4u);
    EXPECT_EQ(sizes[0], f.path());
    EXPECT_EQ(sizes[1], dateLine);
    // Name, padding and size with its closing blank fill the width of 50: 5 + 39 + 6 here, 5 + 42
    // + 3 in the next row.
    EXPECT_EQ(sizes[2], "b.txt" + std::string(39, ' ') + "2.000 ");
    EXPECT_EQ(sizes[3], "A.doc" + std::string(42, ' ') + "12 ");

    const Lines times = ListNamesSizesTimes(f.list, f.opt(false));
    EXPECT_EQ(times, (Lines{sizes[2] + "07.06.2021 00:00:00", sizes[3] + "02.01.2020 03:04:04"}));

    const Lines details = ListDetails(f.list, f.opt());
    // Details put the header lines below the rows instead of above them.
    EXPECT_EQ(details, (Lines{sizes[2] + "  07.06.2021 00:00:00  A",
                              sizes[3] + "  02.01.2020 03:04:04  A", f.path(), dateLine}));

    // In a narrow row the size stays whole and the name gives way: "2.000 " takes 6 of 10, which
    // leaves "b.tx".
    EXPECT_EQ(ListNamesSizes(f.list, f.opt(false, 10)), (Lines{"b.tx2.000 ", "A.doc  12 "}));
}

TEST(SingleListings, OddNamesHugeSizesAndVanishedFiles) {
    TempTree t;
    t.file("line\nbreak", 1);
    t.file("bad\xff", 2);
    t.file("huge", 5000000000000ULL); // sparse
    t.file("gone", 3);
    t.file("back\\nslash", 4);
    FileList list;
    // The folder must be read before "gone" is deleted, so that the list still holds a name whose
    // file is missing.
    ASSERT_TRUE(list.setFolder(t.root()));
    ::unlink(t.path("gone").c_str());
    SingleListingOptions o;
    o.header = false;
    o.width = 20;
    // Padding counts characters after escaping: U+FFFD is three bytes but takes one place, so its
    // row is 4 + 14 + 2.
    EXPECT_EQ(ListNamesSizes(list, o),
              (Lines{"line\\nbreak       1 ", "hug5000.000.000.000 ",
                     "bad\xEF\xBF\xBD              2 ", "back\\\\nslash      4 "}));
    // The plain name listing reads the list only.
    EXPECT_EQ(ListNames(list, o),
              (Lines{"line\\nbreak", "huge", "gone", "bad\xEF\xBF\xBD", "back\\\\nslash"}));
    EXPECT_EQ(ColumnLines(list, 1),
              (Lines{"line\\nbreak", "huge", "bad\xEF\xBF\xBD", "back\\\\nslash"}));
}
