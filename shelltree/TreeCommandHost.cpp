// SPDX-License-Identifier: GPL-3.0-or-later
#include "TreeCommandHost.h"

#include "ItemIdList.h"
#include "PropertiesDialog.h"
#include "ShellEnvironment.h"
#include "TrashMove.h"
#include "TShellTree.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <cerrno>

using namespace listavo;

namespace {

QWidget* OwnerWidget(WindowId owner) {
    // Owners are the program's own widgets; one that went is not used.
    QWidget* w = reinterpret_cast<QWidget*>(owner);
    for (QWidget* top : QApplication::allWidgets())
        if (top == w)
            return w;
    return nullptr;
}

} // namespace

HRESULT TreeCommandHost::CopyText(WindowId, const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
    return S_OK;
}

HRESULT TreeCommandHost::BeginRename(WindowId, const ShellItemInfo& item) {
    // The tree that shows the item selected: the node of an open menu is.
    for (QWidget* w : QApplication::allWidgets()) {
        auto* tree = qobject_cast<TShellTree*>(w);
        if (!tree)
            continue;
        TShellnode* node = tree->Selected();
        if (!node || node->NodePath() != item.path || item.path.empty())
            continue;
        // Started once the menu is gone and the selection is back.
        QPointer<TShellTree> guard(tree);
        QTimer::singleShot(0, tree, [guard, node] {
            if (guard && guard->NodeExists(node))
                guard->EditText(node);
        });
        return S_OK;
    }
    return HResultFromErrno(ENOENT);
}

void TreeCommandHost::FolderCreated(WindowId, const ShellItemInfo& folder) {
    const size_t slash = folder.path.rfind('/');
    if (slash == std::string::npos)
        return;
    const std::string parent = slash == 0 ? std::string("/") : folder.path.substr(0, slash);
    for (QWidget* w : QApplication::allWidgets()) {
        auto* tree = qobject_cast<TShellTree*>(w);
        if (!tree || !tree->RootNode())
            continue;
        LPITEMIDLIST parsed = nullptr;
        if (!tree->ParsePath(tree->DesktopFolder().Get(), parent, parsed, true))
            continue;
        ScopedPidl list(parsed);
        TShellnode* parentNode = tree->FindNodeByPidl(list.get(), false, true);
        if (!parentNode)
            continue;
        // Once the menu is gone: the folder read in now (not waiting for the monitor), its
        // parent opened and its name edited.
        QPointer<TShellTree> guard(tree);
        const std::string path = folder.path;
        QTimer::singleShot(0, tree, [guard, parentNode, path] {
            if (!guard || !guard->NodeExists(parentNode))
                return;
            guard->RefreshBranch(parentNode, false);
            guard->Expand(parentNode);
            // The new folder is there once the reading has ended.
            guard->WhenRead(parentNode, [guard, parentNode, path] {
                if (!guard || !guard->NodeExists(parentNode))
                    return;
                for (int i = 0; i < parentNode->Count(); ++i) {
                    TShellnode* child = parentNode->Item(i);
                    if (child->NodePath() == path) {
                        guard->scrollToItem(child);
                        guard->EditText(child);
                        break;
                    }
                }
            });
        });
        return;
    }
}

HRESULT TreeCommandHost::MoveToTrash(WindowId owner, const std::vector<ShellItemInfo>& items) {
    const ShellEnvironment env = CurrentShellContext()->env;
    QStringList failures;
    for (const ShellItemInfo& item : items) {
        const TrashResult r = listavo::MoveToTrash(env, item.path);
        if (!r.ok)
            failures << QString::fromUtf8(r.error.data(), qsizetype(r.error.size()));
    }
    if (failures.isEmpty())
        return S_OK;
    // Not a nested event loop: the message stays open beside the program.
    auto* box = new QMessageBox(
        QMessageBox::Warning,
        QCoreApplication::translate("TreeCommandHost", "In den Papierkorb verschieben"),
        failures.join("\n"), QMessageBox::Ok, OwnerWidget(owner));
    box->setObjectName("TrashFailure");
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return E_FAIL;
}

HRESULT TreeCommandHost::ShowProperties(WindowId owner, const std::vector<ShellItemInfo>& items) {
    for (const ShellItemInfo& item : items) {
        if (item.path.empty())
            return E_NOTIMPL;
        auto* dialog = new PropertiesDialog(item.path, item.displayName, OwnerWidget(owner));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
    }
    return S_OK;
}
