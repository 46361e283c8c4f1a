// SPDX-License-Identifier: GPL-3.0-or-later
// The tree control as it is seen: scrolling, tool tips, overlays, icons, captions, the
// context menu.

#include "ShellIcons.h"
#include "ShellImageList.h"
#include "ShellTreeFixture.h"

#include <QGuiApplication>
#include <QMenu>
#include <QScrollBar>
#include <QWheelEvent>

#include <filesystem>

using namespace listavo;
using namespace treetest;

namespace {

// Two hundred folders in a view 200 pixels high give the scroll bar a range of several pages, so
// no step in this test is cut short at the bottom.
TEST_F(ShellTreeTest, WheelScrollsByPages) {
    for (int i = 0; i < 200; ++i)
        tree.dir("data/f" + std::to_string(100 + i));
    auto t = FolderTree("data");
    Show(*t, 200, 200);
    QScrollBar* bar = t->verticalScrollBar();
    const int page = bar->pageStep();
    // With a page of one row, scrolling by pages would look the same as scrolling by single lines,
    // and the checks below would prove nothing.
    ASSERT_GT(page, 1);
    auto wheel = [&](int delta) {
        // The empty QPoint is the pixel delta, so the tree has just the angle delta to go by: 120
        // is one notch, and a negative value scrolls down.
        QWheelEvent e(QPointF(50, 50), t->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
                      QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(t->viewport(), &e);
    };
    wheel(-120);
    EXPECT_EQ(bar->value(), page);
    wheel(120);
    EXPECT_EQ(bar->value(), 0);
    wheel(-240);
    EXPECT_EQ(bar->value(), 2 * page) << "one page per notch";
    // Half a notch moves nothing but is remembered: 60 leaves the bar at two pages, and the next
    // 60 completes 120 and takes it back to one.
    wheel(60);
    EXPECT_EQ(bar->value(), 2 * page);
    wheel(60);
    EXPECT_EQ(bar->value(), page) << "finer wheels add up";
}

// A tip appears just for a caption the view cuts off: eighty letters do not fit into 150 pixels, a
// single "s" does. An empty string means no tip.
TEST_F(ShellTreeTest, ToolTipsShowCutCaptions) {
    const std::string longName(80, 'L');
    tree.dir("data/" + longName);
    tree.dir("data/s");
    auto t = FolderTree("data");
    Show(*t, 150, 200);
    auto tipAt = [&](const std::string& name) {
        return t->ToolTipTextAt(t->visualItemRect(Child(t->RootNode(), name)).center());
    };
    EXPECT_EQ(tipAt(longName), QString::fromStdString(longName));
    EXPECT_EQ(tipAt("s"), QString());
    t->SetToolTips(false);
    EXPECT_EQ(tipAt(longName), QString());
    t->SetToolTips(true);
    EXPECT_EQ(tipAt(longName), QString::fromStdString(longName));
}

TEST_F(ShellTreeTest, OverlaysAndTheirSwitches) {
    tree.dir("data/shared");
    tree.dir("data/plain");
    tree.link("plain", "data/lnk");
    // A folder counts as shared through the path inside the share's file; the share's own name,
    // "myshare", differs from the folder's.
    WriteFile(env.userShares + "/myshare", "path=" + path("data/shared") + "\n");
    auto t = FolderTree("data", {TF_FOLDERS, TF_NONFOLDERS});
    TShellnode* root = t->RootNode();
    // Index 0 is the share overlay, 1 the link overlay and -1 none. The nodes are looked up afresh
    // after each switch, so the test does not depend on the old ones surviving it.
    EXPECT_EQ(Child(root, "shared")->OverlayIndex(), 0);
    EXPECT_EQ(Child(root, "plain")->OverlayIndex(), -1);
    EXPECT_EQ(Child(root, "lnk")->OverlayIndex(), 1);
    t->SetShowSharedOverlay(false);
    Settle(*t);
    EXPECT_EQ(Child(root, "shared")->OverlayIndex(), -1);
    t->SetShowLinkOverlay(false);
    Settle(*t);
    EXPECT_EQ(Child(root, "lnk")->OverlayIndex(), -1);
    t->SetShowLinkOverlay(true);
    Settle(*t);
    EXPECT_EQ(Child(root, "lnk")->OverlayIndex(), 1);
}

TEST_F(ShellTreeTest, IconsAndShowIcons) {
    tree.dir("data/folder");
    tree.file("data/text.txt");
    auto t = FolderTree("data", {TF_FOLDERS, TF_NONFOLDERS});
    TShellnode* folder = Child(t->RootNode(), "folder");
    TShellnode* file = Child(t->RootNode(), "text.txt");
    EXPECT_EQ(folder->ImageIndex(), ShellImageList::FolderIndex);
    EXPECT_EQ(folder->SelectedIndex(), ShellImageList::FolderOpenIndex);
    // Only the folder has a separate open picture; a file keeps its icon when selected.
    EXPECT_EQ(file->SelectedIndex(), file->ImageIndex());
    EXPECT_EQ(ShellImageList::instance().entry(file->ImageIndex()).iconName, "text-plain");

    auto icon = [](TShellnode* n) { return n->data(0, Qt::DecorationRole); };
    // An invalid variant would convert to a null icon, so this is checked first to tell a missing
    // icon from an empty one.
    ASSERT_TRUE(icon(folder).isValid());
    EXPECT_FALSE(icon(folder).value<QIcon>().isNull());
    t->SetShowIcons(false);
    EXPECT_FALSE(icon(folder).isValid());
    t->SetShowIcons(true);
    EXPECT_TRUE(icon(folder).isValid());

    // A name the icon theme does not know gets the tree's own picture, overlays included.
    const int unknown = ShellImageList::instance().indexOf("listavo-test-no-such-icon");
    EXPECT_FALSE(ShellIcons::instance().icon(unknown).isNull());
    // Drawing a pixmap goes further than asking the icon, as it shows that the combined picture
    // can really be painted.
    EXPECT_FALSE(ShellIcons::instance().icon(unknown, 2).pixmap(16, 16).isNull());
    EXPECT_TRUE(ShellIcons::instance().icon(9999).isNull()) << "not in the list";
}

TEST_F(ShellTreeTest, ShowingTheTreeAgainReadsItAgain) {
    tree.dir("data/a");
    auto t = FolderTree("data");
    Show(*t, 200, 200);
    // The first showing must be counted before the number is noted; arriving late, it would pass
    // for the second one below.
    ASSERT_TRUE(WaitFor([&] { return t->ShowingChanges() > 0; }));
    const int before = t->ShowingChanges();
    tree.dir("data/fresh");
    t->hide();
    t->show();
    // Settle returns as soon as the tree is idle, which it may still be right after show(), so the
    // counter is awaited first.
    EXPECT_TRUE(WaitFor([&] { return t->ShowingChanges() > before; }));
    Settle(*t);
    EXPECT_NE(Child(t->RootNode(), "fresh"), nullptr);
}

TEST_F(ShellTreeTest, CaptionsAndFullExpand) {
    tree.dir("data/a/a1");
    tree.dir("data/b");
    tree.dir(std::string("data/x\ny"));
    auto t = FolderTree("data");
    // Each level below the root adds one tab, and a line break in a name is written as backslash
    // and n, which keeps a caption on one line.
    EXPECT_EQ(t->NodeCaptions(), (Names_{path("data"), "\ta", "\tb", "\tx\\ny"}));
    t->FullExpand();
    Settle(*t);
    EXPECT_EQ(t->NodeCaptions(), (Names_{path("data"), "\ta", "\t\ta1", "\tb", "\tx\\ny"}));
    int asked = 0;
    auto u = FolderTree("data");
    // Returning true stops the expansion: the first question gets 1 > 1, false, and the second 2 >
    // 1, true. A second tree is needed because the first is already expanded.
    u->FullExpand([&] { return ++asked > 1; });
    Settle(*u);
    EXPECT_EQ(Child(u->RootNode(), "a")->Count(), 0) << "stopped early";
}

TEST_F(ShellTreeTest, ContextMenuSelectsTheNodeWhileItsMenuIsOpen) {
    tree.dir("data/a");
    tree.dir("data/b");
    auto t = FolderTree("data");
    Show(*t, 200, 200);
    t->PopupMenuMode = pmm_PopupMenu; // no menu assigned: nothing is shown
    TShellnode* a = Child(t->RootNode(), "a");
    TShellnode* b = Child(t->RootNode(), "b");
    t->Select(a);
    std::vector<TShellnode*> changes, asked;
    // Hooked up after "a" is selected, so the list holds just what the right clicks cause.
    t->OnChange = [&](QObject*, TShellnode* n) { changes.push_back(n); };
    bool allow = true;
    // The handler reads allow by reference, so changing the variable later turns the same handler
    // into a refusal.
    t->OnPopupMenu = [&](TShellnode* n, bool& ok) {
        asked.push_back(n);
        ok = allow;
    };
    auto rightClick = [&](const QPoint& at) {
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, t->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(t->viewport(), &e);
    };
    const QRect row = t->visualItemRect(b);
    rightClick(QPoint(row.left() + 20, row.center().y()));
    EXPECT_EQ(asked, std::vector<TShellnode*>{b});
    EXPECT_EQ(changes, (std::vector<TShellnode*>{b, a})) << "selected for the menu, then back";
    EXPECT_EQ(t->Selected(), a);

    // Refused: no selection change at all.
    changes.clear();
    // The question comes before the selection moves, so a refusal leaves nothing to undo and
    // OnChange stays silent.
    allow = false;
    rightClick(QPoint(row.left() + 20, row.center().y()));
    EXPECT_TRUE(changes.empty());
    // Below the last node: no menu, no question.
    asked.clear();
    // Three short rows do not reach the bottom of the view, so this point lies on no node.
    rightClick(QPoint(5, t->viewport()->height() - 2));
    EXPECT_TRUE(asked.empty());

    // A freed menu leaves no reference.
    auto* menu = new QMenu;
    t->SetPopupMenu(menu);
    EXPECT_EQ(t->PopupMenu(), menu);
    // The caller keeps ownership of an assigned menu and may delete it first; the tree then has to
    // report none instead of a dangling pointer.
    delete menu;
    EXPECT_EQ(t->PopupMenu(), nullptr);
}

} // namespace
