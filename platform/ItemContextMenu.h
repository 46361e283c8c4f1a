// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The context-menu handler of items of the namespace: the commands a Linux file manager
// offers for them. Commands that need only the file system run here (open in the default
// program, open the containing folder, rename to a given name, new folder); the others go to
// the program's ShellCommandHost.

#include "ContextMenu.h"
#include "ItemIdList.h"
#include "ShellEnvironment.h"
#include "ShellFolder.h"

#include <memory>
#include <vector>

namespace listavo {

class ItemContextMenu final : public IContextMenu {
public:
    // `items` are copies of the items' lists relative to `folder`, `infos` what is known of
    // them, in the same order.
    ItemContextMenu(std::shared_ptr<const ShellContext> context, ComPtr<IShellFolder> folder,
                    std::vector<ScopedPidl> items, std::vector<ShellItemInfo> infos);

    HRESULT QueryContextMenu(PopupMenu& menu, uint32_t indexMenu, uint32_t idCmdFirst,
                             uint32_t idCmdLast, uint32_t flags) override;
    HRESULT InvokeCommand(const CMINVOKECOMMANDINFO& info) override;
    HRESULT GetCommandString(uint32_t idCmd, uint32_t type, std::string& out) override;

    // The verbs offered for these items, in menu order.
    std::vector<std::string> Verbs() const;

    // Command offsets of the verbs.
    enum Command : uint32_t {
        CmdOpen,
        CmdOpenContaining,
        CmdCopy,
        CmdRename,
        CmdNewFolder,
        CmdDelete,
        CmdProperties,
        CmdCatalogueAdd,    // a folder of the file system into the program's catalogue
        CmdCatalogueRemove, // a catalogued snapshot out of it
        CommandCount
    };

private:
    bool available(Command command) const;
    HRESULT run(Command command, const CMINVOKECOMMANDINFO& info);
    HRESULT launch(const std::string& target) const;

    std::shared_ptr<const ShellContext> context_;
    ComPtr<IShellFolder> folder_;
    std::vector<ScopedPidl> items_;
    std::vector<ShellItemInfo> infos_;
};

// Makes a new folder in `parent` named "New Folder" (or "New Folder (2)", ... when taken),
// in the language in force, and gives its path. Empty, with errno set, on failure.
std::string CreateNewFolder(const std::string& parent);

} // namespace listavo
