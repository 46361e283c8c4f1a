// SPDX-License-Identifier: GPL-3.0-or-later
#include "ItemContextMenu.h"

#include "CatalogueProvider.h"
#include "DirReader.h"
#include "NamespaceTexts.h"
#include "PathUtils.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace listavo {

namespace {

// Builds and runs the context menu of a selection of namespace items, and holds the list
// operations of the popup menu it fills. One table row per command gives verb, caption, help, icon
// and group, and the row index serves as the command number throughout: QueryContextMenu adds it
// to the caller's first id, while GetCommandString and InvokeCommand take it back as an offset.
// What is offered and what may run are both decided by available(), which reads only infos_ and
// the current catalogue provider. InvokeCommand asks it again before run(), whose branches rely on
// those checks. Launcher, host and catalogue are looked up at the time of the call.
struct CommandInfo {
    const char* verb;
    const char* text;
    const char* help;
    const char* icon;
    // Rows of one group must stay adjacent in kCommands, since a separator is inserted whenever
    // the group differs from that of the item inserted before.
    int group; // separators stand between groups
};

// Captions and help texts are translated when a menu is filled or asked for them.
constexpr CommandInfo kCommands[ItemContextMenu::CommandCount] = {
    {kVerbOpen, QT_TRANSLATE_NOOP("Namespace", "Ö&ffnen"),
     QT_TRANSLATE_NOOP("Namespace", "Öffnet das Objekt mit seinem Standardprogramm"),
     "document-open", 0},
    {kVerbOpenContaining, QT_TRANSLATE_NOOP("Namespace", "Über&geordneten Ordner öffnen"),
     QT_TRANSLATE_NOOP("Namespace", "Öffnet den Ordner, der das Objekt enthält"), "folder-open", 0},
    {kVerbCopy, QT_TRANSLATE_NOOP("Namespace", "Pfad &kopieren"),
     QT_TRANSLATE_NOOP("Namespace", "Kopiert den Pfad des Objekts in die Zwischenablage"),
     "edit-copy", 1},
    {kVerbRename, QT_TRANSLATE_NOOP("Namespace", "&Umbenennen"),
     QT_TRANSLATE_NOOP("Namespace", "Gibt dem Objekt einen neuen Namen"), "edit-rename", 2},
    {kVerbNewFolder, QT_TRANSLATE_NOOP("Namespace", "&Neuer Ordner"),
     QT_TRANSLATE_NOOP("Namespace", "Legt in diesem Ordner einen neuen Ordner an"), "folder-new",
     2},
    {kVerbDelete, QT_TRANSLATE_NOOP("Namespace", "In den &Papierkorb verschieben"),
     QT_TRANSLATE_NOOP("Namespace", "Verschiebt die Objekte in den Papierkorb"), "user-trash", 2},
    {kVerbProperties, QT_TRANSLATE_NOOP("Namespace", "&Eigenschaften"),
     QT_TRANSLATE_NOOP("Namespace", "Zeigt die Eigenschaften des Objekts"), "document-properties",
     3},
    {kVerbCatalogueAdd, QT_TRANSLATE_NOOP("Namespace", "Ordner k&atalogisieren …"),
     QT_TRANSLATE_NOOP("Namespace", "Nimmt den Ordner mit allem darunter in den Katalog auf"),
     "document-save", 4},
    {kVerbCatalogueRemove, QT_TRANSLATE_NOOP("Namespace", "Aus dem K&atalog entfernen …"),
     QT_TRANSLATE_NOOP("Namespace", "Entfernt den Snapshot aus dem Katalog"), "edit-delete", 4},
};

// "catalogue:///<id>", the parsing name of a catalogued snapshot: its id, else 0.
int64_t snapshotIdOf(const std::string& parsingName) {
    constexpr std::string_view prefix = "catalogue:///";
    // The bare prefix without digits is refused here; otherwise the loop below would not run at
    // all.
    if (parsingName.rfind(prefix, 0) != 0 || parsingName.size() == prefix.size())
        return 0;
    int64_t id = 0;
    for (size_t i = prefix.size(); i < parsingName.size(); ++i) {
        const char c = parsingName[i];
        if (c < '0' || c > '9' || id > (INT64_MAX - 9) / 10)
            return 0;
        id = id * 10 + (c - '0');
    }
    return id;
}

// True only when every bit of `mask` is set, so a combined mask demands all its attributes
// together.
bool has(uint32_t attributes, uint32_t mask) {
    return (attributes & mask) == mask;
}

// Works on the text alone: "/a/b" gives "/a", "/a" gives "/", and a name without a slash gives an
// empty string.
std::string parentPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

} // namespace

// Gives the path of the folder made, or an empty string with errno telling why; run() turns that
// errno into its result.
std::string CreateNewFolder(const std::string& parent) {
    const int fd = OpenFolder(parent);
    if (fd < 0)
        return {};
    std::string made;
    // The name in the language in force when the folder is made.
    const std::string first = NamespaceText(QT_TRANSLATE_NOOP("Namespace", "Neuer Ordner"));
    // Only a name already taken leads to the next try: first the plain name, then the one with 2,
    // up to 1000. Other errors would recur with each name, so they end the loop. When all names
    // are taken, errno stays EEXIST.
    for (int n = 1; n <= 1000; ++n) {
        const std::string name =
            n == 1 ? first
                   : NamespaceText(QT_TRANSLATE_NOOP("Namespace", "Neuer Ordner (%1)"),
                                   {std::to_string(n)});
        // mkdirat both tests and takes the name in one step, so a folder made meanwhile by another
        // program counts as taken. It works relative to the open parent, and the umask narrows the
        // 0777.
        if (::mkdirat(fd, name.c_str(), 0777) == 0) {
            made = JoinPath(parent, name);
            break;
        }
        if (errno != EEXIST)
            break;
    }
    // close() may overwrite errno, so the reason of the failure is kept across it.
    const int err = errno;
    ::close(fd);
    errno = err;
    return made;
}

// `items` and `infos` must describe the same selection in the same order: a rename passes the
// first item to the folder and then updates the first info.
ItemContextMenu::ItemContextMenu(std::shared_ptr<const ShellContext> context,
                                 ComPtr<IShellFolder> folder, std::vector<ScopedPidl> items,
                                 std::vector<ShellItemInfo> infos)
    : context_(std::move(context)), folder_(std::move(folder)), items_(std::move(items)),
      infos_(std::move(infos)) {}

// Decides from the stored infos, without asking the file system. An empty selection has no
// commands; without that early answer front() would be undefined and the tests over all items
// would pass vacuously.
bool ItemContextMenu::available(Command command) const {
    if (infos_.empty())
        return false;
    auto all = [&](auto test) {
        for (const auto& i : infos_)
            if (!test(i))
                return false;
        return true;
    };
    const bool single = infos_.size() == 1;
    const ShellItemInfo& first = infos_.front();
    switch (command) {
    case CmdOpen:
        // The catalogue's items have nothing a program could open.
        return all([](const ShellItemInfo& i) {
            return !i.path.empty() ||
                   (!i.parsingName.empty() && i.parsingName.rfind("catalogue:", 0) != 0);
        });
    case CmdOpenContaining:
        // The root has no containing folder, and parentPath would give "/" itself for it.
        return single && !first.path.empty() && first.path != "/";
    case CmdCopy:
        return all([](const ShellItemInfo& i) { return !i.path.empty(); });
    case CmdRename:
        return single && has(first.attributes, SFGAO_CANRENAME);
    case CmdNewFolder:
        // Also asks for SFGAO_DROPTARGET, which adding a folder to the catalogue does not.
        return single && !first.path.empty() &&
               has(first.attributes, SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_DROPTARGET);
    case CmdDelete:
        return all([](const ShellItemInfo& i) {
            return has(i.attributes, SFGAO_FILESYSTEM | SFGAO_CANDELETE) && !i.path.empty();
        });
    case CmdProperties:
        return all([](const ShellItemInfo& i) { return has(i.attributes, SFGAO_HASPROPSHEET); });
    case CmdCatalogueAdd:
        return single && CurrentCatalogueProvider() && !first.path.empty() &&
               has(first.attributes, SFGAO_FOLDER | SFGAO_FILESYSTEM);
    case CmdCatalogueRemove:
        // A zero id means the name is no snapshot's, so run() can hand the parsed id on without
        // checking it again.
        return single && CurrentCatalogueProvider() && snapshotIdOf(first.parsingName) != 0;
    case CommandCount:
        break;
    }
    return false;
}

std::vector<std::string> ItemContextMenu::Verbs() const {
    std::vector<std::string> verbs;
    for (uint32_t c = 0; c < CommandCount; ++c)
        if (available(static_cast<Command>(c)))
            verbs.push_back(kCommands[c].verb);
    return verbs;
}

// Returns the largest offset used plus 1, not the number of items, so that the caller knows where
// free ids begin. If only rows 0 and 6 are inserted with idCmdFirst 100, the ids are 100 and 106
// and the result is 7.
HRESULT ItemContextMenu::QueryContextMenu(PopupMenu& menu, uint32_t indexMenu, uint32_t idCmdFirst,
                                          uint32_t idCmdLast, uint32_t flags) {
    uint32_t used = 0; // largest offset used, plus 1
    size_t at = indexMenu;
    int lastGroup = -1;
    for (uint32_t c = 0; c < CommandCount; ++c) {
        const auto command = static_cast<Command>(c);
        // Skipped commands leave gaps in the ids instead of moving later ones up; InvokeCommand
        // depends on the offset being the row index.
        if (!available(command) || idCmdFirst + c > idCmdLast)
            continue;
        if ((flags & CMF_DEFAULTONLY) && command != CmdOpen)
            continue;
        // A separator goes in only right before an item of another group, so skipped commands
        // never leave one doubled, leading or trailing among the items inserted here.
        if (lastGroup >= 0 && kCommands[c].group != lastGroup) {
            MenuItem separator;
            separator.separator = true;
            menu.Insert(at++, separator);
        }
        lastGroup = kCommands[c].group;
        MenuItem item;
        item.id = idCmdFirst + c;
        item.text = NamespaceText(kCommands[c].text);
        item.verb = kCommands[c].verb;
        item.iconName = kCommands[c].icon;
        item.isDefault = command == CmdOpen;
        menu.Insert(at++, std::move(item));
        used = c + 1;
    }
    return static_cast<HRESULT>(used);
}

// `idCmd` is the offset from the menu's first id, not the id itself.
HRESULT ItemContextMenu::GetCommandString(uint32_t idCmd, uint32_t type, std::string& out) {
    if (idCmd >= CommandCount)
        return E_INVALIDARG;
    switch (type) {
    case GCS_VERBA:
        out = kCommands[idCmd].verb;
        return S_OK;
    case GCS_HELPTEXTA:
        out = NamespaceText(kCommands[idCmd].help);
        return S_OK;
    case GCS_VALIDATEA:
        // S_FALSE also counts as success for SUCCEEDED, so a caller has to compare with S_OK to
        // learn whether the command is available.
        return available(static_cast<Command>(idCmd)) ? S_OK : S_FALSE;
    default:
        return E_INVALIDARG;
    }
}

// An offset takes precedence over a verb. An unknown verb leaves `command` at CommandCount and is
// refused together with offsets out of range.
HRESULT ItemContextMenu::InvokeCommand(const CMINVOKECOMMANDINFO& info) {
    uint32_t command = CommandCount;
    if (info.verbOffset) {
        command = *info.verbOffset;
    } else {
        for (uint32_t c = 0; c < CommandCount; ++c)
            if (info.verb == kCommands[c].verb)
                command = c;
    }
    // Availability is tested here as well because a caller may name a verb that was not in the
    // menu, and run() takes front() of infos_ unchecked.
    if (command >= CommandCount || !available(static_cast<Command>(command)))
        return E_INVALIDARG;
    return run(static_cast<Command>(command), info);
}

HRESULT ItemContextMenu::launch(const std::string& target) const {
    // The launcher and host in force now: the program may set them after it made its folders.
    const auto current = CurrentShellContext();
    // A missing launcher and one that reports failure give the same error.
    if (!current->launch || !current->launch(context_->env.openCommand, {target}))
        return HResultFromErrno(ENOENT);
    return S_OK;
}

HRESULT ItemContextMenu::run(Command command, const CMINVOKECOMMANDINFO& info) {
    // The shared pointer keeps the host alive until the command returns, even if the program sets
    // another one meanwhile.
    const std::shared_ptr<ShellCommandHost> hostRef = CurrentShellContext()->host;
    ShellCommandHost* host = hostRef.get();
    const ShellItemInfo& first = infos_.front();
    switch (command) {
    case CmdOpen:
        // Stops at the first item that fails to launch; those launched before it stay open.
        for (const auto& i : infos_) {
            const HRESULT hr = launch(i.path.empty() ? i.parsingName : i.path);
            if (FAILED(hr))
                return hr;
        }
        return S_OK;
    case CmdOpenContaining:
        return launch(parentPath(first.path));
    case CmdCopy: {
        if (!host)
            return E_NOTIMPL;
        std::string text;
        // The line break goes before each path but the first, so the text has no trailing one.
        // This relies on available() having refused items without a path.
        for (const auto& i : infos_)
            text += (text.empty() ? "" : "\n") + i.path;
        return host->CopyText(info.hwnd, text);
    }
    case CmdRename: {
        // Without a new name the host is asked to begin the renaming; with one, the folder renames
        // at once and no host is needed.
        if (info.parameters.empty())
            return host ? host->BeginRename(info.hwnd, first) : E_NOTIMPL;
        LPITEMIDLIST renamed = nullptr;
        const HRESULT hr = folder_->SetNameOf(info.hwnd, items_.front().get(), info.parameters,
                                              SHGDN_INFOLDER, &renamed);
        if (SUCCEEDED(hr)) {
            // Later commands of this menu act on the item under its new name.
            items_.front().reset(renamed);
            infos_.front().displayName = GetItemName(folder_.Get(), renamed, SHGDN_NORMAL);
            infos_.front().parsingName = GetItemName(folder_.Get(), renamed, SHGDN_FORPARSING);
            // `first` refers to this same info, so its old path is still read here before being
            // replaced: "/a/old" renamed to "new" becomes "/a/new".
            infos_.front().path = JoinPath(parentPath(first.path), info.parameters);
        }
        return hr;
    }
    case CmdNewFolder: {
        const std::string made = CreateNewFolder(first.path);
        if (made.empty())
            return HResultFromErrno(errno);
        // The host is only told of the new folder; without one the command still succeeds.
        if (host) {
            ShellItemInfo folder;
            folder.displayName = std::string(LastComponent(made));
            folder.parsingName = made;
            folder.path = made;
            folder.attributes = SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR;
            host->FolderCreated(info.hwnd, folder);
        }
        return S_OK;
    }
    case CmdDelete:
        return host ? host->MoveToTrash(info.hwnd, infos_) : E_NOTIMPL;
    case CmdProperties:
        return host ? host->ShowProperties(info.hwnd, infos_) : E_NOTIMPL;
    case CmdCatalogueAdd:
    case CmdCatalogueRemove: {
        // Fetched again since the provider may have gone after available() saw it; the shared
        // pointer then holds it during the call.
        const std::shared_ptr<CatalogueProvider> catalogue = CurrentCatalogueProvider();
        if (!catalogue)
            return E_NOTIMPL;
        if (command == CmdCatalogueAdd)
            return catalogue->AddFolder(info.hwnd, first.path);
        return catalogue->RemoveSnapshot(info.hwnd, snapshotIdOf(first.parsingName),
                                         first.displayName);
    }
    case CommandCount:
        break;
    }
    return E_INVALIDARG;
}

// ---- PopupMenu -------------------------------------------------------------------------------

void PopupMenu::Insert(size_t index, MenuItem item) {
    // An index past the end appends. QueryContextMenu's growing position therefore keeps the order
    // even if it starts beyond the menu's size.
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(std::min(index, items_.size())),
                  std::move(item));
}

// Looks at the top level only and gives the id of the first default item, or -1 when there is
// none.
int PopupMenu::DefaultItem() const {
    for (const auto& i : items_)
        if (i.isDefault && !i.separator)
            return static_cast<int>(i.id);
    return -1;
}

// Searches submenus too, with a list of levels still to visit instead of recursion. A level is
// searched completely before its submenus, so an id occurring twice is found in the upper one. The
// pointer leads into the menu's own storage and may dangle after a later Insert.
const MenuItem* PopupMenu::FindById(uint32_t id) const {
    std::vector<const std::vector<MenuItem>*> pending{&items_};
    while (!pending.empty()) {
        const auto* list = pending.back();
        pending.pop_back();
        for (const auto& i : *list) {
            if (!i.separator && i.id == id)
                return &i;
            if (!i.submenu.empty())
                pending.push_back(&i.submenu);
        }
    }
    return nullptr;
}

} // namespace listavo
