// SPDX-License-Identifier: GPL-3.0-or-later
// What the tree asks about all children of a folder at once (icons, paths, order) against
// asking item by item, and has-subfolder answers that are kept between readings.

#include "ShellFixture.h"

#include "FileSystemEntries.h"
#include "PathUtils.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace listavo;
using namespace listavo::test;

namespace {

class ChildFactsTest : public ShellFixture {
protected:
    // Every item of `folder` (all kinds, hidden ones too).
    std::vector<ScopedPidl> Items(IShellFolder* folder) {
        std::vector<ScopedPidl> items;
        ComPtr<IEnumIDList> e;
        EXPECT_EQ(
            folder->EnumObjects(0, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN, e),
            S_OK);
        LPITEMIDLIST item = nullptr;
        uint32_t fetched = 0;
        while (e && e->Next(1, &item, &fetched) == S_OK && fetched == 1)
            items.emplace_back(item);
        return items;
    }

    // The folder's children asked at once must give what asking one by one gives.
    void ExpectLikeOneByOne(LPCITEMIDLIST parent, IShellFolder* folder) {
        const std::vector<ScopedPidl> owned = Items(folder);
        ASSERT_GT(owned.size(), 2u);
        std::vector<LPCITEMIDLIST> items;
        for (const auto& i : owned)
            items.push_back(i.get());
        const std::vector<ChildItemFacts> facts = GetChildItemFacts(parent, items, true, true);
        ASSERT_EQ(facts.size(), items.size());
        const ItemComparer comparer(folder, items);
        for (size_t i = 0; i < items.size(); ++i) {
            ScopedPidl absolute(ConcatPidls(&TaskAllocator::instance(), parent, items[i]));
            SHFILEINFO icon, open;
            SHGetFileInfo(absolute.get(), 0, &icon, SHGFI_SYSICONINDEX | SHGFI_PIDL);
            SHGetFileInfo(absolute.get(), 0, &open,
                          SHGFI_SYSICONINDEX | SHGFI_PIDL | SHGFI_OPENICON);
            const std::string name = GetItemName(folder, items[i], SHGDN_NORMAL);
            EXPECT_EQ(facts[i].icon, icon.iIcon) << name;
            EXPECT_EQ(facts[i].openIcon, open.iIcon) << name;
            EXPECT_EQ(facts[i].path, PidlToPath(absolute.get())) << name;
            for (size_t j = 0; j < items.size(); ++j)
                for (uint32_t column : {0u, 1u, 3u})
                    EXPECT_EQ(comparer.Compare(column, i, j),
                              folder->CompareIDs(column, items[i], items[j]))
                        << name << " / " << GetItemName(folder, items[j], SHGDN_NORMAL);
        }
    }
};

} // namespace

TEST_F(ChildFactsTest, AFolderOfTheFileSystemAtOnceAsOneByOne) {
    tree.dir("data/Sub/Inner");
    tree.dir("data/.hidden");
    tree.file("data/a.txt", 300, 1000000);
    tree.file("data/B.txt", 20, 3000000);
    tree.file("data/c.png", 100, 2000000);
    tree.file("data/c.PNG", 100, 2000000);
    tree.link("a.txt", "data/link");
    ::mkfifo((root + "/data/fifo").c_str(), 0644);
    ScopedPidl list;
    ASSERT_TRUE(ParsePath(Desktop().Get(), root + "/data", list.out(), false));
    ComPtr<IShellFolder> folder = FolderOf(root + "/data");
    ASSERT_TRUE(folder);
    ExpectLikeOneByOne(list.get(), folder.Get());
}

TEST_F(ChildFactsTest, TheDesktopAtOnceAsOneByOne) {
    // Virtual items (home, computer, trash, ...) and the desktop folder's entries.
    ComPtr<IShellFolder> desktop = Desktop();
    ExpectLikeOneByOne(nullptr, desktop.Get());
    ScopedPidl empty(AllocEmptyPidl(&TaskAllocator::instance()));
    ExpectLikeOneByOne(empty.get(), desktop.Get());
}

TEST_F(ChildFactsTest, ItemsOfAnotherFolderOrNoneAtAll) {
    // The parent list names something that cannot be bound: nothing is known, as one by one.
    tree.dir("data/x");
    ComPtr<IShellFolder> folder = FolderOf(root + "/data");
    std::vector<ScopedPidl> owned = Items(folder.Get());
    ASSERT_EQ(owned.size(), 1u);
    ScopedPidl file;
    tree.file("plain.txt");
    ASSERT_TRUE(ParsePath(Desktop().Get(), root + "/plain.txt", file.out(), false));
    const auto facts = GetChildItemFacts(file.get(), {owned[0].get()}, true, true);
    ASSERT_EQ(facts.size(), 1u);
    EXPECT_EQ(facts[0].icon, -1);
    EXPECT_EQ(facts[0].openIcon, -1);
    EXPECT_EQ(facts[0].path, "");
}

class SubfolderAnswersTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // Folders made just now count as left alone: their answers are kept.
        SetSubfolderAnswerClock([] {
            timespec t{};
            ::clock_gettime(CLOCK_REALTIME, &t);
            t.tv_sec += 3600;
            return t;
        });
    }
    void TearDown() override {
        SetSubfolderAnswerClock(nullptr);
        ShellFixture::TearDown();
    }

    bool HasSubfolderNow(const std::string& rel, bool hidden = false) {
        struct stat st;
        EXPECT_EQ(::lstat(tree.path(rel).c_str(), &st), 0);
        return HasSubfolder(AT_FDCWD, tree.path(rel), st, hidden);
    }
};

TEST_F(SubfolderAnswersTest, KeptAnswersFollowChangesOfTheFolder) {
    tree.dir("a");
    tree.dir("b/x");
    tree.dir("c/.h");
    EXPECT_FALSE(HasSubfolderNow("a"));
    EXPECT_TRUE(HasSubfolderNow("b"));
    EXPECT_FALSE(HasSubfolderNow("c"));
    EXPECT_TRUE(HasSubfolderNow("c", true)) << "hidden folders count apart";
    // Kept answers are given again as long as the folders are as they were ...
    EXPECT_FALSE(HasSubfolderNow("a"));
    EXPECT_TRUE(HasSubfolderNow("b"));
    // ... and found anew once something was made, removed or renamed in them, or their
    // mode changed.
    tree.dir("a/new");
    EXPECT_TRUE(HasSubfolderNow("a"));
    ASSERT_EQ(::rmdir(tree.path("b/x").c_str()), 0);
    EXPECT_FALSE(HasSubfolderNow("b"));
    ASSERT_EQ(::rename(tree.path("a/new").c_str(), tree.path("a/.new").c_str()), 0);
    EXPECT_FALSE(HasSubfolderNow("a"));
    tree.dir("b/y");
    ASSERT_EQ(::chmod(tree.path("b").c_str(), 0), 0);
    if (::geteuid() != 0) {
        EXPECT_FALSE(HasSubfolderNow("b")) << "unreadable";
    }
    ASSERT_EQ(::chmod(tree.path("b").c_str(), 0755), 0);
    EXPECT_TRUE(HasSubfolderNow("b"));
    // Another folder under the same name is another folder.
    ASSERT_EQ(::rmdir(tree.path("b/y").c_str()), 0);
    ASSERT_EQ(::rmdir(tree.path("b").c_str()), 0);
    tree.dir("b/z");
    EXPECT_TRUE(HasSubfolderNow("b"));
}

TEST_F(SubfolderAnswersTest, AFolderChangedJustNowIsReadEveryTime) {
    SetSubfolderAnswerClock(nullptr); // the real time: everything here changed just now
    tree.dir("a");
    EXPECT_FALSE(HasSubfolderNow("a"));
    // A change in the same tick of the file system's clock leaves the folder's times as
    // they were: only an answer that was not kept can see it.
    struct stat before;
    ASSERT_EQ(::lstat(tree.path("a").c_str(), &before), 0);
    tree.dir("a/x");
    struct stat after;
    ASSERT_EQ(::lstat(tree.path("a").c_str(), &after), 0);
    EXPECT_TRUE(HasSubfolder(AT_FDCWD, tree.path("a"), before, false));
}
