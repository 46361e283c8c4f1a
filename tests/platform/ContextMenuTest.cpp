// SPDX-License-Identifier: GPL-3.0-or-later
// Context menus of items: the verbs offered, the menu built from them, and the commands that
// run without the program's user interface (open, rename to a name, new folder) or through
// its host (copy, rename in place, trash, properties).

#include "ShellFixture.h"

#include "ContextMenu.h"
#include "ItemContextMenu.h"

using namespace listavo;
using namespace listavo::test;

namespace {

using Strings = std::vector<std::string>;

// Stands in for the program's user interface. Each call is written down as "kind:detail" and
// answered with S_OK without touching the disk, so one comparison with the list checks which calls
// came, with what, and in which order.
class RecordingHost final : public ShellCommandHost {
public:
    Strings calls;
    HRESULT CopyText(WindowId, const std::string& text) override {
        calls.push_back("copy:" + text);
        return S_OK;
    }
    HRESULT BeginRename(WindowId, const ShellItemInfo& item) override {
        calls.push_back("rename:" + item.path);
        return S_OK;
    }
    HRESULT MoveToTrash(WindowId, const std::vector<ShellItemInfo>& items) override {
        calls.push_back("trash:" + std::to_string(items.size()));
        return S_OK;
    }
    HRESULT ShowProperties(WindowId, const std::vector<ShellItemInfo>& items) override {
        // Takes the first item only, so a selection of two files shows up as "properties:a.txt";
        // the list must not be empty.
        calls.push_back("properties:" + items.front().displayName);
        return S_OK;
    }
    // Only a notification, with no result to give back: the folder has been made by the command
    // itself.
    void FolderCreated(WindowId, const ShellItemInfo& folder) override {
        calls.push_back("created:" + folder.displayName);
    }
};

// Gives each test a folder with two files and a subfolder, and a launcher that notes what would be
// started instead of starting it.
class ContextMenuTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        data = root + "/data";
        tree.file("data/a.txt");
        tree.file("data/b.txt");
        tree.dir("data/Sub");
        // The launcher holds a pointer to this fixture, so it may only be called while the test
        // object lives.
        SetShellLauncher([this](const std::string& program, const Strings& args) {
            // Keeps the program and its first argument. at(0) throws when there is no argument, so
            // such a launch fails the test instead of reading past the vector.
            launched.push_back(program + " " + args.at(0));
            return true;
        });
        // Bound last, since the data folder comes into being through the files and the subfolder
        // made above.
        folder = FolderOf(data);
        ASSERT_TRUE(folder);
    }

    // Builds the menu for several items of the folder at once. The item lists are freed when this
    // returns, while the tests go on using the menu, so the menu cannot rely on the pointers
    // passed in.
    ComPtr<IContextMenu> MenuOf(const Strings& names) {
        std::vector<ScopedPidl> items;
        std::vector<LPCITEMIDLIST> lists;
        for (const auto& n : names) {
            ScopedPidl item;
            EXPECT_EQ(folder->ParseDisplayName(0, n, nullptr, &item.out(), nullptr), S_OK) << n;
            // Taken before the move below, which empties `item`; the list itself stays at its
            // address when its owner moves into the vector.
            lists.push_back(item.get());
            items.push_back(std::move(item));
        }
        ComPtr<IContextMenu> menu;
        EXPECT_EQ(folder->GetUIObjectOf(0, static_cast<uint32_t>(lists.size()), lists.data(), menu),
                  S_OK);
        return menu;
    }

    // The cast is unchecked: pass only menus that really are ItemContextMenu objects, as those
    // from this shell's folders are.
    static Strings Verbs(const ComPtr<IContextMenu>& menu) {
        return static_cast<ItemContextMenu*>(menu.Get())->Verbs();
    }

    // Runs a command by its verb and leaves the offset at its default. The parameters matter for
    // "rename": with a name the item is renamed at once, without one the command needs the host to
    // start renaming in place.
    static HRESULT Invoke(const ComPtr<IContextMenu>& menu, const std::string& verb,
                          const std::string& parameters = {}) {
        CMINVOKECOMMANDINFO info;
        info.verb = verb;
        info.parameters = parameters;
        return menu->InvokeCommand(info);
    }

    std::string data;
    ComPtr<IShellFolder> folder;
    // One "program argument" entry for each launch, oldest first.
    Strings launched;
};

} // namespace

// A single file is the base case, a folder adds "newfolder", and a selection of two loses
// "opencontaining" and "rename", which need exactly one item.
TEST_F(ContextMenuTest, VerbsFollowTheItems) {
    EXPECT_EQ(Verbs(MenuOf({"a.txt"})),
              (Strings{"open", "opencontaining", "copy", "rename", "delete", "properties"}));
    EXPECT_EQ(Verbs(MenuOf({"Sub"})), (Strings{"open", "opencontaining", "copy", "rename",
                                               "newfolder", "delete", "properties"}));
    EXPECT_EQ(Verbs(MenuOf({"a.txt", "b.txt"})), (Strings{"open", "copy", "delete", "properties"}));

    // Virtual items: only what they support.
    ComPtr<IShellFolder> desktop = Desktop();
    ScopedPidl drives;
    ASSERT_EQ(SHGetSpecialFolderLocation(0, CSIDL_DRIVES, &drives.out()), S_OK);
    LPCITEMIDLIST list = drives.get();
    ComPtr<IContextMenu> menu;
    ASSERT_EQ(desktop->GetUIObjectOf(0, 1, &list, menu), S_OK);
    EXPECT_EQ(Verbs(menu), (Strings{"open"}));
    EXPECT_EQ(Invoke(menu, "open"), S_OK);
    // A virtual item has no path, so its parsing name is handed to the launcher.
    EXPECT_EQ(launched, (Strings{"xdg-open computer:///"}));
    EXPECT_FALSE(menu.As<IContextMenu2>()) << "nothing to draw: a plain handler";
}

TEST_F(ContextMenuTest, MenuAndCommandStrings) {
    ComPtr<IContextMenu> menu = MenuOf({"a.txt"});
    PopupMenu popup;
    MenuItem before;
    // An entry that is there beforehand, to show that the shell's items go in front of it when
    // inserted at position 0.
    before.id = 900;
    before.text = "Program's own";
    popup.Insert(0, before);
    const HRESULT hr = menu->QueryContextMenu(popup, 0, 1, 0x7FFF, CMF_EXPLORE);
    ASSERT_TRUE(SUCCEEDED(hr));
    // The success value is the highest command offset plus one, which tells the caller where the
    // next free ids begin. It does not count the items, so it is the same whether or not commands
    // in between are left out.
    EXPECT_EQ(hr, static_cast<HRESULT>(ItemContextMenu::CmdProperties + 1));
    EXPECT_EQ(popup.Items().back().text, "Program's own") << "inserted at the given position";
    // Menu ids are the first id plus the command's offset: with first id 1 and "open" at offset 0
    // the default is 1.
    EXPECT_EQ(popup.DefaultItem(), 1) << "open is the default, numbered from the first id";
    const MenuItem* rename = popup.FindById(1 + ItemContextMenu::CmdRename);
    ASSERT_NE(rename, nullptr);
    EXPECT_EQ(rename->verb, "rename");
    size_t separators = 0;
    for (const auto& i : popup.Items())
        separators += i.separator;
    EXPECT_EQ(separators, 3u);

    std::string verb;
    EXPECT_EQ(menu->GetCommandString(ItemContextMenu::CmdDelete, GCS_VERBA, verb), S_OK);
    EXPECT_EQ(verb, "delete");
    // A known command that these items do not offer validates as S_FALSE, which is no failure; an
    // offset that belongs to no command is an invalid argument.
    EXPECT_EQ(menu->GetCommandString(ItemContextMenu::CmdNewFolder, GCS_VALIDATEA, verb), S_FALSE);
    EXPECT_EQ(menu->GetCommandString(99, GCS_VERBA, verb), E_INVALIDARG);

    PopupMenu defaultOnly;
    ASSERT_TRUE(SUCCEEDED(menu->QueryContextMenu(defaultOnly, 0, 1, 0x7FFF, CMF_DEFAULTONLY)));
    ASSERT_EQ(defaultOnly.Count(), 1u);
    EXPECT_EQ(defaultOnly.Items()[0].verb, "open");

    // A chosen menu item runs by its offset.
    CMINVOKECOMMANDINFO info;
    // Back from id to offset: default id 1 minus first id 1 gives 0. The verb stays empty here, so
    // the offset decides.
    info.verbOffset = static_cast<uint32_t>(popup.DefaultItem() - 1);
    EXPECT_EQ(menu->InvokeCommand(info), S_OK);
    EXPECT_EQ(launched, (Strings{"xdg-open " + data + "/a.txt"}));
    EXPECT_EQ(Invoke(menu, "opencontaining"), S_OK);
    EXPECT_EQ(launched.back(), "xdg-open " + data);
    EXPECT_EQ(Invoke(menu, "newfolder"), E_INVALIDARG) << "not offered for a file";
    EXPECT_EQ(Invoke(menu, "fly"), E_INVALIDARG);
}

TEST_F(ContextMenuTest, CommandsWithoutTheUserInterface) {
    ComPtr<IContextMenu> menu = MenuOf({"a.txt"});
    EXPECT_EQ(Invoke(menu, "rename", "renamed.txt"), S_OK);
    EXPECT_TRUE(std::filesystem::exists(data + "/renamed.txt"));
    // The target exists, so the rename is refused and the errno comes back packed in the result;
    // the item keeps the name renamed.txt.
    EXPECT_EQ(ErrnoFromResult(Invoke(menu, "rename", "b.txt")), EEXIST);
    EXPECT_EQ(Invoke(menu, "rename", "x/y"), E_INVALIDARG);
    // Works only if the menu took over the name from the first rename, as a.txt no longer exists.
    EXPECT_EQ(Invoke(menu, "rename", "again.txt"), S_OK) << "the menu follows the new name";
    EXPECT_TRUE(std::filesystem::exists(data + "/again.txt"));

    ComPtr<IContextMenu> sub = MenuOf({"Sub"});
    EXPECT_EQ(Invoke(sub, "newfolder"), S_OK);
    // The name is taken by the first call, so the second one counts on and makes "Neuer Ordner
    // (2)".
    EXPECT_EQ(Invoke(sub, "newfolder"), S_OK);
    EXPECT_TRUE(std::filesystem::is_directory(data + "/Sub/Neuer Ordner"));
    EXPECT_TRUE(std::filesystem::is_directory(data + "/Sub/Neuer Ordner (2)"));

    // Without a host the commands that need the user interface do not run.
    for (const char* verb : {"copy", "delete", "properties", "rename"})
        EXPECT_EQ(Invoke(sub, verb), E_NOTIMPL) << verb;

    // Replaces the fixture's launcher by one that reports failure, which has to reach the caller
    // as a negative result.
    SetShellLauncher([](const std::string&, const Strings&) { return false; });
    EXPECT_LT(Invoke(MenuOf({"b.txt"}), "open"), 0) << "a program that cannot start";
}

TEST_F(ContextMenuTest, CommandsThroughTheHost) {
    // Shared with the shell, so the test can still read the calls after handing the host over.
    auto host = std::make_shared<RecordingHost>();
    SetShellCommandHost(host);
    ComPtr<IContextMenu> two = MenuOf({"a.txt", "b.txt"});
    EXPECT_EQ(Invoke(two, "copy"), S_OK);
    EXPECT_EQ(Invoke(two, "delete"), S_OK);
    EXPECT_EQ(Invoke(two, "properties"), S_OK);
    ComPtr<IContextMenu> sub = MenuOf({"Sub"});
    EXPECT_EQ(Invoke(sub, "rename"), S_OK);
    EXPECT_EQ(Invoke(sub, "newfolder"), S_OK);
    // Copied paths are joined by line breaks with none at the end, and the new folder is reported
    // after it was made, under its display name.
    EXPECT_EQ(host->calls,
              (Strings{"copy:" + data + "/a.txt\n" + data + "/b.txt", "trash:2", "properties:a.txt",
                       "rename:" + data + "/Sub", "created:Neuer Ordner"}));
}
