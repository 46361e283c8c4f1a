// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColumnListing.h"
#include "TempTree.h"

#include <gtest/gtest.h>

using namespace listavo;
using Lines = std::vector<std::string>;

// Checks the text columns that ColumnLines makes from a FileList for modes 1 to 4, and the order
// in which NextColumnMode steps through them. The list is read once by setFolder, and each column
// is then built from it.
TEST(ColumnListing, FiveClicksCycleThroughTheFourColumns) {
    TempTree t;
    t.file("A.doc", 12, LocalTime(2020, 1, 2, 3, 4, 5));
    t.file("b.txt", 2000, LocalTime(2021, 6, 7, 0, 0, 0));
    t.file(".rc", 1234567, LocalTime(2022, 1, 1, 10, 0, 1));
    t.mode(".rc", 0444);
    t.dir("folder");
    FileList list;
    ASSERT_TRUE(list.setFolder(t.root()));

    // Names, sizes, times and attributes, then names again as mode 4 leads back to 1. Files come
    // in reverse name order, without the folder. Seconds are rounded down to even ones: 5 becomes
    // 04.
    const Lines expected[] = {
        {"b.txt", "A.doc", ".rc"},
        {"2.000", "12", "1.234.567"},
        {"07.06.2021 00:00:00", "02.01.2020 03:04:04", "01.01.2022 10:00:00"},
        {"A", "A", "ARH"},
        {"b.txt", "A.doc", ".rc"},
    };
    const char* captions[] = {"2", "3", "4", "1", "2"};
    int tag = 1; // the button's mode before its first click
    for (int click = 0; click < 5; ++click) {
        EXPECT_EQ(ColumnLines(list, tag), expected[click]) << "click " << click + 1;
        tag = NextColumnMode(tag);
        EXPECT_EQ(std::to_string(tag), captions[click]);
    }
}

TEST(ColumnListing, EmptyFolderAndVanishedFiles) {
    TempTree t;
    FileList list;
    ASSERT_TRUE(list.setFolder(t.root()));
    for (int mode = 1; mode <= 4; ++mode)
        EXPECT_TRUE(ColumnLines(list, mode).empty());

    t.file("x", 1);
    t.file("y", 2);
    FileList two;
    ASSERT_TRUE(two.setFolder(t.root()));
    ::unlink(t.path("x").c_str());
    // A file gone since the list was read drops out of every column alike.
    EXPECT_EQ(ColumnLines(two, 1), Lines{"y"});
    // Size 1 of x is missing too, so rows still match across columns.
    EXPECT_EQ(ColumnLines(two, 2), Lines{"2"});
}
