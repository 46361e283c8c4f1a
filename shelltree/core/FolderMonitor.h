// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a tree node needs of the watcher of its folder. The folder-change monitoring makes
// the watchers (TShellTree::CreateMonitor); a node owns its watcher and ends it when it goes.

#include <cstdint>

class FolderMonitor {
public:
    virtual ~FolderMonitor() = default;
    // The node is going: no report may reach it any more. Called before the monitor is
    // destroyed.
    virtual void ClearNode() = 0;
    // The watch could not be set up, or ended; such a monitor is never restarted.
    virtual bool Failed() const = 0;
    // Watches with a new filter of FILE_NOTIFY_CHANGE_* bits.
    virtual void SetFilter(uint32_t filter) = 0;
};
