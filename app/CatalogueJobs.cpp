// SPDX-License-Identifier: GPL-3.0-or-later
#include "CatalogueJobs.h"

#include "BranchWalk.h"
#include "ExportWalk.h"
#include "SnapshotImport.h"
#include "TextFormat.h"
#include "VolumeLookup.h"

#include <QThread>
#include <QTimer>

#include <atomic>
#include <cstring>

using namespace listavo;

// Runs one piece of catalogue work on a thread of its own and hands its result back on the
// window's thread. A start method fills a Job and launch() starts its thread; run() does the work
// and leaves the outcome in `result`, which the handler of the thread's end passes on by signal.
// While a job counts as current, job_ points to it; ending_ holds it until its thread is done, so
// a cancelled job can leave job_ at once and wind down unseen.
struct CatalogueJobs::Job {
    CatalogueJobResult result;
    std::string location;
    std::string folder; // Add
    SearchQuery query;  // Search
    std::shared_ptr<LineSink> target;
    SnapshotRef ref;                 // Remove
    std::atomic<bool> cancel{false}; // the walk or the search stops
    // Running until either the add commits or the window cancels, whichever comes first:
    // a cancel the window was told of never lets the snapshot in.
    enum State { Running, Committing, Cancelled };
    std::atomic<int> state{Running};
    std::function<void()> afterFolder;
    WalkProgress progress;
    QThread* thread = nullptr;

    void run() {
        try {
            switch (result.kind) {
            case CatalogueJobResult::Kind::Add:
                add();
                break;
            case CatalogueJobResult::Kind::Search:
                search();
                break;
            case CatalogueJobResult::Kind::Remove:
                result.count = OpenCatalogue(location, CatalogueAccess::ReadWrite)->remove(ref);
                break;
            }
        } catch (const CatalogueError& e) {
            result.error = e.what();
        }
        result.cancelled = cancel.load();
    }

    // Looks up the volume, walks the folder into a pending snapshot and commits it last. A return
    // or an exception before commit() leaves the catalogue unchanged.
    void add() {
        const SnapshotVolume volume = LookUpVolume(folder);
        NewSnapshot snapshot;
        snapshot.name = result.name.empty() ? DefaultSnapshotName(folder, volume) : result.name;
        snapshot.volume = volume;
        // The name in use goes back into the result, so that a default name reaches the window
        // too.
        result.name = snapshot.name;
        auto catalogue = OpenCatalogue(location, CatalogueAccess::ReadWrite);
        // Until commit() nothing of it is in the catalogue: a cancel or a failure drops it.
        auto adding = catalogue->beginAdd(snapshot);
        ExportRequest request;
        request.root = folder;
        request.program = "listavo";
        WalkControl control;
        control.cancel = &cancel;
        control.progress = &progress;
        control.afterFolder = afterFolder;
        const ExportOutcome outcome = ExportBranch(request, *adding, control);
        // Asked before the walk's status, so that a cancelled walk is never reported as a failure.
        if (cancel.load())
            return;
        // This status fails the whole add, whereas the folders listed in `walk.unreadable` are
        // merely counted further down and the snapshot is still committed.
        if (outcome.walk.status == WalkStatus::Unreadable) {
            result.error = "cannot read folder " + folder + ": " +
                           std::strerror(outcome.walk.error) + "; nothing was added";
            return;
        }
        // Add and cancel() both try to move the state on from Running, and only one can succeed.
        // If cancel() was first, the exchange fails here and nothing is committed; if this is
        // first, cancel() returns false and the add completes.
        int running = Running;
        if (!state.compare_exchange_strong(running, Committing))
            return; // cancelled: `adding` goes without a trace
        result.id = adding->commit();
        result.count = outcome.totals.files;
        result.folders = outcome.totals.folders;
        result.bytes = outcome.totals.bytes;
        result.unreadable = outcome.walk.unreadable.size();
    }

    void search() {
        auto catalogue = OpenCatalogue(location, CatalogueAccess::ReadOnly);
        std::string block;
        result.count = catalogue->search(query, [&](const SearchHit& h) {
            // As the listings show names: control characters escaped, one hit a line.
            block += DisplayName(h.snapshot->name) + ":" + DisplayName(h.path) + "\n";
            // Hits are gathered into blocks of at least 65536 bytes (1 << 16), which spares the
            // target a write for each line.
            if (block.size() >= (1u << 16)) {
                target->write(block);
                block.clear();
            }
            return !cancel.load();
        });
        // A cancelled search leaves its target unclosed and drops the last block, though earlier
        // blocks may already be in it.
        if (cancel.load())
            return;
        target->write(block);
        target->close();
    }
};

CatalogueJobs::CatalogueJobs(QObject* parent) : QObject(parent), timer_(new QTimer(this)) {
    qRegisterMetaType<CatalogueJobResult>();
    timer_->setInterval(150);
    connect(timer_, &QTimer::timeout, this, &CatalogueJobs::poll);
}

// ending_ also holds the current job, so the loop waits for that one and for those cancelled
// earlier. A remove, or an add already committing, runs to its end first. The threads are deleted
// here because the handler that would do it no longer runs once this object is gone.
CatalogueJobs::~CatalogueJobs() {
    if (job_) {
        job_->cancel = true;
        int running = Job::Running;
        job_->state.compare_exchange_strong(running, Job::Cancelled);
    }
    for (const auto& job : ending_) {
        job->thread->wait();
        delete job->thread;
    }
}

// Refuses while job_ is set. A cancelled job that is still winding down does not count, so a new
// one may run beside it.
bool CatalogueJobs::launch(std::shared_ptr<Job> job) {
    if (job_)
        return false;
    job_ = job;
    ending_.push_back(job);
    Job* raw = job.get();
    // The plain pointer stays valid because ending_ keeps the job until its thread has ended.
    job->thread = QThread::create([raw] { raw->run(); });
    job->thread->setObjectName(QStringLiteral("listavo-catalogue"));
    // With `this` as context the handler runs on the window's thread, and it is connected before
    // start() so that even a very short job is noticed.
    connect(job->thread, &QThread::finished, this, [this, job] {
        job->thread->deleteLater();
        std::erase(ending_, job);
        if (job != job_)
            return; // cancelled: its result went with it
        // Cleared before the signal, so that a slot of finished() can start the next job.
        job_.reset();
        timer_->stop();
        Q_EMIT finished(job->result);
    });
    if (job->result.kind == CatalogueJobResult::Kind::Add)
        timer_->start();
    job->thread->start();
    return true;
}

bool CatalogueJobs::startAdd(const std::string& location, const std::string& folder,
                             const std::string& name) {
    auto job = std::make_shared<Job>();
    job->result.kind = CatalogueJobResult::Kind::Add;
    job->result.name = name;
    job->afterFolder = afterFolder_;
    job->location = location;
    job->folder = folder;
    return launch(job);
}

bool CatalogueJobs::startSearch(const std::string& location, const SearchQuery& query,
                                std::shared_ptr<LineSink> target) {
    auto job = std::make_shared<Job>();
    job->result.kind = CatalogueJobResult::Kind::Search;
    job->location = location;
    job->query = query;
    job->target = std::move(target);
    return launch(job);
}

bool CatalogueJobs::startRemove(const std::string& location, const SnapshotRef& ref) {
    auto job = std::make_shared<Job>();
    job->result.kind = CatalogueJobResult::Kind::Remove;
    job->result.name = ref.name;
    job->location = location;
    job->ref = ref;
    return launch(job);
}

bool CatalogueJobs::cancel() {
    if (!job_ || job_->result.kind == CatalogueJobResult::Kind::Remove)
        return false;
    int running = Job::Running;
    // A search never leaves Running by itself, so for a search this succeeds as long as the job is
    // current.
    if (!job_->state.compare_exchange_strong(running, Job::Cancelled))
        return false; // being written: it ends as a completed add
    // The move empties job_, which makes isRunning() false and tells the thread's end handler to
    // discard this job's result.
    const std::shared_ptr<Job> job = std::move(job_);
    job->cancel = true;
    timer_->stop();
    // Said at once: the window does not wait for the walk to wind down.
    CatalogueJobResult r = job->result;
    r.cancelled = true;
    Q_EMIT finished(r);
    return true;
}

void CatalogueJobs::poll() {
    if (!job_)
        return;
    WalkProgress& p = job_->progress;
    const QString folder = QString::fromStdString(p.folder());
    p.requestFolder();
    // The two counts are loaded one after the other while the walk goes on, so they may belong to
    // slightly different moments.
    Q_EMIT progress(p.folders.load(), p.files.load(), folder);
}
