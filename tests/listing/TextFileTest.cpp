// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextFile.h"

#include "Files.h"
#include "TempTree.h"
#include "Unprivileged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/resource.h>

using namespace listavo;

namespace {} // namespace

// Saves texts through SaveTextFile into a temporary tree and reads them back from disk. An empty
// return value stands for success, and a failure returns a message that the tests search for the
// path or the system's reason. Beyond the content, the tests check what a save must not disturb:
// mode, links, inode and the old text after a failed write. Folder listings at the end of several
// tests show that no extra file stays behind.
TEST(TextFile, SavesPlainTextWithLineFeeds) {
    TempTree t;
    // CR goes only where LF follows it, and a last line without LF gets one: "a\rb\r" keeps both
    // CRs and gains LF, while an empty text stays empty.
    const struct {
        const char* name;
        std::string text;
        std::string expected;
    } cases[] = {
        {"new.txt", "a\nb\n", "a\nb\n"},
        {"crlf.txt", "a\r\nb\r\n\r\nc", "a\nb\n\nc\n"},
        {"lone-cr.txt", "a\rb\r", "a\rb\r\n"},
        {"empty.txt", "", ""},
        {"one-line.txt", "x", "x\n"},
        {"empty-line.txt", "\n", "\n"},
        {"umlaut.txt", "Größe ä\n", "Größe ä\n"},
        {"listing.rtf", "{\\rtf1 not rich}\n", "{\\rtf1 not rich}\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SaveTextFile(t.path(c.name), c.text), "") << c.name;
        EXPECT_EQ(ReadFile(t.path(c.name)), c.expected) << c.name;
    }
    // A text larger than the write blocks, with CR LF across their borders.
    std::string big, bigLf;
    // About 589,000 bytes with CR LF; the growing numbers vary the line length, so the pairs fall
    // at shifting offsets.
    for (int i = 0; i < 50000; ++i) {
        big += "line " + std::to_string(i) + "\r\n";
        bigLf += "line " + std::to_string(i) + "\n";
    }
    EXPECT_EQ(SaveTextFile(t.path("big.txt"), big), "");
    EXPECT_EQ(ReadFile(t.path("big.txt")), bigLf);
    // Eight cases and big.txt make nine names; a leftover working file would raise the count.
    EXPECT_EQ(FolderNames(t.root()).size(), std::size(cases) + 1);
}

TEST(TextFile, ReplacesAnExistingFileKeepingItsMode) {
    TempTree t;
    // Longer than the new text, so a write that did not cut the file would leave a visible tail.
    WriteFile(t.path("old.txt"), "old text that is longer than the new one\n");
    ::chmod(t.path("old.txt").c_str(), 0640);
    EXPECT_EQ(SaveTextFile(t.path("old.txt"), "new\n"), "");
    EXPECT_EQ(ReadFile(t.path("old.txt")), "new\n");
    struct stat st {};
    ASSERT_EQ(::stat(t.path("old.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(FolderNames(t.root()), std::vector<std::string>{"old.txt"});
}

TEST(TextFile, FollowsALinkToItsTarget) {
    TempTree t;
    WriteFile(t.path("target.txt"), "old\n");
    t.link("target.txt", "link.txt");
    EXPECT_EQ(SaveTextFile(t.path("link.txt"), "new\n"), "");
    EXPECT_EQ(ReadFile(t.path("target.txt")), "new\n");
    struct stat st {};
    // lstat looks at the link itself; stat would follow it and report the target's type.
    ASSERT_EQ(::lstat(t.path("link.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST(TextFile, FailuresLeaveTheOldFileWhole) {
    TempTree t;
    t.dir("folder");
    const std::string missing = SaveTextFile(t.path("no/such/folder/a.txt"), "x");
    EXPECT_NE(missing.find("no/such/folder/a.txt"), std::string::npos) << missing;
    const std::string folder = SaveTextFile(t.path("folder"), "x");
    EXPECT_FALSE(folder.empty());
    EXPECT_TRUE(std::filesystem::is_directory(t.path("folder")));
    EXPECT_FALSE(SaveTextFile("", "x").empty());

    // A full device says so and stays the device it was.
    const std::string full = SaveTextFile("/dev/full", "x");
    EXPECT_NE(full.find("No space left on device"), std::string::npos) << full;
    struct stat st {};
    EXPECT_TRUE(::stat("/dev/full", &st) == 0 && S_ISCHR(st.st_mode));

    // The write breaks off half-way (file size limit): the old file stays as it was, one
    // replaced whole and one with another link, which is written into.
    WriteFile(t.path("old.txt"), "old\n");
    WriteFile(t.path("linked.txt"), "old linked\n");
    ASSERT_EQ(::link(t.path("linked.txt").c_str(), t.path("folder/link.txt").c_str()), 0);
    // Run in a child because the lowered limit and the ignored signal would otherwise stay with
    // the test process. With SIGXFSZ ignored, a write past the limit fails with an error instead
    // of killing the child.
    const std::string limited = RunInChild(
        [&] {
            ::signal(SIGXFSZ, SIG_IGN);
            // 16 bytes stop the 100,000 byte texts early, yet both old contents (4 and 11 bytes)
            // fit below it.
            rlimit limit{16, 16};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            return SaveTextFile(t.path("old.txt"), std::string(100000, 'n')) + "|" +
                   SaveTextFile(t.path("linked.txt"), std::string(100000, 'n'));
        },
        false);
    EXPECT_EQ(std::count(limited.begin(), limited.end(), '|'), 1) << limited;
    // rfind with position 0 matches only at the start, so the first answer itself must be the
    // error.
    EXPECT_EQ(limited.rfind("Cannot save", 0), 0u) << limited;
    EXPECT_NE(limited.find("|Cannot save"), std::string::npos) << limited;
    EXPECT_EQ(ReadFile(t.path("old.txt")), "old\n");
    // Read through the second name: both names share one inode, so this shows the shared content
    // survived.
    EXPECT_EQ(ReadFile(t.path("folder/link.txt")), "old linked\n");
    EXPECT_EQ(FolderNames(t.root()), (std::vector<std::string>{"folder", "linked.txt", "old.txt"}));
}

// As an ordinary user, in a folder the user may not write: a file the user may write is
// saved into (it stays the same file), a new file is refused with the reason.
TEST(TextFile, UnwritableFolder) {
    TempTree t;
    t.mode("", 0755);
    t.dir("locked");
    WriteFile(t.path("locked/old.txt"), "old text\n");
    ::chmod(t.path("locked/old.txt").c_str(), 0666);
    // Locked only after old.txt exists, since 0555 would keep an ordinary owner from creating it.
    t.mode("locked", 0555);
    struct stat before {};
    ASSERT_EQ(::stat(t.path("locked/old.txt").c_str(), &before), 0);
    const std::string answers = RunUnprivileged([&] {
        return SaveTextFile(t.path("locked/old.txt"), "new") + "|" +
               SaveTextFile(t.path("locked/new.txt"), "new");
    });
    const std::string error = answers.substr(answers.find('|') + 1);
    EXPECT_EQ(answers.substr(0, answers.find('|')), "");
    EXPECT_NE(error.find(t.path("locked/new.txt")), std::string::npos) << error;
    EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(t.path("locked/old.txt")), "new\n");
    struct stat after {};
    ASSERT_EQ(::stat(t.path("locked/old.txt").c_str(), &after), 0);
    // The same inode number means the text was written into the file, not put in its place by a
    // rename.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(FolderNames(t.path("locked")), std::vector<std::string>{"old.txt"});
}
