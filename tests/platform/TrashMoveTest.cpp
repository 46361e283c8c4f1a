// SPDX-License-Identifier: GPL-3.0-or-later
// Moving items into the freedesktop trash.

#include "TrashMove.h"
#include "Files.h"
#include "ShellEnvironment.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace listavo;

namespace {

// Moves real files and folders in a temporary tree into a trash below the same root, and checks
// both halves of a trashed item: the entry under files and its description under info. The failure
// cases check that the call reports a reason, and where an item existed, that it is still in its
// place.
TEST(TrashMoveTest, ItemGoesToFilesWithItsInfo) {
    TempTree tree;
    const ShellEnvironment env = ShellEnvironment::Below(tree.root());
    tree.file("data/report 1.txt", 5);
    tree.dir("data/folder/inner");
    // 2026-01-02 03:04:05 in local time, as written.
    std::tm tm{};
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 0 mean January 2026.
    tm.tm_year = 126;
    tm.tm_mon = 0;
    tm.tm_mday = 2;
    tm.tm_hour = 3;
    tm.tm_min = 4;
    tm.tm_sec = 5;
    // Lets mktime find out whether daylight saving applies, so the hour comes back as 3 in
    // whatever zone the test runs.
    tm.tm_isdst = -1;
    const long long when = std::mktime(&tm);

    TrashResult r = MoveToTrash(env, tree.path("data/report 1.txt"), when);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.trashedAs, env.trashDir + "/files/report 1.txt");
    EXPECT_FALSE(std::filesystem::exists(tree.path("data/report 1.txt")));
    EXPECT_EQ(std::filesystem::file_size(r.trashedAs), 5u);
    EXPECT_EQ(ReadFile(env.trashDir + "/info/report 1.txt.trashinfo"),
              "[Trash Info]\nPath=" + TrashInfoPath(tree.path("data/report 1.txt")) +
                  "\nDeletionDate=2026-01-02T03:04:05\n");
    EXPECT_NE(TrashInfoPath(tree.path("data/report 1.txt")).find("report%201.txt"),
              std::string::npos);

    // The same name again: a free name beside it. Folders go whole.
    tree.file("data/report 1.txt", 7);
    // "report 1.txt" is taken by the first move, so the counter goes before the extension and
    // gives "report 1.2.txt". The info file must carry the same new name, as the two are paired by
    // name.
    r = MoveToTrash(env, tree.path("data/report 1.txt"));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.trashedAs, env.trashDir + "/files/report 1.2.txt");
    EXPECT_TRUE(std::filesystem::exists(env.trashDir + "/info/report 1.2.txt.trashinfo"));
    r = MoveToTrash(env, tree.path("data/folder"));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(std::filesystem::exists(env.trashDir + "/files/folder/inner"));
}

TEST(TrashMoveTest, FailuresLeaveTheItemAndSayWhy) {
    TempTree tree;
    ShellEnvironment env = ShellEnvironment::Below(tree.root());
    tree.file("data/a.txt");
    TrashResult r = MoveToTrash(env, tree.path("data/missing"));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("No such file"), std::string::npos) << r.error;
    r = MoveToTrash(env, "/");
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());

    // A trash that cannot be made.
    tree.file("blocked");
    // The parent is a regular file, so creating the folder fails even for root, which a permission
    // bit would not ensure.
    env.trashDir = tree.path("blocked/Trash");
    r = MoveToTrash(env, tree.path("data/a.txt"));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("kann nicht angelegt werden"), std::string::npos) << r.error;
    EXPECT_TRUE(std::filesystem::exists(tree.path("data/a.txt")));
}

TEST(TrashMoveTest, ItemOnAnotherFileSystemStays) {
    TempTree tree;
    const ShellEnvironment env = ShellEnvironment::Below(tree.root());
    struct stat shm {
    }, tmp{};
    // Equal device numbers mean the temporary tree is itself on that file system, and the move
    // would then not cross a boundary.
    if (::stat("/dev/shm", &shm) != 0 || ::stat(tree.root().c_str(), &tmp) != 0 ||
        shm.st_dev == tmp.st_dev || ::access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no writable second file system at /dev/shm";
    // mkstemp writes the final name over the X characters, so this must be a writable array; it
    // then holds the path to move.
    char name[] = "/dev/shm/listavo-trash-XXXXXX";
    const int fd = ::mkstemp(name);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const TrashResult r = MoveToTrash(env, name);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("anderen Dateisystem"), std::string::npos) << r.error;
    EXPECT_TRUE(std::filesystem::exists(name));
    ::unlink(name);
}

} // namespace
