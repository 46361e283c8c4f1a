// SPDX-License-Identifier: GPL-3.0-or-later
#include "PathUtils.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

using namespace listavo;

// Checks the path helpers with plain strings where the answer depends on the text alone, and with
// a TempTree where it depends on what is on disk. The table-driven tests print the input of a
// failing row, as the rows share one assertion.
TEST(PathUtils, RootAndTrailingSeparator) {
    EXPECT_EQ(PathRoot(""), "");
    EXPECT_EQ(PathRoot("/usr/lib"), "/");
    EXPECT_EQ(PathRoot("docs/x"), "");
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"", ""}, {"/", "/"}, {"a", "a"}, {"/usr", "/usr/"}, {"/usr/", "/usr/"}};
    for (const auto& c : cases)
        EXPECT_EQ(WithTrailingBackslash(c.in), c.out) << c.in;
}

TEST(PathUtils, FolderExists) {
    TempTree t;
    t.dir("a");
    t.file("f");
    t.link("a", "toA");
    EXPECT_TRUE(FolderExists(t.path("a")));
    // A symbolic link to a folder counts as a folder, so the link is followed before the type is
    // judged.
    EXPECT_TRUE(FolderExists(t.path("toA")));
    EXPECT_FALSE(FolderExists(t.path("f")));
    EXPECT_FALSE(FolderExists(t.path("missing")));
    EXPECT_FALSE(FolderExists(""));
}

TEST(PathUtils, NormalizePath) {
    TempTree t;
    t.dir("Docs/Letters");
    t.file("Docs/file.txt");
    const std::string w = t.path("Docs");
    // A path that exists as a folder keeps its form, with or without the separator. A result
    // reached by walking up ends in one, so w + "/NoSuch/Deeper" drops two parts and gives w +
    // "/", not w.
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"", ""},
        {"docs/x", ""},                      // no root part
        {w, w},                              // an existing folder stays
        {w + "/", w + "/"},                  // with the separator it has
        {w + "/NoSuch/Deeper", w + "/"},     // deepest existing ancestor
        {w + "/file.txt", w + "/"},          // a file is no folder
        {"/NoSuchFolderAtAll-listavo", "/"}, // down to the root
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizePath(c.in), c.out) << c.in;
}

TEST(PathUtils, ResolveFolderPartAndUris) {
    TempTree t;
    t.dir("real/sub");
    t.link("real", "alias");
    char buf[PATH_MAX];
    // The temporary folder may itself lie behind a link, so the expected paths start from its
    // resolved form.
    const std::string root = ::realpath(t.root().c_str(), buf);
    EXPECT_EQ(ResolveFolderPart(t.path("alias/sub")), root + "/real/sub");
    EXPECT_EQ(ResolveFolderPart(t.path("alias")), root + "/alias") << "the last part stays";
    // A final ".." cannot stay as a name, so here the last part is resolved too.
    EXPECT_EQ(ResolveFolderPart(t.path("real/sub/..")), root + "/real");
    EXPECT_EQ(ResolveFolderPart(t.path("missing/x")), "");
    // "%zz" has no hex digits and passes through unchanged.
    EXPECT_EQ(PercentDecode("/a%20b/%C3%BC%zz"), "/a b/\xC3\xBC%zz");
    EXPECT_EQ(PercentEncode("a b/\xC3\xBC"), "a%20b/%C3%BC");
}
