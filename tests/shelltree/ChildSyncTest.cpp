// SPDX-License-Identifier: GPL-3.0-or-later
// A reading set against a folder's children without any widget: the tree's filters, which
// children stay, go or are new, and where the new ones go.

#include "ChildSync.h"
#include "ScriptedFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace listavo;
using namespace treetest;

namespace {

constexpr uint32_t kFolder = SFGAO_FOLDER | SFGAO_FILESYSTEM;
constexpr uint32_t kFile = SFGAO_FILESYSTEM;
constexpr uint32_t kVirtual = SFGAO_FOLDER;

// Items of names, freed with the set.
class Items {
public:
    ~Items() {
        for (LPITEMIDLIST p : lists_)
            FreePidl(&TaskAllocator::instance(), p);
    }
    LPCITEMIDLIST operator()(const std::string& name) {
        lists_.push_back(NameItem(name));
        return lists_.back();
    }
    ReadItem Read(const std::string& name, uint32_t attributes = kFolder, uint32_t order = 0) {
        ReadItem r;
        r.item = ScopedPidl::Copy((*this)(name));
        r.attributes = attributes;
        r.parsingName = "/some/folder/" + name;
        r.order = order;
        return r;
    }

private:
    std::vector<LPITEMIDLIST> lists_;
};

TEST(ChildSyncTest, TheTreesFiltersTakeItems) {
    Items item;
    std::vector<std::string> asked;
    ChildFilter shown;
    shown.virtualFolders = false;
    shown.files = true;
    shown.useMasks = true;
    shown.masks = {"*.txt", "*.md"};
    shown.fileAdd = [&](const std::string& name, uint32_t, bool& allow) {
        asked.push_back(name);
        allow = name.find("secret") == std::string::npos;
    };
    const struct {
        const char* name;
        uint32_t attributes;
        bool taken;
    } cases[] = {
        {"docs", kFolder, true},       // folders pass the masks and the hook
        {"Computer", kVirtual, false}, // outside the file system
        {"a.TXT", kFile, true},        // masks without regard to case
        {"a.txt.bak", kFile, false},   // the mask is on the whole name
        {"notes.md", kFile, true},     // any mask of the list
        {"secret.txt", kFile, false},  // the hook turns it down
        {"home", kFolder | SFGAO_FILESYSANCESTOR, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shown.Accepts(item.Read(c.name, c.attributes)), c.taken);
    }
    // Only files that passed the masks are asked about.
    EXPECT_EQ(asked, (std::vector<std::string>{"/some/folder/a.TXT", "/some/folder/notes.md",
                                               "/some/folder/secret.txt"}));

    ChildFilter folders; // the defaults: virtual folders shown, files not filtered
    EXPECT_TRUE(folders.Accepts(item.Read("Computer", kVirtual)));
    EXPECT_TRUE(folders.Accepts(item.Read("a.doc", kFile)));
}

TEST(ChildSyncTest, EachChildStaysForOneItemTheRestAreNewOrGo) {
    Items item;
    ChildFilter filter;
    filter.files = true;
    filter.useMasks = true;
    filter.masks = {"*.txt"};
    // Two children of the same bytes, from an enumeration that gave the item twice.
    ChildSync sync({item("a"), item("b.txt"), item("a"), item("c"), item("d.txt")}, filter);
    const auto take = [&](const std::string& name, uint32_t attributes = kFolder) {
        const ChildSync::Taken t = sync.Take(item.Read(name, attributes));
        return t.taken ? (t.row >= 0 ? "row " + std::to_string(t.row)
                                     : "new " + std::to_string(t.number))
                       : std::string("not taken");
    };
    EXPECT_EQ(take("c"), "row 3");
    EXPECT_EQ(take("x"), "new 0");
    EXPECT_EQ(take("a"), "row 0");
    EXPECT_EQ(take("a"), "row 2");
    EXPECT_EQ(take("a"), "new 1") << "a third copy is a child of its own";
    // A child whose item the masks now turn down goes.
    EXPECT_EQ(take("d.txt", kFile), "row 4");
    EXPECT_EQ(take("b.txt", kFile | SFGAO_FOLDER), "row 1") << "folders ignore the masks";
    EXPECT_EQ(take("e.doc", kFile), "not taken");
    EXPECT_EQ(sync.NewCount(), 2u);
    EXPECT_TRUE(sync.Gone().empty());

    ChildSync masked({item("a"), item("b.txt"), item("c.doc")}, filter);
    masked.Take(item.Read("c.doc", kFile));
    masked.Take(item.Read("a"));
    EXPECT_EQ(masked.Gone(), (std::vector<int>{2, 1})) << "from the last row to the first";
}

TEST(ChildSyncTest, NewChildrenGoToThePlacesOfTheirClasses) {
    Items item;
    // Kept in order: the new ones are inserted where their classes put them, equal classes
    // in the order they came and after the kept ones of that class.
    {
        ChildSync sync({item("b"), item("d"), item("gone")}, {});
        sync.Take(item.Read("e", kFolder, 5));
        sync.Take(item.Read("d", kFolder, 4));
        sync.Take(item.Read("a", kFolder, 1));
        sync.Take(item.Read("b", kFolder, 2));
        sync.Take(item.Read("d2", kFolder, 4));
        const ChildPlacement p = sync.Place();
        EXPECT_EQ(p.added, (std::vector<size_t>{1, 2, 0})) << "a, d2, e";
        EXPECT_FALSE(p.insertion.reorderAll);
        EXPECT_EQ(p.insertion.runs, (std::vector<std::pair<int, int>>{{0, 1}, {2, 2}}));
        EXPECT_TRUE(p.all.empty());
    }
    // Kept ones out of order: every child by its class, the kept ones by their rows.
    {
        ChildSync sync({item("b"), item("gone"), item("a")}, {});
        sync.Take(item.Read("a", kFolder, 1));
        sync.Take(item.Read("c", kFolder, 3));
        sync.Take(item.Read("b", kFolder, 2));
        sync.Take(item.Read("a2", kFolder, 1));
        const ChildPlacement p = sync.Place();
        ASSERT_TRUE(p.insertion.reorderAll);
        std::vector<std::string> order;
        for (const ChildPlacement::Slot& s : p.all)
            order.push_back((s.isNew ? "new " : "row ") + std::to_string(s.index));
        EXPECT_EQ(order, (std::vector<std::string>{"row 2", "new 1", "row 0", "new 0"}));
    }
}

} // namespace
