// SPDX-License-Identifier: GPL-3.0-or-later
#include "ItemProp.h"

#include "FolderSearch.h"
#include "ItemIdList.h"
#include "TaskAllocator.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>

#include <memory>
#include <vector>

using namespace listavo;

namespace ItemProp {
namespace {

// Runs one menu action at a time on shell items. DoItemAction and ShowHandlerMenu put the action,
// verb, point and owner into the variables below, where the inner functions read them; gInProgress
// turns a nested call away before it can overwrite them. Items are given directly or found by
// ByFileName, RunItemMenu asks their folder for a handler, and InvokeItemMenu shows that handler's
// menu or picks a command and invokes it.
bool gMenuVersion3 = false;
bool gInProgress = false;
TItemAction gAction = iaMenu;
std::string gVerb;
QPoint gPoint;
WindowId gOwner = 0;

// An empty tracker stands for the built-in QMenu. The static inside the function is made at first
// use, so it does not depend on the order in which globals are initialised.
MenuTracker& Tracker() {
    static MenuTracker tracker;
    return tracker;
}

void FillMenu(QMenu* menu, const std::vector<MenuItem>& items,
              const std::function<void(uint32_t)>& callback) {
    for (const MenuItem& item : items) {
        if (item.separator) {
            menu->addSeparator();
            continue;
        }
        const QString text = QString::fromStdString(item.text);
        const QIcon icon = item.iconName.empty()
                               ? QIcon()
                               : QIcon::fromTheme(QString::fromStdString(item.iconName));
        // An entry with a submenu only opens it, so it gets no identifier and cannot be the answer
        // of ShowQMenu.
        if (!item.submenu.empty()) {
            QMenu* sub = menu->addMenu(icon, text);
            FillMenu(sub, item.submenu, callback);
            // Each submenu reports its own opening, so the handler can react just before that
            // submenu appears. Deeper levels get the same callback through the recursion.
            if (callback)
                QObject::connect(sub, &QMenu::aboutToShow, sub,
                                 [callback] { callback(WM_INITMENUPOPUP); });
            continue;
        }
        QAction* action = menu->addAction(icon, text);
        // ShowQMenu reads the identifier back from here once the user has chosen.
        action->setData(item.id);
        action->setEnabled(item.enabled);
        if (item.isDefault) {
            QFont f = action->font();
            f.setBold(true);
            action->setFont(f);
        }
    }
}

uint32_t ShowQMenu(const PopupMenu& model, const QPoint& at, WindowId owner,
                   const std::function<void(uint32_t)>& callback) {
    // The owner is one of the program's widgets; anything else is not used as a parent.
    QWidget* parent = nullptr;
    // The owner is compared as a plain number and not dereferenced, so a stale or foreign handle
    // merely leaves the menu without a parent.
    for (QWidget* w : QApplication::allWidgets())
        if (reinterpret_cast<WindowId>(w) == owner)
            parent = w;
    QMenu menu(parent);
    FillMenu(&menu, model.Items(), callback);
    if (callback)
        QObject::connect(&menu, &QMenu::aboutToShow, &menu,
                         [callback] { callback(WM_INITMENUPOPUP); });
    // exec runs its own event loop until the menu closes. Other code of the program can run
    // meanwhile, which is why gInProgress must stay set.
    QAction* chosen = menu.exec(at);
    // 0 can stand for "nothing chosen" because identifiers start at kFirstCommand, which is 1.
    return chosen ? chosen->data().toUInt() : 0;
}

// The hourglass for the whole action, put back however the action ends.
struct BusyCursor {
    // Override cursors form a stack, so each one set must be restored exactly once. Without a
    // QApplication none is set, and `active` keeps the destructor from removing someone else's.
    BusyCursor() {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            active = false;
    }
    ~BusyCursor() {
        if (active)
            QGuiApplication::restoreOverrideCursor();
    }
    bool active = true;
};

// Fills in only what all actions share; the caller adds either a verb or a verb offset.
CMINVOKECOMMANDINFO Invocation() {
    CMINVOKECOMMANDINFO info;
    info.hwnd = gOwner;
    info.nShow = SW_SHOWNORMAL;
    return info;
}

bool InvokeItemMenu(IContextMenu* handler, uint32_t attributes, bool wantsCallback) {
    CMINVOKECOMMANDINFO info = Invocation();
    switch (gAction) {
    case iaMenu: {
        PopupMenu menu;
        if (!SUCCEEDED(
                handler->QueryContextMenu(menu, 0, kFirstCommand, kLastCommand, CMF_EXPLORE)))
            return false;
        // Stays empty for a handler without IContextMenu2, and then no menu signals are connected.
        std::function<void(uint32_t)> callback;
        if (wantsCallback) {
            // The handler is held by the action for as long as the menu is open.
            callback = [handler](uint32_t msg) {
                // These static casts hold only because the callers have found the interfaces by
                // dynamic_cast: IContextMenu2 through wantsCallback, IContextMenu3 through
                // gMenuVersion3.
                if (gMenuVersion3) {
                    intptr_t result = 0;
                    static_cast<IContextMenu3*>(handler)->HandleMenuMsg2(msg, 0, 0, &result);
                } else {
                    static_cast<IContextMenu2*>(handler)->HandleMenuMsg(msg, 0, 0);
                }
            };
        }
        const MenuTracker& tracker = Tracker();
        const uint32_t chosen = tracker ? tracker(menu, gPoint, gOwner, callback)
                                        : ShowQMenu(menu, gPoint, gOwner, callback);
        // Closing the menu without a choice is a success, not a failure.
        if (chosen == 0)
            return true;
        // The handler counts commands from the first identifier it was given: identifier 5 is
        // offset 4.
        info.verbOffset = chosen - kFirstCommand;
        return SUCCEEDED(handler->InvokeCommand(info));
    }
    case iaProperties:
        // Of the four actions only this one looks at the attributes; without a property sheet the
        // handler is not called.
        if ((attributes & SFGAO_HASPROPSHEET) == 0)
            return false;
        info.verb = kVerbProperties;
        return SUCCEEDED(handler->InvokeCommand(info));
    // The menu is filled but never shown; it serves only to learn which entry is the default.
    case iaDefault: {
        PopupMenu menu;
        if (!SUCCEEDED(
                handler->QueryContextMenu(menu, 0, kFirstCommand, kLastCommand, CMF_DEFAULTONLY)))
            return false;
        const int id = menu.DefaultItem();
        // No default entry means nothing to run. This has to be caught before the subtraction
        // below, which would turn -1 into a huge offset.
        if (id == -1)
            return false;
        info.verbOffset = static_cast<uint32_t>(id) - kFirstCommand;
        return SUCCEEDED(handler->InvokeCommand(info));
    }
    case iaVerb:
        info.verb = gVerb;
        return SUCCEEDED(handler->InvokeCommand(info));
    }
    return false;
}

bool RunItemMenu(WindowId owner, IShellFolder* folder, const LPCITEMIDLIST* items, int count,
                 uint32_t attributes) {
    // This reference keeps the handler alive until InvokeItemMenu returns, so the menu callback
    // can do with a bare pointer.
    ComPtr<IContextMenu> handler;
    if (!SUCCEEDED(folder->GetUIObjectOf(owner, static_cast<uint32_t>(count), items, handler)) ||
        !handler)
        return false;
    bool wantsCallback = false;
    // gMenuVersion3 is set only in here; for a plain IContextMenu it keeps the false that
    // DoItemAction gave it.
    if (dynamic_cast<IContextMenu2*>(handler.Get())) {
        wantsCallback = true;
        gMenuVersion3 = dynamic_cast<IContextMenu3*>(handler.Get()) != nullptr;
    }
    return InvokeItemMenu(handler.Get(), attributes, wantsCallback);
}

// Splits "/a/b/name" into "/a/b" and "name"; the folder of "name" alone is the current one.
void SplitFileName(const std::string& fileName, std::string& folder, std::string& name) {
    const size_t slash = fileName.rfind('/');
    if (slash == std::string::npos) {
        folder = ".";
        name = fileName;
        return;
    }
    // "/name" has its slash at 0, and cutting there would leave an empty folder, so the root is
    // named outright.
    folder = slash == 0 ? std::string("/") : fileName.substr(0, slash);
    name = fileName.substr(slash + 1);
}

// The items' attributes here are what the parsing leaves in an attribute word that starts at
// 0 (no attributes asked for).
bool ByFileName(const std::string& fileName) {
    uint32_t attributes = 0;
    ComPtr<IMalloc> malloc;
    if (SHGetMalloc(malloc) != S_OK || !malloc)
        return false;
    std::string folderPart, namePart;
    SplitFileName(fileName, folderPart, namePart);
    ComPtr<IShellFolder> desktop;
    if (!SUCCEEDED(SHGetDesktopFolder(desktop)) || !desktop)
        return false;
    ScopedPidl folderList;
    // The folder's attributes get a word of their own, so they do not mix with those of the items.
    uint32_t attr = 0;
    if (!SUCCEEDED(
            desktop->ParseDisplayName(gOwner, folderPart, nullptr, &folderList.out(), &attr)) ||
        !folderList)
        return false;
    ComPtr<IShellFolder> folder;
    bool result = false;
    if (SUCCEEDED(desktop->BindToObject(folderList.get(), folder)) && folder) {
        if (HasWildcards(namePart)) {
            // Every entry that matches, folders and "." and ".." included, in list order.
            std::vector<std::string> names;
            for (const FolderEntry& e : FindEntries(folderPart, namePart, SearchFilter::AllEntries))
                names.push_back(e.name);
            if (!names.empty()) {
                // `items` holds bare pointers to lists that `lists` owns, so `lists` must outlive
                // the call of RunItemMenu.
                std::vector<ScopedPidl> lists;
                std::vector<LPCITEMIDLIST> items;
                for (const std::string& n : names) {
                    ScopedPidl l;
                    // A name that does not parse is passed over, and the others still share one
                    // menu. If none parses, the result stays false.
                    if (SUCCEEDED(
                            folder->ParseDisplayName(gOwner, n, nullptr, &l.out(), &attributes)) &&
                        l) {
                        items.push_back(l.get());
                        lists.push_back(std::move(l));
                    }
                }
                if (!items.empty())
                    result = RunItemMenu(gOwner, folder.Get(), items.data(),
                                         static_cast<int>(items.size()), attributes);
            }
        } else {
            ScopedPidl item;
            if (SUCCEEDED(folder->ParseDisplayName(gOwner, namePart, nullptr, &item.out(),
                                                   &attributes)) &&
                item) {
                LPCITEMIDLIST one = item.get();
                result = RunItemMenu(gOwner, folder.Get(), &one, 1, attributes);
            } else {
                // A name that only a top-level folder of the desktop understands.
                ComPtr<IEnumIDList> items;
                ScopedPidl first;
                uint32_t fetched = 0;
                if (SUCCEEDED(desktop->EnumObjects(gOwner, SHCONTF_FOLDERS, items)) && items &&
                    items->Next(1, &first.out(), &fetched) == S_OK && first) {
                    ComPtr<IShellFolder> top;
                    ScopedPidl whole;
                    // The failed parsing above may have left bits behind, so the word starts at 0
                    // again.
                    attributes = 0;
                    // This folder gets the whole file name, not just the part after the last
                    // slash.
                    if (SUCCEEDED(desktop->BindToObject(first.get(), top)) && top &&
                        SUCCEEDED(top->ParseDisplayName(gOwner, fileName, nullptr, &whole.out(),
                                                        &attributes)) &&
                        whole) {
                        LPCITEMIDLIST one = whole.get();
                        result = RunItemMenu(gOwner, top.Get(), &one, 1, attributes);
                    }
                }
            }
        }
    }
    return result;
}

} // namespace

bool HasWildcards(const std::string& name) {
    return name.find_first_of("*?") != std::string::npos;
}

// The value outlasts its action and changes only when the next one starts.
bool MenuVersion3() {
    return gMenuVersion3;
}

void SetMenuTracker(MenuTracker tracker) {
    Tracker() = std::move(tracker);
}

bool ShowItemMenu(IShellFolder* folder, const LPCITEMIDLIST* items, uint32_t attributes,
                  WindowId owner, const QPoint& screenPos, int count) {
    return DoItemAction("", folder, items, attributes, iaMenu, "", owner, screenPos, count);
}

bool ShowHandlerMenu(IContextMenu* handler, WindowId owner, const QPoint& screenPos) {
    // Refused before any shared variable is touched, because an open menu still reads them.
    if (!handler || gInProgress)
        return false;
    gInProgress = true;
    gMenuVersion3 = dynamic_cast<IContextMenu3*>(handler) != nullptr;
    gAction = iaMenu;
    gVerb.clear();
    gPoint = screenPos;
    gOwner = owner;
    // Clears the flag on every way out, exceptions included; left set, it would block all later
    // actions.
    struct End {
        ~End() { gInProgress = false; }
    } end;
    // Passing 0 for the attributes is enough, as iaMenu does not read them.
    return InvokeItemMenu(handler, 0, dynamic_cast<IContextMenu2*>(handler) != nullptr);
}

bool DoItemAction(const std::string& fileName, IShellFolder* folder, const LPCITEMIDLIST* items,
                  uint32_t attributes, int action, const std::string& verb, WindowId owner,
                  const QPoint& screenPos, int count) {
    // The range is checked before `action` is cast to TItemAction, and gInProgress before the
    // running action's variables are overwritten.
    if (action < iaMenu || action > iaVerb || gInProgress)
        return false;
    gInProgress = true;
    gMenuVersion3 = false;
    gAction = static_cast<TItemAction>(action);
    gVerb = verb;
    gPoint = screenPos;
    gOwner = owner;
    struct End {
        ~End() { gInProgress = false; }
    } end;
    // Declared after `end` and so destroyed before it: the cursor is back before another action
    // may start.
    BusyCursor busy;
    // A first list settles that the items are used. A null folder or a count of 0 then gives
    // false, with no fallback to the file name.
    if (items && items[0])
        return folder && count > 0 && RunItemMenu(owner, folder, items, count, attributes);
    return ByFileName(fileName);
}

} // namespace ItemProp
