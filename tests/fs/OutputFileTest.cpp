// SPDX-License-Identifier: GPL-3.0-or-later
// Output to a name the user gave: every kind of target the name may point to, and what
// becomes of it, of links to it and of its old content.

#include "OutputFile.h"

#include "Files.h"
#include "TempTree.h"
#include "Unprivileged.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>

using namespace listavo;
using Way = OutputFile::Way;

namespace {

struct Status {
    bool there = false;
    struct stat st {};
};

Status StatusOf(const std::string& path, bool follow = false) {
    Status s;
    s.there = (follow ? ::stat(path.c_str(), &s.st) : ::lstat(path.c_str(), &s.st)) == 0;
    return s;
}

// Opens, writes and commits; answers errno of the first step that failed, 0 for none.
int WriteWhole(const std::string& name, const std::string& text, Way* way = nullptr) {
    OutputFile out;
    if (!out.open(name))
        return errno;
    if (way)
        *way = out.way();
    out.write(text);
    if (!out.commit())
        return errno;
    return 0;
}

const bool asRoot = ::geteuid() == 0;

} // namespace

// Each target: the way it is written, and afterwards the content, the name's own kind (a
// link stays a link), and the file's identity, mode, owner and group.
TEST(OutputFile, EveryKindOfTarget) {
    TempTree t;
    const mode_t oldMask = ::umask(022);
    const std::string text = "new content\n";

    // A new file.
    {
        Way way = Way::None;
        EXPECT_EQ(WriteWhole(t.path("new.txt"), text, &way), 0);
        EXPECT_EQ(way, Way::NewFile);
        EXPECT_EQ(ReadFile(t.path("new.txt")), text);
        EXPECT_EQ(StatusOf(t.path("new.txt")).st.st_mode & 07777, 0644u);
    }
    // An existing file with an odd mode and, as root, someone else's owner and group: a new
    // file takes its place with all three.
    {
        WriteFile(t.path("odd.txt"), "old content that is longer\n");
        if (asRoot) {
            ASSERT_EQ(::chown(t.path("odd.txt").c_str(), 1234, 5678), 0);
        }
        ::chmod(t.path("odd.txt").c_str(), 02741);
        Way way = Way::None;
        EXPECT_EQ(WriteWhole(t.path("odd.txt"), text, &way), 0);
        EXPECT_EQ(way, Way::Replace);
        EXPECT_EQ(ReadFile(t.path("odd.txt")), text);
        const Status s = StatusOf(t.path("odd.txt"));
        EXPECT_EQ(s.st.st_mode & 07777, 02741u);
        if (asRoot) {
            EXPECT_EQ(s.st.st_uid, 1234u);
            EXPECT_EQ(s.st.st_gid, 5678u);
        }
    }
    // Links to a file and a chain of them: the file is written, the links stay.
    {
        t.dir("sub");
        WriteFile(t.path("sub/target.txt"), "old\n");
        t.link("sub/target.txt", "link");
        t.link("link", "chain");
        EXPECT_EQ(WriteWhole(t.path("chain"), text), 0);
        EXPECT_EQ(ReadFile(t.path("sub/target.txt")), text);
        EXPECT_TRUE(S_ISLNK(StatusOf(t.path("link")).st.st_mode));
        EXPECT_TRUE(S_ISLNK(StatusOf(t.path("chain")).st.st_mode));
    }
    // A link to nothing: its target is made, as the shell's ">" does.
    {
        t.link("sub/made.txt", "dangling");
        Way way = Way::None;
        EXPECT_EQ(WriteWhole(t.path("dangling"), text, &way), 0);
        EXPECT_EQ(way, Way::NewFile);
        EXPECT_EQ(ReadFile(t.path("sub/made.txt")), text);
        EXPECT_TRUE(S_ISLNK(StatusOf(t.path("dangling")).st.st_mode));
    }
    // A file with another hard link stays one file: same inode, both names, its owner.
    {
        WriteFile(t.path("hard.txt"), "old content of the linked file\n");
        ASSERT_EQ(::link(t.path("hard.txt").c_str(), t.path("sub/hard2.txt").c_str()), 0);
        if (asRoot) {
            ASSERT_EQ(::chown(t.path("hard.txt").c_str(), 1234, 5678), 0);
        }
        ::chmod(t.path("hard.txt").c_str(), 0604);
        const Status before = StatusOf(t.path("hard.txt"));
        Way way = Way::None;
        EXPECT_EQ(WriteWhole(t.path("hard.txt"), text, &way), 0);
        EXPECT_EQ(way, Way::CopyInto);
        const Status after = StatusOf(t.path("hard.txt"));
        EXPECT_EQ(after.st.st_ino, before.st.st_ino);
        EXPECT_EQ(after.st.st_nlink, 2u);
        EXPECT_EQ(after.st.st_mode & 07777, 0604u);
        EXPECT_EQ(after.st.st_uid, before.st.st_uid);
        EXPECT_EQ(after.st.st_gid, before.st.st_gid);
        EXPECT_EQ(ReadFile(t.path("sub/hard2.txt")), text);
    }
    // A FIFO with a reader: written as it comes, and stays a FIFO.
    {
        ASSERT_EQ(::mkfifo(t.path("fifo").c_str(), 0600), 0);
        std::string got;
        std::thread reader([&] { got = ReadFile(t.path("fifo")); });
        Way way = Way::None;
        EXPECT_EQ(WriteWhole(t.path("fifo"), text, &way), 0);
        reader.join();
        EXPECT_EQ(way, Way::Stream);
        EXPECT_EQ(got, text);
        EXPECT_TRUE(S_ISFIFO(StatusOf(t.path("fifo")).st.st_mode));
    }
    // Character devices, also through a link: written as they are, a full one reports it.
    {
        t.link("/dev/null", "to-null");
        const Status null = StatusOf("/dev/null");
        Way way = Way::None;
        EXPECT_EQ(WriteWhole(t.path("to-null"), text, &way), 0);
        EXPECT_EQ(way, Way::Stream);
        EXPECT_TRUE(S_ISLNK(StatusOf(t.path("to-null")).st.st_mode));
        EXPECT_TRUE(S_ISCHR(StatusOf("/dev/null").st.st_mode));
        EXPECT_EQ(StatusOf("/dev/null").st.st_ino, null.st.st_ino);

        OutputFile full;
        ASSERT_TRUE(full.open("/dev/full"));
        EXPECT_FALSE(full.write(text));
        EXPECT_EQ(full.failed(), ENOSPC);
        EXPECT_FALSE(full.commit());
        EXPECT_EQ(errno, ENOSPC);
        EXPECT_TRUE(S_ISCHR(StatusOf("/dev/full").st.st_mode));
    }
    // The program's own descriptor by name, here a file opened to append: written through
    // it, after what it holds.
    {
        WriteFile(t.path("sub/log.txt"), "old\n");
        const int log = ::open(t.path("sub/log.txt").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        ASSERT_GE(log, 0);
        Way way = Way::None;
        EXPECT_EQ(WriteWhole("/proc/self/fd/" + std::to_string(log), text, &way), 0);
        EXPECT_EQ(way, Way::Stream);
        ::close(log);
        EXPECT_EQ(ReadFile(t.path("sub/log.txt")), "old\n" + text);
    }
    // What cannot be written: a folder, a folder that is not there, a name that ends in "/".
    {
        const struct {
            std::string name;
            int error;
        } refused[] = {
            {t.path("sub"), EISDIR},
            {t.path("missing/x.txt"), ENOENT},
            {t.path("missing/"), EISDIR},
            {t.path("sub/target.txt/x"), ENOTDIR},
        };
        for (const auto& r : refused) {
            OutputFile out;
            EXPECT_FALSE(out.open(r.name)) << r.name;
            EXPECT_EQ(errno, r.error) << r.name;
        }
        EXPECT_FALSE(StatusOf(t.path("missing")).there);
    }
    // Nothing was left behind: no temporary files beside the targets.
    EXPECT_EQ(FolderNames(t.root()),
              (std::vector<std::string>{"chain", "dangling", "fifo", "hard.txt", "link", "new.txt",
                                        "odd.txt", "sub", "to-null"}));
    EXPECT_EQ(FolderNames(t.path("sub")),
              (std::vector<std::string>{"hard2.txt", "log.txt", "made.txt", "target.txt"}));
    ::umask(oldMask);
}

// An output that is not committed (a cancel, a failure) leaves the old file as it was,
// whichever way it was to be written, and nothing beside it.
TEST(OutputFile, WhatIsNotCommittedChangesNothing) {
    TempTree t;
    WriteFile(t.path("plain.txt"), "old plain\n");
    WriteFile(t.path("hard.txt"), "old hard\n");
    ASSERT_EQ(::link(t.path("hard.txt").c_str(), t.path("hard2.txt").c_str()), 0);
    for (const char* name : {"plain.txt", "hard.txt", "new.txt"}) {
        OutputFile out;
        ASSERT_TRUE(out.open(t.path(name))) << name;
        out.write("half of it");
        out.discard();
    }
    EXPECT_EQ(ReadFile(t.path("plain.txt")), "old plain\n");
    EXPECT_EQ(ReadFile(t.path("hard2.txt")), "old hard\n");
    EXPECT_EQ(FolderNames(t.root()),
              (std::vector<std::string>{"hard.txt", "hard2.txt", "plain.txt"}));
    // The JSON header's field written again at the end, in a file made beside and in one
    // copied into place.
    for (const char* name : {"plain.txt", "hard.txt"}) {
        OutputFile out;
        ASSERT_TRUE(out.open(t.path(name)));
        out.write("[unfinished] and the rest\n");
        EXPECT_TRUE(out.overwrite(1, "finished  "));
        EXPECT_TRUE(out.commit());
        EXPECT_EQ(ReadFile(t.path(name)), "[finished  ] and the rest\n");
    }
}

// As an ordinary user (nobody, when the tests run as root): a file the user may write in a
// folder the user may not is written in place; one the user may not write, or a new file in
// that folder, is refused; a file of another owner keeps its owner.
TEST(OutputFile, AnOrdinaryUsersTargets) {
    TempTree t;
    t.mode("", 0755);
    t.dir("locked");
    WriteFile(t.path("locked/open.txt"), "old\n");
    ::chmod(t.path("locked/open.txt").c_str(), 0666);
    WriteFile(t.path("locked/closed.txt"), "old\n");
    ::chmod(t.path("locked/closed.txt").c_str(), 0644);
    t.mode("locked", 0555);
    t.dir("shared");
    t.mode("shared", 0777);
    WriteFile(t.path("shared/theirs.txt"), "old\n");
    ::chmod(t.path("shared/theirs.txt").c_str(), 0666);
    const Status lockedBefore = StatusOf(t.path("locked/open.txt"));
    const Status theirsBefore = StatusOf(t.path("shared/theirs.txt"));
    const bool other = asRoot; // as root the files are someone else's to the child

    const std::string answers = RunUnprivileged([&] {
        // Each answer: the error (0 for none) and the way.
        auto answer = [](const std::string& name) {
            Way way = Way::None;
            const int error = WriteWhole(name, "new\n", &way);
            return std::to_string(error) + " " + std::to_string(int(way)) + ";";
        };
        return answer(t.path("locked/open.txt")) + answer(t.path("locked/closed.txt")) +
               answer(t.path("locked/fresh.txt")) + answer(t.path("shared/theirs.txt"));
    });
    const std::string copy = std::to_string(int(Way::CopyInto));
    const std::string refused = std::to_string(EACCES) + " 0;";
    EXPECT_EQ(answers, "0 " + copy + ";" + refused + refused + "0 " +
                           (other ? copy : std::to_string(int(Way::Replace))) + ";");
    EXPECT_EQ(ReadFile(t.path("locked/open.txt")), "new\n");
    EXPECT_EQ(StatusOf(t.path("locked/open.txt")).st.st_ino, lockedBefore.st.st_ino);
    EXPECT_EQ(ReadFile(t.path("locked/closed.txt")), "old\n");
    EXPECT_EQ(FolderNames(t.path("locked")), (std::vector<std::string>{"closed.txt", "open.txt"}));
    EXPECT_EQ(ReadFile(t.path("shared/theirs.txt")), "new\n");
    EXPECT_EQ(StatusOf(t.path("shared/theirs.txt")).st.st_uid, theirsBefore.st.st_uid);
    EXPECT_EQ(FolderNames(t.path("shared")), std::vector<std::string>{"theirs.txt"});
}
