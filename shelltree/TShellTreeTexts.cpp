// SPDX-License-Identifier: GPL-3.0-or-later
// What the shell tree says to a person: the captions that follow the interface language, the
// stand-in child of a folder being read and the note on a folder that does not answer.

#include "TShellTree.h"

#include <QEvent>
#include <QStyle>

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
        if (node->IsPlaceholder())
            node->SetText(ReadingCaption().toStdString());
        if (node == FRootNode || !node->HasAttributes(SFGAO_FILESYSTEM))
            for (int i = node->Count() - 1; i >= 0; --i)
                todo.push_back(node->Item(i));
    }
    EndUpdate();
}

QString TShellTree::ReadingCaption() const {
    return tr("wird gelesen …");
}

QString TShellTree::NotAnsweringCaption(const QString& caption) const {
    return tr("%1 (antwortet nicht)").arg(caption);
}

QIcon TShellTree::NotAnsweringIcon() const {
    return style()->standardIcon(QStyle::SP_MessageBoxWarning);
}

QString TShellTree::NotAnsweringMessage(const QString& path) const {
    return tr("Der Ordner „%1“ antwortet nicht; er wird gezeigt, sobald er antwortet.").arg(path);
}
