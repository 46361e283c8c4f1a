// SPDX-License-Identifier: GPL-3.0-or-later
// The person's side of the tree: context menus, mouse and wheel, showing and hiding, tool
// tips.

#include "TShellTree.h"

#include "FileSystemFolder.h"
#include "ItemContextMenu.h"
#include "ItemProp.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

using namespace listavo;

// ---- Context menu -------------------------------------------------------------------------

bool TShellTree::CanPopup(TShellnode* node) {
    if (!node)
        return false;
    bool allow = true;
    if (OnPopupMenu)
        OnPopupMenu(node, allow);
    return allow;
}

void TShellTree::ShowSystemMenu(TShellnode* node, const QPoint& screenPos) {
    if (!node || !node->FNodeInfo.ParentFolder)
        return;
    // An entry of a folder of the file system gets the menu of what its reading found out:
    // asking its folder again would look at it on the disk, and a folder on a mount that
    // does not answer would keep the menu from opening.
    auto* folder = dynamic_cast<FileSystemFolder*>(node->FNodeInfo.ParentFolder.Get());
    if (folder && node->Parent() && node->HasAttributes(SFGAO_FILESYSTEM)) {
        ShellItemInfo info;
        info.displayName = node->Text();
        info.path = node->NodePath();
        info.parsingName = info.path;
        info.attributes = node->FNodeInfo.Attributes & kTreeAttributeMask &
                          ~static_cast<uint32_t>(SFGAO_HASSUBFOLDER);
        std::vector<ScopedPidl> items;
        items.push_back(ScopedPidl::Copy(node->FNodeInfo.RelativePidl.get()));
        std::vector<ShellItemInfo> infos{std::move(info)};
        const auto handler = MakeCom<ItemContextMenu>(
            folder->contextPtr(), ComPtr<IShellFolder>(folder), std::move(items), std::move(infos));
        ItemProp::ShowHandlerMenu(handler.Get(), FOwnerWindow, screenPos);
        return;
    }
    const LPCITEMIDLIST item = node->FNodeInfo.RelativePidl.get();
    ItemProp::ShowItemMenu(node->FNodeInfo.ParentFolder.Get(), &item, 0, FOwnerWindow, screenPos,
                           1);
}

void TShellTree::contextMenuEvent(QContextMenuEvent* event) {
    // The base control's own context-menu handling never runs.
    event->accept();
    TShellnode* node = nullptr;
    QPoint client;
    if (event->reason() == QContextMenuEvent::Keyboard) {
        node = Selected();
        if (!node)
            return;
        const QRect r = TextRectOf(node);
        client = QPoint(r.left() + r.width() / 2, r.top() + r.height() / 2);
    } else {
        client = viewport()->mapFromGlobal(event->globalPos());
        node = static_cast<TShellnode*>(itemAt(client));
    }
    if (!CanPopup(node))
        return;
    const QPoint screen = viewport()->mapToGlobal(client);
    TShellnode* previous = Selected();
    if (previous == node)
        previous = nullptr;
    Select(node);
    if (PopupMenuMode == pmm_PopupMenu) {
        if (FPopupMenu) {
            FPopupMenu->setProperty("PopupComponent", QVariant::fromValue<QObject*>(this));
            FPopupMenu->exec(screen);
        }
    } else {
        ShowSystemMenu(node, screen);
    }
    // The right-clicked node is selected while its menu is open only.
    if (previous && NodeExists(previous))
        Select(previous);
}

void TShellTree::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(-1, -1), QPoint(-1, -1),
                                  event->modifiers());
        contextMenuEvent(&request);
        event->accept();
        return;
    }
    const Answering answering(this);
    QTreeWidget::keyPressEvent(event);
}

// ---- Mouse, wheel, showing, tool tips ---------------------------------------------------------

void TShellTree::mousePressEvent(QMouseEvent* event) {
    FLeftPressed = event->button() == Qt::LeftButton;
    // A right click selects nothing unless asked to; the context menu follows.
    if (event->button() == Qt::RightButton && !RightClickSelect) {
        event->accept();
        return;
    }
    const Answering answering(this); // a click on a node's button opens it
    QTreeWidget::mousePressEvent(event);
}

void TShellTree::mouseDoubleClickEvent(QMouseEvent* event) {
    const Answering answering(this);
    QTreeWidget::mouseDoubleClickEvent(event);
}

void TShellTree::mouseReleaseEvent(QMouseEvent* event) {
    QTreeWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && FLeftPressed) {
        FLeftPressed = false;
        if (OnClick)
            OnClick(this);
    }
}

void TShellTree::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        QTreeWidget::wheelEvent(event); // sideways
        return;
    }
    // One page per notch (120 units) in the wheel's direction; finer wheels add up.
    if ((delta > 0) != (FWheelRemainder > 0))
        FWheelRemainder = 0;
    FWheelRemainder += delta;
    while (FWheelRemainder <= -120) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        FWheelRemainder += 120;
    }
    while (FWheelRemainder >= 120) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
        FWheelRemainder -= 120;
    }
    event->accept();
}

void TShellTree::showEvent(QShowEvent* event) {
    QTreeWidget::showEvent(event);
    HandleNeeded();
    FitColumn();
    if (!event->spontaneous())
        ShowingChanged();
}

void TShellTree::hideEvent(QHideEvent* event) {
    QTreeWidget::hideEvent(event);
    if (!event->spontaneous())
        ShowingChanged();
}

void TShellTree::ShowingChanged() {
    // Handled once control is back in the event loop: a window being torn down hides its
    // children from inside its destructor, and hiding and showing in one go needs one pass.
    if (FShowingChangePending)
        return;
    FShowingChangePending = true;
    QTimer::singleShot(0, this, [this] {
        FShowingChangePending = false;
        UpdateOwnerWindow();
        if (FShowIcons) {
            SetShowIcons(false);
            SetShowIcons(true);
        }
        RefreshTree();
        ++FShowingChanges;
    });
}

void TShellTree::scrollTo(const QModelIndex& index, ScrollHint hint) {
    QTreeWidget::scrollTo(index, hint);
    // The base class scrolls to the column's start when the column is wider than the view,
    // as it is below a deep folder: the caption stayed out of sight on the right.
    if (!index.isValid() || index.column() != 0)
        return;
    const QRect item = visualRect(index);
    const auto* node = static_cast<const TShellnode*>(itemFromIndex(index));
    const int width =
        iconSize().width() + 8 + (node ? fontMetrics().horizontalAdvance(node->text(0)) : 0);
    const int room = viewport()->width();
    if (item.left() >= 0 && item.left() + width <= room)
        return;
    // As little as brings the caption in (its start first when it is longer than the view),
    // with a level of its way in front of it when it lies to the left.
    QScrollBar* bar = horizontalScrollBar();
    const int shift = item.left() < 0
                          ? item.left() - std::max(0, std::min(indentation(), room - width))
                          : std::min(item.left(), item.left() + width - room + 4);
    bar->setValue(bar->value() + shift);
}

QRect TShellTree::TextRectOf(const TShellnode* node) const {
    const QModelIndex index = indexFromItem(node, 0);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    option.index = index;
    option.text = node->text(0);
    option.features |= QStyleOptionViewItem::HasDisplay;
    const QVariant icon = node->data(0, Qt::DecorationRole);
    if (icon.isValid()) {
        option.icon = icon.value<QIcon>();
        option.features |= QStyleOptionViewItem::HasDecoration;
    }
    return style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
}

QString TShellTree::ToolTipTextAt(const QPoint& viewportPos) const {
    if (!FToolTips)
        return {};
    const auto* node = static_cast<const TShellnode*>(itemAt(viewportPos));
    if (!node)
        return {};
    const QRect text = TextRectOf(node);
    const int needed = fontMetrics().horizontalAdvance(node->text(0));
    const bool cut =
        needed > text.width() || text.left() < 0 || text.left() + needed > viewport()->width();
    return cut ? node->text(0) : QString();
}

bool TShellTree::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = ToolTipTextAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, viewport(),
                               visualRect(indexAt(help->pos())));
        return true;
    }
    return QTreeWidget::viewportEvent(event);
}
