// SPDX-License-Identifier: GPL-3.0-or-later
// The item menus of the shell tree: the context-menu request, the shell item menu (ItemProp)
// with its actions and file-name mode, and the commands that need the user interface.

#include "ItemProp.h"
#include "PropertiesDialog.h"
#include "TreeCommandHost.h"
#include "TreeFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include <filesystem>

using namespace listavo;
using namespace treetest;

namespace {

using Strings = std::vector<std::string>;

// Exercises the item menu through right-clicks and keys on a real tree and through direct ItemProp
// calls, without showing a menu or starting a program in most steps. A test sets choose and
// perhaps whileOpen, then opens a menu; the tracker installed in SetUp records what it was given,
// runs whileOpen and answers with the identifier of the chosen verb. That answer travels back
// through ItemProp, so the effect shows in launched, the clipboard, the disk or the tree. The last
// test replaces tree and tracker with a stub folder whose menu objects write into a Recorded,
// which shows the calls a handler receives.
class ItemMenuTest : public TreeFixture {
protected:
    void SetUp() override {
        TreeFixture::SetUp();
        SetShellCommandHost(std::make_shared<TreeCommandHost>());
        // Keeps the program and its first argument only, and reports success so that the caller
        // goes on as if the program had started. A launch without arguments would throw at at(0).
        SetShellLauncher([this](const std::string& program, const Strings& args) {
            launched.push_back(program + " " + args.at(0));
            return true;
        });
        // Stands in for the display of the menu: it must return the chosen identifier before the
        // caller can go on, just as a menu closed by the user would.
        ItemProp::SetMenuTracker([this](const PopupMenu& menu, const QPoint& at, WindowId,
                                        const std::function<void(uint32_t)>&) {
            ++menus;
            shownAt = at;
            // Cleared for each menu, so verbs describes the last one only, while menus counts them
            // all.
            verbs.clear();
            for (const MenuItem& item : menu.Items())
                if (!item.separator)
                    verbs.push_back(item.verb);
            // Runs before the choice is looked up, at the moment a real menu would be open. A test
            // can look at temporary state here, and could still set choose.
            if (whileOpen)
                whileOpen();
            // Looked up by verb because the identifiers are handed out when the menu is built; a
            // test knows only the verb.
            for (const MenuItem& item : menu.Items())
                if (!item.separator && item.verb == choose)
                    return item.id;
            // Zero means closed without a choice. It cannot clash with a command, since
            // identifiers begin at 1.
            return 0u;
        });
    }
    void TearDown() override {
        // The tracker holds this fixture's pointer, so it is taken out before the fixture goes.
        // With no tracker set, ItemProp shows a real QMenu.
        ItemProp::SetMenuTracker(nullptr);
        // A dialog left open would still be found by Open in a later test of the same process.
        // topLevelWidgets returns a list of its own, so deleting a widget does not disturb the
        // loop's iterators.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(w))
                delete w;
        TreeFixture::TearDown();
    }

    // The commands return only success or failure, so a dialog they opened has to be searched for
    // among the top-level widgets. Hidden ones are skipped, which leaves out dialogs already
    // closed.
    template <class T> static std::vector<T*> Open() {
        std::vector<T*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<T*>(w); d && d->isVisible())
                found.push_back(d);
        return found;
    }

    // Takes a point in viewport coordinates, as visualItemRect gives them, and adds the global one
    // the event also carries. sendEvent delivers at once, so the tracker has already run when this
    // returns.
    static void RightClick(TShellTree& t, const QPoint& at) {
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, t.viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(t.viewport(), &e);
    }

    int menus = 0;
    QPoint shownAt;
    Strings verbs;
    // Stays in force for every later menu of the test until it is changed.
    std::string choose;
    std::function<void()> whileOpen;
    // Grows over the whole test, so comparing the full list also proves that no earlier step
    // launched anything.
    Strings launched;
};

TEST_F(ItemMenuTest, ShellMenuSelectsTheNodeWhileOpenAndRestoresTheSelection) {
    tree.dir("data/a");
    tree.dir("data/b");
    auto t = FolderTree("data");
    // A size and a shown widget give the rows a real layout; the rectangles used below depend on
    // it.
    t->resize(200, 200);
    t->show();
    TShellnode* a = Child(t->RootNode(), "a");
    TShellnode* b = Child(t->RootNode(), "b");
    // The menu is opened on b while a is selected, so both the switch and the way back can be
    // seen.
    t->Select(a);
    TShellnode* selectedWhileOpen = nullptr;
    whileOpen = [&] { selectedWhileOpen = t->Selected(); };
    const QRect row = t->visualItemRect(b);
    RightClick(*t, QPoint(row.left() + 20, row.center().y()));
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(selectedWhileOpen, b);
    EXPECT_EQ(t->Selected(), a) << "cancelled: the old selection is back";
    EXPECT_EQ(verbs, (Strings{"open", "opencontaining", "copy", "rename", "newfolder", "delete",
                              "properties"}));

    // Refused: no menu and no selection change.
    t->OnPopupMenu = [](TShellnode*, bool& allow) { allow = false; };
    // The tracker is not reached when OnPopupMenu clears allow, so the count stays at 1 from the
    // first click.
    RightClick(*t, QPoint(row.left() + 20, row.center().y()));
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(t->Selected(), a);
    t->OnPopupMenu = nullptr;

    // From the keyboard: at the centre of the selected node's text.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(0, 0), QPoint(0, 0));
    // The event's own position is the corner (0, 0), so a menu placed on row a can only have got
    // its place from the selection.
    QCoreApplication::sendEvent(t->viewport(), &key);
    EXPECT_EQ(menus, 2);
    const QRect aRow = t->visualItemRect(a);
    // The tracker receives a global point; it is mapped back to be compared with the row.
    const QPoint local = t->viewport()->mapFromGlobal(shownAt);
    EXPECT_GE(local.y(), aRow.top());
    EXPECT_LE(local.y(), aRow.bottom());
    EXPECT_GT(local.x(), aRow.left());

    // Shift+F10 the same way.
    QTest::keyClick(t.get(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(menus, 3);
    EXPECT_EQ(t->viewport()->mapFromGlobal(shownAt), local);

    // A command chosen in the menu runs: "open" starts the default program.
    choose = "open";
    RightClick(*t, QPoint(row.left() + 20, row.center().y()));
    // The command goes to the node that was clicked, b, although a was the selected one.
    EXPECT_EQ(launched, (Strings{"xdg-open " + path("data/b")}));
}

TEST_F(ItemMenuTest, TheMenuShownIsAQtMenuWithTheCommands) {
    tree.file("data/a.txt");
    auto t = FolderTree("data", {TF_FOLDERS, TF_NONFOLDERS});
    t->show();
    TShellnode* a = Child(t->RootNode(), "a.txt");
    ASSERT_NE(a, nullptr);
    // Removes the recording tracker so that the real menu appears.
    ItemProp::SetMenuTracker(nullptr);
    QStringList texts;
    bool boldOpen = false;
    // ShowItemMenu does not return until the menu closes, so the inspection is queued beforehand
    // and runs from the menu's own event loop. It has to close the menu itself, or the call below
    // would wait on.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            texts << action->text();
            if (action->text() == "Ö&ffnen")
                boldOpen = action->font().bold();
        }
        for (QAction* action : menu->actions())
            if (action->text() == "Pfad &kopieren")
                menu->setActiveAction(action);
        // Return triggers the active action, here the copy command, and closes the menu.
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // A plain pointer into the list the node holds, so the node must stay alive during the call.
    const LPCITEMIDLIST item = a->FNodeInfo.RelativePidl.get();
    EXPECT_TRUE(ItemProp::ShowItemMenu(a->FNodeInfo.ParentFolder.Get(), &item, 0, t->OwnerWindow(),
                                       t->mapToGlobal(QPoint(5, 5)), 1));
    EXPECT_EQ(texts.first(), "Ö&ffnen");
    EXPECT_TRUE(texts.contains("In den &Papierkorb verschieben"));
    EXPECT_TRUE(boldOpen) << "the default command stands out";
    // The path in the clipboard shows that the action picked in the QMenu was mapped back to its
    // command and run.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), path("data/a.txt"));
}

TEST_F(ItemMenuTest, RenameFromTheMenuEditsTheCaption) {
    tree.dir("data/a");
    auto t = FolderTree("data");
    t->resize(200, 200);
    t->show();
    TShellnode* a = Child(t->RootNode(), "a");
    t->Select(a);
    choose = "rename";
    const QRect row = t->visualItemRect(a);
    RightClick(*t, QPoint(row.left() + 20, row.center().y()));
    // The editor is waited for, as it need not be open yet when the click returns. Comparing its
    // text makes sure it edits this node's caption.
    EXPECT_TRUE(WaitFor(
        [&] {
            auto* editor = t->findChild<QLineEdit*>();
            return editor && editor->isVisible() && editor->text() == "a";
        },
        1000));
}

TEST_F(ItemMenuTest, NewFolderIsShownAndItsNameEdited) {
    tree.dir("data/a");
    auto t = FolderTree("data");
    t->resize(200, 200);
    t->show();
    TShellnode* a = Child(t->RootNode(), "a");
    choose = "newfolder";
    const QRect row = t->visualItemRect(a);
    RightClick(*t, QPoint(row.left() + 20, row.center().y()));
    // Checked without waiting: the directory is made inside the clicked folder before the click
    // returns. Only the editor is waited for.
    EXPECT_TRUE(std::filesystem::is_directory(path("data/a/Neuer Ordner")));
    EXPECT_TRUE(WaitFor(
        [&] {
            auto* editor = t->findChild<QLineEdit*>();
            return editor && editor->isVisible() && editor->text() == "Neuer Ordner";
        },
        1000));
    EXPECT_NE(Child(a, "Neuer Ordner"), nullptr);
}

TEST_F(ItemMenuTest, ActionsByIdentifierList) {
    tree.file("data/a.txt", 10);
    ::chmod(path("data/a.txt").c_str(), 0640);
    auto t = FolderTree("data", {TF_FOLDERS, TF_NONFOLDERS});
    TShellnode* a = Child(t->RootNode(), "a.txt");
    ASSERT_NE(a, nullptr);
    IShellFolder* folder = a->FNodeInfo.ParentFolder.Get();
    const LPCITEMIDLIST item = a->FNodeInfo.RelativePidl.get();

    // Properties only with the property-sheet attribute.
    EXPECT_FALSE(
        ItemProp::DoItemAction("", folder, &item, 0, ItemProp::iaProperties, "", 0, {}, 1));
    EXPECT_TRUE(Open<PropertiesDialog>().empty());
    EXPECT_TRUE(ItemProp::DoItemAction("", folder, &item, SFGAO_HASPROPSHEET,
                                       ItemProp::iaProperties, "", 0, {}, 1));
    const auto dialogs = Open<PropertiesDialog>();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->Value("Pfad").toStdString(), path("data/a.txt"));
    // Mode 0640 reads digit by digit: 6 is 4+2, so rw-; 4 is r--; 0 is ---.
    EXPECT_EQ(dialogs[0]->Value("Zugriffsrechte").toStdString(), "rw-r----- (0640)");
    // Only the number is compared, for the 10 bytes written above; the rest of the text is left
    // open.
    EXPECT_TRUE(dialogs[0]->Value("Größe").startsWith("10 "));

    // The default command and a verb; an unknown action does nothing.
    EXPECT_TRUE(ItemProp::DoItemAction("", folder, &item, 0, ItemProp::iaDefault, "", 0, {}, 1));
    EXPECT_EQ(launched, (Strings{"xdg-open " + path("data/a.txt")}));
    EXPECT_TRUE(ItemProp::DoItemAction("", folder, &item, 0, ItemProp::iaVerb, "copy", 0, {}, 1));
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), path("data/a.txt"));
    EXPECT_FALSE(
        ItemProp::DoItemAction("", folder, &item, 0, ItemProp::iaVerb, "nonsense", 0, {}, 1));
    EXPECT_FALSE(ItemProp::DoItemAction("", folder, &item, 0, 7, "", 0, {}, 1));
    // Named actions run directly; none of the calls above went through the menu tracker.
    EXPECT_EQ(menus, 0);
}

TEST_F(ItemMenuTest, FileNameModeWithWildcards) {
    tree.file("data/one.txt");
    tree.file("data/two.txt");
    // The upper-case extension is there to show that *.txt matches without regard to case.
    tree.file("data/Three.TXT");
    tree.file("data/other.doc");
    EXPECT_TRUE(ItemProp::HasWildcards("*.txt"));
    EXPECT_TRUE(ItemProp::HasWildcards("a?"));
    EXPECT_FALSE(ItemProp::HasWildcards("plain"));

    // With a path and no folder or list, ItemProp finds the items itself from the file name.
    EXPECT_FALSE(ItemProp::DoItemAction(path("data/*.none"), nullptr, nullptr, 0, ItemProp::iaMenu,
                                        "", 0, {}, 0));
    EXPECT_EQ(menus, 0) << "nothing matches: no menu";

    choose = "copy";
    EXPECT_TRUE(ItemProp::DoItemAction(path("data/*.txt"), nullptr, nullptr, 0, ItemProp::iaMenu,
                                       "", 0, {}, 0));
    EXPECT_EQ(menus, 1) << "one menu for all three";
    EXPECT_EQ(std::count(verbs.begin(), verbs.end(), "rename"), 0) << "several items";
    // The order ignores case: one, Three, two, because "th" comes before "tw". A comparison by
    // bytes would put Three first. The paths are joined by line breaks, with none at the end.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              path("data/one.txt") + "\n" + path("data/Three.TXT") + "\n" + path("data/two.txt"));

    // Without wildcards, one item; a folder that does not exist gives nothing.
    EXPECT_TRUE(ItemProp::DoItemAction(path("data/other.doc"), nullptr, nullptr, 0,
                                       ItemProp::iaVerb, "copy", 0, {}, 0));
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), path("data/other.doc"));
    EXPECT_FALSE(ItemProp::DoItemAction(path("missing/x.txt"), nullptr, nullptr, 0,
                                        ItemProp::iaVerb, "copy", 0, {}, 0));
    // Attributes in file-name mode are what parsing leaves, none: no properties.
    EXPECT_FALSE(ItemProp::DoItemAction(path("data/other.doc"), nullptr, nullptr,
                                        SFGAO_HASPROPSHEET, ItemProp::iaProperties, "", 0, {}, 0));
}

TEST_F(ItemMenuTest, MoveToTrashFromTheMenuAndItsFailure) {
    tree.dir("data/keep");
    tree.file("data/gone.txt");
    auto t = FolderTree("data", {TF_FOLDERS, TF_NONFOLDERS});
    TShellnode* gone = Child(t->RootNode(), "gone.txt");
    ASSERT_NE(gone, nullptr);
    const LPCITEMIDLIST item = gone->FNodeInfo.RelativePidl.get();
    EXPECT_TRUE(ItemProp::DoItemAction("", gone->FNodeInfo.ParentFolder.Get(), &item, 0,
                                       ItemProp::iaVerb, "delete", 0, {}, 1));
    EXPECT_FALSE(std::filesystem::exists(path("data/gone.txt")));
    // The usual freedesktop layout: the item under files and a record of the same name plus
    // .trashinfo under info.
    EXPECT_TRUE(std::filesystem::exists(env.trashDir + "/files/gone.txt"));
    EXPECT_TRUE(std::filesystem::exists(env.trashDir + "/info/gone.txt.trashinfo"));
    // The file is gone at once, but the tree drops its node only later, so this is waited for.
    EXPECT_TRUE(WaitFor([&] { return Child(t->RootNode(), "gone.txt") == nullptr; }, 1000));

    // A trash that cannot be made: the item stays and the reason is shown.
    std::filesystem::remove_all(env.trashDir);
    // A plain file now occupies the trash's path, so no directory can be made there.
    WriteFile(env.trashDir, "a file where the trash should be");
    TShellnode* keep = Child(t->RootNode(), "keep");
    const LPCITEMIDLIST k = keep->FNodeInfo.RelativePidl.get();
    EXPECT_FALSE(ItemProp::DoItemAction("", keep->FNodeInfo.ParentFolder.Get(), &k, 0,
                                        ItemProp::iaVerb, "delete", 0, {}, 1));
    EXPECT_TRUE(std::filesystem::exists(path("data/keep")));
    // The box is still open after the call has returned, so the failure is shown without blocking
    // the caller.
    const auto boxes = Open<QMessageBox>();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0]->text().contains("kann nicht angelegt werden"))
        << boxes[0]->text().toStdString();
    delete boxes[0];
}

// A handler that records what the item menu asks of it.
struct Recorded {
    // A command is named either by verbOffset, when it was chosen from a menu, or by verb, when it
    // was asked for by name.
    std::vector<CMINVOKECOMMANDINFO> invoked;
    Strings messages; // "2:<msg>" through HandleMenuMsg, "3:<msg>" through HandleMenuMsg2
    uint32_t queryFirst = 0, queryLast = 0, queryFlags = 0;
};

// Offers two commands with a gap between their identifiers, so that a mix-up of position and
// identifier shows. Whatever it is asked goes into the shared Recorded, which must outlive it.
class RecordingMenu : public IContextMenu3 {
public:
    RecordingMenu(Recorded& r, int level) : r_(r), level_(level) {}
    HRESULT QueryContextMenu(PopupMenu& menu, uint32_t index, uint32_t first, uint32_t last,
                             uint32_t flags) override {
        r_.queryFirst = first;
        r_.queryLast = last;
        r_.queryFlags = flags;
        MenuItem a;
        a.id = first;
        a.verb = "first";
        // Marked as default only when the default alone is asked for, which is how iaDefault finds
        // it.
        a.isDefault = (flags & CMF_DEFAULTONLY) != 0;
        menu.Insert(index, a);
        MenuItem b;
        // With first at 1 this becomes identifier 5, though it is the second item in the menu.
        b.id = first + 4;
        b.verb = "fifth";
        menu.Insert(index + 1, b);
        // By the shell's convention, the largest identifier offset used plus one: 4 + 1, not the
        // number of items.
        return 5;
    }
    HRESULT InvokeCommand(const CMINVOKECOMMANDINFO& info) override {
        r_.invoked.push_back(info);
        return S_OK;
    }
    HRESULT GetCommandString(uint32_t, uint32_t, std::string&) override { return E_NOTIMPL; }
    HRESULT HandleMenuMsg(uint32_t msg, uintptr_t, intptr_t) override {
        r_.messages.push_back("2:" + std::to_string(msg));
        return S_OK;
    }
    HRESULT HandleMenuMsg2(uint32_t msg, uintptr_t, intptr_t, intptr_t*) override {
        r_.messages.push_back("3:" + std::to_string(msg));
        return S_OK;
    }

protected:
    Recorded& r_;
    int level_;
};

// Only IContextMenu2: the same object seen without its third level.
class RecordingMenu2 : public IContextMenu2 {
public:
    // The inner menu writes to the same Recorded. It is built from the parameter, not from r_,
    // which is initialised after it.
    explicit RecordingMenu2(Recorded& r) : inner_(r, 2), r_(r) {}
    HRESULT QueryContextMenu(PopupMenu& m, uint32_t i, uint32_t f, uint32_t l,
                             uint32_t fl) override {
        return inner_.QueryContextMenu(m, i, f, l, fl);
    }
    HRESULT InvokeCommand(const CMINVOKECOMMANDINFO& info) override {
        return inner_.InvokeCommand(info);
    }
    HRESULT GetCommandString(uint32_t, uint32_t, std::string&) override { return E_NOTIMPL; }
    HRESULT HandleMenuMsg(uint32_t msg, uintptr_t, intptr_t) override {
        r_.messages.push_back("2:" + std::to_string(msg));
        return S_OK;
    }

private:
    RecordingMenu inner_;
    Recorded& r_;
};

class HandlerFolder final : public listavo::test::FolderStub {
public:
    // Lives in the folder because the menu objects are released after each action. The test resets
    // it between steps.
    Recorded rec;
    int level = 3;
    // Makes a new menu object on every call, and level decides which interface it offers at most.
    HRESULT GetUIObjectOf(WindowId, uint32_t, const LPCITEMIDLIST*,
                          ComPtr<IContextMenu>& out) override {
        if (level == 3)
            out = MakeCom<RecordingMenu>(rec, 3);
        else
            out = MakeCom<RecordingMenu2>(rec);
        return S_OK;
    }
};

TEST_F(ItemMenuTest, WhatTheHandlerIsAskedAndGiven) {
    HandlerFolder folder;
    LPITEMIDLIST item = NameItem("x");
    const LPCITEMIDLIST items[] = {item};
    const WindowId owner = 0x1234;
    bool version3 = false;
    ItemProp::SetMenuTracker([&](const PopupMenu& menu, const QPoint&, WindowId o,
                                 const std::function<void(uint32_t)>& callback) {
        EXPECT_EQ(o, owner);
        // Asked while the menu is open, since it describes the handler of the current menu.
        version3 = ItemProp::MenuVersion3();
        if (callback)
            callback(WM_INITMENUPOPUP);
        // One action at a time: none starts while this menu is open.
        EXPECT_FALSE(
            ItemProp::DoItemAction("", &folder, items, 0, ItemProp::iaVerb, "x", owner, {}, 1));
        // Identifier 5, which must reach the handler as offset 5 - 1 = 4.
        return menu.Items().back().id; // "fifth"
    });
    EXPECT_TRUE(ItemProp::ShowItemMenu(&folder, items, 0, owner, {10, 20}, 1));
    EXPECT_EQ(folder.rec.queryFirst, 1u);
    EXPECT_EQ(folder.rec.queryLast, 0x7FFFu);
    EXPECT_EQ(folder.rec.queryFlags, CMF_EXPLORE);
    ASSERT_EQ(folder.rec.invoked.size(), 1u);
    EXPECT_EQ(folder.rec.invoked[0].verbOffset, std::optional<uint32_t>(4)) << "identifier - 1";
    EXPECT_EQ(folder.rec.invoked[0].hwnd, owner);
    EXPECT_EQ(folder.rec.invoked[0].nShow, SW_SHOWNORMAL);
    EXPECT_TRUE(version3);
    // One message arrives once, through the highest level the handler has, and not through
    // HandleMenuMsg as well.
    EXPECT_EQ(folder.rec.messages, (Strings{"3:" + std::to_string(WM_INITMENUPOPUP)}));

    // Only the second level: the messages go to HandleMenuMsg.
    folder.level = 2;
    folder.rec = {};
    EXPECT_TRUE(ItemProp::ShowItemMenu(&folder, items, 0, owner, {10, 20}, 1));
    EXPECT_FALSE(version3);
    EXPECT_EQ(folder.rec.messages, (Strings{"2:" + std::to_string(WM_INITMENUPOPUP)}));

    // The default item, a verb, properties by its verb.
    folder.rec = {};
    EXPECT_TRUE(
        ItemProp::DoItemAction("", &folder, items, 0, ItemProp::iaDefault, "", owner, {}, 1));
    EXPECT_EQ(folder.rec.queryFlags, CMF_DEFAULTONLY);
    ASSERT_EQ(folder.rec.invoked.size(), 1u);
    // The default item has identifier 1, hence offset 0.
    EXPECT_EQ(folder.rec.invoked[0].verbOffset, std::optional<uint32_t>(0));
    EXPECT_TRUE(ItemProp::DoItemAction("", &folder, items, SFGAO_HASPROPSHEET,
                                       ItemProp::iaProperties, "", owner, {}, 1));
    EXPECT_TRUE(
        ItemProp::DoItemAction("", &folder, items, 0, ItemProp::iaVerb, "explore", owner, {}, 1));
    // One from the default action plus the two calls just made; properties and explore keep that
    // order at indexes 1 and 2.
    ASSERT_EQ(folder.rec.invoked.size(), 3u);
    EXPECT_EQ(folder.rec.invoked[1].verb, "properties");
    // A verb given by name leaves the offset unset; a 0 here would mean the first command.
    EXPECT_FALSE(folder.rec.invoked[1].verbOffset);
    EXPECT_EQ(folder.rec.invoked[2].verb, "explore");

    // Closed without a choice: nothing runs, and that is success.
    ItemProp::SetMenuTracker([](const PopupMenu&, const QPoint&, WindowId,
                                const std::function<void(uint32_t)>&) { return 0u; });
    folder.rec = {};
    EXPECT_TRUE(ItemProp::ShowItemMenu(&folder, items, 0, owner, {}, 1));
    EXPECT_TRUE(folder.rec.invoked.empty());
    // NameItem took the list from this allocator, and items still points to it, so it is freed
    // after the last call.
    FreePidl(&TaskAllocator::instance(), item);
}

} // namespace
