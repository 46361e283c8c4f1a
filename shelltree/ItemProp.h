// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The shell item menu: shows the context menu of items of the namespace and runs the chosen
// command, or runs their default command, a named verb or "properties". Items are given as
// lists relative to one folder, or as a file name that may hold wildcards.
//
// Levels of the menu handler: the items' IContextMenu; if it also offers IContextMenu2 a
// callback is wanted, which passes the open menu's messages (a submenu about to open:
// WM_INITMENUPOPUP) to HandleMenuMsg, or to HandleMenuMsg2 for IContextMenu3. Qt menus need
// no owner-drawn items and no hidden callback window; the callback is an object that lives
// while the menu is open.
//
// One action at a time (user-interface thread only): a second action that starts while one
// is in progress (from inside an open menu) does nothing and answers false.

#include "ContextMenu.h"
#include "ShellFolder.h"

#include <QPoint>

#include <functional>
#include <string>

namespace ItemProp {

enum TItemAction { iaMenu = 0, iaProperties = 1, iaDefault = 2, iaVerb = 3 };

// Menu identifiers run from 1 to 0x7FFF; 0 means that nothing was chosen.
inline constexpr uint32_t kFirstCommand = 1;
inline constexpr uint32_t kLastCommand = 0x7FFF;

// Whether a name holds "*" or "?".
bool HasWildcards(const std::string& name);

// Shows the context menu of `count` items (lists relative to `folder`) at a screen point and
// runs the chosen command. True when the menu was shown (also when closed without a choice)
// and the chosen command, if any, succeeded.
bool ShowItemMenu(listavo::IShellFolder* folder, const listavo::LPCITEMIDLIST* items,
                  uint32_t attributes, listavo::WindowId owner, const QPoint& screenPos, int count);

// Shows the menu of a handler made already (the items' menu as the caller knows them) at a
// screen point and runs the chosen command; as ShowItemMenu.
bool ShowHandlerMenu(listavo::IContextMenu* handler, listavo::WindowId owner,
                     const QPoint& screenPos);

// The worker. With items (the first list present) they are `folder`'s; otherwise they are
// found from `fileName`: its folder part is parsed by the desktop, its name part by that
// folder; a name part with wildcards gives every matching entry of the folder, in list
// order; a name that does not parse there is tried with the first top-level folder of the
// desktop. `attributes` (SFGAO bits) count for iaProperties only.
bool DoItemAction(const std::string& fileName, listavo::IShellFolder* folder,
                  const listavo::LPCITEMIDLIST* items, uint32_t attributes, int action,
                  const std::string& verb, listavo::WindowId owner, const QPoint& screenPos,
                  int count);

// Whether the handler of the action in progress offers IContextMenu3.
bool MenuVersion3();

// Shows a filled menu and answers the chosen identifier, or 0. `callback` (may be empty)
// takes the open menu's messages for the handler. The default shows a QMenu; tests replace
// it. Null restores the default.
using MenuTracker = std::function<uint32_t(const listavo::PopupMenu& menu, const QPoint& at,
                                           listavo::WindowId owner,
                                           const std::function<void(uint32_t msg)>& callback)>;
void SetMenuTracker(MenuTracker tracker);

} // namespace ItemProp
