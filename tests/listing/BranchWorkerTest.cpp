// SPDX-License-Identifier: GPL-3.0-or-later
#include "BranchWorker.h"
#include "Files.h"
#include "Gate.h"
#include "TempTree.h"
#include "Waits.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>

using namespace listavo;

namespace {

// Runs listings and exports on a BranchWorker and checks what its signals bring back, taking the
// same listing run directly through RunBranchListing as the measure. Each test builds its folders
// on disk, sets a QSignalSpy on the worker before the start, waits on it, which runs the event
// loop, and takes the BranchResult from the signal's first argument. The ticket returned by a
// start ties a result to its request. Where a cancel or a report must fall at a certain point, a
// Gate holds the walk in its after-folder hook.
std::string joined(BranchCommand command, const BranchListingOptions& o) {
    LineCollector out;
    RunBranchListing(command, o, out);
    std::string text;
    for (const auto& l : out.lines)
        text += (text.empty() ? "" : "\n") + l;
    return text;
}

// The clock is fixed so that the worker's text and the one from joined() can be compared character
// by character, however much time passes between the two runs.
BranchListingOptions at(const std::string& root) {
    BranchListingOptions o;
    o.root = root;
    o.now = LocalTime(2003, 2, 3, 7, 5, 9);
    return o;
}

// The counts expected below come from here. Data in small has 3 files of 5 + 7 + 1 = 13 bytes, and
// only r.txt lies directly in it. The tree big has 200 folders of 10 files, so 2000 files, and 201
// folders with its root. Declared before the worker in each test, the trees are removed only after
// the worker is gone.
struct Trees {
    TempTree small;
    TempTree big;
    Trees() {
        small.file("Data/A/a.txt", 5);
        small.file("Data/B/b.txt", 7);
        small.file("Data/r.txt", 1);
        for (int d = 0; d < 200; ++d)
            for (int f = 0; f < 10; ++f)
                big.file("F" + std::to_string(d) + "/file" + std::to_string(f));
    }
};

} // namespace

TEST(BranchWorker, DeliversThePaneLinesInOnePiece) {
    Trees t;
    BranchWorker worker;
    QSignalSpy finished(&worker, &BranchWorker::finished);
    for (BranchCommand c : {BranchCommand::Dirs, BranchCommand::Names, BranchCommand::All,
                            BranchCommand::Summary, BranchCommand::Outline}) {
        const auto o = at(t.small.path("Data"));
        const quint64 ticket = worker.start(c, o);
        // The event loop has not run since the start, so the listing must still count as running
        // even if the walk over three files is already over.
        EXPECT_TRUE(worker.isRunning());
        ASSERT_TRUE(finished.wait(10000));
        // Taking the signal out of the spy leaves it empty for the next command, so each round
        // reads its own result.
        const auto r = finished.takeFirst().at(0).value<BranchResult>();
        EXPECT_EQ(r.ticket, ticket);
        EXPECT_EQ(r.command, c);
        EXPECT_EQ(r.status, WalkStatus::Completed);
        const std::string expected = joined(c, o);
        EXPECT_EQ(r.text.toStdString(), expected);
        // The joined text has no newline after its last line, hence one line more than there are
        // newlines.
        EXPECT_EQ(r.lineCount, std::count(expected.begin(), expected.end(), '\n') + 1);
        EXPECT_FALSE(worker.isRunning());
    }
}

TEST(BranchWorker, SummaryMovesTheCurrentFolder) {
    Trees t;
    BranchWorker worker;
    QSignalSpy finished(&worker, &BranchWorker::finished);
    worker.start(BranchCommand::Summary, at(t.small.path("Data")));
    ASSERT_TRUE(finished.wait(10000));
    const auto r = finished.takeFirst().at(0).value<BranchResult>();
    // The totals cover the whole branch, 5 + 7 + 1 bytes, while the current folder checked below
    // names just the one file directly in Data.
    EXPECT_EQ(r.totals.SumFiles, 3u);
    EXPECT_EQ(r.totals.SumBytes, 13u);
    ASSERT_TRUE(r.currentFolder);
    EXPECT_EQ(r.currentFolder->folder(), t.small.path("Data"));
    EXPECT_EQ(r.currentFolder->names(), std::vector<std::string>{"r.txt"});
}

TEST(BranchWorker, AnotherListingCancelsTheRunningOne) {
    Trees t;
    BranchWorker worker;
    QSignalSpy finished(&worker, &BranchWorker::finished);
    const quint64 first = worker.start(BranchCommand::All, at(t.big.root()));
    const quint64 second = worker.start(BranchCommand::Dirs, at(t.small.path("Data")));
    EXPECT_NE(first, second);
    ASSERT_TRUE(finished.wait(10000));
    // The second result may arrive while the cancelled walk is still winding down. Its end is
    // awaited and the pending events are handled first, so that a result it delivered by mistake
    // would be in the count.
    ASSERT_TRUE(WaitFor([&] { return worker.runningWalks() == 0; }, 10000));
    QCoreApplication::processEvents();
    ASSERT_EQ(finished.count(), 1);
    const auto r = finished.at(0).at(0).value<BranchResult>();
    EXPECT_EQ(r.ticket, second);
    EXPECT_EQ(r.text.toStdString(), joined(BranchCommand::Dirs, at(t.small.path("Data"))));
}

TEST(BranchWorker, CancelledListingDeliversNothing) {
    Trees t;
    BranchWorker worker;
    QSignalSpy finished(&worker, &BranchWorker::finished);
    worker.start(BranchCommand::Names, at(t.big.root()));
    worker.cancel();
    // The listing stops counting as running at once, although its walk may go on for a moment;
    // runningWalks() follows the walk itself.
    EXPECT_FALSE(worker.isRunning());
    ASSERT_TRUE(WaitFor([&] { return worker.runningWalks() == 0; }, 10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.count(), 0);

    // Destroying the worker while a walk runs waits for it and delivers nothing.
    {
        // The inner block ends right after the start, so the destructor meets a walk over 2000
        // files. It must be done with it before the trees, which outlive the block, are removed.
        BranchWorker doomed;
        QSignalSpy never(&doomed, &BranchWorker::finished);
        doomed.start(BranchCommand::All, at(t.big.root()));
    }
}

TEST(BranchWorker, NameListingLowersTheStopFlagAndReportsAnUnreadableRoot) {
    Trees t;
    BranchWorker worker;
    QSignalSpy finished(&worker, &BranchWorker::finished);
    // Raised beforehand to stand for a stop left over from earlier; a names listing that kept it
    // could end before its 2000 files.
    StopFlag = true;
    auto o = at(t.big.root());
    o.header = false;
    worker.start(BranchCommand::Names, o);
    // Read before the event loop runs: the flag has to be down by the time start() returns, not
    // when the result comes.
    EXPECT_FALSE(StopFlag.load());
    ASSERT_TRUE(finished.wait(10000));
    // With the header switched off there is one line per file: 200 folders times 10 files.
    EXPECT_EQ(finished.takeFirst().at(0).value<BranchResult>().lineCount, 2000);

    // A root that cannot be read still ends in a finished signal, with the system's error number
    // and no text, so a caller waiting for the signal is not left hanging.
    worker.start(BranchCommand::Summary, at(t.small.path("missing")));
    ASSERT_TRUE(finished.wait(10000));
    const auto r = finished.takeFirst().at(0).value<BranchResult>();
    EXPECT_EQ(r.status, WalkStatus::Unreadable);
    EXPECT_EQ(r.error, ENOENT);
    EXPECT_TRUE(r.text.isEmpty());
}

TEST(BranchWorker, ReportsProgressWhileItWalks) {
    Trees t;
    BranchWorker worker;
    worker.setProgressInterval(1);
    // The walk waits after its third folder until progress has been reported.
    Gate reported;
    std::atomic<int> folders{0};
    // The counter is atomic because the hook runs on the walk's side while the test's thread goes
    // on. With >= each folder from the third on waits, so the walk cannot end before the gate is
    // opened.
    worker.setAfterFolder([&] {
        if (++folders >= 3)
            reported.Wait();
    });
    QSignalSpy finished(&worker, &BranchWorker::finished);
    quint64 lastFolders = 0, lastFiles = 0;
    int reports = 0;
    const quint64 ticket = worker.start(BranchCommand::Names, at(t.big.root()));
    // Connected after the start because the checks need the ticket. Nothing is lost by that: the
    // walk is held until this very handler has seen three folders.
    QObject::connect(&worker, &BranchWorker::progress,
                     [&](quint64 tk, quint64 f, quint64 files, const QString& folder) {
                         EXPECT_EQ(tk, ticket);
                         EXPECT_GE(f, lastFolders);
                         EXPECT_GE(files, lastFiles);
                         EXPECT_TRUE(folder.startsWith(QString::fromStdString(t.big.root())));
                         lastFolders = f;
                         lastFiles = files;
                         ++reports;
                         // Without this the walk would stay in its hook and the wait for finished
                         // below would run out.
                         if (f >= 3)
                             reported.Open();
                     });
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_GE(reports, 1);
    EXPECT_GE(lastFolders, 3u);
    // The 200 folders and the root are the most that can be counted; a higher number would mean a
    // folder counted twice.
    EXPECT_LE(lastFolders, 201u);
}

// An export runs like a listing: into its file, which appears whole when the walk ends; the
// folders that could not be read and the counts come back with it.
TEST(BranchWorker, ExportsIntoAFileThatAppearsWhole) {
    Trees t;
    // The output folder lies beside Data, not in it, so the exported files do not show up in the
    // walk and the count stays at 3.
    t.small.dir("out");
    BranchWorker worker;
    QSignalSpy finished(&worker, &BranchWorker::finished);
    for (ExportFormat format : {ExportFormat::Json, ExportFormat::Csv}) {
        const std::string file =
            t.small.path("out/x") + (format == ExportFormat::Csv ? ".csv" : ".json");
        const quint64 ticket = worker.startExport(t.small.path("Data"), "*", format, file);
        ASSERT_TRUE(finished.wait(10000));
        const auto r = finished.takeFirst().at(0).value<BranchResult>();
        EXPECT_EQ(r.ticket, ticket);
        EXPECT_TRUE(r.exported);
        EXPECT_EQ(r.exportFile, file);
        EXPECT_EQ(r.exportError, 0);
        EXPECT_EQ(r.status, WalkStatus::Completed);
        EXPECT_EQ(r.files, 3u);
        const std::string text = ReadFile(file);
        if (format == ExportFormat::Json) {
            EXPECT_NE(text.find("\"program\":\"listavo\""), std::string::npos);
            EXPECT_NE(text.find("\"headerStatus\":\"completed\""), std::string::npos);
            EXPECT_NE(text.find("{\"path\":\"A/a.txt\",\"type\":\"file\",\"size\":5,"),
                      std::string::npos);
        } else {
            // Searching backwards from position 0 can only match at the very start, so this says
            // that the text begins with the column names.
            EXPECT_EQ(text.rfind("path,type,size,", 0), 0u);
            // The line break in front ties the path to the start of a row, and shows that rows end
            // in CR LF.
            EXPECT_NE(text.find("\r\nA/a.txt,file,5,"), std::string::npos);
        }
    }
    // Exactly the two finished files: a temporary file left behind would appear here as a third
    // name.
    EXPECT_EQ(FolderNames(t.small.path("out")), (std::vector<std::string>{"x.csv", "x.json"}));

    // A file that cannot be written ends the export before the walk.
    worker.startExport(t.small.path("Data"), "*", ExportFormat::Json, t.small.path("none/x.json"));
    ASSERT_TRUE(finished.wait(10000));
    const auto failed = finished.takeFirst().at(0).value<BranchResult>();
    EXPECT_EQ(failed.exportError, ENOENT);
    // No folder counted shows that the error came from opening the file, before any walking.
    EXPECT_EQ(failed.folders, 0u);

    // A device is written as it is: a full one is an error, and stays a device. A FIFO
    // without a reader is an error too, not a wait.
    ASSERT_EQ(::mkfifo(t.small.path("out/fifo").c_str(), 0600), 0);
    // On Linux each write to /dev/full fails with ENOSPC, and opening a FIFO for writing without
    // blocking fails with ENXIO while nobody reads it.
    for (const auto& [target, error] :
         {std::pair<std::string, int>{"/dev/full", ENOSPC}, {t.small.path("out/fifo"), ENXIO}}) {
        worker.startExport(t.small.path("Data"), "*", ExportFormat::Json, target);
        ASSERT_TRUE(finished.wait(10000));
        EXPECT_EQ(finished.takeFirst().at(0).value<BranchResult>().exportError, error) << target;
    }
    struct stat st {};
    // Had the export put a finished file in the target's place by renaming, these would now be
    // regular files.
    EXPECT_TRUE(::stat("/dev/full", &st) == 0 && S_ISCHR(st.st_mode));
    EXPECT_TRUE(::lstat(t.small.path("out/fifo").c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
}

// A cancelled export delivers nothing and leaves no file, not even a temporary one.
TEST(BranchWorker, CancelledExportLeavesNoFile) {
    Trees t;
    t.small.dir("out");
    BranchWorker worker;
    // The walk waits after its third folder until the export has been cancelled.
    Gate cancelled;
    std::atomic<int> folders{0};
    // Only the call that brings the counter to 3 waits, which is enough to keep the walk from
    // finishing.
    worker.setAfterFolder([&] {
        if (++folders == 3)
            cancelled.Wait();
    });
    QSignalSpy finished(&worker, &BranchWorker::finished);
    worker.startExport(t.big.root(), "*", ExportFormat::Json, t.small.path("out/x.json"));
    // The cancel must hit an export that is under way, so the test first waits until the walk has
    // reached its third folder.
    ASSERT_TRUE(WaitUntil([&] { return folders.load() >= 3; }));
    // The order matters: with the gate opened first, the walk could finish and put its file in
    // place before the cancel.
    worker.cancel();
    cancelled.Open();
    // The folder is looked at only when the walk is over, since until then its output may still be
    // in the process of being dropped.
    ASSERT_TRUE(WaitFor([&] { return worker.runningWalks() == 0; }, 10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(FolderNames(t.small.path("out")), std::vector<std::string>{});
}
