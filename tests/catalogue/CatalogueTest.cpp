// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue's interface as the window uses it: add a branch through the export's walk,
// open the snapshot, read its folders by their paths inside it.

#include "Catalogue.h"
#include "ExportWalk.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

namespace {

// Calls the catalogue library directly, without the command line. ExportBranch walks a small tree
// straight into a pending snapshot, which is committed and then read back folder by folder through
// a second, read-only opening; readFolder answers with 0 or an errno value. The other test covers
// how a text is split into a snapshot's name and id. Entry names are sorted here, so the checks do
// not depend on the order a folder returns.
std::vector<std::string> names(const listavo::SourceFolder& f) {
    std::vector<std::string> out;
    for (const listavo::SourceEntry& e : f.entries)
        out.emplace_back(e.name);
    std::sort(out.begin(), out.end());
    return out;
}

TEST(Catalogue, SnapshotFoldersReadByPath) {
    using namespace listavo;
    TempTree t;
    const time_t when = LocalTime(2026, 1, 1, 10, 0, 0);
    t.file("A/top.txt", 3, when);
    t.file("A/sub/in.txt", 4, when);
    t.link("../top.txt", "A/sub/up");
    t.file("A/.hid/x", 1, when);
    const std::string db = t.path("c.db");
    {
        // The inner block destroys the add and the writing catalogue before the file is opened
        // again for reading.
        auto cat = OpenCatalogue(db, CatalogueAccess::ReadWrite);
        NewSnapshot s;
        s.name = "A";
        auto add = cat->beginAdd(s);
        ExportRequest request;
        request.root = t.path("A");
        // Only a completed walk is committed. The first snapshot of a new catalogue has id 1, on
        // which A@1 below relies.
        ASSERT_EQ(ExportBranch(request, *add).status, ExportStatus::Completed);
        EXPECT_EQ(add->commit(), 1);
    }
    auto cat = OpenCatalogue(db, CatalogueAccess::ReadOnly);
    const std::vector<SnapshotInfo> all = cat->list();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].root, t.path("A"));
    // These are top.txt and in.txt; .hid/x is left out because the walk does not enter .hid.
    EXPECT_EQ(all[0].totals.files, 2u);
    EXPECT_EQ(all[0].totals.links, 1u);
    auto snapshot = cat->openSnapshot(cat->find(ParseSnapshotRef("A@1")));

    SourceFolder f;
    ASSERT_EQ(snapshot->readFolder("/", f), 0);
    EXPECT_EQ(names(f), (std::vector<std::string>{".hid", "sub", "top.txt"}));
    ASSERT_EQ(snapshot->readFolder("sub", f), 0);
    EXPECT_EQ(names(f), (std::vector<std::string>{"in.txt", "up"}));
    for (const SourceEntry& e : f.entries) {
        if (e.name == "in.txt") {
            EXPECT_EQ(e.status.size, 4u);
            EXPECT_EQ(e.status.mtime.tv_sec, when);
            EXPECT_TRUE(e.detailsKnown);
        } else {
            EXPECT_EQ(e.status.type, EntryType::Link);
            EXPECT_EQ(e.target, "../top.txt");
        }
    }
    EXPECT_EQ(snapshot->readFolder("/sub/../sub", f), 0);
    EXPECT_EQ(snapshot->readFolder("/top.txt", f), ENOTDIR);
    EXPECT_EQ(snapshot->readFolder("/none", f), ENOENT);
    EXPECT_EQ(snapshot->readFolder("/.hid", f), ENOENT); // listed, never walked
    EXPECT_THROW(cat->find(ParseSnapshotRef("A@2")), CatalogueError);
}

TEST(Catalogue, SnapshotReferences) {
    using listavo::ParseSnapshotRef;
    EXPECT_EQ(ParseSnapshotRef("Backup").name, "Backup");
    // Digits after an @ are an id only if a name stands before it: "@5" is a name as a whole, and
    // so is "me@home", where no digits follow.
    EXPECT_EQ(ParseSnapshotRef("Backup@12").id, 12);
    EXPECT_EQ(ParseSnapshotRef("Backup@12").name, "Backup");
    EXPECT_EQ(ParseSnapshotRef("me@home").name, "me@home");
    EXPECT_EQ(ParseSnapshotRef("@5").name, "@5");
    // A snapshot called x@5 could not be told from snapshot 5 of x. An empty result means that the
    // name is acceptable.
    EXPECT_NE(listavo::SnapshotNameProblem("x@5"), "");
    EXPECT_NE(listavo::SnapshotNameProblem(""), "");
    EXPECT_EQ(listavo::SnapshotNameProblem("me@home"), "");
}

} // namespace
