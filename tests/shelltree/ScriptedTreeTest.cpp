// SPDX-License-Identifier: GPL-3.0-or-later
// The tree control on a folder whose answers the test scripts: items listed twice, virtual
// items, folders that do not answer or answer late.

#include "FolderReader.h"
#include "Gate.h"
#include "LoopGap.h"
#include "ShellTreeFixture.h"

#include <condition_variable>
#include <mutex>
#include <thread>

using namespace listavo;
using namespace treetest;

namespace {

// Fixture whose tree keeps its desktop root node but takes that node's children from a
// ScriptedFolder. A test sets the folder's names, result codes or onEnum hook, then either calls
// Read for a finished reading or calls RefreshBranch itself to look at the tree while the reading
// still runs.
class ScriptedTreeTest : public ShellTreeTest {
protected:
    void SetUp() override {
        ShellTreeTest::SetUp();
        t = DesktopTree();
        folder = MakeCom<ScriptedFolder>();
        // The root node reads the scripted folder from now on.
        t->AssignItem(t->RootNode(), folder, nullptr, false, nullptr);
        t->RootNode()->ReleaseFolder();
    }
    void TearDown() override {
        // The tree is destroyed before the folder it reads, and both are gone before the base
        // fixture takes its environment down.
        t.reset();
        folder.Reset();
        ShellTreeTest::TearDown();
    }
    // RefreshBranch only starts the reading, and Settle waits until its result is in the tree.
    // Node pointers taken before a call can be compared afterwards, because items that are still
    // listed keep their nodes.
    void Read() {
        t->RefreshBranch(t->RootNode(), false);
        Settle(*t);
    }

    std::unique_ptr<TShellTree> t;
    // The test's own reference, so the script can be changed between two readings of the same
    // folder object.
    ComPtr<ScriptedFolder> folder;
};

// The names sort to A, A, B whatever order the folder lists them in. Equal items have to be paired
// off one by one: if both copies matched the first node, a second reading would lose or duplicate
// a child.
TEST_F(ScriptedTreeTest, AnItemListedTwiceMatchesOneNodePerCopy) {
    folder->names = {"A", "B", "A"};
    Read();
    TShellnode* root = t->RootNode();
    ASSERT_EQ(Names(root), (Names_{"A", "A", "B"}));
    TShellnode* a1 = root->Item(0);
    TShellnode* a2 = root->Item(1);
    TShellnode* b = root->Item(2);
    Read();
    EXPECT_EQ(root->Item(0), a1);
    EXPECT_EQ(root->Item(1), a2);
    EXPECT_EQ(root->Item(2), b);
    // Two nodes for A meet one listed copy, so the second node goes and a2 must not be used from
    // here on.
    folder->names = {"A", "B"};
    Read();
    ASSERT_EQ(Names(root), (Names_{"A", "B"}));
    EXPECT_EQ(root->Item(0), a1) << "the first copy keeps the first node";
    // One of the three copies takes over a1 and the other two get new nodes.
    folder->names = {"A", "A", "A", "B"};
    Read();
    EXPECT_EQ(Names(root), (Names_{"A", "A", "A", "B"}));
    EXPECT_EQ(root->Item(0), a1);
}

// A failing attribute query does not drop the item. It is listed without an expand button and
// counts as virtual, so it disappears once virtual folders are switched off.
TEST_F(ScriptedTreeTest, ItemsWithoutAttributesAreVirtual) {
    folder->names = {"v"};
    folder->attributesResult = E_FAIL;
    Read();
    ASSERT_EQ(Names(t->RootNode()), Names_{"v"});
    EXPECT_FALSE(t->RootNode()->Item(0)->HasChildren());
    t->SetShowVirtualFolders(false);
    Settle(*t);
    EXPECT_EQ(t->RootNode()->Count(), 0);
}

TEST_F(ScriptedTreeTest, AFolderThatDoesNotAnswerIsShownSoAndFillsInWhenItAnswers) {
    Read(); // no items: the root has no children
    ASSERT_EQ(t->RootNode()->Count(), 0);
    folder->names = {"a", "b"};
    Gate gate;
    // The reading blocks in the enumeration until the gate opens, which stands for a mount that
    // hangs.
    folder->onEnum = [&] { gate.Wait(); };
    t->ReadStallTimeout = std::chrono::milliseconds(200);
    QSignalSpy silent(t.get(), &TShellTree::FolderNotAnswering);
    QSignalSpy answered(t.get(), &TShellTree::FolderAnswered);
    TShellnode* root = t->RootNode();
    // Taken before the reading starts, because the displayed text changes while the folder is
    // silent and has to come back to exactly this.
    const QString caption = QString::fromStdString(root->Text());
    // Measures from here on how long the event loop stood still. The limit of 100 ms lies below
    // the stall timeout of 200 ms, so a tree that waited out the timeout in the window's thread
    // would fail.
    const LoopGap gap;
    t->RefreshBranch(root, false);
    // While it is read, one stand-in child says so.
    EXPECT_EQ(root->ReadState(), TReadState::Reading);
    ASSERT_EQ(root->Count(), 1);
    EXPECT_TRUE(root->Item(0)->IsPlaceholder());
    EXPECT_EQ(Names(root), Names_{t->ReadingCaption().toStdString()});
    ASSERT_TRUE(silent.wait(5000));
    EXPECT_EQ(root->ReadState(), TReadState::NotAnswering);
    EXPECT_EQ(root->data(0, Qt::DisplayRole).toString(), t->NotAnsweringCaption(caption));
    EXPECT_NE(root->data(0, Qt::DisplayRole).toString(), caption);
    EXPECT_EQ(root->Count(), 1) << "never shown as empty";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no message box";
    EXPECT_LE(gap.LongestMs(), 100) << "the window answered throughout";
    // The mount answers: the folder fills in, under its own caption again.
    gate.Open();
    // Opening the gate only lets the reading go on. Its items reach the tree through the event
    // loop, which WaitFor keeps running.
    ASSERT_TRUE(WaitFor([&] { return !t->IsReading(root); }));
    EXPECT_EQ(Names(root), (Names_{"a", "b"}));
    EXPECT_EQ(root->ReadState(), TReadState::Read);
    EXPECT_EQ(root->data(0, Qt::DisplayRole).toString(), caption);
    EXPECT_EQ(answered.count(), 1);
    EXPECT_EQ(silent.count(), 1);
}

TEST_F(ScriptedTreeTest, ReadingAFolderThatDoesNotAnswerAgainAsksAnew) {
    folder->names = {"a"};
    Gate gate;
    // Atomic because the hook runs on the reading threads while the test reads the count.
    std::atomic<int> enums{0};
    folder->onEnum = [&] {
        if (++enums == 1)
            gate.Wait(); // only the first reading is stuck
    };
    t->ReadStallTimeout = std::chrono::milliseconds(100);
    QSignalSpy silent(t.get(), &TShellTree::FolderNotAnswering);
    TShellnode* root = t->RootNode();
    t->RefreshBranch(root, false);
    ASSERT_TRUE(silent.wait(5000));
    EXPECT_EQ(root->ReadState(), TReadState::NotAnswering);
    // Opening it again: a new reading, which answers; the stuck one is left to end alone.
    t->RefreshBranch(root, false);
    Settle(*t);
    EXPECT_EQ(enums.load(), 2);
    EXPECT_EQ(Names(root), Names_{"a"});
    EXPECT_EQ(root->ReadState(), TReadState::Read);
    // The first reading still sits at the gate, so it is counted as abandoned although the root is
    // already filled by the second.
    EXPECT_EQ(listavo::AbandonedReadsRunning(), 1);
    gate.Open();
    // The hook refers to locals of this test, so the stuck reading has to end before they go out
    // of scope.
    EXPECT_TRUE(WaitFor([] { return listavo::AbandonedReadsRunning() == 0; }));
    // Delivers whatever the late reading may have posted, so that the check below would notice its
    // items.
    QApplication::processEvents();
    EXPECT_EQ(Names(root), Names_{"a"}) << "the late reading's items are dropped";
}

TEST_F(ScriptedTreeTest, TheTreeGoesWhileAReadingIsStuck) {
    folder->names = {"a"};
    Gate gate;
    folder->onEnum = [&] { gate.Wait(); };
    t->RefreshBranch(t->RootNode(), false);
    EXPECT_TRUE(t->IsReading(t->RootNode()));
    // The gate is still closed here. A destructor that waited for the reading would never return,
    // since the gate opens only on the next line.
    t.reset(); // at once: nothing waits for the worker
    gate.Open();
    EXPECT_TRUE(WaitFor([] { return listavo::AbandonedReadsRunning() == 0; }));
}

} // namespace
