// SPDX-License-Identifier: GPL-3.0-or-later
// The tree on a real mount that stops answering (a FUSE file system held on command): the
// window answers throughout, a folder that does not answer says so and is never shown
// empty, and it fills in when the mount answers again.

#include "LoopGap.h"
#include "StallFs.h"
#include "TreeFixture.h"

#include <QSignalSpy>

using namespace listavo;
using namespace treetest;

namespace {

using Names_ = std::vector<std::string>;

class StalledMountTest : public TreeFixture {
protected:
    void SetUp() override {
        TreeFixture::SetUp();
        fs = std::make_unique<StallFs>(
            path("mnt"), std::vector<std::string>{"fast/x", "fast/y", "stall/s1", "stall/s2"});
        if (!fs->Mounted())
            GTEST_SKIP() << "FUSE cannot be mounted here: " << fs->Why();
    }
    void TearDown() override {
        t.reset();
        fs.reset(); // answers everything first: readings left alone end
        TreeFixture::TearDown();
    }

    std::unique_ptr<StallFs> fs;
    std::unique_ptr<TShellTree> t;
};

TEST_F(StalledMountTest, AFolderThatStallsIsShownSoWhileTheWindowAnswersAndFillsInLater) {
    t = FolderTree("mnt");
    TShellnode* root = t->RootNode();
    ASSERT_EQ(Names(root), (Names_{"fast", "stall"}));
    TShellnode* stall = Child(root, "stall");
    ASSERT_TRUE(stall->HasChildren());
    t->ReadStallTimeout = std::chrono::milliseconds(300);
    QSignalSpy silent(t.get(), &TShellTree::FolderNotAnswering);
    fs->Hold("readdir /stall");

    const LoopGap gap;
    t->Expand(stall);
    EXPECT_TRUE(stall->isExpanded());
    EXPECT_EQ(Names(stall), Names_{t->ReadingCaption().toStdString()});
    ASSERT_TRUE(silent.wait(10000));
    EXPECT_EQ(silent.at(0).at(0).toString().toStdString(), path("mnt/stall"));
    EXPECT_EQ(stall->ReadState(), TReadState::NotAnswering);
    EXPECT_TRUE(stall->data(0, Qt::DisplayRole).toString().endsWith("(antwortet nicht)"));
    EXPECT_EQ(stall->Count(), 1) << "never shown as empty";
    // Meanwhile the rest of the tree is there to use.
    TShellnode* fast = Child(root, "fast");
    t->Expand(fast);
    EXPECT_TRUE(WaitFor([&] { return Names(fast) == Names_{"x", "y"}; }));
    t->Select(fast);
    EXPECT_EQ(t->Path(), path("mnt/fast"));
    EXPECT_LE(gap.LongestMs(), 100) << "the window answered throughout";

    fs->Release();
    EXPECT_TRUE(WaitFor([&] { return Names(stall) == Names_{"s1", "s2"}; }, 10000));
    EXPECT_EQ(stall->ReadState(), TReadState::Read);
    EXPECT_FALSE(stall->data(0, Qt::DisplayRole).toString().endsWith("(antwortet nicht)"));
}

TEST_F(StalledMountTest, APathThroughAStalledFolderIsFollowedWhenItAnswersUnlessAClickCameFirst) {
    t = FolderTree("mnt");
    fs->Hold("readdir /stall");
    bool arrived = false;
    t->SetPath(path("mnt/stall/s2"), [&] { arrived = true; });
    EXPECT_FALSE(arrived);
    EXPECT_FALSE(t->Idle());
    fs->Release();
    EXPECT_TRUE(WaitFor([&] { return arrived; }, 10000));
    EXPECT_EQ(t->Path(), path("mnt/stall/s2"));

    // Again, but a person's click elsewhere comes before the folder answers: it wins.
    t->SetPath(path("mnt/fast"));
    Settle(*t);
    Child(t->RootNode(), "stall")->setExpanded(false);
    t->RefreshBranch(Child(t->RootNode(), "stall"), false);
    Settle(*t);
    fs->Hold("readdir /stall");
    arrived = false;
    TShellnode* stall = Child(t->RootNode(), "stall");
    t->SetPath(path("mnt/stall/s1"), [&] { arrived = true; });
    {
        const TShellTree::Answering click(t.get());
        t->Select(Child(t->RootNode(), "fast"));
    }
    fs->Release();
    EXPECT_TRUE(WaitFor([&] { return !t->IsReading(stall); }, 10000));
    Settle(*t);
    EXPECT_FALSE(arrived);
    EXPECT_EQ(t->Path(), path("mnt/fast"));
}

} // namespace
