// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Context menus of items: a handler per selection (IContextMenu, with room for handlers
// that also draw or fill submenus, IContextMenu2/3), a menu model without widgets that the
// tree turns into its own popup menu, and the host through which commands that need the
// user interface (clipboard, dialogs, label editing, the trash) reach the program.

#include "ComPtr.h"
#include "ShellTypes.h"

#include <optional>
#include <string>
#include <vector>

namespace listavo {

enum : uint32_t {
    CMF_NORMAL = 0x00,
    CMF_DEFAULTONLY = 0x01,
    CMF_VERBSONLY = 0x02,
    CMF_EXPLORE = 0x04,
    CMF_CANRENAME = 0x10,
};

enum : uint32_t {
    GCS_VERBA = 0x0,
    GCS_HELPTEXTA = 0x1,
    GCS_VALIDATEA = 0x2,
};

inline constexpr int SW_SHOWNORMAL = 1;

// Menu messages handed to IContextMenu2/3 while the menu is open.
enum : uint32_t {
    WM_DRAWITEM = 0x002B,
    WM_MEASUREITEM = 0x002C,
    WM_INITMENUPOPUP = 0x0117,
};

// The verbs of the namespace's menus.
inline constexpr const char* kVerbOpen = "open";
inline constexpr const char* kVerbOpenContaining = "opencontaining";
inline constexpr const char* kVerbCopy = "copy";
inline constexpr const char* kVerbRename = "rename";
inline constexpr const char* kVerbNewFolder = "newfolder";
inline constexpr const char* kVerbDelete = "delete";
inline constexpr const char* kVerbProperties = "properties";
inline constexpr const char* kVerbCatalogueAdd = "catalogue-add";
inline constexpr const char* kVerbCatalogueRemove = "catalogue-remove";

struct MenuItem {
    uint32_t id = 0;      // command identifier (0 for separators)
    std::string text;     // caption; "&" marks the access key
    std::string verb;     // the verb the item runs
    std::string iconName; // freedesktop theme icon name, may be empty
    bool separator = false;
    bool enabled = true;
    bool isDefault = false; // shown in bold; run on double click
    std::vector<MenuItem> submenu;
};

// A popup menu's contents, filled by QueryContextMenu and shown by the tree.
class PopupMenu {
public:
    // Inserts before position `index` (at the end when `index` is past it).
    void Insert(size_t index, MenuItem item);
    size_t Count() const { return items_.size(); }
    const std::vector<MenuItem>& Items() const { return items_; }
    // The command identifier of the default item, or -1 when there is none.
    int DefaultItem() const;
    // The item with command identifier `id` (submenus included), or null.
    const MenuItem* FindById(uint32_t id) const;

private:
    std::vector<MenuItem> items_;
};

struct CMINVOKECOMMANDINFO {
    WindowId hwnd = 0;                  // owner of anything the command shows
    std::optional<uint32_t> verbOffset; // a menu command: its identifier minus the first one
    std::string verb;                   // or a verb, when no offset is given
    std::string parameters;             // "rename": the new name
    int nShow = SW_SHOWNORMAL;
};

class IContextMenu : public IUnknown {
public:
    // Adds the handler's commands to `menu` at `indexMenu`, numbered from `idCmdFirst` to at
    // most `idCmdLast`. Succeeds with the largest offset used plus 1 in the low 16 bits.
    virtual HRESULT QueryContextMenu(PopupMenu& menu, uint32_t indexMenu, uint32_t idCmdFirst,
                                     uint32_t idCmdLast, uint32_t flags) = 0;
    // Runs a command, given by its offset or its verb.
    virtual HRESULT InvokeCommand(const CMINVOKECOMMANDINFO& info) = 0;
    // The verb (GCS_VERBA) or help text (GCS_HELPTEXTA) of a command offset; GCS_VALIDATEA
    // answers S_OK when the offset names a command.
    virtual HRESULT GetCommandString(uint32_t idCmd, uint32_t type, std::string& out) = 0;
};

// A handler that fills or draws parts of its menu while it is open.
class IContextMenu2 : public IContextMenu {
public:
    virtual HRESULT HandleMenuMsg(uint32_t msg, uintptr_t wParam, intptr_t lParam) = 0;
};

class IContextMenu3 : public IContextMenu2 {
public:
    virtual HRESULT HandleMenuMsg2(uint32_t msg, uintptr_t wParam, intptr_t lParam,
                                   intptr_t* result) = 0;
};

// What a command knows of one item.
struct ShellItemInfo {
    std::string displayName; // SHGDN_NORMAL
    std::string parsingName; // SHGDN_FORPARSING
    std::string path;        // file-system path, empty for virtual items
    uint32_t attributes = 0; // SFGAO bits
};

// The program's side of the commands that need its user interface. Set once by the program
// (SetShellCommandHost); without a host those commands answer E_NOTIMPL.
class ShellCommandHost {
public:
    virtual ~ShellCommandHost() = default;
    // "copy": puts the text (the items' paths, one a line) on the clipboard.
    virtual HRESULT CopyText(WindowId owner, const std::string& text) = 0;
    // "rename" without a new name: lets the user edit the item's name in place.
    virtual HRESULT BeginRename(WindowId owner, const ShellItemInfo& item) = 0;
    // "delete": moves the items to the trash.
    virtual HRESULT MoveToTrash(WindowId owner, const std::vector<ShellItemInfo>& items) = 0;
    // "properties": shows the items' properties.
    virtual HRESULT ShowProperties(WindowId owner, const std::vector<ShellItemInfo>& items) = 0;
    // "newfolder" made `folder`; the host may start editing its name.
    virtual void FolderCreated(WindowId owner, const ShellItemInfo& folder) {
        (void)owner;
        (void)folder;
    }
};

} // namespace listavo
