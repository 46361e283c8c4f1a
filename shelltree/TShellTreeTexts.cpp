// SPDX-License-Identifier: GPL-3.0-or-later
// What the shell tree says to a person: the captions that follow the interface language and
// its own message about a folder that does not answer.

#include "TShellTree.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>

using namespace listavo;

void TShellTree::changeEvent(QEvent* event) {
    QTreeWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && !FDestroying)
        UpdateCaptions();
}

void TShellTree::UpdateCaptions() {
    if (!FRootNode)
        return;
    BeginUpdate();
    // Below a file-system item every name is a name on disk: nothing there changes with the
    // language, so a fully opened tree costs no more than its first levels.
    std::vector<TShellnode*> todo{FRootNode};
    while (!todo.empty()) {
        TShellnode* node = todo.back();
        todo.pop_back();
        node->UpdateText();
        if (node == FRootNode || !node->HasAttributes(SFGAO_FILESYSTEM))
            for (int i = node->Count() - 1; i >= 0; --i)
                todo.push_back(node->Item(i));
    }
    EndUpdate();
}

void TShellTree::ReportStalled(const std::string& path) {
    if (MessageOwner() == 0)
        return; // shell messages are off: the folder simply shows empty
    const QString text =
        tr("The folder \"%1\" did not answer within %2 seconds and is shown empty.")
            .arg(QString::fromUtf8(path.data(), qsizetype(path.size())))
            .arg(ReadStallTimeout.count() / 1000.0);
    // After the reading has finished, from the event loop.
    QTimer::singleShot(0, this, [this, text] {
        QMessageBox::warning(window(), QApplication::applicationDisplayName(), text);
    });
}
