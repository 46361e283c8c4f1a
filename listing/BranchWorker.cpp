// SPDX-License-Identifier: GPL-3.0-or-later
#include "BranchWorker.h"

#include "ChecksumRun.h"
#include "CompareBranch.h"
#include "ExportFile.h"
#include "ExportWalk.h"
#include "ExportWriters.h"
#include "TextFormat.h"

#include "BackgroundWork.h"

#include <QTimer>

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <sys/mman.h>
#include <thread>

namespace listavo {

namespace {

class ByteArraySink : public LineSink {
public:
    explicit ByteArraySink(QByteArray& text) : text_(text) {}
    bool gathers() const override { return true; }
    void write(std::string_view lines) override {
        // Grow in large steps: memory that large is mapped lazily and moved, not copied,
        // when it grows, so the text is touched once only.
        const qsizetype need = text_.size() + qsizetype(lines.size());
        if (need > text_.capacity()) {
            text_.reserve(std::max(need + (qsizetype(64) << 20), text_.size() * 2));
            adviseHugePages();
        }
        text_.append(lines.data(), qsizetype(lines.size()));
    }

private:
    // Large pages for the text where the system offers them on request: a few faults
    // instead of one per 4 KiB page of a text that may run to hundreds of megabytes.
    void adviseHugePages() {
        constexpr uintptr_t huge = uintptr_t(2) << 20;
        const auto begin = reinterpret_cast<uintptr_t>(text_.constData());
        const uintptr_t first = (begin + huge - 1) & ~(huge - 1);
        const uintptr_t last = (begin + uintptr_t(text_.capacity())) & ~(huge - 1);
        if (last > first)
            ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }

    QByteArray& text_;
};

// The export's output file; a failure to write stops the walk.
class StoppingFile : public LineSink {
public:
    StoppingFile(ExportFile& file, std::atomic<bool>& stop) : file_(file), stop_(stop) {}
    void write(std::string_view lines) override {
        file_.write(lines);
        if (file_.failed())
            stop_ = true;
    }

private:
    ExportFile& file_;
    std::atomic<bool>& stop_;
};

} // namespace

struct BranchWorker::Job {
    quint64 ticket = 0;
    BranchCommand command = BranchCommand::Dirs;
    BranchListingOptions options;
    std::shared_ptr<LineSink> target;
    std::atomic<bool> cancel{false}; // by the window: nothing is delivered
    std::atomic<bool> halt{false};   // stops the walk: a cancel or an output that failed
    WalkProgress progress;
    BranchResult result;
    std::function<void()> afterFolder;
    std::atomic<bool> walked{false}; // the walk has returned (a checksum listing reads on)
    std::shared_ptr<const FolderSource> source; // null: the disk
    bool exporting = false;
    ExportFormat format = ExportFormat::Json;
    std::string file; // the export's output, or the snapshot a compare reads
    bool comparing = false;
    bool hashing = false;
    HashListingOptions hashOptions;
    ChecksumProgress hashProgress;
    bool german = false; // an export's web page in German
    std::function<std::string(const CompareSides&)> sidesLine;
    CompareWords words;

    // Held while the target is finished (the pane's document made); the worker's destructor
    // takes it after cancelling, so no job finishes a target once the worker is gone. That
    // work reads the job's own spool, never a mount.
    std::mutex closing;

    void stop() {
        cancel = true;
        halt = true;
    }

    bool closeUnlessCancelled(LineSink& sink) {
        std::lock_guard lock(closing);
        if (cancel.load())
            return false;
        sink.close();
        return true;
    }

    void runExport() {
        WalkControl control;
        control.cancel = &halt;
        control.progress = &progress;
        control.afterFolder = afterFolder;
        control.source = source.get();
        result.ticket = ticket;
        result.command = command;
        result.exported = true;
        result.exportFile = file;
        // A FIFO without a reader, or whose reader left, is an error to report: the window
        // neither waits for a reader nor ends with SIGPIPE.
        ExportFile out;
        if (!out.open(file, {.waitForReader = false, .pipeSignal = false})) {
            result.exportError = errno;
            return;
        }
        StoppingFile sink(out, halt);
        const FormatWriter writer = MakeExportWriter(format, sink, out.rewritable(), german);
        ExportRequest request;
        request.root = options.root;
        request.mask = options.mask;
        request.program = "listavo";
        const ExportOutcome outcome = ExportBranch(request, *writer.writer, control);
        walked = true;
        result.status = outcome.walk.status == WalkStatus::Unreadable ? WalkStatus::Unreadable
                                                                      : WalkStatus::Completed;
        result.error = outcome.walk.error;
        // What the document holds: the walk counts the hidden folders it lists without
        // entering them among its files, and only the folders it read.
        result.folders = outcome.totals.folders;
        result.files = outcome.totals.files + outcome.totals.links + outcome.totals.other;
        result.unreadable = outcome.walk.unreadable;
        if (cancel.load() || outcome.walk.status == WalkStatus::Unreadable)
            return; // `out` removes the temporary file
        if (out.failed()) {
            result.exportError = out.failed();
            return;
        }
        if (!CommitExport(out, writer, outcome.status))
            result.exportError = out.failed() ? out.failed() : errno;
    }

    void runCompare() {
        WalkControl control;
        control.cancel = &cancel;
        control.progress = &progress;
        control.afterFolder = afterFolder;
        control.source = source.get();
        CompareRequest request;
        request.snapshot = file;
        request.folder = options.root;
        request.notComparedLines = true;
        // A snapshot with checksums has its files' content compared too.
        request.content = CompareRequest::Content::WhereKnown;
        request.sidesLine = sidesLine;
        request.words = words;
        const CompareResult compare = CompareBranch(request, *target, control);
        walked = true;
        // A cancelled job's lines go nowhere: the sink is not finished (a pane's document
        // would be made for nothing).
        if (!closeUnlessCancelled(*target))
            return;
        result.ticket = ticket;
        result.compared = true;
        result.comparedFolder = compare.root;
        if (compare.status == CompareStatus::Failed)
            result.compareError =
                compare.error.empty() ? std::string("the compare failed") : compare.error;
        result.compareTotals = compare.totals;
        result.notCompared = compare.notCompared.size();
        result.lineCount = qint64(compare.lines);
        result.folders = compare.walk.folders;
        result.files = compare.walk.files;
        result.unreadable = compare.walk.unreadable;
    }

    void runHash() {
        HashListingControl control;
        control.cancel = &cancel;
        control.walkProgress = &progress;
        control.progress = &hashProgress;
        control.walked = &walked;
        control.afterFolder = afterFolder;
        control.onProblem = [this](const ChecksumProblem& p) { result.hashProblems.push_back(p); };
        const HashListingOutcome outcome = RunHashListing(hashOptions, *target, control);
        if (cancel.load())
            return;
        target->close();
        result.ticket = ticket;
        result.hashed = true;
        result.status = outcome.walk.status == WalkStatus::Unreadable ? WalkStatus::Unreadable
                                                                      : WalkStatus::Completed;
        result.error = outcome.walk.error;
        result.lineCount = qint64(outcome.files);
        result.folders = outcome.walk.folders;
        result.files = outcome.files;
        result.hashedBytes = outcome.bytes;
        result.unreadable = outcome.walk.unreadable;
    }
    void run() {
        if (hashing) {
            runHash();
            return;
        }
        if (exporting) {
            runExport();
            return;
        }
        if (comparing) {
            runCompare();
            return;
        }
        WalkControl control;
        control.cancel = &cancel;
        control.progress = &progress;
        control.afterFolder = afterFolder;
        control.source = source.get();
        if (command == BranchCommand::Names)
            control.stopFlag = &StopFlag;
        ByteArraySink gathered(result.text);
        LineSink& sink = target ? *target : gathered;
        const BranchOutcome outcome = RunBranchListing(command, options, sink, control);
        walked = true;
        if (!closeUnlessCancelled(sink))
            return;
        if (!result.text.isEmpty() && result.text.endsWith('\n'))
            result.text.chop(1);
        result.text.squeeze();
        result.ticket = ticket;
        result.command = command;
        result.status = outcome.walk.status;
        result.error = outcome.walk.error;
        result.lineCount = qint64(outcome.walk.lines);
        result.folders = outcome.walk.folders;
        result.files = outcome.walk.files;
        result.unreadable = outcome.walk.unreadable;
        result.leftOut = outcome.walk.leftOut;
        result.totals = outcome.totals;
        if (command == BranchCommand::Summary && !outcome.totals.currentFolder.empty() &&
            !cancel.load()) {
            auto list = std::make_shared<FileList>();
            list->setSource(source.get()); // the window keeps the source while it shows it
            bool ok = false;
            DirBytes(*list, outcome.totals.currentFolder, &ok);
            if (ok)
                result.currentFolder = std::move(list);
        }
    }
};

struct BranchWorker::Guard {
    std::mutex mutex;
    BranchWorker* worker = nullptr; // null once the worker is gone
};

BranchWorker::BranchWorker(QObject* parent)
    : QObject(parent), guard_(std::make_shared<Guard>()), timer_(new QTimer(this)) {
    guard_->worker = this;
    qRegisterMetaType<listavo::BranchResult>();
    timer_->setInterval(150);
    connect(timer_, &QTimer::timeout, this, &BranchWorker::pollProgress);
}

BranchWorker::~BranchWorker() {
    {
        std::lock_guard lock(guard_->mutex);
        guard_->worker = nullptr;
    }
    for (const auto& job : jobs_) {
        job->stop();
        const std::lock_guard finished(job->closing); // a finishing one is done with its target
    }
}

std::optional<quint64> BranchWorker::diskProgress() const {
    if (!current_ || current_->walked.load())
        return std::nullopt;
    const WalkProgress& p = current_->progress;
    if (p.sortingLines.load(std::memory_order_relaxed))
        return std::nullopt;
    return p.folders.load(std::memory_order_relaxed) + p.files.load(std::memory_order_relaxed) +
           p.blocks.load(std::memory_order_relaxed);
}

quint64 BranchWorker::currentTicket() const {
    return current_ ? current_->ticket : 0;
}

void BranchWorker::setProgressInterval(int ms) {
    timer_->setInterval(ms);
}

void BranchWorker::cancel() {
    if (current_)
        current_->stop();
    current_.reset();
    timer_->stop();
}

quint64 BranchWorker::startExport(const std::string& root, const std::string& mask,
                                  ExportFormat format, const std::string& file, bool german) {
    BranchListingOptions options;
    options.root = root;
    options.mask = mask;
    auto job = std::make_shared<Job>();
    job->options = options;
    job->exporting = true;
    job->format = format;
    job->file = file;
    job->german = german;
    return launch(job);
}

quint64 BranchWorker::startCompare(const std::string& snapshot, const std::string& folder,
                                   std::shared_ptr<LineSink> target,
                                   std::function<std::string(const CompareSides&)> sidesLine,
                                   CompareWords words) {
    auto job = std::make_shared<Job>();
    job->sidesLine = std::move(sidesLine);
    job->words = std::move(words);
    job->options.root = folder;
    job->comparing = true;
    job->file = snapshot;
    job->target = std::move(target);
    return launch(job);
}

quint64 BranchWorker::startHash(const HashListingOptions& options,
                                std::shared_ptr<LineSink> target) {
    auto job = std::make_shared<Job>();
    job->options.root = options.root;
    job->hashOptions = options;
    job->hashing = true;
    job->target = std::move(target);
    return launch(job);
}

quint64 BranchWorker::start(BranchCommand command, const BranchListingOptions& options,
                            std::shared_ptr<LineSink> target) {
    auto job = std::make_shared<Job>();
    job->command = command;
    job->options = options;
    job->target = std::move(target);
    return launch(job);
}

quint64 BranchWorker::launch(const std::shared_ptr<Job>& job) {
    cancel();
    job->ticket = nextTicket_++;
    if (afterFolder_) {
        // A hook that held the walk counts as a wait; its return as progress.
        Job* raw = job.get();
        job->afterFolder = [hook = afterFolder_, raw] {
            hook();
            raw->progress.blocks.fetch_add(1, std::memory_order_relaxed);
        };
    }
    job->source = source_;
    if (!job->exporting && !job->comparing && !job->hashing && job->command == BranchCommand::Names)
        StopFlag = false;
    jobs_.push_back(job);
    current_ = job;
    lastFolders_ = lastFiles_ = ~0ull;
    lastFolder_.clear();
    std::thread([job, guard = guard_] {
        const BackgroundWork work;
        pthread_setname_np(pthread_self(), "listavo-walk");
        job->run();
        // Posted under the guard: the worker, if it is there, lives until the call is queued
        // (and Qt drops the call should the worker go before it runs).
        std::lock_guard lock(guard->mutex);
        if (BranchWorker* worker = guard->worker)
            QMetaObject::invokeMethod(
                worker, [worker, job] { worker->jobEnded(job); }, Qt::QueuedConnection);
    }).detach();
    timer_->start();
    return job->ticket;
}

void BranchWorker::jobEnded(const std::shared_ptr<Job>& job) {
    jobs_.erase(std::remove(jobs_.begin(), jobs_.end(), job), jobs_.end());
    if (job != current_ || job->cancel.load())
        return;
    current_.reset();
    timer_->stop();
    Q_EMIT finished(job->result);
}

void BranchWorker::pollProgress() {
    if (!current_)
        return;
    if (current_->hashing && current_->walked.load(std::memory_order_relaxed)) {
        const ChecksumProgress& h = current_->hashProgress;
        Q_EMIT reading(current_->ticket, h.bytesDone.load(std::memory_order_relaxed),
                       h.bytesTotal.load(std::memory_order_relaxed),
                       h.filesDone.load(std::memory_order_relaxed),
                       h.filesTotal.load(std::memory_order_relaxed));
        return;
    }
    WalkProgress& p = current_->progress;
    if (const quint64 lines = p.sortingLines.load(std::memory_order_relaxed)) {
        Q_EMIT sorting(current_->ticket, lines);
        return;
    }
    const quint64 folders = p.folders.load(std::memory_order_acquire);
    const quint64 files = p.files.load(std::memory_order_relaxed);
    if (folders == 0) // nothing read yet
        return;
    const std::string folder = p.folder();
    p.requestFolder();
    const QString shown = QString::fromStdString(DisplayName(folder));
    if (folders == lastFolders_ && files == lastFiles_ && shown == lastFolder_)
        return;
    lastFolders_ = folders;
    lastFiles_ = files;
    lastFolder_ = shown;
    Q_EMIT progress(current_->ticket, folders, files, shown);
}

} // namespace listavo
