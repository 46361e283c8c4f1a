// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs the listings of the current folder off the window's thread. The folder's names are
// read already, but looking up the details of 200,000 files takes the better part of a
// second. The lines come back in one piece; a newer listing, or cancel(), makes an older
// one's lines go nowhere.

#include "FileList.h"
#include "FolderSearch.h"

#include <QByteArray>
#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FolderListingWorker : public QObject {
    Q_OBJECT
public:
    // The lines of the pane, top to bottom, for a folder's list; files left out because
    // their details could not be looked up are counted in the failures.
    using Listing =
        std::function<std::vector<std::string>(const listavo::FileList&, listavo::LookupFailures&)>;

    explicit FolderListingWorker(QObject* parent = nullptr);
    ~FolderListingWorker() override; // waits for listings still running (they deliver nothing)

    // Starts a listing of a copy of `list`; one still running delivers nothing. Returns the
    // new listing's ticket.
    quint64 start(const listavo::FileList& list, Listing listing);
    void cancel();
    bool isRunning() const { return current_ != 0; }

Q_SIGNALS:
    // The lines joined by "\n" (no line end after the last), UTF-8; the number of files
    // left out because their details could not be looked up, and the errno of the first.
    void finished(quint64 ticket, const QByteArray& text, qint64 lines, quint64 failedFiles,
                  int failure);

private:
    struct Job;
    void jobEnded(const std::shared_ptr<Job>& job);

    std::vector<std::shared_ptr<Job>> jobs_; // running, cancelled ones included
    quint64 current_ = 0;
    quint64 nextTicket_ = 1;
};
