// SPDX-License-Identifier: GPL-3.0-or-later
// Has-subfolder answers worked out ahead: every entry answered once, by the thread or by
// the caller, whichever came first.

#include "SubfolderProbe.h"
#include "FileSystemEntries.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using namespace listavo;

namespace {

TEST(SubfolderProbeTest, EveryEntryIsAnsweredByOneSide) {
    TempTree tree;
    std::vector<std::string> names;
    std::vector<bool> has;
    for (int i = 0; i < 400; ++i) {
        const std::string n = "d" + std::to_string(i);
        tree.dir(n);
        // Subfolders, hidden ones (not counted here), files, and entries that went.
        if (i % 5 == 0)
            tree.dir(n + "/sub");
        else if (i % 5 == 1)
            tree.dir(n + "/.hidden");
        else if (i % 5 == 2)
            tree.file(n + "/file");
        names.push_back(n);
        has.push_back(i % 5 == 0);
    }
    tree.file("plain");
    names.push_back("plain");
    has.push_back(false);
    names.push_back("gone");
    has.push_back(false);

    const int dirfd = ::open(tree.root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dirfd, 0);
    for (const bool askAll : {true, false}) {
        SubfolderProbe probe(dirfd, names, false);
        // In order, as a reading asks; what the thread has not answered the caller probes.
        for (size_t i = 0; i < names.size(); i += askAll ? 1 : 97) {
            const std::optional<bool> answer = probe.take(names[i]);
            const bool given = answer ? *answer : HasSubfolder(dirfd, names[i], false);
            EXPECT_EQ(given, has[i]) << names[i] << (answer ? " (ahead)" : " (asked)");
        }
        EXPECT_FALSE(probe.take("not listed"));
        // Destroyed while the thread may still be probing: it stops.
    }
    ::close(dirfd);
}

} // namespace
