// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop and its virtual folders: volumes from a test mount table, the trash, special
// folders, bookmarks, icons, and the tree's name and parse routines against a scripted folder.

#include "ShellFixture.h"

#include "FolderStub.h"

#include "ShellImageList.h"

#include <algorithm>
#include <functional>

using namespace listavo;
using namespace listavo::test;

namespace {

using Names = std::vector<std::string>;

// A folder that answers names as a test says and counts parse calls.
class ScriptedFolder final : public FolderStub {
public:
    // Must be set before a name is asked for: calling an empty std::function throws.
    std::function<HRESULT(uint32_t flags, STRRET*)> names;
    int parseCalls = 0;

    // Refuses every path, so a test learns from the counter whether a caller got as far as the
    // folder at all.
    HRESULT ParseDisplayName(WindowId, const std::string&, uint32_t*, LPITEMIDLIST* list,
                             uint32_t*) override {
        ++parseCalls;
        *list = nullptr;
        return E_FAIL;
    }
    HRESULT GetDisplayNameOf(LPCITEMIDLIST, uint32_t flags, STRRET* name) override {
        return names(flags, name);
    }
};

// Items of a folder in the order CompareIDs gives them, by normal name.
Names SortedNames(IShellFolder* folder, uint32_t flags) {
    // Owns the enumerated items until their names are read; sorting moves the owners, not the
    // lists.
    std::vector<ScopedPidl> items;
    ComPtr<IEnumIDList> e;
    EXPECT_EQ(folder->EnumObjects(0, flags, e), S_OK);
    // The count of fetched items may be null because one item is asked for at a time. Each list
    // that comes back belongs to the caller, and the vector takes it over.
    for (LPITEMIDLIST item = nullptr; e->Next(1, &item, nullptr) == S_OK;)
        items.emplace_back(item);
    std::sort(items.begin(), items.end(), [&](const ScopedPidl& a, const ScopedPidl& b) {
        // CompareIDs packs its signed order into an HRESULT, so the order has to be unpacked
        // before it can be compared with 0.
        return CompareResultCode(folder->CompareIDs(0, a.get(), b.get())) < 0;
    });
    Names names;
    for (const auto& i : items)
        names.push_back(GetItemName(folder, i.get(), SHGDN_NORMAL));
    return names;
}

// Expects the binding to work; on a failure the test is marked as failed and the pointer may be
// null.
ComPtr<IShellFolder> Bind(IShellFolder* parent, LPCITEMIDLIST list) {
    ComPtr<IShellFolder> out;
    EXPECT_EQ(parent->BindToObject(list, out), S_OK);
    return out;
}

// Gives the list of a special folder, counted from the desktop. The result code is dropped, so a
// test that expects a failure calls SHGetSpecialFolderLocation itself.
ScopedPidl Special(int csidl) {
    ScopedPidl list;
    SHGetSpecialFolderLocation(0, csidl, &list.out());
    return list;
}

} // namespace

using DesktopTest = ShellFixture;

TEST_F(DesktopTest, DesktopItems) {
    ComPtr<IShellFolder> desktop = Desktop();
    // The virtual items come first in an order of their own, not by alphabet, and the folders of
    // the desktop directory follow.
    EXPECT_EQ(SortedNames(desktop.Get(), SHCONTF_FOLDERS),
              (Names{"Persönlicher Ordner", "Computer", "Papierkorb", "Netzwerk", "Projects"}));
    EXPECT_EQ(SortedNames(desktop.Get(), SHCONTF_NONFOLDERS), (Names{"note.txt"}));

    // A null item asks for the name of the folder itself.
    EXPECT_EQ(GetItemName(desktop.Get(), nullptr, SHGDN_NORMAL), "Schreibtisch");
    EXPECT_EQ(GetItemName(desktop.Get(), nullptr, SHGDN_FORPARSING), env.home + "/Desktop");
    ScopedPidl empty = Special(CSIDL_DESKTOP);
    ASSERT_TRUE(empty);
    // The desktop is the root of the tree, so its list holds no items, yet it still leads to a
    // path, that of the desktop directory.
    EXPECT_EQ(PidlCount(empty.get()), 0u);
    EXPECT_EQ(PidlToPath(empty.get()), env.home + "/Desktop");

    // Virtual items answer their parsing names, and parse back to the same item.
    for (int csidl : {CSIDL_DRIVES, CSIDL_BITBUCKET, CSIDL_NETWORK}) {
        ScopedPidl item = Special(csidl), again;
        ASSERT_TRUE(item) << csidl;
        const std::string parsing = GetItemName(desktop.Get(), item.get(), SHGDN_FORPARSING);
        EXPECT_NE(parsing.find(":///"), std::string::npos) << parsing;
        EXPECT_TRUE(ParsePath(desktop.Get(), parsing, again.out(), false)) << parsing;
        // The round trip has to end at an equal item, not merely at a list that parses.
        EXPECT_TRUE(ItemEquals(0, again.get(), item.get()));
        // Virtual items have no place in the file system, which is told by an empty path.
        EXPECT_EQ(PidlToPath(item.get()), "");
    }

    // Home is a file-system folder: its path, attributes and contents.
    ComPtr<IEnumIDList> e;
    ASSERT_EQ(desktop->EnumObjects(0, SHCONTF_FOLDERS, e), S_OK);
    ScopedPidl home;
    // Relies on the order of enumeration: home is the first folder the desktop hands out.
    ASSERT_EQ(e->Next(1, &home.out(), nullptr), S_OK);
    EXPECT_EQ(GetItemName(desktop.Get(), home.get(), SHGDN_FORPARSING), env.home);
    EXPECT_EQ(PidlToPath(home.get()), env.home);
    LPCITEMIDLIST homeList = home.get();
    // The value goes both ways: it names the attributes wanted and comes back with those that
    // hold. SFGAO_VALIDATE also asks that the item still exists.
    uint32_t a = kTreeAttributeMask | SFGAO_VALIDATE;
    ASSERT_EQ(desktop->GetAttributesOf(1, &homeList, &a), S_OK);
    // SFGAO_GHOSTED is part of the mask but not of the expected value, so this also proves that
    // home is not shown as hidden.
    EXPECT_EQ(a & (SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_HASSUBFOLDER | SFGAO_GHOSTED),
              uint32_t(SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_HASSUBFOLDER));
    // The folder from Bind is a temporary that lives to the end of the whole expression, long
    // enough for its names to be read.
    EXPECT_EQ(EnumNames(Bind(desktop.Get(), home.get()).Get(), SHCONTF_FOLDERS),
              (Names{"Desktop", "Documents"}));

    // Desktop entries parse by name and lead to their folders.
    ScopedPidl projects;
    ASSERT_TRUE(ParsePath(desktop.Get(), "Projects", projects.out(), false));
    EXPECT_EQ(PidlToPath(projects.get()), env.home + "/Desktop/Projects");
}

// Without a desktop directory the virtual items remain, and everything that would need a real path
// has to do without one.
TEST_F(DesktopTest, WithoutADesktopFolder) {
    // A user directory that points at the home folder itself counts as switched off. The setting
    // is written before the desktop is asked for.
    WriteFile(env.configHome + "/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/\"\n");
    ComPtr<IShellFolder> desktop = Desktop();
    EXPECT_EQ(SortedNames(desktop.Get(), SHCONTF_FOLDERS | SHCONTF_NONFOLDERS),
              (Names{"Persönlicher Ordner", "Computer", "Papierkorb", "Netzwerk"}));
    // The parsing name falls back from the directory's path to a virtual one, which must parse
    // back to the empty list below.
    EXPECT_EQ(GetItemName(desktop.Get(), nullptr, SHGDN_FORPARSING), "desktop:///");
    ScopedPidl empty = Special(CSIDL_DESKTOP);
    EXPECT_EQ(PidlToPath(empty.get()), "");
    ScopedPidl self;
    ASSERT_TRUE(ParsePath(desktop.Get(), "desktop:///", self.out(), false));
    EXPECT_EQ(PidlCount(self.get()), 0u);
    // This asks for the directory on disk, not for the root of the tree, so there is nothing to
    // give.
    EXPECT_LT(SHGetSpecialFolderLocation(0, CSIDL_DESKTOPDIRECTORY, &self.out()), 0);
}

// The mount table is a file of the test, rewritten twice towards the end to show that a folder
// bound earlier follows the change.
TEST_F(DesktopTest, VolumesFromTheMountTable) {
    ComPtr<IShellFolder> desktop = Desktop();
    ScopedPidl drives = Special(CSIDL_DRIVES);
    ComPtr<IShellFolder> computer = Bind(desktop.Get(), drives.get());
    // proc, tmpfs, the squashfs image, sysfs and the bind mount of a subfolder stay out;
    // the stick shows its label.
    EXPECT_EQ(SortedNames(computer.Get(), SHCONTF_FOLDERS), (Names{"/", "share", "USB KEY"}));
    // Volumes are folders, so asking for other items gives an empty list.
    EXPECT_EQ(SortedNames(computer.Get(), SHCONTF_NONFOLDERS), Names{});

    const std::string stick = root + "/mnt/usb stick";
    ScopedPidl photos;
    // The path lies below "/" as well as below the stick, and the deeper mount point wins;
    // otherwise the list would run through "/" and be longer than three items.
    ASSERT_TRUE(ParsePath(desktop.Get(), stick + "/photos", photos.out(), false));
    EXPECT_EQ(PidlCount(photos.get()), 3u) << "Computer, the stick, photos";
    EXPECT_EQ(PidlToPath(photos.get()), stick + "/photos");

    // Parses relative to Computer, so the list begins with the volume and not with the Computer
    // item. A mount point itself gives a list of one item, which GetAttributesOf can take.
    auto attributesOf = [&](const std::string& path) {
        ScopedPidl list;
        EXPECT_EQ(computer->ParseDisplayName(0, path, nullptr, &list.out(), nullptr), S_OK);
        LPCITEMIDLIST l = list.get();
        uint32_t a = kTreeAttributeMask;
        EXPECT_EQ(computer->GetAttributesOf(1, &l, &a), S_OK);
        return a;
    };
    const uint32_t stickAttributes = attributesOf(stick);
    EXPECT_TRUE(stickAttributes & SFGAO_REMOVABLE);
    EXPECT_TRUE(stickAttributes & SFGAO_HASSUBFOLDER);
    EXPECT_TRUE(stickAttributes & SFGAO_FILESYSTEM);
    // The share is a volume too, but not one that can be taken out.
    EXPECT_FALSE(attributesOf(root + "/mnt/share") & SFGAO_REMOVABLE);
    ScopedPidl stickItem;
    ASSERT_EQ(computer->ParseDisplayName(0, stick, nullptr, &stickItem.out(), nullptr), S_OK);
    // The same item under two names: its mount point for parsing, its label for display.
    EXPECT_EQ(GetItemName(computer.Get(), stickItem.get(), SHGDN_FORPARSING), stick);
    EXPECT_EQ(GetItemName(computer.Get(), stickItem.get(), SHGDN_NORMAL), "USB KEY");

    // The bind mount is not a volume: its path goes through "/".
    ScopedPidl bind;
    ASSERT_TRUE(ParsePath(desktop.Get(), root + "/mnt/bind", bind.out(), false));
    // Computer, "/" and then one item for each folder on the way down, so the list is longer than
    // the three items of the stick's photos.
    EXPECT_GT(PidlCount(bind.get()), 3u);

    // Network holds the network file systems only.
    ScopedPidl network = Special(CSIDL_NETWORK);
    // The share is listed under Computer and here; local volumes such as the stick are not.
    EXPECT_EQ(SortedNames(Bind(desktop.Get(), network.get()).Get(), SHCONTF_FOLDERS),
              (Names{"share"}));

    // A mount table without a line for "/" still gives the root volume.
    WriteFile(env.mountInfo,
              "25 21 8:17 / " + root + "/mnt/usb\\040stick rw - vfat /dev/sdb1 rw\n");
    // The new table names only the stick. The share is gone, "/" is added without a line of its
    // own, and \040 is read as the space in the mount point.
    EXPECT_EQ(SortedNames(computer.Get(), SHCONTF_FOLDERS), (Names{"/", "USB KEY"}));
    // A volume that went away no longer validates.
    WriteFile(env.mountInfo, "");
    // Counting from 0, item 0 is Computer and item 1 the stick. The clone cuts off "photos" behind
    // it, leaving a list that is relative to Computer.
    ScopedPidl volume(CloneFirstItem(&TaskAllocator::instance(), ItemAt(photos.get(), 1)));
    LPCITEMIDLIST stale = volume.get();
    // Asks for nothing but the check that the item exists, so the failure can only come from the
    // missing volume.
    uint32_t v = SFGAO_VALIDATE;
    EXPECT_LT(computer->GetAttributesOf(1, &stale, &v), 0);
}

// Each entry has a file below files and, if known, a record below info with its former path. Names
// for display come from the record, names for parsing from the file below files.
TEST_F(DesktopTest, Trash) {
    WriteFile(env.trashDir + "/files/report.txt", "x");
    WriteFile(env.trashDir + "/info/report.txt.trashinfo",
              "[Trash Info]\nPath=/home/u/My%20Report.txt\nDeletionDate=2024-01-02T03:04:05\n");
    // Has no record below info, so it is shown under the name it has in the trash.
    tree.dir("home/.local/share/Trash/files/old folder");
    ComPtr<IShellFolder> desktop = Desktop();
    ScopedPidl trashList = Special(CSIDL_BITBUCKET);
    ComPtr<IShellFolder> trash = Bind(desktop.Get(), trashList.get());
    EXPECT_EQ(SortedNames(trash.Get(), SHCONTF_NONFOLDERS), (Names{"old folder", "My Report.txt"}))
        << "a trashed folder sorts before files, entries show their former names";
    EXPECT_EQ(SortedNames(trash.Get(), SHCONTF_FOLDERS), Names{})
        << "trashed entries are not browsed";

    ScopedPidl entry;
    // The name within the trash is used here, not the "My Report.txt" that is displayed, since
    // several entries may share a former name.
    ASSERT_TRUE(ParsePath(desktop.Get(), "trash:///report.txt", entry.out(), false));
    EXPECT_EQ(PidlCount(entry.get()), 2u);
    EXPECT_EQ(GetItemName(trash.Get(), ItemAt(entry.get(), 1), SHGDN_FORPARSING),
              "trash:///report.txt");
    // Although the entry is a file on disk, its place inside the trash is not given out as a path.
    EXPECT_EQ(PidlToPath(entry.get()), "");
    LPCITEMIDLIST e = ItemAt(entry.get(), 1);
    uint32_t a = kTreeAttributeMask;
    ASSERT_EQ(trash->GetAttributesOf(1, &e, &a), S_OK);
    // Matches the empty path: the entry is neither a folder nor part of the file system to the
    // tree, but it has properties to show.
    EXPECT_FALSE(a & (SFGAO_FILESYSTEM | SFGAO_FOLDER));
    EXPECT_TRUE(a & SFGAO_HASPROPSHEET);
}

TEST_F(DesktopTest, SpecialFolders) {
    ScopedPidl personal = Special(CSIDL_PERSONAL);
    EXPECT_EQ(PidlToPath(personal.get()), env.home + "/Documents");
    ScopedPidl desk = Special(CSIDL_DESKTOPDIRECTORY);
    EXPECT_EQ(PidlToPath(desk.get()), env.home + "/Desktop");
    // Switched off (set to home), absent from this system, or not on disk: a failure, which
    // makes the tree use the desktop.
    for (int csidl : {CSIDL_TEMPLATES, CSIDL_CONTROLS, CSIDL_PRINTERS, CSIDL_FONTS}) {
        // Starts with a pointer that is not null, so the check below proves that a failing call
        // clears it. The value is never followed.
        LPITEMIDLIST list = reinterpret_cast<LPITEMIDLIST>(1);
        EXPECT_LT(SHGetSpecialFolderLocation(0, csidl, &list), 0) << csidl;
        EXPECT_EQ(list, nullptr);
    }
    // Once the directory exists the same question succeeds, so the earlier failure was not kept.
    tree.dir("home/.local/share/fonts");
    ScopedPidl fonts = Special(CSIDL_FONTS);
    EXPECT_EQ(PidlToPath(fonts.get()), env.home + "/.local/share/fonts");
}

// Each line of the file holds an address and, after a space, an optional label. Only local folders
// that exist become items.
TEST_F(DesktopTest, Bookmarks) {
    tree.dir("work/Project X/src");
    WriteFile(env.configHome + "/gtk-3.0/bookmarks", "file://" + root +
                                                         "/work/Project%20X Project\n"
                                                         "file://" +
                                                         root +
                                                         "/home/Documents\n"
                                                         "sftp://server/home/u\n"
                                                         "file://" +
                                                         root + "/gone\n");
    ComPtr<IShellFolder> desktop = Desktop();
    ScopedPidl favorites = Special(CSIDL_FAVORITES);
    ComPtr<IShellFolder> bookmarks = Bind(desktop.Get(), favorites.get());
    // The first line is shown by its label, the second by the last part of its path; the sftp line
    // and the folder that is gone drop out. The order is that of CompareIDs: the file names
    // Project first.
    EXPECT_EQ(SortedNames(bookmarks.Get(), SHCONTF_FOLDERS), (Names{"Documents", "Project"}));

    ScopedPidl src;
    ASSERT_EQ(
        bookmarks->ParseDisplayName(0, root + "/work/Project X/src", nullptr, &src.out(), nullptr),
        S_OK);
    // The parsed list starts below the bookmarks folder, so that folder's own list has to go in
    // front before a path can be found from the desktop.
    ScopedPidl absolute(CombinePidls(&TaskAllocator::instance(), favorites.get(), src.get()));
    EXPECT_EQ(PidlToPath(absolute.get()), root + "/work/Project X/src");
}

TEST_F(DesktopTest, Icons) {
    // Gives the icon index of an absolute list and checks on each call that the returned handle
    // stands for the one shared image list, in which the index is valid.
    auto icon = [](LPCITEMIDLIST list, uint32_t extra = 0) {
        SHFILEINFO info;
        const uintptr_t r = SHGetFileInfo(list, 0, &info, SHGFI_SYSICONINDEX | SHGFI_PIDL | extra);
        EXPECT_EQ(ShellImageList::fromHandle(r), &ShellImageList::instance());
        return info.iIcon;
    };
    ComPtr<IShellFolder> desktop = Desktop();
    ScopedPidl folder, file, stick, share, slash;
    ASSERT_TRUE(ParsePath(desktop.Get(), env.home + "/Documents", folder.out(), false));
    // Has to exist before its path is parsed below.
    tree.file("home/Documents/letter.txt");
    ASSERT_TRUE(ParsePath(desktop.Get(), env.home + "/Documents/letter.txt", file.out(), false));
    ASSERT_TRUE(ParsePath(desktop.Get(), root + "/mnt/usb stick", stick.out(), false));
    ASSERT_TRUE(ParsePath(desktop.Get(), root + "/mnt/share", share.out(), false));
    ASSERT_TRUE(ParsePath(desktop.Get(), "/", slash.out(), false));

    EXPECT_EQ(icon(folder.get()), ShellImageList::FolderIndex);
    EXPECT_EQ(icon(folder.get(), SHGFI_OPENICON), ShellImageList::FolderOpenIndex);
    EXPECT_EQ(icon(file.get()), icon(file.get(), SHGFI_OPENICON)) << "files have one icon";
    EXPECT_EQ(ShellImageList::instance().entry(icon(file.get())).iconName, "text-plain");
    // For volumes the icon follows the kind of the mount and not that of a folder, though each of
    // them is one.
    EXPECT_EQ(icon(stick.get()), ShellImageList::RemovableDriveIndex);
    EXPECT_EQ(icon(share.get()), ShellImageList::NetworkDriveIndex);
    EXPECT_EQ(icon(slash.get()), ShellImageList::DriveIndex);
    ScopedPidl trash = Special(CSIDL_BITBUCKET), drives = Special(CSIDL_DRIVES);
    EXPECT_EQ(icon(trash.get()), ShellImageList::TrashIndex);
    WriteFile(env.trashDir + "/files/x", "");
    // The same list now gives the icon of the full trash, so the state is looked up at each call
    // and not stored in the item.
    EXPECT_EQ(icon(trash.get()), ShellImageList::TrashFullIndex);
    EXPECT_EQ(icon(drives.get()), ShellImageList::ComputerIndex);
    ScopedPidl empty = Special(CSIDL_DESKTOP);
    // The empty list stands for the desktop, and asking for the small size leaves the index as it
    // is.
    EXPECT_EQ(icon(empty.get(), SHGFI_SMALLICON), ShellImageList::DesktopIndex);
    EXPECT_EQ(ShellImageList::overlayIconName(2), "emblem-symbolic-link");

    SHFILEINFO info;
    // Without SHGFI_SYSICONINDEX there is no image list to return, so success is a plain 1.
    EXPECT_EQ(
        SHGetFileInfo(stick.get(), 0, &info, SHGFI_PIDL | SHGFI_DISPLAYNAME | SHGFI_ATTRIBUTES),
        1u);
    EXPECT_EQ(info.szDisplayName, "USB KEY");
    EXPECT_TRUE(info.dwAttributes & SFGAO_REMOVABLE);
    // The first argument is taken for a list only with SHGFI_PIDL; without it the call gives 0.
    EXPECT_EQ(SHGetFileInfo(stick.get(), 0, &info, SHGFI_SYSICONINDEX), 0u)
        << "lists need SHGFI_PIDL";
}

// An unusable answer to a normal name leads to a second question for the parsing name. A parsing
// name has nothing to fall back on and ends as an empty string.
TEST(ItemNames, FallBackToTheParsingNameForNormalNamesOnly) {
    auto folder = MakeCom<ScriptedFolder>();
    std::vector<uint32_t> asked;
    folder->names = [&](uint32_t flags, STRRET* name) {
        // Notes the kind of each question, so the test sees the order of the calls as well as the
        // result.
        asked.push_back(flags);
        if (flags == SHGDN_FORPARSING)
            return SetStrRet(*name, "/parsing/name");
        name->uType = STRRET_WSTR; // a wide-string answer without a string
        // The call reports success, so the reader has to notice the null pointer itself and treat
        // it as no name.
        name->pOleStr = nullptr;
        return S_OK;
    };
    EXPECT_EQ(GetItemName(folder.Get(), nullptr, SHGDN_NORMAL), "/parsing/name");
    EXPECT_EQ(asked, (std::vector<uint32_t>{SHGDN_NORMAL, SHGDN_FORPARSING}));
    asked.clear();
    folder->names = [&](uint32_t flags, STRRET* name) {
        asked.push_back(flags);
        name->uType = 7; // not a kind of name
        return S_OK;
    };
    EXPECT_EQ(GetItemName(folder.Get(), nullptr, SHGDN_FORPARSING), "");
    // A single entry: asking again with the same flags would bring nothing new.
    EXPECT_EQ(asked, (std::vector<uint32_t>{SHGDN_FORPARSING}));
}

TEST(ItemNames, ReadsEveryKindOfName) {
    auto folder = MakeCom<ScriptedFolder>();
    // Taken before any name is read, so a block that is left over afterwards shows up as a
    // difference.
    const size_t before = TaskAllocator::instance().LiveBlocks();
    const std::string longName(400, 'n');
    // A text this long goes to the heap, and whoever reads the name has to free it.
    folder->names = [&](uint32_t, STRRET* name) { return SetStrRet(*name, longName); };
    EXPECT_EQ(GetItemName(folder.Get(), nullptr, SHGDN_NORMAL), longName) << "heap text, freed";
    EXPECT_EQ(TaskAllocator::instance().LiveBlocks(), before);
    folder->names = [&](uint32_t, STRRET* name) { return SetStrRet(*name, "short"); };
    EXPECT_EQ(GetItemName(folder.Get(), nullptr, SHGDN_NORMAL), "short");

    // An offset into the list; the text never runs past the list.
    const uint8_t bytes[] = {7, 0, 'x', 'n', 'a', 'm', 'e', 0, 0};
    folder->names = [&](uint32_t, STRRET* name) {
        name->uType = STRRET_OFFSET;
        // Counted from the first byte of the list, so the text begins at 'n' and leaves out the
        // 'x' before it.
        name->uOffset = 3;
        return S_OK;
    };
    EXPECT_EQ(GetItemName(folder.Get(), reinterpret_cast<LPCITEMIDLIST>(bytes), SHGDN_NORMAL),
              "name");
}

TEST(ItemNames, ParsePathWithNormalizingCallsNoFolderForRelativePaths) {
    auto folder = MakeCom<ScriptedFolder>();
    // Not null at first, so that the checks show ParsePath clearing it on failure.
    LPITEMIDLIST list = reinterpret_cast<LPITEMIDLIST>(1);
    for (const char* path : {"", "docs/x"}) {
        EXPECT_FALSE(ParsePath(folder.Get(), path, list, true)) << path;
        EXPECT_EQ(list, nullptr);
    }
    // With normalizing on, an empty or relative path is turned down before the folder is asked.
    EXPECT_EQ(folder->parseCalls, 0);
    // An absolute path does reach the folder. It fails here too, but only because the scripted
    // folder refuses every path, and the counter tells the two cases apart.
    EXPECT_FALSE(ParsePath(folder.Get(), "/", list, true));
    EXPECT_EQ(folder->parseCalls, 1);
}
