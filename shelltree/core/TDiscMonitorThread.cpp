// SPDX-License-Identifier: GPL-3.0-or-later
#include "TDiscMonitorThread.h"

#include "PlatformLog.h"

#include <sys/inotify.h>

#include <utility>

TDiscMonitorThread::TDiscMonitorThread(std::string path, uint32_t filter,
                                       std::function<void()> refresh)
    : FRefresh(std::move(refresh)), FPath(std::move(path)), FFilter(filter),
      FHub(listavo::InotifyHub::Instance()) {
    Open();
}

TDiscMonitorThread::~TDiscMonitorThread() {
    // After this no report is queued any more; reports already queued go with the object.
    if (FWatch >= 0)
        FHub->RemoveWatch(FWatch);
}

uint32_t TDiscMonitorThread::EventsOf(uint32_t filter) {
    uint32_t events = 0;
    if (filter & 3)
        events |= IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
    if (filter & 4)
        events |= IN_ATTRIB;
    return events;
}

bool TDiscMonitorThread::Matches(uint32_t filter, uint32_t mask) {
    if (mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO))
        return (filter & ((mask & IN_ISDIR) ? 2u : 1u)) != 0;
    if (mask & IN_ATTRIB)
        return (filter & 4) != 0;
    return false;
}

void TDiscMonitorThread::Open() {
    // A file cannot be watched as a folder: IN_ONLYDIR makes the kernel refuse it. The
    // kernel is asked on the hub's thread: a folder read with many subfolders starts a
    // watcher for each.
    FWatch = FHub->AddWatchSoon(FPath, EventsOf(FFilter) | IN_ONLYDIR, this);
    FFailed = FWatch < 0;
}

bool TDiscMonitorThread::Failed() const {
    if (!FFailed && FHub->WatchFailed(FWatch)) {
        qCDebug(listavo::logMonitor, "the watcher of %s failed: changes there are not seen",
                FPath.c_str());
        FFailed = true;
    }
    return FFailed;
}

void TDiscMonitorThread::ClearNode() {
    FRefresh = nullptr;
}

void TDiscMonitorThread::SetFilter(uint32_t filter) {
    if (filter == FFilter || Failed())
        return;
    FFilter = filter;
    if (!FHub->ChangeWatch(FWatch, EventsOf(filter) | IN_ONLYDIR)) {
        FWatch = -1;
        FFailed = true;
    }
}

void TDiscMonitorThread::OnInotifyEvent(uint32_t mask, const std::string&) {
    if (Matches(FFilter, mask))
        Report();
}

void TDiscMonitorThread::OnInotifyOverflow() {
    Report();
}

// Reading thread: one queued refresh at a time; later changes ride on it.
void TDiscMonitorThread::Report() {
    if (FPending.exchange(true)) {
        qCDebug(listavo::logMonitor, "change in %s: joins the refresh already queued",
                FPath.c_str());
        return;
    }
    qCDebug(listavo::logMonitor, "change in %s: refresh queued", FPath.c_str());
    QMetaObject::invokeMethod(
        this, [this] { DoRefresh(); }, Qt::QueuedConnection);
}

void TDiscMonitorThread::DoRefresh() {
    // Cleared first: a change during the refresh queues the next one.
    FPending = false;
    ++FRefreshes;
    // A copy: the refresh may end this watcher (its node gone with the folder).
    if (const std::function<void()> refresh = FRefresh)
        refresh();
}
