// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The commands of the item menus that need the user interface: copy path (clipboard),
// rename in place (label editing of the tree showing the item), move to trash (the
// freedesktop trash; a failure shows its reason), properties (a dialog per item).
// A shell tree installs one when the program has set none.

#include "ContextMenu.h"

class QWidget;

class TreeCommandHost final : public listavo::ShellCommandHost {
public:
    listavo::HRESULT CopyText(listavo::WindowId owner, const std::string& text) override;
    listavo::HRESULT BeginRename(listavo::WindowId owner,
                                 const listavo::ShellItemInfo& item) override;
    listavo::HRESULT MoveToTrash(listavo::WindowId owner,
                                 const std::vector<listavo::ShellItemInfo>& items) override;
    listavo::HRESULT ShowProperties(listavo::WindowId owner,
                                    const std::vector<listavo::ShellItemInfo>& items) override;
    // Shows a new folder in the tree that shows its parent and starts editing its name.
    void FolderCreated(listavo::WindowId owner, const listavo::ShellItemInfo& folder) override;
};
