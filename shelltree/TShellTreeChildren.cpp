// SPDX-License-Identifier: GPL-3.0-or-later
// A node's children in the view as a reading's filing changes them: new ones put in their
// places, the ones that went taken out, all of them put back in order, with the expansion,
// the selection and the scroll position kept.

#include "TShellTree.h"

#include "ChildSync.h"

#include <QScrollBar>

#include <algorithm>
#include <unordered_set>

using namespace listavo;

void TShellTree::OrderByClass(TShellnode* node) {
    ++FChanges;
    ++node->FChildEdits;
    FOrderByClass = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{FOrderByClass};
    SortChildren(node);
}

void TShellTree::SortChildren(TShellnode* node) {
    if (node->treeWidget()) {
        // The view's own sort keeps expansion and selection; it orders by operator<.
        node->sortChildren(0, Qt::AscendingOrder);
        return;
    }
    QList<QTreeWidgetItem*> children = node->takeChildren();
    std::stable_sort(children.begin(), children.end(),
                     [](QTreeWidgetItem* a, QTreeWidgetItem* b) { return *a < *b; });
    node->addChildren(children);
}

void TShellTree::InsertInOrder(TShellnode* node, std::vector<QTreeWidgetItem*>& added,
                               const std::vector<TShellnode*>& gone,
                               const ChildPlacement& placement) {
    struct Joined {
        std::vector<QTreeWidgetItem*>& added;
        ~Joined() {
            for (QTreeWidgetItem* child : added)
                static_cast<TShellnode*>(child)->FPendingParent = nullptr;
        }
    } joined{added};
    QList<QTreeWidgetItem*> sorted;
    sorted.reserve(qsizetype(added.size()));
    for (size_t n : placement.added)
        sorted.append(added[n]);
    // The children as they were, for putting all of them back in order.
    std::vector<QTreeWidgetItem*> before;
    if (placement.insertion.reorderAll)
        for (int i = 0; i < node->Count(); ++i)
            before.push_back(node->child(i));
    RemoveChildren(node, gone);
    if (node->Count() == 0) {
        node->addChildren(sorted);
        return;
    }
    if (!placement.insertion.reorderAll) {
        // From the last place to the first, so that earlier places stay as they are.
        qsizetype end = sorted.size();
        for (auto it = placement.insertion.runs.rbegin(); it != placement.insertion.runs.rend();
             ++it) {
            const qsizetype begin = end - it->second;
            node->insertChildren(it->first, sorted.mid(begin, end - begin));
            end = begin;
        }
        return;
    }
    // Many places, or kept children out of order: all children are put back at once in
    // their order.
    QList<QTreeWidgetItem*> all;
    all.reserve(qsizetype(placement.all.size()));
    for (const ChildPlacement::Slot& slot : placement.all)
        all.append(slot.isNew ? added[slot.index] : before[slot.index]);
    ReplaceChildren(node, all);
}

void TShellTree::SetExpandedQuietly(TShellnode* node, bool expanded) {
    ++FQuietExpansion;
    node->setExpanded(expanded);
    --FQuietExpansion;
}

void TShellTree::CollapseReset(TShellnode* node) {
    CancelReading(node); // its children go: nothing of the reading fits any more
    if (node->isExpanded())
        SetExpandedQuietly(node, false);
    if (node->Count() > 0)
        qDeleteAll(node->takeChildren());
    node->SetHasChildren(false);
}

void TShellTree::RemoveChildren(TShellnode* node, const std::vector<TShellnode*>& gone) {
    if (gone.empty())
        return;
    const int count = node->Count();
    if (static_cast<int>(gone.size()) == count) {
        qDeleteAll(node->takeChildren());
        return;
    }
    if (gone.size() <= 32) {
        // `gone` runs from the last child to the first: each removal leaves the earlier
        // positions as they are.
        int at = count - 1;
        for (TShellnode* g : gone) {
            while (at >= 0 && node->child(at) != g)
                --at;
            if (at >= 0)
                delete node->takeChild(at--);
        }
        return;
    }
    // Many scattered removals: the survivors are put back at once.
    const std::unordered_set<const QTreeWidgetItem*> goes(gone.begin(), gone.end());
    QList<QTreeWidgetItem*> kept;
    kept.reserve(count);
    for (int i = 0; i < count; ++i)
        if (!goes.count(node->child(i)))
            kept.append(node->child(i));
    ReplaceChildren(node, kept);
}

void TShellTree::ReplaceChildren(TShellnode* node, const QList<QTreeWidgetItem*>& children) {
    // The children are taken out at once and `children` put in, the ones that were there
    // with their expansion and the selection as they were; children not among them go.
    TShellnode* current = static_cast<TShellnode*>(currentItem());
    const bool currentWasSelected = current && current->isSelected();
    std::unordered_set<const QTreeWidgetItem*> keep(children.begin(), children.end());
    std::vector<TShellnode*> expanded;
    // Open nodes are found by their indexes, row by row: asking a node itself would make
    // the view look it up among its siblings.
    std::vector<std::pair<TShellnode*, QModelIndex>> todo;
    const QModelIndex nodeIndex = indexFromItem(node);
    for (int i = 0; i < node->Count(); ++i)
        if (keep.count(node->child(i)))
            todo.emplace_back(node->Item(i), model()->index(i, 0, nodeIndex));
    while (!todo.empty()) {
        const auto [n, index] = todo.back();
        todo.pop_back();
        if (!isExpanded(index))
            continue;
        expanded.push_back(n);
        for (int i = 0; i < n->Count(); ++i)
            todo.emplace_back(n->Item(i), model()->index(i, 0, index));
    }
    const int scroll = verticalScrollBar()->value();
    ++FQuietChange; // no change events while the children are out
    const QList<QTreeWidgetItem*> all = node->takeChildren();
    bool currentGone = false;
    for (QTreeWidgetItem* item : all) {
        if (keep.count(item))
            continue;
        for (const QTreeWidgetItem* p = current; p && !currentGone; p = p->parent())
            currentGone = p == item;
        delete item;
    }
    node->addChildren(children);
    for (TShellnode* n : expanded)
        SetExpandedQuietly(n, true);
    if (current && !currentGone && currentItem() != current) {
        setCurrentItem(current);
        current->setSelected(currentWasSelected);
    }
    --FQuietChange;
    verticalScrollBar()->setValue(scroll);
    if (currentGone || currentItem() != current)
        Change(static_cast<TShellnode*>(currentItem()));
}
