// SPDX-License-Identifier: GPL-3.0-or-later
// The tree on a real mount that stops answering (a FUSE file system held on command): the
// window answers throughout, a folder that does not answer says so and is never shown
// empty, and it fills in when the mount answers again.

#include "ItemProp.h"
#include "LogCapture.h"
#include "LoopGap.h"
#include "StallFs.h"
#include "TreeFixture.h"

#include <QContextMenuEvent>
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

TEST_F(StalledMountTest, AChildThatDoesNotAnswerHoldsUpNoneOfItsSiblingsAndItsArrowSettlesLater) {
    // "stall" does not answer from the start: looking into it for its arrow waits as long.
    fs->Hold("readdir /stall");
    const LoopGap gap;
    t = std::make_unique<TShellTree>();
    t->ShowMessages = false;
    t->SetRootUsePIDL(false);
    t->SetRootDir(path("mnt"));
    t->HandleNeeded();
    TShellnode* root = t->RootNode();
    ASSERT_TRUE(WaitFor([&] { return !t->IsReading(root); }, 10000));
    EXPECT_EQ(Names(root), (Names_{"fast", "stall"})) << "the list came whole meanwhile";
    TShellnode* stall = Child(root, "stall");
    EXPECT_TRUE(stall->HasChildren()) << "an arrow while its answer is out";
    EXPECT_TRUE(t->IsReading(stall)) << "the look that settles it waits for the mount";
    EXPECT_EQ(stall->ReadState(), TReadState::Reading);
    EXPECT_TRUE(Child(root, "fast")->HasChildren());

    // Meanwhile a sibling opens at once, and a child without subfolders that does not answer
    // has its arrow until it answers.
    fs->Hold("readdir /fast/x");
    TShellnode* fast = Child(root, "fast");
    t->Expand(fast);
    ASSERT_TRUE(WaitFor([&] { return Names(fast) == Names_{"x", "y"}; }, 10000));
    TShellnode* x = Child(fast, "x");
    TShellnode* y = Child(fast, "y");
    EXPECT_TRUE(x->HasChildren());
    EXPECT_TRUE(WaitFor([&] { return !y->HasChildren(); }, 10000)) << "y answers: no arrow";
    EXPECT_TRUE(x->HasChildren());
    EXPECT_LE(gap.LongestMs(), 100) << "the window answered throughout";

    fs->Release();
    Settle(*t);
    EXPECT_TRUE(stall->HasChildren()) << "settled: it has subfolders";
    EXPECT_FALSE(x->HasChildren()) << "settled: it has none";
    t->Expand(stall);
    EXPECT_TRUE(WaitFor([&] { return Names(stall) == Names_{"s1", "s2"}; }, 10000));
}

TEST_F(StalledMountTest, TheMenuOfAFolderThatDoesNotAnswerOpensAtOnce) {
    t = FolderTree("mnt");
    t->resize(200, 200);
    t->show();
    TShellnode* stall = Child(t->RootNode(), "stall");
    ASSERT_NE(stall, nullptr);
    fs->Hold("any /stall"); // not even its status answers
    std::vector<std::string> verbs;
    ItemProp::SetMenuTracker(
        [&](const PopupMenu& menu, const QPoint&, WindowId, const std::function<void(uint32_t)>&) {
            for (const listavo::MenuItem& item : menu.Items())
                if (!item.separator)
                    verbs.push_back(item.text);
            return 0u;
        });
    const LoopGap gap;
    const QRect row = t->visualItemRect(stall);
    const QPoint at(row.left() + 20, row.center().y());
    QContextMenuEvent e(QContextMenuEvent::Mouse, at, t->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(t->viewport(), &e);
    ItemProp::SetMenuTracker(nullptr);
    EXPECT_FALSE(verbs.empty()) << "the menu, from what the tree knows of the folder";
    EXPECT_LE(gap.LongestMs(), 100) << "it opened at once";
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

TEST_F(StalledMountTest, AVolumeReloadWhileTheFolderIsReadReadsItOnceMore) {
    // A volume change takes the node's item again while its reading waits for the mount: the
    // reading opened the folder before the change (perhaps the empty mount point), so it is
    // read once more when it ends, and shows what the folder holds.
    t = FolderTree("mnt");
    TShellnode* stall = Child(t->RootNode(), "stall");
    LogCapture log(QStringLiteral("listavo.tree.debug=true"));
    fs->Hold("readdir /stall");
    t->Expand(stall);
    ASSERT_TRUE(t->IsReading(stall));
    const LPCITEMIDLIST before = stall->FNodeInfo.RelativePidl.get();
    t->ReloadNode(stall);
    ASSERT_TRUE(WaitFor([&] { return stall->FNodeInfo.RelativePidl.get() != before; }, 10000));
    ASSERT_TRUE(t->IsReading(stall));
    fs->Release();
    Settle(*t);
    EXPECT_EQ(Names(stall), (Names_{"s1", "s2"}));
    EXPECT_EQ(stall->ReadState(), TReadState::Read);
    const QString read =
        QStringLiteral("listavo.tree: read %1:").arg(QString::fromStdString(path("mnt/stall")));
    int readings = 0;
    for (const QString& line : log.Lines())
        readings += line.startsWith(read) ? 1 : 0;
    EXPECT_EQ(readings, 2) << log.Lines().join('\n').toStdString();
}

} // namespace
