// SPDX-License-Identifier: GPL-3.0-or-later
#include "TDiscMonitorThread.h"

#include "TShellnode.h"
#include "TShellTree.h"

#include "PlatformLog.h"
#include "TreeLog.h"

#include <sys/inotify.h>

TDiscMonitorThread::TDiscMonitorThread(TShellnode* node)
    : FNode(node), FPath(node->NodePath()),
      FFilter(node->Tree() ? node->Tree()->NotifyFilter() : 6),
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
    FNode = nullptr;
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
    if (FNode)
        MonitorRefresh(FNode);
}

void MonitorRefresh(TShellnode* node) {
    TShellTree* tree = node ? node->Tree() : nullptr;
    if (!tree || !tree->UpdAutoThread) {
        if (tree)
            qCDebug(logTree, "refresh of %s from its watcher not done: automatic updates are off",
                    node->NodePath().c_str());
        return;
    }
    qCDebug(logTree, "refresh of %s asked by its watcher", node->NodePath().c_str());
    // No shell message may appear during a refresh nobody asked for.
    const listavo::WindowId saved = tree->OwnerWindow();
    tree->SetOwnerWindow(0);
    struct Restore {
        TShellTree* t;
        listavo::WindowId w;
        ~Restore() { t->SetOwnerWindow(w); }
    } restore{tree, saved};
    const TShellTree::Answering answering(tree);
    tree->RefreshBranch(node, false);
}
