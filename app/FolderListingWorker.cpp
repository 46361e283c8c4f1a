// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderListingWorker.h"

#include "BackgroundWork.h"

#include <pthread.h>

#include <mutex>
#include <thread>

// Carries out listings and reads of names on detached threads and lets only the newest of each
// kind report back. Each job gets a ticket, and jobEnded(), queued to the window's thread, drops a
// job whose ticket is no longer the current one. The threads share this guard with the worker and
// not the worker itself, so it may be destroyed while they run.
struct FolderListingWorker::Guard {
    std::mutex mutex;
    FolderListingWorker* worker = nullptr; // null once the worker is gone
};

struct FolderListingWorker::Job {
    quint64 ticket = 0;
    bool readOnly = false; // a read of names, no listing
    std::string folder;    // read first when given
    listavo::FileList list = listavo::FileList::Unread();
    Listing listing;
    QByteArray text;
    qint64 lines = 0;
    listavo::LookupFailures failures;
    bool read = false; // the folder's names were read
    std::string error;

    void run() {
        if (!folder.empty())
            read = list.setFolder(folder, &error);
        if (readOnly)
            return;
        const std::vector<std::string> out = listing(list, failures);
        // Each line is counted with one byte for a separator: "ab" and "c" reserve 3 + 2 = 5
        // bytes, and "ab\nc" fills 4 of them.
        qsizetype size = 0;
        for (const auto& line : out)
            size += qsizetype(line.size()) + 1;
        text.reserve(size);
        for (size_t i = 0; i < out.size(); ++i) {
            if (i)
                text.append('\n');
            text.append(out[i].data(), qsizetype(out[i].size()));
        }
        // The count is kept apart from the text because no lines and one empty line both give an
        // empty text.
        lines = qint64(out.size());
    }
};

FolderListingWorker::FolderListingWorker(QObject* parent)
    : QObject(parent), guard_(std::make_shared<Guard>()) {
    guard_->worker = this;
}

// Waits for a thread that is just posting its result; threads that take the lock later find null
// and post nothing.
FolderListingWorker::~FolderListingWorker() {
    std::lock_guard lock(guard_->mutex);
    guard_->worker = nullptr;
}

void FolderListingWorker::launch(const std::shared_ptr<Job>& job) {
    // Captures the job and the guard but not `this`, which may be gone before the job ends.
    std::thread([job, guard = guard_] {
        const listavo::BackgroundWork work;
        pthread_setname_np(pthread_self(), "listavo-folder");
        job->run();
        // Posted under the guard: the worker, if it is there, lives until the call is queued
        // (and Qt drops the call should the worker go before it runs).
        std::lock_guard lock(guard->mutex);
        if (FolderListingWorker* worker = guard->worker)
            QMetaObject::invokeMethod(
                worker, [worker, job] { worker->jobEnded(job); }, Qt::QueuedConnection);
    }).detach();
}

quint64 FolderListingWorker::start(const listavo::FileList& list, Listing listing,
                                   const std::string& folder) {
    auto job = std::make_shared<Job>();
    job->ticket = nextTicket_++;
    job->list = list;
    job->folder = folder;
    job->listing = std::move(listing);
    launch(job);
    // Setting this after the launch is early enough: jobEnded() is queued to this same thread and
    // cannot run before start() returns. If ticket 5 is running and 6 is started, 5 no longer
    // matches when it ends.
    current_ = job->ticket;
    return job->ticket;
}

quint64 FolderListingWorker::readFolder(const std::string& folder) {
    auto job = std::make_shared<Job>();
    job->ticket = nextTicket_++;
    job->readOnly = true;
    job->folder = folder;
    launch(job);
    // Reads have a current ticket of their own, so a read does not displace a running listing, nor
    // a listing a read.
    currentRead_ = job->ticket;
    return job->ticket;
}

// Ticket numbers begin at 1, so 0 matches no job. The thread itself runs on, and a read of names
// is not affected.
void FolderListingWorker::cancel() {
    current_ = 0;
}

void FolderListingWorker::jobEnded(const std::shared_ptr<Job>& job) {
    if (job->readOnly) {
        if (job->ticket != currentRead_)
            return;
        currentRead_ = 0;
        Q_EMIT folderRead(job->ticket, job->read, job->list, job->error);
        return;
    }
    if (job->ticket != current_)
        return;
    // Reset before the signal, so that a slot sees isRunning() false and may start the next
    // listing.
    current_ = 0;
    Q_EMIT finished(job->ticket, job->text, job->lines, job->failures.files, job->failures.error);
}
