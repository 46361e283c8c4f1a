// SPDX-License-Identifier: GPL-3.0-or-later
#include "DirReader.h"
#include "EntryStatus.h"
#include "MountInfo.h"
#include "PathText.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>

using namespace listavo;

namespace {

std::map<std::string, EntryType> readAll(DirReader& reader) {
    std::map<std::string, EntryType> seen;
    EXPECT_EQ(reader.forEach([&](const DirEntry& e) {
        EXPECT_EQ(e.length, std::strlen(e.name));
        EXPECT_TRUE(seen.emplace(std::string(e.view()), e.type).second) << e.name;
    }),
              0);
    return seen;
}

} // namespace

TEST(FileSystemFloor, PathText) {
    struct Case {
        std::string_view path, trimmed, last;
    };
    const Case cases[] = {
        {"/", "/", "/"}, {"//", "/", "/"}, {"/a/b/", "/a/b", "b"}, {"/a/b//", "/a/b", "b"},
        {"a", "a", "a"}, {"", "", ""},     {"/a", "/a", "a"},      {"/a b/c d", "/a b/c d", "c d"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrimTrailingSlashes(c.path), c.trimmed) << c.path;
        EXPECT_EQ(LastComponent(c.path), c.last) << c.path;
    }
    EXPECT_EQ(JoinPath("/", "a"), "/a");
    EXPECT_EQ(JoinPath("/x", "a"), "/x/a");
    EXPECT_EQ(JoinPath("/x/", "a"), "/x/a");
    EXPECT_EQ(JoinPath("/x", ""), "/x/");
    EXPECT_EQ(SplitPath("/a//./b/"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(PathIsBelow("/ab/c", "/ab"));
    EXPECT_FALSE(PathIsBelow("/abc", "/ab"));
    EXPECT_TRUE(PathIsBelow("/x", "/"));
    EXPECT_EQ(PathRemainder("/ab/c/d", "/ab"), "c/d");
}

// Every entry once, with the type the folder gives, without "." and ".."; a link is a link
// (never followed), and a small buffer reads a large folder in many blocks just the same.
TEST(FileSystemFloor, ReaderGivesEveryEntryWithItsType) {
    TempTree t;
    t.file("d/file", 10);
    t.dir("d/sub");
    t.link("sub", "d/link");
    ASSERT_EQ(::mkfifo(t.path("d/fifo").c_str(), 0600), 0);
    for (int i = 0; i < 300; ++i)
        t.file("d/many/n" + std::to_string(i) + std::string(40, 'x'));

    DirReader reader(4096);
    ASSERT_EQ(reader.open(t.path("d")), 0);
    const auto seen = readAll(reader);
    ASSERT_EQ(seen.size(), 5u);
    // Where a file system gives no types (Unknown), the status call below tells.
    auto typeOf = [&](const std::string& name) {
        const EntryType type = seen.at(name);
        if (type != EntryType::Unknown)
            return type;
        EntryStatus st;
        EXPECT_EQ(StatusAt(reader.fd(), name.c_str(), kStatusType, st), 0);
        return st.type;
    };
    EXPECT_EQ(typeOf("file"), EntryType::File);
    EXPECT_EQ(typeOf("sub"), EntryType::Folder);
    EXPECT_EQ(typeOf("link"), EntryType::Link);
    EXPECT_EQ(typeOf("fifo"), EntryType::Other);
    EXPECT_EQ(typeOf("many"), EntryType::Folder);

    ASSERT_EQ(reader.openAt(reader.fd(), "many"), 0);
    EXPECT_EQ(readAll(reader).size(), 300u);

    // Stopping early: the callback's false ends the reading.
    ASSERT_EQ(reader.open(t.path("d/many")), 0);
    int calls = 0;
    EXPECT_EQ(reader.forEach([&](const DirEntry&) { return ++calls < 3; }), 0);
    EXPECT_EQ(calls, 3);
}

TEST(FileSystemFloor, OpeningFailsWithTheReason) {
    TempTree t;
    t.file("plain");
    t.dir("real");
    t.link("real", "link");
    DirReader reader;
    EXPECT_EQ(reader.open(t.path("missing")), ENOENT);
    EXPECT_EQ(reader.open(t.path("plain")), ENOTDIR);
    EXPECT_EQ(reader.fd(), -1);
    ASSERT_EQ(reader.open(t.root()), 0);
    // A subfolder of a walk is never reached through a link.
    const int viaLink = reader.openAt(reader.fd(), "link");
    EXPECT_TRUE(viaLink == ELOOP || viaLink == ENOTDIR) << viaLink;
    // A read on something that is no folder is an error value, not a silent end.
    const int fd = ::open(t.path("plain").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(reader.forEach(fd, [](const DirEntry&) {}), ENOTDIR);
    ::close(fd);
}

// Paths longer than the kernel takes in one call open component by component.
TEST(FileSystemFloor, LongPathsOpen) {
    TempTree t;
    const std::string part(200, 'p');
    UniqueFd at(::open(t.root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::string path = t.root();
    for (int i = 0; i < 24; ++i) {
        ASSERT_EQ(::mkdirat(at.get(), part.c_str(), 0755), 0);
        at.reset(::openat(at.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        ASSERT_TRUE(at);
        path = JoinPath(path, part);
    }
    UniqueFd file(::openat(at.get(), "deep", O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    ASSERT_TRUE(file);
    ASSERT_GT(path.size(), size_t(PATH_MAX));
    DirReader reader;
    ASSERT_EQ(reader.open(path), 0);
    EXPECT_EQ(readAll(reader).count("deep"), 1u);
}

TEST(FileSystemFloor, StatusAndLinkTargets) {
    TempTree t;
    t.file("f", 12345, 1'600'000'000);
    t.setTime("f", 1'600'000'000, 123456789);
    t.mode("f", 0640);
    const std::string longTarget(1000, 't'); // more than one read of the target
    t.link(longTarget, "long");
    t.link("f", "short");

    DirReader reader;
    ASSERT_EQ(reader.open(t.root()), 0);
    EntryStatus st;
    ASSERT_EQ(
        StatusAt(reader.fd(), "f", kStatusSize | kStatusMtime | kStatusMode | kStatusOwner, st), 0);
    EXPECT_EQ(st.type, EntryType::File);
    EXPECT_EQ(st.size, 12345u);
    EXPECT_EQ(st.mtime.tv_sec, 1'600'000'000);
    EXPECT_EQ(st.mtime.tv_nsec, 123456789);
    EXPECT_EQ(st.mode & 07777, 0640u);
    EXPECT_EQ(st.uid, ::geteuid());
    EXPECT_EQ(st.gid, ::getegid());

    // A link's own status, not its target's.
    ASSERT_EQ(StatusAt(reader.fd(), "short", kStatusSize, st), 0);
    EXPECT_EQ(st.type, EntryType::Link);
    EXPECT_EQ(st.size, 1u);
    EXPECT_EQ(StatusAt(reader.fd(), "gone", kStatusType, st), ENOENT);

    std::string target;
    ASSERT_EQ(ReadLinkAt(reader.fd(), "long", target), 0);
    EXPECT_EQ(target, longTarget);
    ASSERT_EQ(ReadLinkAt(reader.fd(), "short", target), 0);
    EXPECT_EQ(target, "f");
    EXPECT_EQ(ReadLinkAt(reader.fd(), "f", target), EINVAL);
}

// The mount table as the kernel writes it: escapes, any number of optional fields, lines
// that are not mounts passed over.
TEST(MountInfo, ParsesTheKernelsLines) {
    const std::string text = "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
                             "36 22 8:17 /sub /media/My\\040Disk\\134x rw master:2 shared:3 - vfat "
                             "/dev/disk\\040one rw\n"
                             "40 22 0:45 / /mnt/nfs rw - nfs4 server:/export rw\n"
                             "garbage line\n"
                             "41 22 x:1 / /bad rw - ext4 /dev/x rw\n"
                             "42 22 8:3 / relative rw - ext4 /dev/y rw\n"
                             "43 22 8:4 / /short rw -\n"
                             "44 22 8:5 / /last rw - btrfs /dev/z rw";
    const std::vector<MountEntry> t = ParseMountTable(text);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].mountPoint, "/");
    EXPECT_EQ(t[0].source, "/dev/sda2");
    EXPECT_EQ(t[1].major, 8u);
    EXPECT_EQ(t[1].minor, 17u);
    EXPECT_EQ(t[1].root, "/sub");
    EXPECT_EQ(t[1].mountPoint, "/media/My Disk\\x");
    EXPECT_EQ(t[1].fsType, "vfat");
    EXPECT_EQ(t[1].source, "/dev/disk one");
    EXPECT_EQ(t[2].fsType, "nfs4");
    EXPECT_EQ(t[3].mountPoint, "/last"); // no line break at the end
    EXPECT_TRUE(ReadMountTable("/nonexistent/mountinfo").empty());
    EXPECT_FALSE(ReadMountTable("/proc/self/mountinfo").empty());

    EXPECT_EQ(UnescapeUdevName("My\\x20Disk\\x2fA\\xZZ\\x4"), "My Disk/A\\xZZ\\x4");
}
