// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window's work on its catalogue, off the window's thread: adding a folder (the walk of
// an export into a new snapshot, with progress and cancel; a cancelled or failed add leaves
// the catalogue as it was), searching it (the hits, "NAME:/path" a line, into a document for
// the pane), removing a snapshot. One job at a time.
//
// Threads: a CatalogueJobs lives on the window's thread and emits its signals there. Each job
// runs on a QThread of its own, which alone opens the catalogue and writes the job's result;
// the window reads the result only after that thread has ended, and shares with it only the
// cancel flag and the walk's progress (atomics).

#include "Catalogue.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QTimer;
namespace listavo {
class LineSink;
}

struct CatalogueJobResult {
    enum class Kind { Add, Search, Remove };
    Kind kind = Kind::Add;
    bool cancelled = false;
    std::string error;  // why it failed (the catalogue is as it was); empty on success
    std::string name;   // Add: the snapshot's name; Remove: what was asked for
    int64_t id = 0;     // Add: the new snapshot
    uint64_t count = 0; // Add: files; Search: hits; Remove: snapshots removed
    uint64_t folders = 0, bytes = 0;
    uint64_t unreadable = 0; // Add: folders that could not be read (recorded so)
};

class CatalogueJobs : public QObject {
    Q_OBJECT
public:
    explicit CatalogueJobs(QObject* parent = nullptr);
    ~CatalogueJobs() override; // cancels what runs and waits for it

    // Adds `folder` to the catalogue at `location` as `name` (empty: the volume's label,
    // else the folder's name, as the command line names it).
    bool startAdd(const std::string& location, const std::string& folder, const std::string& name);
    // The hits of `query` go to `target` as lines; the target is closed at the end.
    bool startSearch(const std::string& location, const listavo::SearchQuery& query,
                     std::shared_ptr<listavo::LineSink> target);
    bool startRemove(const std::string& location, const listavo::SnapshotRef& ref);
    // The running add or search delivers nothing more than that it was cancelled; false
    // when it cannot be any more (an add being written into the catalogue, a remove), and
    // its result then comes as usual.
    bool cancel();
    bool isRunning() const { return job_ != nullptr; }
    // Called on the walk's thread after each folder an add reads (for tests that must act
    // between folders).
    void setAfterFolder(std::function<void()> call) { afterFolder_ = std::move(call); }

Q_SIGNALS:
    // An add's walk: folders read, files found, the folder being read.
    void progress(quint64 folders, quint64 files, const QString& folder);
    void finished(const CatalogueJobResult& result);

private:
    struct Job;
    bool launch(std::shared_ptr<Job> job);
    void poll();
    std::shared_ptr<Job> job_;
    std::vector<std::shared_ptr<Job>> ending_; // cancelled, still winding down
    QTimer* timer_;
    std::function<void()> afterFolder_;
};

Q_DECLARE_METATYPE(CatalogueJobResult)
