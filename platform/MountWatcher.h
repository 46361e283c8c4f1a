// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Follows a mount table (in the format of /proc/self/mountinfo) and tells which volumes came
// and went. The kernel's table is watched for POLLPRI; any other file (a test's table) is
// watched through the shared inotify instance and read again whenever it was written.
// Reports arrive on the thread that made the watcher, from its event loop.
//
// Threads: owned by the thread that made it (the window's). Only OnInotifyEvent and
// OnInotifyOverflow run on the inotify hub's thread: they touch nothing but the atomic
// `pending_` and queue Check() to the owner.

#include "InotifyHub.h"
#include "MountTable.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QSocketNotifier;

namespace listavo {

// The mount points whose volume went (or was replaced by another) and those that came. A
// mount point whose device changed is in both.
struct MountChange {
    std::vector<std::string> removed;
    std::vector<std::string> arrived;
};

class MountWatcher final : public QObject, private InotifyListener {
public:
    explicit MountWatcher(const ShellEnvironment& env, QObject* parent = nullptr);
    ~MountWatcher() override;

    // Reads the table again now and reports what changed since the last reading.
    void Check();
    // Whether the table is being followed.
    bool Watching() const { return watch_ >= 0 || notifier_ != nullptr; }
    // The volumes of the last reading.
    const std::vector<VolumeInfo>& Volumes() const { return volumes_; }

    std::function<void(const MountChange&)> OnChange;

    // The difference between two readings.
    static MountChange Compare(const std::vector<VolumeInfo>& before,
                               const std::vector<VolumeInfo>& after);

private:
    void OnInotifyEvent(uint32_t mask, const std::string& name) override;
    void OnInotifyOverflow() override;
    void Queue();

    ShellEnvironment env_;
    std::string fileName_;
    std::vector<VolumeInfo> volumes_;
    std::shared_ptr<InotifyHub> hub_;
    int watch_ = -1;
    int procFd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    std::atomic<bool> pending_{false};
};

} // namespace listavo
