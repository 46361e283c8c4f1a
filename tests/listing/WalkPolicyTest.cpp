// SPDX-License-Identifier: GPL-3.0-or-later
// A listing format written against the walk alone, as a new format would be: what the walk
// gives a policy per file and per folder, in which order, and the walk's log.

#include "WalkPolicy.h"
#include "ExportWalk.h"
#include "TempTree.h"
#include "WalkPolicies.h"

#include <QLoggingCategory>
#include <QString>

#include <gtest/gtest.h>

#include <atomic>
#include <sys/stat.h>

using namespace listavo;

namespace {

// Drives WalkBranch over small temporary trees with a policy written here, with each registered
// format, and with a cancel flag already set. The policy states its needs first; the walk then
// hands it a folder's files in format() and the folder's totals in left(), and the resulting lines
// end up in a LineCollector for comparison. The log test instead gathers messages in a file-wide
// list through a Qt message handler, which has to be installed before the walk and removed after
// it.
const char* typeName(EntryType t) {
    switch (t) {
    case EntryType::File:
        return "file";
    case EntryType::Folder:
        return "folder";
    case EntryType::Link:
        return "link";
    case EntryType::Other:
        return "other";
    case EntryType::Unknown:
        break;
    }
    // Unknown and values outside the enum end here. With no default label, a compiler can warn
    // when a new enumerator is not handled.
    return "unknown";
}

// Every file with all its fields on format(), and each folder's totals on left(), after
// its branch: the shape of an export that writes a folder's record after its contents.
class RecordPolicy final : public WalkPolicy {
public:
    WalkNeeds needs() const override {
        WalkNeeds n;
        n.files = true;
        // These are the fields format() prints; the expected lines depend on each of them being
        // filled.
        n.status = kStatusSize | kStatusMtime | kStatusMode | kStatusOwner;
        n.linkTargets = true;
        n.folderStatus = true;
        n.fileOrder = EntryOrder::Ascending;
        n.subfolderOrder = EntryOrder::Ascending;
        n.relativePrefix = true;
        n.leaves = true;
        return n;
    }
    void format(const WalkFolder& folder, FolderText& out) const override {
        for (const WalkFile& f : folder.files) {
            const EntryStatus& s = f.status;
            // The mode is printed in decimal, so 0640 shows as 416 and 0777 as 511. Of the time
            // only the nanoseconds are printed, which is why the fixture sets 250, 1 and 2.
            out.text += std::string(folder.prefix) + std::string(f.name) + " " + typeName(s.type) +
                        " " + std::to_string(s.size) + " " + std::to_string(s.mtime.tv_nsec) + " " +
                        std::to_string(s.mode & 07777) + " " +
                        (s.uid == ::geteuid() && s.gid == ::getegid() ? "mine" : "other");
            if (!f.linkTarget.empty())
                out.text += " -> " + std::string(f.linkTarget);
            out.text += '\n';
            ++out.lines;
        }
        out.files = folder.files.size();
    }
    void left(const PassedFolder& folder, FolderText& out) override {
        // ASSERT returns from this void method on failure, so the null status is not dereferenced
        // below.
        ASSERT_NE(folder.status(), nullptr);
        EXPECT_EQ(folder.status()->type, EntryType::Folder);
        // Cuts the root off the path: the root folder itself leaves nothing, hence the two spaces
        // in "end  own".
        out.text = "end " + folder.path().substr(root.size()) + " own " +
                   std::to_string(folder.ownFiles()) + "/" + std::to_string(folder.ownBytes()) +
                   " branch " + std::to_string(folder.branchFiles()) + "/" +
                   std::to_string(folder.branchBytes()) + "\n";
        out.lines = 1;
    }
    // Must be set before the walk and be the start of each folder's path, as left() cuts by its
    // length alone.
    std::string root;
};

} // namespace

TEST(WalkPolicy, GivesEveryFieldAndBranchTotalsAfterTheBranch) {
    TempTree t;
    t.file("a", 10);
    t.setTime("a", 1'600'000'000, 250);
    t.mode("a", 0640);
    t.file("sub/b", 5, 1'600'000'000);
    t.file("sub/deeper/c", 7, 1'600'000'000);
    t.file("sub/.hidden/never", 100); // a hidden folder is not entered
    t.link("a", "l");
    t.setTime("l", 1'600'000'000, 1);
    ASSERT_EQ(::mkfifo(t.path("p").c_str(), 0600), 0);
    t.setTime("p", 1'600'000'000, 2);

    RecordPolicy policy;
    policy.root = t.root();
    LineCollector out;
    const WalkResult r = WalkBranch(t.root(), "*.*", policy, out, {});
    ASSERT_EQ(r.status, WalkStatus::Completed);
    // The root owns a (10), l (1, the length of its target) and p (0), so 3/11. Its branch adds b
    // (5) and c (7), giving 5/23. A folder's files come before its subfolders, and its end line
    // after them.
    const std::vector<std::string> expected = {
        "a file 10 250 416 mine",         "l link 1 1 511 mine -> a",
        "p other 0 2 384 mine",           "sub/b file 5 0 420 mine",
        "sub/deeper/c file 7 0 420 mine", "end /sub/deeper own 1/7 branch 1/7",
        "end /sub own 1/5 branch 2/12",   "end  own 3/11 branch 5/23",
    };
    EXPECT_EQ(out.lines, expected);
    // The 100 byte file in the hidden folder would make this six.
    EXPECT_EQ(r.files, 5u);
    EXPECT_EQ(r.lines, expected.size());
}

// Every registered format runs through the walk on the same fixture.
TEST(WalkPolicy, EveryRegisteredFormatWalks) {
    TempTree t;
    t.file("x/y.txt", 3);
    SummaryTotals totals;
    // The export writes no lines: it hands records to its writer.
    struct Records : EntryWriter {
        void begin(const ExportHeader&) override {}
        void entry(const ExportEntry& e) override { paths.push_back(e.path); }
        void end(const ExportClosing&) override {}
        std::vector<std::string> paths;
    } records;
    ExportRun run;
    run.writer = &records;
    // Holds plain pointers to totals and run, so both are declared outside the loop and outlive
    // each policy.
    PolicySettings settings;
    settings.totals = &totals;
    settings.exportRun = &run;
    // With an empty registry the loop would pass without checking anything.
    ASSERT_FALSE(WalkPolicies().empty());
    for (const RegisteredPolicy& p : WalkPolicies()) {
        // Compares addresses, so two formats under one name would fail here too.
        EXPECT_EQ(FindWalkPolicy(p.name), &p);
        const std::unique_ptr<WalkPolicy> policy = p.make(settings);
        LineCollector out;
        const WalkResult r = WalkBranch(t.root(), "*.*", *policy, out, {});
        EXPECT_EQ(r.status, WalkStatus::Completed) << p.name;
        if (p.name == "export")
            EXPECT_EQ(records.paths, (std::vector<std::string>{"x/y.txt", "x", "."}));
        else
            EXPECT_FALSE(out.lines.empty()) << p.name;
    }
    EXPECT_EQ(FindWalkPolicy("no such format"), nullptr);
    EXPECT_THROW(MakeWalkPolicy("no such format", settings), std::invalid_argument);
}

namespace {

// File-wide because a Qt message handler is a plain function pointer and cannot capture a local.
std::vector<std::string> logged;

// While installed it takes the place of the previous handler, so messages of other categories are
// dropped.
void keepMessage(QtMsgType, const QMessageLogContext& context, const QString& text) {
    if (QByteArray(context.category) == "listavo.walk")
        logged.push_back(text.toStdString());
}

} // namespace

// The walk's log is silent until switched on; then a cancelled walk says so.
TEST(WalkPolicy, WalkLogsOnlyWhenSwitchedOn) {
    TempTree t;
    t.file("sub/f");
    // Set before the walk starts, so the outcome does not depend on timing.
    std::atomic<bool> cancel{true};
    WalkControl control;
    control.cancel = &cancel;
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    auto walk = [&] {
        const std::unique_ptr<WalkPolicy> policy = MakeWalkPolicy("folders", {});
        LineCollector out;
        return WalkBranch(t.root(), "*.*", *policy, out, control);
    };
    // The list outlives a single test run, so old messages are cleared before silence is checked.
    logged.clear();
    EXPECT_EQ(walk().status, WalkStatus::Cancelled);
    EXPECT_TRUE(logged.empty());

    QLoggingCategory::setFilterRules("listavo.walk.debug=true");
    // EXPECT rather than ASSERT matters here: an early return would leave the filter rule and the
    // handler in force for later tests.
    EXPECT_EQ(walk().status, WalkStatus::Cancelled);
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);
    bool sawCancel = false;
    for (const std::string& m : logged)
        sawCancel = sawCancel || m.find("cancelled") != std::string::npos;
    EXPECT_TRUE(sawCancel);
}
