#include "TreeCommandHost.h"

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
    auto* box = new QMessageBox(QMessageBox::Warning, QObject::tr("Move to Trash"),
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
