// The folder tree pane of the main window: its settings, the start path, and the click
// handler that makes a clicked folder the current folder.

#include "TForm1.h"
#include "TreeFixture.h"

#include <QTest>

using namespace listavo;
using namespace treetest;

namespace {

class TreePaneTest : public TreeFixture {
protected:
    void SetUp() override {
        TreeFixture::SetUp();
        tree.dir("data/one");
        tree.dir("data/two");
        tree.file("data/one/letter.txt");
        tree.file("data/two/report.txt");
        w = std::make_unique<TForm1>();
        w->AboutOnFirstShow = false;
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        w.reset();
        TreeFixture::TearDown();
    }

    void Click(TShellnode* node) {
        TShellTree* t = w->ShellTree1;
        t->scrollToItem(node);
        // On the caption, near its start (the row runs on past the view's right edge).
        const QRect row = t->visualItemRect(node);
        const QPoint at(std::max(row.left(), 0) + 30, row.center().y());
        QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    std::unique_ptr<TForm1> w;
};

TEST_F(TreePaneTest, StartsOnTheRootFolderWithTheDesktopAsRoot) {
    TShellTree* t = w->ShellTree1;
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->parentWidget(), w->Panel1);
    EXPECT_EQ(t->RootNode()->Text(), env.home + "/Desktop");
    EXPECT_EQ(t->Path(), "/");
    TShellnode* computer = Child(t->RootNode(), "Computer");
    ASSERT_NE(computer, nullptr);
    EXPECT_TRUE(computer->isExpanded()) << "the way to the folder is open";
    EXPECT_TRUE(t->ToolTips());
    EXPECT_EQ(t->Indent(), 19);
    EXPECT_FALSE(t->ReadOnly());
    EXPECT_FALSE(t->RightClickSelect);
    EXPECT_TRUE(t->Options() == TVisOptions{TF_FOLDERS});
    EXPECT_TRUE(t->ShowMessages);
    // Before the first click the listings read the working folder.
    EXPECT_EQ(w->FileListBox1.folder(), FileList::WorkingFolder());
}

TEST_F(TreePaneTest, ClickMakesTheFolderCurrentAndClearsThePane) {
    TShellTree* t = w->ShellTree1;
    t->SetPath(path("data/one"));
    TShellnode* two = Child(t->Selected()->Parent(), "two");
    ASSERT_NE(two, nullptr);
    w->RichEdit1->setLines({"old text"});
    Click(two);
    EXPECT_EQ(t->Path(), path("data/two"));
    EXPECT_EQ(w->FileListBox1.folder(), path("data/two"));
    EXPECT_EQ(w->FileListBox1.names(), std::vector<std::string>{"report.txt"});
    EXPECT_EQ(w->RichEdit1->lineCount(), 0);
}

TEST_F(TreePaneTest, KeyboardSelectionDoesNotChangeTheCurrentFolder) {
    TShellTree* t = w->ShellTree1;
    t->SetPath(path("data/one"));
    Click(t->Selected());
    ASSERT_EQ(w->FileListBox1.folder(), path("data/one"));
    w->RichEdit1->setLines({"kept"});
    t->setFocus();
    QTest::keyClick(t, Qt::Key_Down);
    EXPECT_EQ(t->Path(), path("data/two"));
    EXPECT_EQ(w->FileListBox1.folder(), path("data/one"));
    EXPECT_EQ(w->RichEdit1->line(0), QStringLiteral("kept"));
}

TEST_F(TreePaneTest, ItemWithoutPathKeepsTheFolderAndClearsThePane) {
    TShellTree* t = w->ShellTree1;
    t->SetPath(path("data/one"));
    Click(t->Selected());
    w->RichEdit1->setLines({"text"});
    Click(Child(t->RootNode(), "Computer"));
    EXPECT_EQ(t->Path(), "");
    EXPECT_EQ(w->FileListBox1.folder(), path("data/one"));
    EXPECT_EQ(w->RichEdit1->lineCount(), 0);
}

TEST_F(TreePaneTest, RejectedFolderKeepsEverything) {
    TShellTree* t = w->ShellTree1;
    t->SetPath(path("data/one"));
    Click(t->Selected());
    t->SetPath(path("data/two"));
    std::filesystem::remove_all(path("data/two")); // gone before the click
    w->RichEdit1->setLines({"text"});
    Click(t->Selected());
    EXPECT_EQ(w->FileListBox1.folder(), path("data/one"));
    EXPECT_EQ(w->RichEdit1->line(0), QStringLiteral("text"));
}

} // namespace
