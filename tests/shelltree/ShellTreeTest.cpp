// SPDX-License-Identifier: GPL-3.0-or-later
// The shell tree on a temporary namespace: defaults, roots, reading and merging folders,
// paths, order, label editing (how it is seen: ShellTreeViewTest.cpp; on a scripted folder:
// ScriptedTreeTest.cpp).

#include "CliRun.h"
#include "FolderReader.h"
#include "Gate.h"
#include "LoopGap.h"
#include "ShellIcons.h"
#include "ShellImageList.h"
#include "ShellTreeFixture.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QWheelEvent>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unistd.h>

using namespace listavo;
using namespace treetest;

namespace {

// A new control has its settings but neither a window nor nodes. The second half shows that
// setters called in this state are kept, and that HandleNeeded is what turns them into a root
// node.
TEST_F(ShellTreeTest, NewControlHasTheDefaultsAndNoNodes) {
    TShellTree t;
    EXPECT_TRUE(t.ShowVirtualFolders());
    EXPECT_TRUE(t.ShowSharedOverlay());
    EXPECT_TRUE(t.ShowLinkOverlay());
    EXPECT_TRUE(t.RootUsePIDL());
    EXPECT_EQ(t.RootPIDL(), PIDL_DESKTOP);
    EXPECT_EQ(t.RootDir(), "/");
    EXPECT_TRUE(t.Options() == TVisOptions{TF_FOLDERS});
    EXPECT_EQ(t.Path(), "");
    EXPECT_TRUE(t.UpdAutoThread);
    EXPECT_TRUE(t.UpdAuto);
    EXPECT_FALSE(t.UpdAutoRec);
    EXPECT_TRUE(t.ShowIcons());
    EXPECT_EQ(t.FileMask(), "*.*");
    EXPECT_FALSE(t.FileMaskUse());
    EXPECT_EQ(t.FileSortType(), so_Name);
    EXPECT_EQ(t.FileSortOrder(), so_Ascending);
    EXPECT_FALSE(t.OnFileAdd);
    EXPECT_EQ(t.PopupMenuMode, pmm_System);
    EXPECT_EQ(t.PopupMenu(), nullptr);
    EXPECT_TRUE(t.ShowMessages);
    EXPECT_TRUE(t.ToolTips());
    EXPECT_FALSE(t.HideSelection());
    EXPECT_FALSE(t.RightClickSelect);
    EXPECT_EQ(t.NotifyFilter(), 6u);
    EXPECT_EQ(t.size(), QSize(170, 270));
    EXPECT_FALSE(t.HandleAllocated());
    EXPECT_EQ(t.topLevelItemCount(), 0);

    // Writes before the window only store; the window brings the root.
    t.SetRootPIDL(PIDL_DRIVES);
    Settle(t);
    // The notify filter follows the options even without a window: it is 6 with folders alone and
    // 7 once files are shown too.
    t.SetOptions({TF_FOLDERS, TF_NONFOLDERS});
    Settle(t);
    EXPECT_EQ(t.NotifyFilter(), 7u);
    EXPECT_EQ(t.topLevelItemCount(), 0);
    t.HandleNeeded();
    Settle(t);
    ASSERT_EQ(t.topLevelItemCount(), 1);
    EXPECT_EQ(t.RootNode()->Text(), "Computer");
}

// Between BeginLoad and Loaded the setters only store their values, so their order does not matter
// and no window appears halfway through. Loaded then makes the window and applies the stored root
// and icon setting together.
TEST_F(ShellTreeTest, LoadingStoresUntilLoaded) {
    TShellTree t;
    t.BeginLoad();
    t.SetShowIcons(false);
    t.SetRootPIDL(PIDL_PERSONAL);
    Settle(t);
    EXPECT_FALSE(t.HandleAllocated()) << "ShowIcons while loading makes no window";
    t.Loaded();
    Settle(t);
    EXPECT_TRUE(t.HandleAllocated());
    ASSERT_NE(t.RootNode(), nullptr);
    EXPECT_EQ(t.RootNode()->NodePath(), env.home + "/Documents");
    EXPECT_FALSE(t.ImagesShown());
}

// The file note.txt is missing from the expected names because the default options hold TF_FOLDERS
// alone. The system's own entries come before the ordinary folder Projects.
TEST_F(ShellTreeTest, DesktopRootIsExpandedAndSelected) {
    tree.dir("home/Desktop/Projects");
    tree.file("home/Desktop/note.txt");
    auto t = DesktopTree();
    TShellnode* root = t->RootNode();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Text(), env.home + "/Desktop") << "the root shows its parsing name";
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(t->Selected(), root);
    EXPECT_EQ(Names(root),
              (Names_{"Persönlicher Ordner", "Computer", "Papierkorb", "Netzwerk", "Projects"}));
    EXPECT_EQ(t->Path(), env.home + "/Desktop");

    // Without virtual folders only file-system items and their ancestors stay, in place.
    TShellnode* computer = Child(root, "Computer");
    // Only Papierkorb goes. Computer is itself no file-system folder but leads to "/", so it
    // stays, and with the same node as before.
    t->SetShowVirtualFolders(false);
    Settle(*t);
    EXPECT_EQ(Names(root), (Names_{"Persönlicher Ordner", "Computer", "Netzwerk", "Projects"}));
    EXPECT_EQ(Child(root, "Computer"), computer);
}

// The root is chosen once before the window exists and then changed on the live tree. Each change
// builds a new root, so node pointers from the previous one must not be kept.
TEST_F(ShellTreeTest, RootsBySpecialFolder) {
    auto t = std::make_unique<TShellTree>();
    t->SetRootPIDL(PIDL_DRIVES);
    Settle(*t);
    t->HandleNeeded();
    Settle(*t);
    TShellnode* root = t->RootNode();
    EXPECT_EQ(root->Text(), "Computer") << "a root outside the file system shows its name";
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(t->Selected(), root);
    EXPECT_EQ(Names(root), Names_{"/"});
    EXPECT_EQ(t->Path(), "") << "the drives folder has no path";
    // Select acts at once, so Path can be read without settling first.
    t->Select(root->Item(0));
    EXPECT_EQ(t->Path(), "/");

    t->SetRootPIDL(PIDL_DESKTOP);
    Settle(*t);
    EXPECT_EQ(t->RootNode()->Text(), env.home + "/Desktop");
    EXPECT_EQ(t->Selected(), t->RootNode());
    t->SetRootPIDL(PIDL_PERSONAL);
    Settle(*t);
    EXPECT_EQ(t->RootNode()->NodePath(), env.home + "/Documents");
    // A special folder this system does not have: the desktop.
    t->SetRootPIDL(PIDL_TEMPLATES);
    Settle(*t);
    EXPECT_EQ(t->RootNode()->Text(), env.home + "/Desktop");
}

TEST_F(ShellTreeTest, UserDefinedRoot) {
    auto t = DesktopTree();
    // Choosing the user-defined root without having given a list is allowed and falls back to the
    // desktop.
    t->SetRootPIDL(PIDL_USERDEFINED);
    Settle(*t);
    EXPECT_EQ(t->RootNode()->Text(), env.home + "/Desktop") << "the desktop until one is set";
    LPITEMIDLIST documents = nullptr;
    ASSERT_TRUE(t->ParsePath(t->DesktopFolder().Get(), env.home + "/Documents", documents, false));
    // ParsePath hands out a list that the caller has to free, and the wrapper does so at the end
    // of the test.
    const ScopedPidl list(documents);
    t->SetUserRootPidl(list.get());
    Settle(*t);
    EXPECT_EQ(t->RootNode()->NodePath(), env.home + "/Documents");
    // The node pointer serves as the sign of a rebuild: a rebuilt tree would have a new root node
    // even if its path were the same.
    TShellnode* root = t->RootNode();
    t->SetUserRootPidl(list.get());
    Settle(*t);
    EXPECT_EQ(t->RootNode(), root) << "the same list again rebuilds nothing";
}

// A desktop without a folder of its own is captioned with its name, not its parsing name
// ("desktop:///"), in the tree and in the copy of its captions.
TEST_F(ShellTreeTest, DesktopWithoutFolderShowsItsName) {
    // The folder has to go before the tree is made, because the root's caption is settled when the
    // root is created.
    std::filesystem::remove_all(path("home/Desktop"));
    auto t = DesktopTree();
    EXPECT_EQ(t->RootNode()->Text(), "Schreibtisch");
    EXPECT_EQ(t->NodeCaptions().front(), "Schreibtisch");
    EXPECT_EQ(t->Path(), "");
    EXPECT_EQ(Names(t->RootNode()),
              (Names_{"Persönlicher Ordner", "Computer", "Papierkorb", "Netzwerk"}));
}

// A folder has an expand button only when it holds a folder that the tree shows: hidden
// folders count only while the tree shows hidden items. Home is read by the same rule.
TEST_F(ShellTreeTest, ExpandButtonOnlyForFoldersTheTreeShows) {
    tree.dir("data/plain/sub");
    tree.dir("data/hiddenOnly/.git");
    tree.file("data/hiddenOnly/readme");
    tree.dir("data/mixed/.cache");
    tree.dir("data/mixed/src");
    tree.dir("data/empty");
    tree.file("data/filesOnly/.profile");
    struct Case {
        const char* folder;
        bool withoutHidden;
        bool withHidden;
    };
    // For example, hiddenOnly holds .git and readme. In a tree of folders the file never counts,
    // so the button depends on .git alone: none without TF_HIDDEN, one with it. The folder
    // filesOnly has a hidden file but no folder, so it stays without a button in both runs.
    const Case cases[] = {{"plain", true, true},
                          {"hiddenOnly", false, true},
                          {"mixed", true, true},
                          {"empty", false, false},
                          {"filesOnly", false, false}};
    auto t = FolderTree("data");
    for (const Case& c : cases)
        EXPECT_EQ(Child(t->RootNode(), c.folder)->HasChildren(), c.withoutHidden) << c.folder;
    t->SetOptions({TF_FOLDERS, TF_HIDDEN});
    Settle(*t);
    for (const Case& c : cases)
        EXPECT_EQ(Child(t->RootNode(), c.folder)->HasChildren(), c.withHidden) << c.folder;
    TShellnode* hidden = Child(t->RootNode(), "hiddenOnly");
    // The button has to keep its promise: expanding the folder shows the hidden child that earned
    // it.
    t->Expand(hidden);
    Settle(*t);
    EXPECT_EQ(Names(hidden), Names_{".git"});

    // A home that holds only hidden folders (configuration, caches).
    std::filesystem::remove_all(path("home/Desktop"));
    std::filesystem::remove_all(path("home/Documents"));
    // A second tree on the desktop, made after the two visible folders of home are gone, so that
    // only hidden ones can be left there.
    auto desktop = DesktopTree();
    EXPECT_FALSE(Child(desktop->RootNode(), "Persönlicher Ordner")->HasChildren());
    desktop->SetOptions({TF_FOLDERS, TF_HIDDEN});
    Settle(*desktop);
    EXPECT_TRUE(Child(desktop->RootNode(), "Persönlicher Ordner")->HasChildren());
}

TEST_F(ShellTreeTest, RootsByFolder) {
    tree.dir("data/a/b");
    tree.dir("other");
    auto t = std::make_unique<TShellTree>();
    // Comes before SetRootDir, because RootDir decides the root only while the root is not taken
    // from a special folder.
    t->SetRootUsePIDL(false);
    Settle(*t);
    // Neither Missing nor Deeper exists, so the path is cut back to data. Before the window exists
    // it keeps a trailing "/", and once the root node is there it reads as the node's own path
    // without one.
    t->SetRootDir(path("data/Missing/Deeper"));
    Settle(*t);
    EXPECT_EQ(t->RootDir(), path("data/")) << "the deepest existing folder";
    t->HandleNeeded();
    Settle(*t);
    EXPECT_EQ(t->RootNode()->NodePath(), path("data"));
    EXPECT_EQ(t->RootDir(), path("data")) << "the shell's path of the root";
    EXPECT_EQ(Names(t->RootNode()), Names_{"a"});

    // A relative path is no folder: nothing changes.
    TShellnode* kept = t->RootNode();
    t->SetRootDir("docs");
    Settle(*t);
    EXPECT_EQ(t->RootDir(), path("data"));
    EXPECT_EQ(t->RootNode(), kept);

    // A new root keeps the selected path when it lies below it.
    t->SetPath(path("data/a/b"));
    Settle(*t);
    t->SetRootDir(path("data/a"));
    Settle(*t);
    EXPECT_EQ(t->RootNode()->NodePath(), path("data/a"));
    EXPECT_EQ(t->Path(), path("data/a/b"));

    // While the root comes from a special folder, RootDir is only stored.
    TShellnode* before = t->RootNode();
    t->SetRootUsePIDL(true);
    Settle(*t);
    EXPECT_EQ(t->Selected(), t->RootNode()) << "other rebuilds select the root";
    // Read after the switch has rebuilt the tree, so the comparison below tests SetRootDir alone.
    before = t->RootNode();
    t->SetRootDir(path("other"));
    Settle(*t);
    EXPECT_EQ(t->RootDir(), path("other"));
    EXPECT_EQ(t->RootNode(), before);
}

// In a tree of folders, a folder with only files gets no button, and withsub gets one without its
// children being made. Once files are shown, finding out whether a button is due already creates a
// node for the file that was found.
TEST_F(ShellTreeTest, ExpandButtons) {
    tree.dir("data/empty");
    tree.file("data/files/x.txt", 5);
    tree.dir("data/withsub/sub");
    auto t = FolderTree("data");
    TShellnode* root = t->RootNode();
    EXPECT_FALSE(Child(root, "empty")->HasChildren());
    EXPECT_FALSE(Child(root, "files")->HasChildren());
    EXPECT_TRUE(Child(root, "withsub")->HasChildren());
    EXPECT_EQ(Child(root, "withsub")->Count(), 0) << "not read before it expands";

    // With files, a folder has a button exactly when a file passes; that file's node exists.
    t->SetOptions({TF_FOLDERS, TF_NONFOLDERS});
    Settle(*t);
    // The child exists although the folder was never expanded, so a node count above zero does not
    // mean that the folder has been read completely.
    TShellnode* files = Child(root, "files");
    EXPECT_TRUE(files->HasChildren());
    EXPECT_FALSE(files->isExpanded());
    EXPECT_EQ(Names(files), Names_{"x.txt"});
    EXPECT_FALSE(Child(root, "empty")->HasChildren());

    // The name x.txt does not match *.doc, so with the mask in use the folder loses its button and
    // also the node that an earlier check had left in it.
    t->SetFileMask("*.doc");
    Settle(*t);
    t->SetFileMaskUse(true);
    Settle(*t);
    EXPECT_FALSE(Child(root, "files")->HasChildren());
    EXPECT_EQ(Child(root, "files")->Count(), 0);
}

// Hidden folders are left out while reading, not just drawn differently: without TF_HIDDEN there
// is no node at all. With it the node carries the ghosted attribute.
TEST_F(ShellTreeTest, HiddenFoldersOnlyWithTheOption) {
    tree.dir("data/.hidden");
    tree.dir("data/seen");
    auto t = FolderTree("data");
    EXPECT_EQ(Names(t->RootNode()), Names_{"seen"});
    t->SetOptions({TF_FOLDERS, TF_HIDDEN});
    Settle(*t);
    EXPECT_EQ(Names(t->RootNode()), (Names_{".hidden", "seen"}));
    EXPECT_TRUE(Child(t->RootNode(), ".hidden")->HasAttributes(SFGAO_GHOSTED));
}

// With UpdAuto every expansion reads the folder again. Without it a folder that was read once
// shows its remembered children until a refresh marks it stale.
TEST_F(ShellTreeTest, UpdAutoDecidesWhetherAnExpansionReadsAgain) {
    tree.dir("data/a/x");
    tree.dir("data/a/y");
    tree.dir("data/a/z");
    for (bool updAuto : {true, false}) {
        SCOPED_TRACE(updAuto ? "UpdAuto" : "no UpdAuto");
        // The first pass deletes this folder, so the second pass has to create it again.
        tree.dir("data/a/y");
        auto t = FolderTree("data");
        t->UpdAuto = updAuto;
        TShellnode* a = Child(t->RootNode(), "a");
        t->Expand(a);
        Settle(*t);
        EXPECT_EQ(Names(a), (Names_{"x", "y", "z"}));
        a->setExpanded(false);
        std::filesystem::remove(path("data/a/y"));
        t->Expand(a);
        Settle(*t);
        // The folder y is gone from disk by now. With UpdAuto the second expansion notices and
        // shows x and z, without it y is still listed.
        EXPECT_EQ(Names(a), (updAuto ? Names_{"x", "z"} : Names_{"x", "y", "z"}));
        // A refresh marks collapsed folders stale: the next expansion reads them.
        a->setExpanded(false);
        t->RefreshTree();
        Settle(*t);
        t->Expand(a);
        Settle(*t);
        EXPECT_EQ(Names(a), (Names_{"x", "z"}));
    }
}

// The handler is asked before anything is read, so a refusal leaves the node collapsed and without
// children.
TEST_F(ShellTreeTest, OnExpandingCanRefuse) {
    tree.dir("data/a/x");
    auto t = FolderTree("data");
    TShellnode* a = Child(t->RootNode(), "a");
    int asked = 0;
    // The handler gets allow by reference, and setting it to false is all it takes to stop the
    // expansion.
    t->OnExpanding = [&](QObject* sender, TShellnode* node, bool& allow) {
        EXPECT_EQ(sender, t.get());
        EXPECT_EQ(node, a);
        ++asked;
        allow = false;
    };
    t->Expand(a);
    Settle(*t);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(a->isExpanded());
    EXPECT_EQ(a->Count(), 0);
}

// A refresh merges what it reads into the existing nodes instead of building them anew. Expansion
// and selection belong to nodes, so they survive only as long as the nodes do, which is why
// pointers are compared here as well as names.
TEST_F(ShellTreeTest, RefreshKeepsExpansionSelectionAndNodes) {
    tree.dir("data/a/a1/a11");
    tree.dir("data/b/b1");
    auto t = FolderTree("data");
    TShellnode* root = t->RootNode();
    TShellnode* a = Child(root, "a");
    t->Expand(a);
    Settle(*t);
    TShellnode* a1 = Child(a, "a1");
    t->Expand(a1);
    Settle(*t);
    TShellnode* a11 = Child(a1, "a11");
    t->Select(a1);
    TShellnode* b = Child(root, "b");

    // One new folder lies under an expanded node and one under the root, so the refresh has to
    // merge on both levels.
    tree.dir("data/a/a2");
    tree.dir("data/c");
    t->RefreshTree();
    Settle(*t);
    EXPECT_EQ(Names(root), (Names_{"a", "b", "c"}));
    EXPECT_EQ(Names(a), (Names_{"a1", "a2"}));
    EXPECT_EQ(Child(root, "a"), a);
    EXPECT_EQ(Child(a, "a1"), a1);
    EXPECT_EQ(Child(a1, "a11"), a11);
    EXPECT_TRUE(a->isExpanded());
    EXPECT_TRUE(a1->isExpanded());
    EXPECT_FALSE(b->isExpanded());
    EXPECT_EQ(t->Selected(), a1);

    // A folder that went disappears with its branch; its siblings stay as they were.
    std::filesystem::remove_all(path("data/b"));
    t->RefreshTree();
    Settle(*t);
    EXPECT_EQ(Names(root), (Names_{"a", "c"}));
    EXPECT_TRUE(a1->isExpanded());
    EXPECT_EQ(t->Selected(), a1);

    // Files appear under every expanded folder without collapsing any branch.
    tree.file("data/a/a1/note.txt");
    t->SetOptions({TF_FOLDERS, TF_NONFOLDERS});
    Settle(*t);
    EXPECT_EQ(Names(a1), (Names_{"a11", "note.txt"}));
    EXPECT_TRUE(a->isExpanded());
    EXPECT_TRUE(a1->isExpanded());
}

// Refreshing a node that was never opened must not read its children, or a refresh would slowly
// load the whole tree. The button stays, because c1 still exists.
TEST_F(ShellTreeTest, RefreshNodeLeavesUnreadFoldersAlone) {
    tree.dir("data/c/c1");
    auto t = FolderTree("data");
    TShellnode* c = Child(t->RootNode(), "c");
    t->RefreshNode(c);
    Settle(*t);
    EXPECT_EQ(c->Count(), 0);
    EXPECT_TRUE(c->HasChildren());
}

TEST_F(ShellTreeTest, ManyChildrenGoingKeepsTheRestAsItWas) {
    for (int i = 0; i < 200; ++i)
        tree.dir("data/big/f" + std::to_string(1000 + i));
    // The folders are f1000 to f1199 and those with an even index are removed below. Index 151 is
    // odd, so this one stays, and its inner folder lets it be expanded and hold the selection.
    tree.dir("data/big/f1151/inner");
    auto t = FolderTree("data");
    Show(*t, 200, 300);
    TShellnode* big = Child(t->RootNode(), "big");
    t->Expand(big);
    Settle(*t);
    TShellnode* kept = Child(big, "f1151");
    t->Expand(kept);
    Settle(*t);
    t->Select(Child(kept, "inner"));
    for (int i = 0; i < 200; i += 2)
        std::filesystem::remove_all(path("data/big/f" + std::to_string(1000 + i)));
    int changes = 0;
    // Set only after the selection was made, so that the count covers nothing but the refresh.
    // Removing many siblings must not move the selection even for a moment, since every move would
    // be reported.
    t->OnChange = [&](QObject*, TShellnode*) { ++changes; };
    t->RefreshTree();
    Settle(*t);
    EXPECT_EQ(big->Count(), 100);
    EXPECT_EQ(Child(big, "f1151"), kept);
    EXPECT_TRUE(kept->isExpanded());
    EXPECT_EQ(t->Selected(), Child(kept, "inner"));
    EXPECT_EQ(changes, 0);
}

// A reading that fails counts as an empty folder: the children and the button go, and no message
// box is opened.
TEST_F(ShellTreeTest, FolderThatCannotBeReadBecomesEmptySilently) {
    tree.dir("data/a/x");
    auto t = FolderTree("data");
    TShellnode* a = Child(t->RootNode(), "a");
    t->Expand(a);
    Settle(*t);
    ASSERT_EQ(a->Count(), 1);
    // Only the refresh reads `a` again: the monitor of `data` would drop its node.
    t->UpdAutoThread = false;
    std::filesystem::remove_all(path("data/a"));
    t->RefreshNode(a);
    Settle(*t);
    EXPECT_EQ(a->Count(), 0);
    EXPECT_FALSE(a->HasChildren());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Writing a path opens every folder on the way and selects the last one. Paths that cannot be
// followed to the end fall back to the deepest folder that exists, or to the root if there is
// nothing to start from.
TEST_F(ShellTreeTest, PathReadAndWrite) {
    tree.dir("data/a/b");
    auto t = DesktopTree();
    int changes = 0;
    t->OnChange = [&](QObject*, TShellnode*) { ++changes; };

    t->SetPath(path("data/a/b"));
    Settle(*t);
    ASSERT_NE(t->Selected(), nullptr);
    EXPECT_EQ(t->Selected()->Text(), "b");
    EXPECT_EQ(t->Path(), path("data/a/b"));
    // From the desktop the way to a file-system path leads through Computer and "/", so both have
    // to be expanded afterwards.
    TShellnode* computer = Child(t->RootNode(), "Computer");
    EXPECT_TRUE(computer->isExpanded());
    EXPECT_TRUE(Child(computer, "/")->isExpanded());

    // The same path again does nothing.
    TShellnode* b = t->Selected();
    // Counting restarts here, because the first SetPath did change the selection.
    changes = 0;
    t->SetPath(path("data/a/b"));
    Settle(*t);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(t->Selected(), b);
    // With a trailing "/" it is parsed, and the same node selected again.
    t->SetPath(path("data/a/b/"));
    Settle(*t);
    EXPECT_EQ(t->Selected(), b);

    // A missing folder selects its deepest existing ancestor.
    t->SetPath(path("data/a/Missing/Deeper"));
    Settle(*t);
    EXPECT_EQ(t->Path(), path("data/a"));
    // No path, or a relative one, selects the root.
    for (const char* text : {"", "docs"}) {
        // Each round starts from another folder, otherwise the root might be selected already and
        // the check would prove nothing.
        t->SetPath(path("data/a"));
        Settle(*t);
        t->SetPath(text);
        Settle(*t);
        EXPECT_EQ(t->Selected(), t->RootNode()) << text;
        EXPECT_EQ(t->Path(), env.home + "/Desktop");
    }
    // The root folder of the file system, and the drives folder.
    t->SetPath("/");
    Settle(*t);
    EXPECT_EQ(t->Path(), "/");
    // Computer is a real node without a path, so Path is empty although something is selected.
    t->Select(computer);
    EXPECT_EQ(t->Path(), "");

    // A root without a path reads as "".
    t->SetRootPIDL(PIDL_DRIVES);
    Settle(*t);
    t->SetPath("docs");
    Settle(*t);
    EXPECT_EQ(t->Selected(), t->RootNode());
    EXPECT_EQ(t->Path(), "");
}

// Path reads the selected node, and without a window there is none. The assigned path therefore
// reads as empty at first and is followed once the root exists.
TEST_F(ShellTreeTest, PathAssignedBeforeTheWindowIsSelectedWhenItComes) {
    tree.dir("data/a/b");
    TShellTree t;
    t.SetRootUsePIDL(false);
    Settle(t);
    t.SetRootDir(path("data"));
    Settle(t);
    t.SetPath(path("data/a/b"));
    Settle(t);
    EXPECT_EQ(t.Path(), "");
    t.HandleNeeded();
    Settle(t);
    EXPECT_EQ(t.Path(), path("data/a/b"));
}

// The folder exists on disk, but without TF_HIDDEN there is no node for .h. The way ends at data,
// which is the root here.
TEST_F(ShellTreeTest, HiddenFolderOnTheWaySelectsTheFolderAbove) {
    tree.dir("data/.h/x");
    auto t = FolderTree("data");
    t->SetPath(path("data/.h/x"));
    Settle(*t);
    EXPECT_EQ(t->Selected(), t->RootNode());
}

// The first flag allows collapsed nodes on the way to be expanded. The second asks for an exact
// match; without it the deepest node reached on the way is returned.
TEST_F(ShellTreeTest, FindNodeByPidl) {
    tree.dir("data/a/b");
    auto t = FolderTree("data");
    TShellnode* root = t->RootNode();
    // The result owns the parsed list. Where it is used as a temporary, it lives until the end of
    // the full expression, which is long enough for the call that takes its pointer.
    auto parse = [&](const std::string& p) {
        LPITEMIDLIST list = nullptr;
        EXPECT_TRUE(t->ParsePath(t->DesktopFolder().Get(), p, list, false)) << p;
        return ScopedPidl(list);
    };
    EXPECT_EQ(t->FindNodeByPidl(root->FNodeInfo.AbsolutePidl.get(), false, true), root);
    EXPECT_EQ(t->FindNodeByPidl(parse(root->NodePath() + "/..").get(), true, false), nullptr)
        << "a list shorter than the root's";

    TShellnode* a = Child(root, "a");
    t->Expand(a);
    Settle(*t);
    tree.dir("data/a/late"); // on disk, not in the tree
    const ScopedPidl late = parse(path("data/a/late"));
    // The parent a is open but has no child for late. The exact search therefore finds nothing,
    // while the next one settles for a.
    EXPECT_EQ(t->FindNodeByPidl(late.get(), false, true), nullptr);
    EXPECT_EQ(t->FindNodeByPidl(late.get(), false, false), a);

    const ScopedPidl b = parse(path("data/a/b"));
    // With a collapsed and expanding not allowed, even the inexact search gives nothing instead of
    // returning a.
    a->setExpanded(false);
    EXPECT_EQ(t->FindNodeByPidl(b.get(), false, false), nullptr) << "through a collapsed node";
    TShellnode* found = t->FindNodeByPidl(b.get(), true, true);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->NodePath(), path("data/a/b"));
    EXPECT_TRUE(a->isExpanded());
}

// Folders stay ahead of files in every order. The sizes are 300, 10 and 100 for a, b and c, so
// rising size gives b, c, a and falling size gives a, c, b.
TEST_F(ShellTreeTest, FilesSortBySizeAndFoldersByName) {
    tree.file("data/a.bin", 300);
    tree.file("data/b.bin", 10);
    tree.file("data/c.bin", 100);
    tree.dir("data/zdir");
    auto t = FolderTree("data", {TF_FOLDERS, TF_NONFOLDERS});
    TShellnode* root = t->RootNode();
    EXPECT_EQ(Names(root), (Names_{"zdir", "a.bin", "b.bin", "c.bin"}));
    // Sorting rearranges the nodes that exist and reads nothing, so the new order can be checked
    // without settling.
    t->SetFileSortType(so_Size);
    EXPECT_EQ(Names(root), (Names_{"zdir", "b.bin", "c.bin", "a.bin"})) << "rising sizes";
    t->SetFileSortOrder(so_Descending);
    EXPECT_EQ(Names(root), (Names_{"zdir", "a.bin", "c.bin", "b.bin"}));
    t->SetFileSortType(so_Name);
    EXPECT_EQ(Names(root), (Names_{"zdir", "c.bin", "b.bin", "a.bin"}));
}

// Files pass two filters in turn, first the masks and then the event. Folders are not offered to
// the event.
TEST_F(ShellTreeTest, OnFileAddAndMasksFilterFiles) {
    tree.file("data/keep.txt");
    tree.file("data/drop.txt");
    tree.file("data/other.doc");
    auto t = FolderTree("data", {TF_FOLDERS, TF_NONFOLDERS});
    ASSERT_EQ(Names(t->RootNode()), (Names_{"drop.txt", "keep.txt", "other.doc"}));
    std::vector<std::string> asked;
    t->OnFileAdd = [&](const std::string& name, uint32_t attributes, bool& allow) {
        asked.push_back(name);
        EXPECT_TRUE(attributes & SFGAO_FILESYSTEM);
        allow = name.find("drop") == std::string::npos;
    };
    // The handler has no effect on nodes that are already there; it is asked when the folder is
    // read again.
    t->RefreshTree();
    Settle(*t);
    EXPECT_EQ(Names(t->RootNode()), (Names_{"keep.txt", "other.doc"}));
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked.front().rfind(path("data/"), 0), 0u) << "the full path: " << asked.front();
    // A file no mask matches never reaches the event.
    t->SetFileMaskUse(true);
    Settle(*t);
    // Cleared after the mask was switched on, so the count below belongs to the reading with *.txt
    // alone: keep.txt and drop.txt are asked about, other.doc is not.
    asked.clear();
    t->SetFileMask("*.txt");
    Settle(*t);
    EXPECT_EQ(Names(t->RootNode()), Names_{"keep.txt"});
    EXPECT_EQ(asked.size(), 2u);
    // No mask at all lets every file pass.
    t->SetFileMask(";");
    // A lone separator holds no mask, so it reads back as empty and filters nothing. The file
    // drop.txt is still missing because the event goes on refusing it.
    Settle(*t);
    EXPECT_EQ(t->FileMask(), "");
    EXPECT_EQ(Names(t->RootNode()), (Names_{"keep.txt", "other.doc"}));
}

TEST_F(ShellTreeTest, RenamingThroughLabelEditing) {
    tree.dir("data/old/inner");
    tree.dir("data/taken");
    auto t = FolderTree("data");
    Show(*t, 300, 300);
    TShellnode* node = Child(t->RootNode(), "old");
    t->Expand(node);
    Settle(*t);
    TShellnode* inner = Child(node, "inner");
    std::vector<TShellnode*> changed;
    t->OnChange = [&](QObject*, TShellnode* n) { changed.push_back(n); };
    // Plays a whole edit through the real editor widget. It returns false when no editor appeared,
    // which is how the checks below see that editing was not allowed.
    auto editTo = [&](TShellnode* n, const QString& text) {
        t->EditText(n);
        auto* editor = t->findChild<QLineEdit*>();
        if (!editor)
            return false;
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return); // commits from the event loop
        QCoreApplication::sendPostedEvents();
        // Deletes the closed editor now. Otherwise the next call could find the old one with
        // findChild and take it for a newly opened editor.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return true;
    };

    // The node is kept through the rename, and so is its child. The child's path is correct
    // afterwards although only the parent was edited.
    ASSERT_TRUE(editTo(node, "new"));
    EXPECT_TRUE(std::filesystem::is_directory(path("data/new")));
    EXPECT_FALSE(std::filesystem::exists(path("data/old")));
    EXPECT_EQ(node->Text(), "new");
    EXPECT_EQ(node->text(0), QStringLiteral("new"));
    EXPECT_EQ(inner->NodePath(), path("data/new/inner")) << "children follow the new name";
    EXPECT_EQ(Names(t->RootNode()), (Names_{"new", "taken"}));
    EXPECT_NE(std::find(changed.begin(), changed.end(), node), changed.end());

    // The same name does nothing; a refused name leaves the label.
    changed.clear();
    ASSERT_TRUE(editTo(node, "new"));
    EXPECT_TRUE(changed.empty());
    // A folder named taken already exists, so the rename fails and both the label and the folder
    // on disk keep the name new.
    ASSERT_TRUE(editTo(node, "taken"));
    EXPECT_EQ(node->Text(), "new");
    EXPECT_TRUE(std::filesystem::is_directory(path("data/new")));

    // The root has no rename attribute: no editing starts.
    EXPECT_FALSE(editTo(t->RootNode(), "x"));
    // Read-only stops editing for a node that could be renamed a moment ago, so the refusal comes
    // from the setting and not from the item.
    t->SetReadOnly(true);
    EXPECT_FALSE(editTo(node, "y"));
}

TEST_F(ShellTreeTest, OwnerWindowForShellCalls) {
    QWidget form;
    // The form is the parent and deletes the tree with itself, so the test does not.
    auto* t = new TShellTree(&form);
    t->HandleNeeded();
    Settle(*t);
    // The owner is the form around the tree, passed as an opaque window number. With messages
    // switched off it becomes 0, so shell calls get no window to put a dialog on.
    EXPECT_EQ(t->MessageOwner(), reinterpret_cast<WindowId>(&form));
    t->ShowMessages = false;
    EXPECT_EQ(t->MessageOwner(), 0u);
}

TEST_F(ShellTreeTest, ReloadNodeTakesTheItemAgain) {
    tree.dir("data/a");
    auto t = FolderTree("data");
    TShellnode* a = Child(t->RootNode(), "a");
    // The folder's watcher would read it again and put a new node in a's place first.
    t->UpdAutoThread = false;
    // Combining with nothing gives a copy. The copy is needed because ReloadNode replaces the
    // node's own list, and the old one has to outlive that for the comparison.
    ScopedPidl before(
        CombinePidls(&TaskAllocator::instance(), a->FNodeInfo.RelativePidl.get(), nullptr));
    // Another folder takes the name: an item with other bytes under the same path.
    tree.dir("data/b");
    std::filesystem::remove(path("data/a"));
    std::filesystem::rename(path("data/b"), path("data/a"));
    t->ReloadNode(a);
    Settle(*t);
    // The path and the caption are the same as before, so only the item itself can show that the
    // node was really reloaded.
    EXPECT_FALSE(ItemEquals(0, a->FNodeInfo.RelativePidl.get(), before.get()));
    EXPECT_EQ(a->NodePath(), path("data/a"));
    EXPECT_EQ(a->Text(), "a");
}

// Root reads every folder: as root (CI) the test runs again in a process of its own as the
// user nobody, through setpriv, and passes when that run passed.
TEST(ShellTreeAsOrdinaryUser, UnreadableFolderBecomesEmpty) {
    if (::geteuid() == 0) {
        ASSERT_EQ(std::system("command -v setpriv >/dev/null"), 0)
            << "setpriv (util-linux) is needed to give up root";
        // Has to be the exact name of this test, since it both selects the test in the second
        // process and is looked for in its output.
        const std::string test = "ShellTreeAsOrdinaryUser.UnreadableFolderBecomesEmpty";
        const CliResult run = RunSelfAsNobody("--gtest_filter=" + test);
        EXPECT_EQ(run.code, 0) << run.out;
        // The exit code alone is not enough: a filter that matches no test also ends with 0. The
        // line of the passed test proves that it really ran.
        EXPECT_NE(run.out.find("[       OK ] " + test), std::string::npos) << run.out;
        return;
    }
    TempTree tree;
    // Counted before the tree exists and compared after it is gone, to show that a failed reading
    // leaves no item list behind.
    const size_t before = TaskAllocator::instance().LiveBlocks();
    // This test does not use the fixture, so it has to put the shell environment back itself for
    // the tests that follow.
    const auto saved = CurrentShellContext();
    SetShellEnvironment(ShellEnvironment::Below(tree.root()));
    tree.dir("data/locked/x");
    {
        // The tree lives in a block of its own, because its lists must be freed before the blocks
        // are counted.
        TShellTree t;
        t.ShowMessages = false;
        t.SetRootUsePIDL(false);
        Settle(t);
        t.SetRootDir(tree.path("data"));
        Settle(t);
        t.HandleNeeded();
        Settle(t);
        TShellnode* locked = Child(t.RootNode(), "locked");
        ASSERT_NE(locked, nullptr);
        // Access is taken away only after the root was read, so the node already exists and it is
        // the expansion that meets the unreadable folder.
        tree.mode("data/locked", 0);
        t.Expand(locked);
        Settle(t);
        EXPECT_EQ(locked->Count(), 0);
        // With no children to show, the node does not stay expanded.
        EXPECT_FALSE(locked->isExpanded());
    }
    SetShellEnvironment(saved->env);
    EXPECT_EQ(TaskAllocator::instance().LiveBlocks(), before);
}

} // namespace
