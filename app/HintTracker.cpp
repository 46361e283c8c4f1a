// SPDX-License-Identifier: GPL-3.0-or-later
#include "HintTracker.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

HintTracker::HintTracker(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
}

HintTracker::~HintTracker() {
    if (qApp)
        qApp->removeEventFilter(this);
}

QString HintTracker::HintOf(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (!w->statusTip().isEmpty())
            return w->statusTip();
        if (w->isWindow())
            break;
    }
    return {};
}

bool HintTracker::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::Enter:
        // Enter reaches the outer widgets first, so the innermost one has the last word.
        setHint(HintOf(widget));
        break;
    case QEvent::Leave:
        // Leaving for a sibling is followed by its Enter; leaving for the parent is not.
        setHint(widget->isWindow() ? QString() : HintOf(widget->parentWidget()));
        break;
    case QEvent::StatusTip:
        // Qt's own hover tips only know a widget's own tip; the hint above replaces them.
        // Menu commands still report their tips through the menu bar.
        if (!qobject_cast<QMenuBar*>(widget) && !qobject_cast<QMenu*>(widget))
            return true;
        break;
    default:
        break;
    }
    return false;
}

void HintTracker::setHint(const QString& hint) {
    hint_ = hint;
    Q_EMIT hintChanged();
}
