// SPDX-License-Identifier: GPL-3.0-or-later
#include "MountWatcher.h"

#include "PlatformLog.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace listavo {

// Keeps a list of volumes and reports how it changed each time the mount table changes. The
// constructor takes the first reading and then picks one of two triggers: a notifier on the open
// descriptor for a table below /proc/, or an inotify watch on the folder of a plain file. Both
// lead to Check(), the notifier directly and the inotify callbacks through Queue(). Check() reads
// the table again, compares it with `volumes_` and calls `OnChange` only when something differs.
MountWatcher::MountWatcher(const ShellEnvironment& env, QObject* parent)
    : QObject(parent), env_(env), volumes_(ReadVolumes(env)) {
    const std::string& file = env_.mountInfo;
    if (file.rfind("/proc/", 0) == 0) {
        // The kernel flags a changed table with POLLPRI on an open descriptor of it.
        procFd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (procFd_ >= 0) {
            notifier_ = new QSocketNotifier(procFd_, QSocketNotifier::Exception, this);
            connect(notifier_, &QSocketNotifier::activated, this, [this] { Check(); });
        } else {
            qCDebug(logMonitor, "mount table %s cannot be followed: %s", file.c_str(),
                    std::strerror(errno));
        }
        return;
    }
    // A plain file: its folder is watched, so that replacing the file is noticed too.
    const size_t slash = file.rfind('/');
    // "/tmp/table" gives the folder "/tmp" and the name "table"; "/table" keeps its slash and
    // gives "/"; a bare "table" is looked for in ".".
    const std::string folder = slash == std::string::npos ? "." : file.substr(0, slash ? slash : 1);
    fileName_ = slash == std::string::npos ? file : file.substr(slash + 1);
    hub_ = InotifyHub::Instance();
    watch_ = hub_->AddWatch(folder, IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE, this);
    if (watch_ < 0)
        qCDebug(logMonitor, "mount table %s cannot be followed: %s", file.c_str(),
                std::strerror(errno));
}

MountWatcher::~MountWatcher() {
    // No report is queued after this; queued ones go with the object.
    if (watch_ >= 0)
        hub_->RemoveWatch(watch_);
    // Deleted here although it is a child object: QObject would delete it only after this body,
    // when its descriptor is already closed.
    delete notifier_;
    if (procFd_ >= 0)
        ::close(procFd_);
}

MountChange MountWatcher::Compare(const std::vector<VolumeInfo>& before,
                                  const std::vector<VolumeInfo>& after) {
    // What makes a volume the same one. If /mnt changes from device 8:1 to 8:17, the keys differ
    // and /mnt is put in both lists.
    auto key = [](const VolumeInfo& v) {
        return std::make_tuple(v.major, v.minor, v.source, v.fsType);
    };
    // The maps point into `before` and `after`, which must stay unchanged while they are used. The
    // loops below run over the vectors, so each result keeps table order.
    std::map<std::string, const VolumeInfo*> old;
    for (const VolumeInfo& v : before)
        old[v.mountPoint] = &v;
    std::map<std::string, const VolumeInfo*> now;
    for (const VolumeInfo& v : after)
        now[v.mountPoint] = &v;
    MountChange change;
    for (const VolumeInfo& v : before) {
        auto it = now.find(v.mountPoint);
        if (it == now.end() || key(*it->second) != key(v))
            change.removed.push_back(v.mountPoint);
    }
    for (const VolumeInfo& v : after) {
        auto it = old.find(v.mountPoint);
        if (it == old.end() || key(*it->second) != key(v))
            change.arrived.push_back(v.mountPoint);
    }
    return change;
}

void MountWatcher::Check() {
    // Cleared before the table is read, so that an event during the reading queues another check
    // instead of being lost.
    pending_ = false;
    std::vector<VolumeInfo> now = ReadVolumes(env_);
    MountChange change = Compare(volumes_, now);
    volumes_ = std::move(now);
    if (change.removed.empty() && change.arrived.empty())
        return;
    if (logNamespace().isDebugEnabled()) {
        auto join = [](const std::vector<std::string>& points) {
            std::string text;
            for (const std::string& p : points)
                text += (text.empty() ? "" : ", ") + p;
            return text.empty() ? std::string("-") : text;
        };
        qCDebug(logNamespace, "volumes changed: removed %s; arrived %s",
                join(change.removed).c_str(), join(change.arrived).c_str());
    }
    if (!OnChange)
        return;
    OnChange(change);
}

void MountWatcher::OnInotifyEvent(uint32_t, const std::string& name) {
    // The watch covers the whole folder, so events for its other files are dropped here.
    if (name == fileName_)
        Queue();
}

void MountWatcher::OnInotifyOverflow() {
    // Events were lost and one may have concerned the table, so it is read again without a name to
    // go by.
    Queue();
}

// Reading thread: one queued check at a time.
void MountWatcher::Queue() {
    if (pending_.exchange(true))
        return;
    QMetaObject::invokeMethod(
        this, [this] { Check(); }, Qt::QueuedConnection);
}

} // namespace listavo
