// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs the listings of the current folder, and the reading of its names, off the window's
// thread: looking up the details of 200,000 files takes the better part of a second, and a
// folder on a mount that does not answer takes as long as the mount. A newer listing, or
// cancel(), makes an older one's lines go nowhere; a newer read of names makes an older one's
// go nowhere.
//
// Threads: used on the window's thread, where the signals come. Each job runs on a thread
// of its own that nobody waits for, not even the destructor: a job stuck in a system call
// ends alone and delivers nothing. A job holds its own copy of the file list and its own
// listing function, nothing of the window's; the guard's mutex says whether the worker
// still takes its result.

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
    ~FolderListingWorker() override; // jobs still running deliver nothing

    // Starts a listing of a copy of `list`, whose names are read anew from `folder` first
    // when one is given (the folder the window goes to; the list as it is when that folder
    // cannot be read). One still running delivers nothing. Returns the new listing's ticket.
    quint64 start(const listavo::FileList& list, Listing listing, const std::string& folder = {});
    void cancel();
    bool isRunning() const { return current_ != 0; }

    // Reads the names of `folder`; folderRead gives them. One still reading delivers nothing.
    quint64 readFolder(const std::string& folder);
    bool isReadingFolder() const { return currentRead_ != 0; }

Q_SIGNALS:
    // The lines joined by "\n" (no line end after the last), UTF-8; the number of files
    // left out because their details could not be looked up, and the errno of the first.
    void finished(quint64 ticket, const QByteArray& text, qint64 lines, quint64 failedFiles,
                  int failure);
    // The folder's names, or `ok` false (and `error` the reason) when it could not be read.
    void folderRead(quint64 ticket, bool ok, const listavo::FileList& list,
                    const std::string& error);

private:
    struct Job;
    struct Guard;
    void launch(const std::shared_ptr<Job>& job);
    void jobEnded(const std::shared_ptr<Job>& job);

    std::shared_ptr<Guard> guard_;
    quint64 current_ = 0;
    quint64 currentRead_ = 0;
    quint64 nextTicket_ = 1;
};
