// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs branch listings off the GUI thread for the main window: one listing at a time,
// with throttled progress, cancellation, and the finished lines delivered in one piece.
//
// Threads. A BranchWorker lives on the GUI thread and is used only there; its signals are
// emitted there. Each listing runs on a thread of its own (Job), which alone writes the
// Job's result and text; the GUI thread reads them only once that thread has posted its end,
// and shares with it only the atomic cancel flag and the WalkProgress. Nobody waits for a
// job's thread, not even the destructor: a cancelled job stuck in a system call (a mount
// that does not answer) ends alone and delivers nothing. It holds only what is its own (its
// options, its target, which a cancelled job never finishes); the guard's mutex says whether
// the worker still takes its end.

#include "BranchListings.h"
#include "CompareBranch.h"
#include "ExportWriters.h"
#include "FileList.h"
#include "HashListing.h"
#include "SnapshotCompare.h"

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QTimer;

namespace listavo {

struct BranchResult {
    quint64 ticket = 0;
    BranchCommand command = BranchCommand::Dirs;
    WalkStatus status = WalkStatus::Completed; // Completed or Unreadable (cancelled walks
                                               // deliver nothing)
    int error = 0;                             // errno when Unreadable
    QByteArray text; // the pane's lines, UTF-8, joined by "\n" (no line end after the last);
                     // empty when the lines went to a target of their own (see start())
    qint64 lineCount = 0;
    quint64 folders = 0;                      // folders read
    quint64 files = 0;                        // files listed (Summary: counted)
    std::vector<UnreadableFolder> unreadable; // folders that could not be read
    quint64 leftOut = 0;  // folders the Info button's StopFlag kept the walk from entering
    SummaryTotals totals; // Summary: SumFiles, SumBytes, current folder
    std::shared_ptr<FileList> currentFolder; // Summary: that folder, already read (as
                                             // DirBytes leaves it); null when no folder moved
    // Exports (startExport): the file, and the errno when it could not be written (it is
    // then left as it was; folders = 0 when that was known before the walk).
    bool exported = false;
    std::string exportFile;
    int exportError = 0;
    // Compares (startCompare): the message that says why the compare could not be made
    // (empty when it was), what changed, and how many folders were not compared.
    bool compared = false;
    std::string comparedFolder; // the folder compared (the snapshot's root when none was given)
    std::string compareError;
    CompareTotals compareTotals;
    quint64 notCompared = 0;
    // Checksum listings (startHash): the files listed, the bytes read, and the files left
    // out (not readable, or changed while they were read; named in `hashProblems`).
    bool hashed = false;
    quint64 hashedBytes = 0;
    std::vector<ChecksumProblem> hashProblems{};
};

class BranchWorker : public QObject {
    Q_OBJECT
public:
    explicit BranchWorker(QObject* parent = nullptr);
    ~BranchWorker() override; // cancels what runs; nothing of it is delivered

    // Starts a listing. One still running is cancelled first; nothing of it is delivered.
    // A name listing lowers StopFlag first. Returns the new listing's ticket. The lines go
    // to `target` as they are walked, on the reading thread, when one is given (the worker
    // keeps it alive while the walk runs); else they are gathered in the result's text.
    quint64 start(BranchCommand command, const BranchListingOptions& options,
                  std::shared_ptr<LineSink> target = nullptr);

    // Starts an export of the branch at `root` (files matching `mask`, every folder) into
    // `file`, like a listing: one at a time, with progress, cancelled by the next start or
    // cancel(). The file is made (on the walk's thread) before the walk: one that cannot be
    // written ends the export at once. The document goes into a temporary file beside it,
    // which takes its name when the walk has ended; a cancelled or failed export leaves no
    // file behind. `finished` says where the file went, or why not.
    // `german`: the web page's own texts in German.
    quint64 startExport(const std::string& root, const std::string& mask, ExportFormat format,
                        const std::string& file, bool german = false);

    // Starts a compare of the branch at `folder` with the snapshot file `snapshot` (an
    // export as JSON), like a listing: one at a time, with progress, cancelled by the next
    // start or cancel(). The difference lines, the totals and a line for each folder not
    // compared go to `target`; `finished` says what changed, or why the compare failed.
    // An empty `folder` compares with the snapshot's own root; `sidesLine`, when set, gives
    // the first line, and `words` the words of the lines (CompareRequest).
    quint64 startCompare(const std::string& snapshot, const std::string& folder,
                         std::shared_ptr<LineSink> target,
                         std::function<std::string(const CompareSides&)> sidesLine = {},
                         CompareWords words = {});

    // Starts the checksum listing of `options.root` (HashListing.h) into `target`, like a
    // listing: one at a time, with progress (`reading` once the walk has ended), cancelled
    // by the next start or cancel().
    quint64 startHash(const HashListingOptions& options, std::shared_ptr<LineSink> target);

    // Cancels the running listing, if any; it delivers nothing.
    void cancel();

    bool isRunning() const { return current_ != nullptr; }
    // Walks still winding down, cancelled ones included.
    int runningWalks() const { return int(jobs_.size()); }
    quint64 currentTicket() const;
    // A figure that grows while the running listing gets answers from the disk; none while
    // it does not wait for one (it sorts, or makes its text) and when no listing runs. One
    // that stands still shows a walk stuck in a folder that does not answer.
    std::optional<quint64> diskProgress() const;

    // How often progress is reported while a listing runs (default 150 ms).
    void setProgressInterval(int ms);

    // Called on a reading thread after each folder of the listings started from now on
    // (for observers that must act between folders).
    void setAfterFolder(std::function<void()> call) { afterFolder_ = std::move(call); }
    // The listings, exports and compares started from now on read their folders from
    // `source` (a recorded state of the disk, FolderSource.h); null: from the disk. Each job
    // keeps the source it started with alive while it runs.
    void setSource(std::shared_ptr<const FolderSource> source) { source_ = std::move(source); }

Q_SIGNALS:
    // Folders read and files found so far, and the folder being read (display form).
    void progress(quint64 ticket, quint64 folders, quint64 files, const QString& folder);
    // The listing sorts this many lines as one, once they are read (at each poll meanwhile).
    void sorting(quint64 ticket, quint64 lines);
    // A checksum listing reads its files: bytes read of all, and files.
    void reading(quint64 ticket, quint64 bytesDone, quint64 bytesTotal, quint64 filesDone,
                 quint64 filesTotal);
    // A listing ran to its end (or its root could not be opened).
    void finished(const listavo::BranchResult& result);

private:
    struct Job;
    struct Guard;
    quint64 launch(const std::shared_ptr<Job>& job);
    void pollProgress();
    void jobEnded(const std::shared_ptr<Job>& job);

    std::shared_ptr<Guard> guard_;
    std::shared_ptr<Job> current_;
    std::vector<std::shared_ptr<Job>> jobs_; // running, the current one included
    quint64 nextTicket_ = 1;
    QTimer* timer_;
    quint64 lastFolders_ = ~0ull;
    quint64 lastFiles_ = ~0ull;
    QString lastFolder_;
    std::function<void()> afterFolder_;
    std::shared_ptr<const FolderSource> source_;
};

} // namespace listavo

Q_DECLARE_METATYPE(listavo::BranchResult)
