// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderListingWorker.h"

#include <QThread>

#include <algorithm>

struct FolderListingWorker::Job {
    quint64 ticket = 0;
    listavo::FileList list;
    Listing listing;
    QThread* thread = nullptr;
    QByteArray text;
    qint64 lines = 0;
    listavo::LookupFailures failures;

    void run() {
        const std::vector<std::string> out = listing(list, failures);
        qsizetype size = 0;
        for (const auto& line : out)
            size += qsizetype(line.size()) + 1;
        text.reserve(size);
        for (size_t i = 0; i < out.size(); ++i) {
            if (i)
                text.append('\n');
            text.append(out[i].data(), qsizetype(out[i].size()));
        }
        lines = qint64(out.size());
    }
};

FolderListingWorker::FolderListingWorker(QObject* parent) : QObject(parent) {}

FolderListingWorker::~FolderListingWorker() {
    for (const auto& job : jobs_) {
        job->thread->wait();
        delete job->thread;
    }
}

quint64 FolderListingWorker::start(const listavo::FileList& list, Listing listing) {
    auto job = std::make_shared<Job>();
    job->ticket = nextTicket_++;
    job->list = list;
    job->listing = std::move(listing);
    Job* raw = job.get();
    job->thread = QThread::create([raw] { raw->run(); });
    job->thread->setObjectName(QStringLiteral("listavo-folder"));
    connect(job->thread, &QThread::finished, this, [this, job] { jobEnded(job); });
    jobs_.push_back(job);
    current_ = job->ticket;
    job->thread->start();
    return job->ticket;
}

void FolderListingWorker::cancel() {
    current_ = 0;
}

void FolderListingWorker::jobEnded(const std::shared_ptr<Job>& job) {
    jobs_.erase(std::remove(jobs_.begin(), jobs_.end(), job), jobs_.end());
    job->thread->deleteLater();
    job->thread = nullptr;
    if (job->ticket != current_)
        return;
    current_ = 0;
    Q_EMIT finished(job->ticket, job->text, job->lines, job->failures.files, job->failures.error);
}
