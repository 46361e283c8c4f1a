// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderSearch.h"
#include "FileList.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>

using namespace listavo;

namespace {
// Checks the search that reads one folder, from its name patterns and filters to the attributes it
// gives each entry, and the FileList that keeps such a folder's file names. Most tests build a
// small tree, call FindEntries with a pattern and a filter, and compare the names in order, for
// which this helper strips the entries down. The FileList tests then show when a folder is read
// again and how its path is brought into one form.
std::vector<std::string> names(const std::vector<FolderEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries)
        out.push_back(e.name);
    return out;
}
using Names = std::vector<std::string>;
} // namespace

// Case is ignored, also for Ü, and *.* takes names without a dot. A question mark needs exactly
// one character, so a?c refuses ac. For abcbd and a*b? the star must not settle for the first b:
// it takes bc, then b and d match the rest.
TEST(FolderSearch, Patterns) {
    const struct {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {
        {"readme", "*.*", true}, {"a.TXT", "*.txt", true}, {"a.txt.bak", "*.txt", false},
        {"abc", "a?c", true},    {"ac", "a?c", false},     {"x", "*", true},
        {"Übung", "ü*", true},   {"aXbXc", "a*b*c", true}, {"abcbd", "a*b?", true},
        {"", "*.txt", false},    {".", "*.*", true},       {"a.b", "*.", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

TEST(FolderSearch, FiltersOrderAndAttributes) {
    TempTree t;
    t.file("b.txt", 2000);
    t.file("A.doc", 12);
    t.file(".hidden", 1);
    t.dir("Sub");
    t.dir(".git");
    t.link("b.txt", "link");
    t.file("ro", 3);
    t.mode("ro", 0444);
    ::mkfifo(t.path("fifo").c_str(), 0644);

    // Sorted without regard to case, so Sub comes last, after ro, and not before the small
    // letters.
    EXPECT_EQ(names(FindEntries(t.root(), "*.*", SearchFilter::AllEntries)),
              (Names{".", "..", ".git", ".hidden", "A.doc", "b.txt", "fifo", "link", "ro", "Sub"}));
    EXPECT_EQ(names(FindEntries(t.root(), "*.*", SearchFilter::Files)),
              (Names{".hidden", "A.doc", "b.txt", "fifo", "link", "ro"}));
    EXPECT_EQ(FindFileNames(t.root()), (Names{".hidden", "A.doc", "b.txt", "fifo", "link", "ro"}));
    // This filter drops hidden entries and the FIFO, which counts as a system file, but keeps
    // read-only ones such as ro.
    EXPECT_EQ(names(FindEntries(t.root(), "*.*", SearchFilter::FoldersAndPlain)),
              (Names{".", "A.doc", "b.txt", "link", "ro", "Sub"}));
    EXPECT_EQ(names(FindEntries(t.root(), "*.TXT", SearchFilter::Files)), (Names{"b.txt"}));

    auto all = FindEntries(t.root(), "*.*", SearchFilter::AllEntries);
    auto attr = [&](const std::string& n) {
        for (const auto& e : all)
            if (e.name == n)
                return e.attr;
        // A missing name yields all bits set, which equals none of the values expected below, so
        // the check fails instead of passing by chance.
        return 0xFFFFFFFFu;
    };
    EXPECT_EQ(attr("b.txt"), uint32_t(faArchive));
    EXPECT_EQ(attr(".hidden"), uint32_t(faArchive | faHidden));
    EXPECT_EQ(attr(".git"), uint32_t(faDirectory | faHidden));
    EXPECT_EQ(attr("Sub"), uint32_t(faDirectory));
    EXPECT_EQ(attr("link"), uint32_t(faArchive));
    EXPECT_EQ(attr("fifo"), uint32_t(faSysFile));
    // Mode 0444 has no write permission for anybody, which is what turns into the read-only
    // attribute.
    EXPECT_EQ(attr("ro"), uint32_t(faArchive | faReadOnly));
    EXPECT_EQ(attr("."), uint32_t(faDirectory));

    // A link is an entry of its own: its own size, never its target's.
    for (const auto& e : all) {
        if (e.name == "link") {
            // The size of a symbolic link is the length of its target's name, 5 for b.txt, where
            // the file itself has 2000 bytes.
            EXPECT_EQ(e.size, 5u);
        }
    }
}

TEST(FolderSearch, RootHasNoDotEntriesAndDotFolderIsHidden) {
    for (const auto& n : names(FindEntries("/", "*.*", SearchFilter::AllEntries))) {
        EXPECT_NE(n, ".");
        EXPECT_NE(n, "..");
    }
    TempTree t;
    t.dir(".cache/x");
    // The filter gave "." for the plain folder above. Here the folder's own name begins with a
    // dot, so its "." counts as hidden and is dropped.
    EXPECT_EQ(names(FindEntries(t.path(".cache"), "*.*", SearchFilter::FoldersAndPlain)),
              (Names{"x"}));
}

TEST(FolderSearch, UnreadableAndMissingFoldersAreEmpty) {
    // Starts as true so that the false expected below can only have been set by the call.
    bool readable = true;
    EXPECT_TRUE(
        FindEntries("/nonexistent/listavo", "*.*", SearchFilter::AllEntries, &readable).empty());
    EXPECT_FALSE(readable);
}

TEST(FolderSearch, LongPathsOpenWhole) {
    TempTree t;
    std::string rel;
    for (int i = 0; i < 40; ++i)
        rel += (i ? "/" : "") + std::string(200, char('a' + i % 26));
    // Build it step by step: mkdir on the whole path would exceed the kernel's limit.
    int fd = ::open(t.root().c_str(), O_RDONLY | O_DIRECTORY);
    // Each folder is made and opened relative to the one before, so no call sees more than 200
    // characters. The names must follow the same rule as in rel, or the path checked later would
    // not exist.
    for (int i = 0; i < 40; ++i) {
        const std::string part(200, char('a' + i % 26));
        ASSERT_EQ(::mkdirat(fd, part.c_str(), 0755), 0);
        const int next = ::openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
    }
    ::close(::openat(fd, "deep.txt", O_WRONLY | O_CREAT, 0644));
    ::close(fd);
    const std::string deep = t.root() + "/" + rel;
    // 40 names of 200 characters and 39 slashes make 8039 after the root, well past the 4096 a
    // single Linux call accepts. The assertion keeps the test from passing on a short path.
    ASSERT_GT(deep.size(), 4096u);
    EXPECT_EQ(names(FindEntries(deep, "*.*", SearchFilter::Files)), (Names{"deep.txt"}));
    FileList list;
    ASSERT_TRUE(list.setFolder(deep));
    EXPECT_EQ(list.names(), (Names{"deep.txt"}));
}

TEST(FileList, SameFolderIsNotReadAgain) {
    TempTree t;
    t.file("a");
    FileList list;
    std::string error;
    ASSERT_TRUE(list.setFolder(t.root() + "/", &error)) << error;
    EXPECT_EQ(list.folder(), t.root());
    t.file("b");
    ASSERT_TRUE(list.setFolder(t.root()));
    // The file b is there by now but not listed: setting the folder already held, with or without
    // the slash at the end, does not read it again. Going to / and back does.
    EXPECT_EQ(list.names(), (Names{"a"}));
    ASSERT_TRUE(list.setFolder("/"));
    ASSERT_TRUE(list.setFolder(t.root()));
    EXPECT_EQ(list.names(), (Names{"a", "b"}));

    EXPECT_FALSE(list.setFolder(t.path("missing"), &error));
    EXPECT_NE(error.find("missing"), std::string::npos);
    // A failed change leaves the list on the folder it had.
    EXPECT_EQ(list.folder(), t.root());
}

TEST(FileList, CanonicalFolder) {
    EXPECT_EQ(FileList::CanonicalFolder("/"), "/");
    EXPECT_EQ(FileList::CanonicalFolder("//usr//lib/"), "/usr/lib");
    // The single dot is dropped and lib is cancelled by the two dots after it, which leaves
    // /usr/share. At the root two dots have nothing to cancel, so the path stays /.
    EXPECT_EQ(FileList::CanonicalFolder("/usr/./lib/../share"), "/usr/share");
    EXPECT_EQ(FileList::CanonicalFolder("/.."), "/");
}
