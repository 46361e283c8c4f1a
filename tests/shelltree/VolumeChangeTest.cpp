// SPDX-License-Identifier: GPL-3.0-or-later
// Volume changes from the mount table: the drives folder's nodes and a root that is itself a
// volume follow mounts and unmounts of a test mount table.

#include "MountWatcher.h"
#include "TreeFixture.h"

#include <fstream>

using namespace listavo;
using namespace treetest;

namespace {

class VolumeChangeTest : public TreeFixture {
protected:
    // Writes the test mount table: "/" and the given lines.
    void Mounts(const std::vector<std::string>& lines) {
        std::ofstream out(env.mountInfo, std::ios::trunc);
        out << "21 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n";
        int id = 30;
        for (const std::string& l : lines)
            out << id++ << " 21 " << l << "\n";
    }
    std::string Volume(const std::string& rel, const std::string& dev, const std::string& src) {
        return dev + " / " + path(rel) + " rw,relatime - ext4 " + src + " rw";
    }

    static TShellnode* NodeWithPath(TShellnode* parent, const std::string& p) {
        for (int i = 0; parent && i < parent->Count(); ++i)
            if (parent->Item(i)->NodePath() == p)
                return parent->Item(i);
        return nullptr;
    }
};

TEST_F(VolumeChangeTest, MountTableDifferences) {
    auto v = [](std::string mp, uint32_t minor) {
        VolumeInfo i;
        i.mountPoint = std::move(mp);
        i.major = 8;
        i.minor = minor;
        return i;
    };
    const MountChange c = MountWatcher::Compare({v("/", 1), v("/a", 2), v("/b", 3)},
                                                {v("/", 1), v("/b", 4), v("/c", 5)});
    EXPECT_EQ(c.removed, (std::vector<std::string>{"/a", "/b"}));
    EXPECT_EQ(c.arrived, (std::vector<std::string>{"/b", "/c"}));
}

TEST_F(VolumeChangeTest, DriveNodesFollowTheMountTable) {
    tree.dir("media/disc/inner");
    tree.dir("media/usb/stick");
    Mounts({Volume("media/disc", "8:17", "/dev/sdb1")});
    auto t = std::make_unique<TShellTree>();
    t->ShowMessages = false;
    t->HandleNeeded();
    Settle(*t);
    ASSERT_NE(t->NotifyWindow(), nullptr);
    EXPECT_TRUE(t->NotifyWindow()->Watching());
    TShellnode* computer = Child(t->RootNode(), "Computer");
    ASSERT_NE(computer, nullptr);
    t->Expand(computer);
    Settle(*t);
    TShellnode* disc = NodeWithPath(computer, path("media/disc"));
    ASSERT_NE(disc, nullptr);
    t->Expand(disc);
    Settle(*t);
    ASSERT_EQ(Names(disc), (std::vector<std::string>{"inner"}));
    ASSERT_EQ(NodeWithPath(computer, path("media/usb")), nullptr);

    // Another disc in the drive: the node collapses, loses its children, keeps its button.
    Mounts({Volume("media/disc", "8:18", "/dev/sdb2")});
    EXPECT_TRUE(WaitFor([&] { return disc->Count() == 0; }, 1000));
    Settle(*t); // the node's new identifier list comes from a thread of its own
    EXPECT_EQ(NodeWithPath(computer, path("media/disc")), disc);
    EXPECT_FALSE(disc->isExpanded());
    EXPECT_TRUE(disc->HasChildren());
    EXPECT_FALSE(disc->FNodeInfo.Populated);
    t->Expand(disc);
    Settle(*t);
    EXPECT_EQ(Names(disc), (std::vector<std::string>{"inner"}));

    // A new volume is listed, a removed one goes.
    Mounts({Volume("media/disc", "8:18", "/dev/sdb2"), Volume("media/usb", "8:33", "/dev/sdc1")});
    EXPECT_TRUE(
        WaitFor([&] { return NodeWithPath(computer, path("media/usb")) != nullptr; }, 1000));
    TShellnode* usb = NodeWithPath(computer, path("media/usb"));
    EXPECT_TRUE(usb->HasChildren());
    Mounts({Volume("media/usb", "8:33", "/dev/sdc1")});
    EXPECT_TRUE(
        WaitFor([&] { return NodeWithPath(computer, path("media/disc")) == nullptr; }, 1000));
    EXPECT_NE(NodeWithPath(computer, path("media/usb")), nullptr);
}

TEST_F(VolumeChangeTest, RootThatIsAVolumeIsReadAgainQuietly) {
    tree.dir("media/disc/inner");
    Mounts({Volume("media/disc", "8:17", "/dev/sdb1")});
    auto t = std::make_unique<TShellTree>();
    t->ShowMessages = true;
    t->SetRootUsePIDL(false);
    Settle(*t);
    t->SetRootDir(path("media/disc"));
    Settle(*t);
    t->HandleNeeded();
    Settle(*t);
    t->UpdAutoThread = false; // only the volume change reads the root again
    TShellnode* root = t->RootNode();
    ASSERT_EQ(PidlCount(root->FNodeInfo.AbsolutePidl.get()), 2u) << "the root is a volume";
    ASSERT_EQ(Names(root), (std::vector<std::string>{"inner"}));
    tree.dir("media/disc/other");

    // A change of another volume does nothing here. A second tree, made later, hears of the
    // change after this one: once it lists the new volume, this tree has had its turn.
    auto later = std::make_unique<TShellTree>();
    later->ShowMessages = false;
    later->HandleNeeded();
    Settle(*later);
    TShellnode* computer = Child(later->RootNode(), "Computer");
    ASSERT_NE(computer, nullptr);
    later->Expand(computer);
    Settle(*later);
    tree.dir("media/usb");
    Mounts({Volume("media/disc", "8:17", "/dev/sdb1"), Volume("media/usb", "8:33", "/dev/sdc1")});
    EXPECT_TRUE(
        WaitFor([&] { return NodeWithPath(computer, path("media/usb")) != nullptr; }, 1000));
    EXPECT_EQ(Names(root), (std::vector<std::string>{"inner"}));

    Mounts({Volume("media/disc", "8:18", "/dev/sdb2"), Volume("media/usb", "8:33", "/dev/sdc1")});
    EXPECT_TRUE(WaitFor([&] { return Names(t->RootNode()).size() == 2; }, 1000));
    EXPECT_EQ(Names(t->RootNode()), (std::vector<std::string>{"inner", "other"}));
    EXPECT_TRUE(t->ShowMessages);
}

TEST_F(VolumeChangeTest, TheKernelsTableIsFollowed) {
    ShellEnvironment real = env;
    real.mountInfo = "/proc/self/mountinfo";
    MountWatcher watcher(real);
    EXPECT_TRUE(watcher.Watching());
    EXPECT_FALSE(watcher.Volumes().empty());
    EXPECT_EQ(watcher.Volumes().front().mountPoint, "/");
}

} // namespace
