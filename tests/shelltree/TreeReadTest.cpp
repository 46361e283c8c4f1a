// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a folder's children again: new children in their places among the ones that
// stay, and the window answering while a folder is read.

#include "TreeFixture.h"

#include "Gate.h"
#include "LogCapture.h"

#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>

using namespace listavo;
using namespace treetest;

namespace {

using Names_ = std::vector<std::string>;

class TreeReadTest : public TreeFixture {};

// The children's names as the tree's own sort orders them.
Names_ SortedNames(TShellTree& t, TShellnode* node) {
    const Names_ before = Names(node);
    t.SortChildren(node, false);
    Names_ sorted = Names(node);
    EXPECT_EQ(before, sorted) << "the reading left the children in the tree's order";
    return sorted;
}

TEST_F(TreeReadTest, NewChildrenGoToTheirPlacesAndTheOthersStayAsTheyWere) {
    // Names whose order is not their byte order: letter case, digits, punctuation.
    const Names_ first = {"alpha", "Beta", "delta", "Echo",  "golf", "Hotel",  "k9",
                          "k10",   "m_1",  "m-2",   "Oscar", "papa", "Quebec", "x"};
    for (const auto& n : first)
        tree.dir("w/" + n + "/inner");
    auto t = FolderTree("w");
    TShellnode* root = t->RootNode();
    ASSERT_EQ(root->Count(), int(first.size()));
    TShellnode* beta = Child(root, "Beta");
    TShellnode* papa = Child(root, "papa");
    t->Expand(beta);
    Settle(*t);
    t->Expand(papa);
    Settle(*t);
    ASSERT_TRUE(beta->Expanded());
    t->Select(papa);
    std::vector<TShellnode*> nodes;
    for (int i = 0; i < root->Count(); ++i)
        nodes.push_back(root->Item(i));

    struct Step {
        const char* what;
        Names_ made;
        Names_ removed;
    };
    const std::vector<Step> steps = {
        {"one between others", {"charlie"}, {}},
        {"at both ends", {"_first", "zulu"}, {}},
        // More places than are worth inserting one by one: the children are put in anew.
        {"between every two",
         {"alpha2", "Beta2", "charlie2", "delta2", "Echo2",   "golf2", "Hotel2", "k9a", "k10a",
          "m_1a",   "m-2a",  "Oscar2",   "papa2",  "Quebec2", "x2",    "A",      "b",   "C",
          "D",      "e",     "F",        "G",      "h",       "I",     "J",      "K",   "L",
          "M",      "N",     "O",        "P",      "q",       "R",     "S"},
         {"golf"}},
        {"made and removed at once", {"kilo", "lima"}, {"Hotel", "x2", "alpha2"}},
    };
    Names_ all = first;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        for (const auto& n : step.made) {
            tree.dir("w/" + n);
            all.push_back(n);
        }
        for (const auto& n : step.removed) {
            std::filesystem::remove_all(path("w/" + n));
            all.erase(std::find(all.begin(), all.end(), n));
        }
        t->RefreshBranch(root, false);
        Settle(*t);
        EXPECT_EQ(root->Count(), int(all.size()));
        SortedNames(*t, root);
        // The children that stay are the same nodes, open and selected as before.
        for (TShellnode* n : nodes) {
            if (t->NodeExists(n)) {
                EXPECT_EQ(n->Parent(), root) << n->Text();
            }
        }
        EXPECT_TRUE(beta->Expanded());
        EXPECT_TRUE(papa->Expanded());
        EXPECT_EQ(t->Selected(), papa);
        EXPECT_EQ(t->Path(), path("w/papa"));
    }
    Names_ expected = all;
    std::sort(expected.begin(), expected.end());
    Names_ shown = Names(root);
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, expected);
}

// A large folder read again is filed a slice at a time, the event loop running in between;
// should its children change meanwhile (one goes), what was matched no longer fits and the
// folder is read anew.
TEST_F(TreeReadTest, ALargeFolderIsFiledInSlicesAndReadAnewWhenItsChildrenChangeMeanwhile) {
    Names_ names;
    for (int i = 0; i < 1000; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "f%04d", i);
        names.push_back(name);
        tree.file("big/" + names.back());
    }
    auto t = FolderTree("big", {TF_FOLDERS, TF_NONFOLDERS});
    TShellnode* root = t->RootNode();
    ASSERT_EQ(Names(root), names);
    t->FilingSlice = std::chrono::milliseconds(0); // a slice every 256 items
    std::vector<TShellnode*> nodes;
    for (int i = 0; i < root->Count(); ++i)
        nodes.push_back(root->Item(i));

    // Something queued while the items are filed runs before the filing has ended.
    int calls = 0;
    bool ranWhileFiled = false;
    t->OnFileAdd = [&](const std::string&, uint32_t, bool&) {
        if (++calls == 10)
            QMetaObject::invokeMethod(
                t.get(), [&] { ranWhileFiled = t->IsReading(root); }, Qt::QueuedConnection);
    };
    tree.file("big/f0500a");
    t->RefreshBranch(root, false);
    Settle(*t);
    EXPECT_TRUE(ranWhileFiled);
    Names_ more = names;
    more.insert(more.begin() + 501, "f0500a");
    EXPECT_EQ(Names(root), more);
    for (size_t i = 0; i < nodes.size(); ++i)
        ASSERT_EQ(root->Item(int(i < 501 ? i : i + 1)), nodes[i]) << "kept children stay";

    // A child goes between two slices.
    calls = 0;
    t->OnFileAdd = [&](const std::string&, uint32_t, bool&) {
        if (++calls == 10)
            QMetaObject::invokeMethod(
                t.get(), [&] { delete root->Item(700); }, Qt::QueuedConnection);
    };
    LogCapture log(QStringLiteral("listavo.tree.debug=true"));
    std::filesystem::remove(path("big/f0500a"));
    t->RefreshBranch(root, false);
    Settle(*t);
    t->OnFileAdd = nullptr;
    EXPECT_TRUE(log.Lines().join('\n').contains("changed while a reading was filed: read again"))
        << log.Lines().join('\n').toStdString();
    EXPECT_EQ(Names(root), names) << "the folder as it is, the child that went back again";
}

// What a person diagnosing a tree that does not follow the disk sees with the tree's
// logging on, and that nothing is written without it.
TEST_F(TreeReadTest, RefreshesAndWhatTheyMergedAreLoggedWhenTheRulesAskForIt) {
    tree.dir("w/a");
    tree.dir("w/b");
    tree.dir("w/c");
    auto t = FolderTree("w");
    TShellnode* root = t->RootNode();
    ASSERT_EQ(root->Count(), 3);
    tree.dir("w/d");
    std::filesystem::remove_all(path("w/a"));
    {
        LogCapture silent;
        t->RefreshBranch(root, false);
        Settle(*t);
        EXPECT_EQ(silent.Lines(), QStringList());
    }
    tree.dir("w/e");
    {
        LogCapture log(QStringLiteral("listavo.tree.debug=true"));
        t->RefreshBranch(root, false);
        Settle(*t);
        const QString lines = log.Lines().join('\n');
        const QString folder = QString::fromStdString(path("w"));
        EXPECT_TRUE(lines.contains("listavo.tree: refresh of " + folder)) << lines.toStdString();
        EXPECT_TRUE(lines.contains("listavo.tree: read " + folder + ": 3 kept, 1 added, 0 gone"))
            << lines.toStdString();
        EXPECT_TRUE(lines.contains("listavo.tree: refresh done: 4 children"))
            << lines.toStdString();
    }
    EXPECT_EQ(Names(root), (Names_{"b", "c", "d", "e"}));
}

TEST_F(TreeReadTest, FilesFollowTheSortSettings) {
    tree.file("w/b.txt", 10, 3000);
    tree.file("w/a.log", 30, 1000);
    tree.file("w/C.txt", 20, 2000);
    tree.dir("w/sub");
    auto t = FolderTree("w", {TF_FOLDERS, TF_NONFOLDERS});
    TShellnode* root = t->RootNode();
    EXPECT_EQ(Names(root), (Names_{"sub", "a.log", "b.txt", "C.txt"}));
    const struct {
        TFileSortType type;
        TFileSortOrder order;
        Names_ names;
    } cases[] = {
        {so_Size, so_Ascending, {"sub", "b.txt", "C.txt", "a.log"}},
        {so_Date, so_Descending, {"sub", "b.txt", "C.txt", "a.log"}},
        {so_Type, so_Ascending, {"sub", "a.log", "b.txt", "C.txt"}},
        {so_Name, so_Descending, {"sub", "C.txt", "b.txt", "a.log"}},
    };
    for (const auto& c : cases) {
        t->SetFileSortType(c.type);
        t->SetFileSortOrder(c.order);
        tree.file("w/new.txt", 15, 2500);
        t->RefreshBranch(root, false);
        Settle(*t);
        Names_ names = c.names;
        names.insert(std::find_if(names.begin(), names.end(),
                                  [&](const std::string& n) {
                                      return n != "sub" && t->CompareNodes(Child(root, "new.txt"),
                                                                           Child(root, n)) < 0;
                                  }),
                     "new.txt");
        EXPECT_EQ(Names(root), names) << c.type << " " << c.order;
        SortedNames(*t, root);
        std::filesystem::remove(path("w/new.txt"));
        t->RefreshBranch(root, false);
        Settle(*t);
    }
}

class HeldReadTest : public TreeFixture {
protected:
    void SetUp() override {
        TreeFixture::SetUp();
        t = std::make_unique<TShellTree>();
        t->ShowMessages = false;
        t->HandleNeeded();
        Settle(*t);
        folder = MakeCom<ScriptedFolder>();
        folder->names = {"a", "b"};
        folder->onEnum = [this] { held.WaitAtMost(std::chrono::seconds(3)); };
        t->AssignItem(t->RootNode(), folder, nullptr, false, nullptr);
        t->RootNode()->ReleaseFolder();
    }
    void TearDown() override {
        t.reset();
        folder.Reset();
        TreeFixture::TearDown();
    }

    std::unique_ptr<TShellTree> t;
    ComPtr<ScriptedFolder> folder;
    Gate held; // the folder answers once opened, or after 3 s
};

TEST_F(HeldReadTest, TheWindowAnswersWhileAFolderIsRead) {
    bool ticked = false;
    QTimer::singleShot(0, t.get(), [&] { ticked = true; });
    t->RefreshBranch(t->RootNode(), false);
    EXPECT_TRUE(t->IsReading(t->RootNode()));
    EXPECT_TRUE(WaitFor([&] { return ticked; }));
    EXPECT_TRUE(t->IsReading(t->RootNode())) << "the folder has not answered yet";
    held.Open();
    Settle(*t);
    EXPECT_EQ(Names(t->RootNode()), (Names_{"a", "b"}));
}

TEST_F(HeldReadTest, TheNodeGoesWhileItsFolderIsRead) {
    // The tree is built anew meanwhile: the reading has nothing left to file its items in.
    TShellnode* old = t->RootNode();
    const uint64_t serial = old->FSerial;
    t->RefreshBranch(old, false);
    t->Rebuild(0);
    held.Open();
    Settle(*t);
    // (A new node may have taken the old one's place in memory.)
    EXPECT_FALSE(t->NodeExists(old) && old->FSerial == serial);
    ASSERT_NE(t->RootNode(), nullptr);
    EXPECT_EQ(t->RootNode()->Text(), env.home + "/Desktop");
    EXPECT_EQ(Child(t->RootNode(), "a"), nullptr);
}

TEST_F(HeldReadTest, ARefreshAskedForWhileAFolderIsReadReadsItOnceMore) {
    // The first reading may have missed what changed after it began.
    std::atomic<int> enums{0};
    folder->onEnum = [&] {
        ++enums;
        held.WaitAtMost(std::chrono::seconds(3));
    };
    t->RefreshBranch(t->RootNode(), false);
    t->RefreshBranch(t->RootNode(), false);
    EXPECT_EQ(enums.load() <= 1, true) << "one reading at a time";
    folder->names = {"a", "b", "c"};
    held.Open();
    Settle(*t);
    EXPECT_EQ(enums.load(), 2);
    EXPECT_EQ(Names(t->RootNode()), (Names_{"a", "b", "c"}));
}

} // namespace
