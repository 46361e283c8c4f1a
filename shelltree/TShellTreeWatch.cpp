// SPDX-License-Identifier: GPL-3.0-or-later
// How the tree follows the disk: the folder watchers of its nodes and the volumes that
// come and go.

#include "TShellTree.h"

#include "InotifyHub.h"
#include "MountWatcher.h"
#include "PathUtils.h"
#include "TDiscMonitorThread.h"
#include "TreeLog.h"

#include <QTimer>

#include <algorithm>

using namespace listavo;

// ---- Monitors -----------------------------------------------------------------------------

namespace {

// How long the drives node waits for its volumes' new items before it is read again.
constexpr std::chrono::milliseconds kDrivesRefreshBound{2000};

// The refresh a watcher's report leads to.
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
    const WindowId saved = tree->OwnerWindow();
    tree->SetOwnerWindow(0);
    struct Restore {
        TShellTree* t;
        WindowId w;
        ~Restore() { t->SetOwnerWindow(w); }
    } restore{tree, saved};
    tree->RefreshBranch(node, false);
}

} // namespace

std::unique_ptr<FolderMonitor> TShellTree::CreateMonitor(TShellnode* node) {
    FWatchesStarted = true;
    // The node frees its watcher (and so this call) before it goes.
    return std::make_unique<TDiscMonitorThread>(node->NodePath(), FNotifyFilter,
                                                [node] { MonitorRefresh(node); });
}

void TShellTree::ApplyNotifyFilter() {
    std::vector<TShellnode*> todo;
    for (int i = topLevelItemCount() - 1; i >= 0; --i)
        todo.push_back(static_cast<TShellnode*>(topLevelItem(i)));
    while (!todo.empty()) {
        TShellnode* node = todo.back();
        todo.pop_back();
        if (node->FMonitorChecked && node->FMonitorThread && !node->FMonitorThread->Failed())
            node->FMonitorThread->SetFilter(FNotifyFilter);
        for (int i = node->Count() - 1; i >= 0; --i)
            todo.push_back(node->Item(i));
    }
}

// ---- Volume changes ---------------------------------------------------------------------------

void TShellTree::NotifyWndProc(const MountChange& change) {
    if (FDestroying)
        return;
    if (!change.removed.empty())
        DeviceChanged(DBT_DEVICEREMOVECOMPLETE, change.removed);
    if (!change.arrived.empty())
        DeviceChanged(DBT_DEVICEARRIVAL, change.arrived);
}

void TShellTree::DeviceChanged(uint32_t event, const std::vector<std::string>& mountPoints) {
    // The drives folder drops whatever it knows of the volumes.
    if (FDrivesFolder) {
        uint32_t validate = SFGAO_VALIDATE;
        FDrivesFolder->GetAttributesOf(0, nullptr, &validate);
    }
    if (!FRootNode || !FDrivesPidl)
        return;
    const size_t count = PidlCount(FRootNode->FNodeInfo.AbsolutePidl.get());
    if (count < 2) {
        // The drives folder's node, if it was read; a volume that came or went is listed or
        // removed there.
        TShellnode* drives = FindNodeByPidl(FDrivesPidl.get(), false, true);
        VolumeChanged(event, mountPoints, drives);
        // A volume's item holds its device: read before its node took the new item (a
        // thread of its own parses it), the list would match no node of a changed volume,
        // and the node, open or not, would be replaced by a new one.
        if (FReloadsWaiting > 0) {
            FDrivesRefreshWaiting = true;
            QTimer::singleShot(kDrivesRefreshBound, this, [this] { RefreshDrivesAfterReloads(); });
        } else {
            RefreshNode(drives);
        }
    } else if (count == 2) {
        const ScopedPidl parent = ScopedPidl::Copy(FRootNode->FNodeInfo.AbsolutePidl.get());
        const bool isDrive = parent && StripLastItem(parent.get()) &&
                             FDesktopFolder->CompareIDs(0, parent.get(), FDrivesPidl.get()) == 0;
        if (isDrive)
            VolumeChanged(event, mountPoints, nullptr);
    }
}

void TShellTree::RefreshDrivesAfterReloads() {
    if (!FDrivesRefreshWaiting || FDestroying || !FDrivesPidl)
        return;
    FDrivesRefreshWaiting = false;
    RefreshNode(FindNodeByPidl(FDrivesPidl.get(), false, true));
}

void TShellTree::VolumeChanged(uint32_t event, const std::vector<std::string>& mountPoints,
                               TShellnode* drivesNode) {
    auto concerned = [&mountPoints](const std::string& path) {
        return !path.empty() &&
               std::find(mountPoints.begin(), mountPoints.end(), path) != mountPoints.end();
    };
    auto mounted = [this](const std::string& path) {
        if (!FNotifyWindow)
            return true;
        for (const VolumeInfo& v : FNotifyWindow->Volumes())
            if (v.mountPoint == path)
                return true;
        return false;
    };
    if (drivesNode) {
        for (int i = 0; i < drivesNode->Count(); ++i) {
            TShellnode* node = drivesNode->Item(i);
            if (!node->HasAttributes(SFGAO_FILESYSTEM))
                continue;
            const std::string path = node->NodePath();
            if (!concerned(path))
                continue;
            if (event == DBT_DEVICEREMOVECOMPLETE) {
                // Its children go (and with them their monitors); it stays expandable.
                node->FNodeInfo.Populated = false;
                CollapseReset(node);
                node->SetHasChildren(true);
            } else if (event == DBT_DEVICEARRIVAL) {
                node->SetHasChildren(true);
            }
            // A volume that is gone altogether leaves the list when the drives are read again.
            if (mounted(path))
                ReloadNode(node);
        }
        return;
    }
    // The root is a volume.
    if (!FRootNode)
        return;
    const bool savedShow = ShowMessages;
    ShowMessages = false;
    struct Restore {
        bool& flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{ShowMessages, savedShow};
    if (!concerned(FRootNode->NodePath()))
        return;
    ReloadNode(FRootNode);
    RefreshBranch(FRootNode, false);
}
