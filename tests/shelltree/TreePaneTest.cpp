// SPDX-License-Identifier: GPL-3.0-or-later
// The folder tree pane of the main window: its settings, the start path, and the click
// handler that makes a clicked folder the current folder.

#include "ItemProp.h"
#include "PropertiesDialog.h"
#include "TForm1.h"
#include "TreeFixture.h"

#include <QTest>

#include <filesystem>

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
        Settle(*w->ShellTree1); // the tree goes to its start folder in the background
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
        // The folder's names are read on a worker.
        EXPECT_TRUE(WaitFor([&] { return w->PendingFolder().empty(); }));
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
    Settle(*t);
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
    Settle(*t);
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
    Settle(*t);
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
    Settle(*t);
    Click(t->Selected());
    t->SetPath(path("data/two"));
    Settle(*t);
    std::filesystem::remove_all(path("data/two")); // gone before the click
    w->RichEdit1->setLines({"text"});
    Click(t->Selected());
    EXPECT_EQ(w->FileListBox1.folder(), path("data/one"));
    EXPECT_EQ(w->RichEdit1->line(0), QStringLiteral("text"));
}

// Everything the tree shows a person speaks the interface language, German from the start:
// the captions of the virtual folders, the item menu, the name of a new folder and the
// properties, also after the language is switched while the program runs.
TEST_F(TreePaneTest, TheTreeSpeaksTheInterfaceLanguage) {
    using Names_ = std::vector<std::string>;
    TShellTree* t = w->ShellTree1;
    TShellnode* root = t->RootNode();
    const Names_ german = {"Persönlicher Ordner", "Computer", "Papierkorb", "Netzwerk", "Katalog"};
    const Names_ english = {"Home", "Computer", "Trash", "Network", "Catalogue"};
    EXPECT_EQ(Names(root), german);

    std::vector<std::string> texts;
    ItemProp::SetMenuTracker(
        [&](const PopupMenu& menu, const QPoint&, WindowId, const std::function<void(uint32_t)>&) {
            texts.clear();
            uint32_t newFolder = 0;
            for (const listavo::MenuItem& item : menu.Items()) {
                if (item.separator)
                    continue;
                texts.push_back(item.text);
                if (item.verb == "newfolder")
                    newFolder = item.id;
            }
            return newFolder;
        });
    struct ResetTracker {
        ~ResetTracker() { ItemProp::SetMenuTracker(nullptr); }
    } resetTracker;
    auto newFolderIn = [&](const std::string& folder) {
        t->SetPath(path(folder));
        Settle(*t);
        TShellnode* node = t->Selected();
        const LPCITEMIDLIST item = node->FNodeInfo.RelativePidl.get();
        ItemProp::ShowItemMenu(node->FNodeInfo.ParentFolder.Get(), &item, 0, t->OwnerWindow(),
                               QPoint(5, 5), 1);
    };
    newFolderIn("data/one");
    EXPECT_EQ(texts, (Names_{"Ö&ffnen", "Über&geordneten Ordner öffnen", "Pfad &kopieren",
                             "&Umbenennen", "&Neuer Ordner", "In den &Papierkorb verschieben",
                             "&Eigenschaften", "Ordner k&atalogisieren …"}));
    EXPECT_TRUE(std::filesystem::is_directory(path("data/one/Neuer Ordner")));

    const LPCITEMIDLIST oneItem = t->Selected()->FNodeInfo.RelativePidl.get();
    ASSERT_TRUE(ItemProp::DoItemAction("", t->Selected()->FNodeInfo.ParentFolder.Get(), &oneItem,
                                       SFGAO_HASPROPSHEET, ItemProp::iaProperties, "", 0, {}, 1));
    auto* properties = w->findChild<PropertiesDialog*>();
    if (!properties)
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<PropertiesDialog*>(top))
                properties = d;
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(properties->windowTitle(), QString("Eigenschaften von one"));
    EXPECT_EQ(properties->Label("Größe"), QString::fromUtf8("Größe:"));
    EXPECT_EQ(properties->Value("Typ"), QString("Ordner"));

    // Switched while the dialog is open.
    w->menu15Click(w->menu15);
    EXPECT_TRUE(WaitFor([&] { return Names(root) == english; })) << Names(root).front();
    EXPECT_TRUE(WaitFor([&] { return properties->Label("Größe") == "Size:"; }));
    EXPECT_EQ(properties->windowTitle(), QString("Properties of one"));
    EXPECT_EQ(properties->Value("Typ"), QString("Folder"));
    delete properties;
    newFolderIn("data/two");
    EXPECT_EQ(texts.front(), "&Open");
    EXPECT_EQ(texts.back(), "Add folder to c&atalogue ...");
    EXPECT_TRUE(std::filesystem::is_directory(path("data/two/New Folder")));

    w->menu15Click(w->menu15);
    EXPECT_TRUE(WaitFor([&] { return Names(root) == german; }));
}

// Without a desktop folder the root is captioned "Schreibtisch" (Desktop), in the tree and
// on the first line of the tree's copy, never with the namespace's "desktop:///".
TEST_F(TreePaneTest, DesktopWithoutFolderIsCaptionedReadably) {
    std::filesystem::remove_all(path("home/Desktop"));
    TShellTree* t = w->ShellTree1;
    t->Rebuild(0);
    Settle(*t);
    EXPECT_EQ(t->RootNode()->Text(), "Schreibtisch");
    w->Alles->setChecked(false);
    w->DB21Click(w->DB21);
    EXPECT_EQ(w->RichEdit1->line(0), QString("Schreibtisch"));

    w->menu15Click(w->menu15);
    EXPECT_TRUE(WaitFor([&] { return t->RootNode()->Text() == "Desktop"; }));
    w->DB21Click(w->DB21);
    EXPECT_EQ(w->RichEdit1->line(0), QString("Desktop"));
}

} // namespace
