// SPDX-License-Identifier: GPL-3.0-or-later
// File-system folders: enumeration, attributes, identity of items, order, names, parsing and
// renaming, in a temporary tree.

#include "ShellFixture.h"

#include "ItemData.h"
#include "PathUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace listavo;
using namespace listavo::test;

namespace {

using Names = std::vector<std::string>;

// Each test works on the tree built in SetUp through `folder`, the shell folder of `data`. The
// tree holds ten entries, four folders and six others. The helpers parse an item anew from its
// name on each call, so a test that changes the tree sees the state of that moment.
class FileSystemFolderTest : public ShellFixture {
protected:
    // The base set-up has to come first: `root` and `tree` are used right after it.
    void SetUp() override {
        ShellFixture::SetUp();
        data = root + "/data";
        // Sub holds a folder, Empty holds nothing and OnlyFiles holds one file, which gives
        // has-subfolder its one yes and two different noes.
        tree.dir("data/Sub/Inner");
        tree.dir("data/.hidden");
        tree.dir("data/Empty");
        tree.file("data/OnlyFiles/x.txt");
        // Size and time are chosen so that each column gives another order: by name a, B, c; by
        // size B (20), c (100), a (300); by date a, c, B.
        tree.file("data/a.txt", 300, 1000000);
        tree.file("data/B.txt", 20, 3000000);
        tree.file("data/c.log", 100, 2000000);
        tree.file("data/.dot.txt");
        // The target is relative to the link's own folder, so it leads to data/a.txt.
        tree.link("a.txt", "data/link");
        ::mkfifo((data + "/fifo").c_str(), 0644);
        folder = FolderOf(data);
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests use
        // `folder` without checking it again.
        ASSERT_TRUE(folder);
    }

    // The item of `name` in the data folder.
    ScopedPidl Item(const std::string& name) {
        ScopedPidl item;
        uint32_t eaten = 0;
        // A fatal assertion works only in functions returning void. Here a failed parse marks the
        // test as failed and the list goes back as the parse left it.
        EXPECT_EQ(folder->ParseDisplayName(0, name, &eaten, &item.out(), nullptr), S_OK) << name;
        return item;
    }

    // `a` carries the question in and the answer out: the bits asked for go in, and the call
    // leaves those that the item has.
    uint32_t Attributes(const std::string& name, uint32_t requested = kTreeAttributeMask) {
        ScopedPidl item = Item(name);
        LPCITEMIDLIST list = item.get();
        uint32_t a = requested;
        EXPECT_EQ(folder->GetAttributesOf(1, &list, &a), S_OK) << name;
        return a;
    }

    // Brings CompareIDs down to -1, 0 or 1. The column number chooses the key: 0 name, 1 size, 2
    // type, 3 date.
    int Compare(uint32_t column, const std::string& a, const std::string& b) {
        ScopedPidl x = Item(a), y = Item(b);
        return CompareResultCode(folder->CompareIDs(column, x.get(), y.get()));
    }

    std::string data;
    ComPtr<IShellFolder> folder;
};

// True only if every bit of `mask` is set. To show that several bits are all absent, ask for them
// one at a time: a negated Has with two bits would already pass when just one is missing.
bool Has(uint32_t a, uint32_t mask) {
    return (a & mask) == mask;
}

} // namespace

TEST_F(FileSystemFolderTest, EnumeratesWhatTheFlagsAskFor) {
    // Lists are compared whole, order included. The expected names stand in byte order, which puts
    // B (0x42) before a (0x61).
    EXPECT_EQ(EnumNames(folder.Get(), SHCONTF_FOLDERS), (Names{"Empty", "OnlyFiles", "Sub"}));
    EXPECT_EQ(EnumNames(folder.Get(), SHCONTF_FOLDERS | SHCONTF_INCLUDEHIDDEN),
              (Names{".hidden", "Empty", "OnlyFiles", "Sub"}));
    // Everything that is no folder counts here, the fifo and the link too; .dot.txt is held back
    // because hidden entries were not asked for.
    EXPECT_EQ(EnumNames(folder.Get(), SHCONTF_NONFOLDERS),
              (Names{"B.txt", "a.txt", "c.log", "fifo", "link"}));
    // The four folders and five other entries from above, plus .dot.txt.
    EXPECT_EQ(EnumNames(folder.Get(), SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN)
                  .size(),
              10u);

    // Several at a time, and Reset starts again.
    ComPtr<IEnumIDList> e;
    ASSERT_EQ(folder->EnumObjects(0, SHCONTF_FOLDERS, e), S_OK);
    LPITEMIDLIST items[5] = {};
    uint32_t fetched = 0;
    // S_FALSE says that fewer items came than the five asked for; `fetched` tells how many slots
    // are filled, and the caller must free those.
    EXPECT_EQ(e->Next(5, items, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 3u);
    for (uint32_t i = 0; i < fetched; ++i)
        FreePidl(&TaskAllocator::instance(), items[i]);
    EXPECT_EQ(e->Reset(), S_OK);
    // Two of the three folders are left to give after the reset, so the full number asked for
    // arrives and the result is S_OK.
    EXPECT_EQ(e->Next(2, items, &fetched), S_OK);
    for (uint32_t i = 0; i < fetched; ++i)
        FreePidl(&TaskAllocator::instance(), items[i]);
}

TEST_F(FileSystemFolderTest, ManySubfoldersReadForTheFirstTimeAnswerWhetherTheyHaveSubfolders) {
    // Enough fresh subfolders that the answers are worked out ahead on a second thread,
    // asked as the tree asks: each item's attributes right after it was handed out.
    constexpr int kFolders = 1500;
    // Five digits for every number, f10000 to f11499, keep text order and number order the same
    // and let the loop below get `i` back from the name.
    const auto name = [](int i) { return "f" + std::to_string(10000 + i); };
    const auto has = [](int i) { return i % 7 == 0; }; // every 11th has a hidden one only
    for (int i = 0; i < kFolders; ++i) {
        tree.dir("data/many/" + name(i));
        // Folder 11 gets only a hidden subfolder and must answer no. Folder 77, a multiple of both
        // 7 and 11, takes the first branch and must answer yes.
        if (has(i))
            tree.dir("data/many/" + name(i) + "/inner");
        else if (i % 11 == 0)
            tree.dir("data/many/" + name(i) + "/.hidden");
    }
    ComPtr<IShellFolder> many = FolderOf(data + "/many");
    ASSERT_TRUE(many);
    ComPtr<IEnumIDList> e;
    ASSERT_EQ(many->EnumObjects(0, SHCONTF_FOLDERS, e), S_OK);
    int seen = 0, wrong = 0;
    // With one item at a time the count may be null; the loop ends at the first result other than
    // S_OK. The item belongs to the caller and is freed only after its attributes were read.
    for (LPITEMIDLIST item = nullptr; e->Next(1, &item, nullptr) == S_OK; ++seen) {
        const std::string n = GetItemName(many.Get(), item, SHGDN_FORPARSING | SHGDN_INFOLDER);
        // Drops the leading f and the offset: "f10077" gives 77.
        const int i = std::stoi(n.substr(1)) - 10000;
        LPCITEMIDLIST list = item;
        uint32_t a = kTreeAttributeMask;
        EXPECT_EQ(many->GetAttributesOf(1, &list, &a), S_OK);
        // A mismatch does not stop the loop, so one run shows every folder that was answered
        // wrongly, numbered by `wrong`.
        if (Has(a, SFGAO_HASSUBFOLDER) != has(i))
            ADD_FAILURE() << n << " wrong " << ++wrong;
        FreePidl(&TaskAllocator::instance(), item);
    }
    // Without this count an enumeration that stopped early would pass, since the loop checks only
    // the items it receives.
    EXPECT_EQ(seen, kFolders);
}

TEST_F(FileSystemFolderTest, UnreadableOrVanishedFoldersEnumerateAsEmpty) {
    // The folder object is made while the directory still exists and outlives it; enumerating it
    // must then give nothing instead of failing.
    ComPtr<IShellFolder> sub = FolderOf(data + "/Sub");
    ASSERT_TRUE(sub);
    std::filesystem::remove_all(data + "/Sub");
    EXPECT_EQ(EnumNames(sub.Get(), SHCONTF_FOLDERS | SHCONTF_NONFOLDERS), Names{});

    // Permission bits do not hold back the superuser, so the check has to run through
    // AsOrdinaryUser to mean anything.
    tree.mode("data/OnlyFiles", 0);
    EXPECT_TRUE(AsOrdinaryUser(tree.root(), [&] {
        ComPtr<IShellFolder> locked = FolderOf(data + "/OnlyFiles");
        // A folder that could not be opened at all must not pass for an empty one, hence the test
        // of `locked` first.
        return locked && EnumNames(locked.Get(), SHCONTF_FOLDERS | SHCONTF_NONFOLDERS).empty();
    }));
    // The folder has to be readable again for whatever lists the tree later, such as its removal.
    tree.mode("data/OnlyFiles", 0755);
}

TEST_F(FileSystemFolderTest, Attributes) {
    const uint32_t sub = Attributes("Sub");
    EXPECT_TRUE(Has(sub, SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR |
                             SFGAO_HASSUBFOLDER | SFGAO_CANRENAME | SFGAO_CANDELETE |
                             SFGAO_DROPTARGET | SFGAO_HASPROPSHEET));
    // Three separate questions, since Has with all three bits would be false as soon as one of
    // them is missing.
    EXPECT_FALSE(Has(sub, SFGAO_LINK) || Has(sub, SFGAO_GHOSTED) || Has(sub, SFGAO_SHARE));
    // Has-subfolder needs a folder among the entries; files do not count.
    EXPECT_FALSE(Has(Attributes("Empty"), SFGAO_HASSUBFOLDER));
    EXPECT_FALSE(Has(Attributes("OnlyFiles"), SFGAO_HASSUBFOLDER));
    // Only what was asked for comes back.
    EXPECT_EQ(Attributes("Sub", SFGAO_FOLDER | SFGAO_LINK), SFGAO_FOLDER);

    const uint32_t file = Attributes("a.txt");
    EXPECT_TRUE(Has(file, SFGAO_FILESYSTEM | SFGAO_CANRENAME));
    // Only folders take drops here; a plain file must not offer itself as a target.
    EXPECT_FALSE(Has(file, SFGAO_FOLDER) || Has(file, SFGAO_DROPTARGET));
    const uint32_t link = Attributes("link");
    EXPECT_TRUE(Has(link, SFGAO_LINK | SFGAO_FILESYSTEM));
    EXPECT_FALSE(Has(link, SFGAO_FOLDER)) << "links are never followed";
    EXPECT_TRUE(Has(Attributes(".hidden"), SFGAO_GHOSTED | SFGAO_FOLDER));

    // A Samba user share of the folder.
    WriteFile(env.userShares + "/sub", "#VERSION 2\npath=" + data + "/Sub\nsharename=sub\n");
    // The same `folder` answered above that Sub is not shared, so the answer has to follow a share
    // file written in the meantime. The path in that file names Sub alone, so Empty stays
    // unshared.
    EXPECT_TRUE(Has(Attributes("Sub"), SFGAO_SHARE));
    EXPECT_FALSE(Has(Attributes("Empty"), SFGAO_SHARE));

    // Several items: what they all have.
    ScopedPidl a = Item("Sub"), b = Item("a.txt");
    // The array only borrows the lists; `a` and `b` keep owning them and must outlive the call.
    LPCITEMIDLIST both[] = {a.get(), b.get()};
    uint32_t common = kTreeAttributeMask;
    EXPECT_EQ(folder->GetAttributesOf(2, both, &common), S_OK);
    // The result is the intersection: both items lie in the file system, but only Sub is a folder,
    // so that bit drops out.
    EXPECT_TRUE(Has(common, SFGAO_FILESYSTEM));
    EXPECT_FALSE(Has(common, SFGAO_FOLDER));

    // Validation finds a vanished item; count 0 is accepted.
    ::unlink((data + "/c.log").c_str());
    ScopedPidl gone;
    // The item is made while B.txt still exists. It stays well formed after the file is deleted,
    // so only a look at the disk can tell that it is stale.
    ASSERT_EQ(folder->ParseDisplayName(0, "B.txt", nullptr, &gone.out(), nullptr), S_OK);
    ::unlink((data + "/B.txt").c_str());
    LPCITEMIDLIST goneList = gone.get();
    uint32_t v = SFGAO_VALIDATE | SFGAO_FILESYSTEM;
    // Failing results are negative. The attributes are cleared as well, so a caller that overlooks
    // the result finds no bits set.
    EXPECT_LT(folder->GetAttributesOf(1, &goneList, &v), 0);
    EXPECT_EQ(v, 0u);
    uint32_t validate = SFGAO_VALIDATE;
    EXPECT_EQ(folder->GetAttributesOf(0, nullptr, &validate), S_OK);
}

TEST_F(FileSystemFolderTest, FolderWithoutWriteAccessForbidsRenaming) {
    // Mode 0555 leaves reading and searching but takes writing away. Renaming or deleting an entry
    // needs write access to the folder that contains it, so it is Inner that loses these
    // abilities.
    tree.mode("data/Sub", 0555);
    EXPECT_TRUE(AsOrdinaryUser(tree.root(), [&] {
        ComPtr<IShellFolder> sub = FolderOf(data + "/Sub");
        ScopedPidl inner;
        // Parsing must still work, as it needs no write access. Returning false fails the outer
        // expectation.
        if (!sub || sub->ParseDisplayName(0, "Inner", nullptr, &inner.out(), nullptr) != S_OK)
            return false;
        LPCITEMIDLIST list = inner.get();
        uint32_t a = kTreeAttributeMask;
        // All three bits must be absent, and the rename itself must be refused too: the attributes
        // only tell a caller what to offer, they do not stop a call.
        return sub->GetAttributesOf(1, &list, &a) == S_OK && (a & SFGAO_FOLDER) &&
               !(a & (SFGAO_CANRENAME | SFGAO_CANDELETE | SFGAO_DROPTARGET)) &&
               FAILED(sub->SetNameOf(0, inner.get(), "Other", 0, nullptr));
    }));
    tree.mode("data/Sub", 0755);
}

TEST_F(FileSystemFolderTest, ItemBytesFollowTheItemsIdentity) {
    // Enumerated and parsed items of an unchanged entry have the same bytes.
    ScopedPidl parsed = Item("Sub");
    ComPtr<IEnumIDList> e;
    ASSERT_EQ(folder->EnumObjects(0, SHCONTF_FOLDERS, e), S_OK);
    bool found = false;
    for (LPITEMIDLIST item = nullptr; e->Next(1, &item, nullptr) == S_OK;) {
        // Once true, `found` stays true, and the loop runs on so that each remaining item is
        // freed.
        found |= ItemEquals(0, item, parsed.get());
        FreePidl(&TaskAllocator::instance(), item);
    }
    EXPECT_TRUE(found);

    // A folder keeps its bytes when its contents change ...
    tree.file("data/Sub/new.txt", 5);
    // Adding an entry changes the folder's modification time, so this passes only if that time
    // leaves no trace in the item.
    EXPECT_TRUE(ItemEquals(0, Item("Sub").get(), parsed.get()));
    // ... but not when it is replaced by another folder of the same name,
    ::mkdir((data + "/Sub2").c_str(), 0755);
    // Sub2 exists before Sub is removed, so the two cannot have the same inode number. A folder
    // made after the removal might be given the freed number again.
    std::filesystem::remove_all(data + "/Sub");
    ::rename((data + "/Sub2").c_str(), (data + "/Sub").c_str());
    EXPECT_FALSE(ItemEquals(0, Item("Sub").get(), parsed.get()));
    // ... nor when renamed.
    ScopedPidl before = Item("Empty");
    ::rename((data + "/Empty").c_str(), (data + "/Vacant").c_str());
    // It is still the same directory on disk, but the item contains its name, and that has
    // changed.
    EXPECT_FALSE(ItemEquals(0, Item("Vacant").get(), before.get()));
    // A file written to is a changed item.
    ScopedPidl file = Item("a.txt");
    // Shows first that parsing an untouched file twice gives equal bytes, so the difference below
    // comes from the write.
    EXPECT_TRUE(ItemEquals(0, Item("a.txt").get(), file.get()));
    // One byte longer with the same time as before: the change must be noticed even when the
    // modification time does not tell.
    tree.file("data/a.txt", 301, 1000000);
    EXPECT_FALSE(ItemEquals(0, Item("a.txt").get(), file.get()));
}

TEST_F(FileSystemFolderTest, CompareIDs) {
    EXPECT_EQ(Compare(0, "Sub", "Sub"), 0);
    EXPECT_EQ(Compare(0, "Sub", "a.txt"), -1) << "folders before files";
    EXPECT_EQ(Compare(0, "a.txt", "Sub"), 1);
    // By bytes B (0x42) would come before a (0x61); with case ignored, a comes before b.
    EXPECT_EQ(Compare(0, "a.txt", "B.txt"), -1) << "letter case ignored";
    EXPECT_EQ(Compare(0, "Empty", "OnlyFiles"), -1);
    // Size, type and date order files; folders stay before them.
    EXPECT_EQ(Compare(1, "B.txt", "c.log"), -1);
    // 300 bytes against 100, the opposite of their order by name.
    EXPECT_EQ(Compare(1, "a.txt", "c.log"), 1);
    EXPECT_EQ(Compare(1, "Sub", "B.txt"), -1);
    // By name the result would be 1; it is the type that puts c.log ahead.
    EXPECT_EQ(Compare(2, "c.log", "a.txt"), -1);
    EXPECT_EQ(Compare(2, "a.txt", "B.txt"), -1) << "same type: by name";
    EXPECT_EQ(Compare(3, "a.txt", "c.log"), -1);
    EXPECT_EQ(Compare(3, "B.txt", "c.log"), 1);

    // Absolute lists through the desktop, several levels deep.
    ComPtr<IShellFolder> desktop = Desktop();
    ScopedPidl x, y, x2;
    ASSERT_TRUE(ParsePath(desktop.Get(), data + "/Sub/Inner", x.out(), false));
    ASSERT_TRUE(ParsePath(desktop.Get(), data + "/Sub", y.out(), false));
    ASSERT_TRUE(ParsePath(desktop.Get(), data + "/Sub/Inner", x2.out(), false));
    // `x` and `x2` come from separate parses, so they are equal by content and not by address.
    // Equality is the whole result 0, hence S_OK.
    EXPECT_EQ(desktop->CompareIDs(0, x.get(), x2.get()), S_OK);
    // `y` is the beginning of `x`; the list that ends first sorts first.
    EXPECT_EQ(CompareResultCode(desktop->CompareIDs(0, y.get(), x.get())), -1)
        << "a parent before its children";
}

TEST_F(FileSystemFolderTest, DisplayNamesAndPaths) {
    ScopedPidl item = Item("a.txt");
    STRRET name;
    ASSERT_EQ(folder->GetDisplayNameOf(item.get(), SHGDN_NORMAL, &name), S_OK);
    // The result holds only a position inside the item, which is why StrRetToString needs the item
    // as well and the item must live until the name is read.
    EXPECT_EQ(name.uType, STRRET_OFFSET) << "the name lies in the item";
    EXPECT_EQ(StrRetToString(name, item.get()), "a.txt");
    EXPECT_EQ(GetItemName(folder.Get(), item.get(), SHGDN_FORPARSING), data + "/a.txt");
    EXPECT_EQ(GetItemName(folder.Get(), item.get(), SHGDN_FORPARSING | SHGDN_INFOLDER), "a.txt");
    // No item means the folder itself.
    EXPECT_EQ(GetItemName(folder.Get(), nullptr, SHGDN_FORPARSING), data);

    // A deeper relative list: the name of its last item, the offset counted from its start.
    ScopedPidl deep;
    ASSERT_EQ(folder->ParseDisplayName(0, "Sub/Inner", nullptr, &deep.out(), nullptr), S_OK);
    EXPECT_EQ(PidlCount(deep.get()), 2u);
    EXPECT_EQ(GetItemName(folder.Get(), deep.get(), SHGDN_NORMAL), "Inner");
    // The path covers every level of the list, while the plain name above is that of the last item
    // alone.
    EXPECT_EQ(GetItemName(folder.Get(), deep.get(), SHGDN_FORPARSING), data + "/Sub/Inner");

    ScopedPidl absolute;
    ASSERT_TRUE(ParsePath(Desktop().Get(), data + "/Sub/Inner", absolute.out(), false));
    EXPECT_EQ(PidlToPath(absolute.get()), data + "/Sub/Inner");
    ScopedPidl fsRoot;
    ASSERT_TRUE(ParsePath(Desktop().Get(), "/", fsRoot.out(), false));
    EXPECT_EQ(PidlCount(fsRoot.get()), 2u) << "Computer, then the volume";
    EXPECT_EQ(PidlToPath(fsRoot.get()), "/");
    EXPECT_EQ(PidlToPath(nullptr), "");
}

TEST_F(FileSystemFolderTest, Parsing) {
    ComPtr<IShellFolder> desktop = Desktop();
    ScopedPidl list;
    // A missing path is refused, or with normalising becomes its deepest existing folder.
    EXPECT_FALSE(ParsePath(desktop.Get(), data + "/Sub/NoSuch/Deeper", list.out(), false));
    EXPECT_EQ(list.get(), nullptr);
    // NoSuch is the first part that does not exist, so the result stops at Sub.
    ASSERT_TRUE(ParsePath(desktop.Get(), data + "/Sub/NoSuch/Deeper", list.out(), true));
    EXPECT_EQ(PidlToPath(list.get()), data + "/Sub");
    // ".." is taken out of absolute paths but refused in names relative to a folder.
    ASSERT_TRUE(ParsePath(desktop.Get(), data + "/Sub/../OnlyFiles", list.out(), false));
    EXPECT_EQ(PidlToPath(list.get()), data + "/OnlyFiles");
    // Taken apart, this name would lead to a.txt, which exists; the refusal therefore comes from
    // the ".." and not from a missing file.
    EXPECT_LT(folder->ParseDisplayName(0, "Sub/../a.txt", nullptr, &list.out(), nullptr), 0);
    EXPECT_LT(folder->ParseDisplayName(0, "", nullptr, &list.out(), nullptr), 0);
    // Through a link to a folder: the path of the folder itself.
    tree.link("Sub", "data/toSub");
    ASSERT_TRUE(ParsePath(desktop.Get(), data + "/toSub/Inner", list.out(), false));
    EXPECT_EQ(PidlToPath(list.get()), data + "/Sub/Inner");
    // Attributes come along when asked for.
    uint32_t attributes = SFGAO_FOLDER | SFGAO_VALIDATE;
    uint32_t eaten = 0;
    // `attributes` is read as the request and overwritten with the answer, so it must be set
    // before the call.
    ASSERT_EQ(folder->ParseDisplayName(0, "Sub", &eaten, &list.out(), &attributes), S_OK);
    // SFGAO_VALIDATE asks for a check and describes no item, so it does not come back.
    EXPECT_EQ(attributes, SFGAO_FOLDER);
    // Counts the characters used up, here all three of "Sub".
    EXPECT_EQ(eaten, 3u);
}

TEST_F(FileSystemFolderTest, LongPathsParseWhole) {
    // Paths of any length parse whole, far beyond 300 characters.
    std::string rel = "data";
    // Six parts of 71 characters with their slash, plus "data", make 430 even before the root is
    // added. Each name stays well below the usual limit of 255 bytes, so only the whole path is
    // long.
    for (int i = 0; i < 6; ++i)
        rel += "/" + std::string(70, static_cast<char>('a' + i));
    tree.dir(rel);
    const std::string path = root + "/" + rel;
    ASSERT_GT(path.size(), 400u);
    ScopedPidl list;
    // With normalising on, a path cut short could still succeed by ending at an existing parent;
    // only comparing the whole path below rules that out.
    ASSERT_TRUE(ParsePath(Desktop().Get(), path, list.out(), true));
    EXPECT_EQ(PidlToPath(list.get()), path);
}

TEST_F(FileSystemFolderTest, Renaming) {
    ScopedPidl item = Item("a.txt"), renamed;
    // The new item comes back in `renamed`, while `item` keeps describing a.txt, which no longer
    // exists. The check for a vanished item further down relies on that.
    ASSERT_EQ(folder->SetNameOf(0, item.get(), "z.txt", SHGDN_INFOLDER, &renamed.out()), S_OK);
    EXPECT_TRUE(std::filesystem::exists(data + "/z.txt"));
    EXPECT_FALSE(std::filesystem::exists(data + "/a.txt"));
    EXPECT_EQ(GetItemName(folder.Get(), renamed.get(), SHGDN_NORMAL), "z.txt");
    EXPECT_FALSE(ItemEquals(0, renamed.get(), item.get()));

    // Refused: a separator, dot names, an existing target, an item that is gone.
    for (const char* bad : {"x/y", "", ".", ".."})
        EXPECT_EQ(folder->SetNameOf(0, renamed.get(), bad, 0, nullptr), E_INVALIDARG) << bad;
    const HRESULT taken = folder->SetNameOf(0, renamed.get(), "B.txt", 0, nullptr);
    // A plain rename would replace an existing file. Here the call must fail with EEXIST and leave
    // both files alone, which the next two lines check; B.txt still has its own 20 bytes.
    EXPECT_EQ(ErrnoFromResult(taken), EEXIST);
    EXPECT_TRUE(std::filesystem::exists(data + "/z.txt"));
    EXPECT_EQ(std::filesystem::file_size(data + "/B.txt"), 20u);
    EXPECT_LT(folder->SetNameOf(0, item.get(), "again.txt", 0, nullptr), 0) << "a.txt is gone";

    // A folder renamed through a deeper list keeps its place in the list.
    ScopedPidl deep, deepRenamed;
    ASSERT_EQ(folder->ParseDisplayName(0, "Sub/Inner", nullptr, &deep.out(), nullptr), S_OK);
    // The returned list is relative to `folder` like the one passed in: it leads through Sub to
    // Outer and is not the single item Outer.
    ASSERT_EQ(folder->SetNameOf(0, deep.get(), "Outer", 0, &deepRenamed.out()), S_OK);
    EXPECT_EQ(GetItemName(folder.Get(), deepRenamed.get(), SHGDN_FORPARSING), data + "/Sub/Outer");
}
