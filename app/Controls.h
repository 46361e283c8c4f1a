// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAction>
#include <QToolButton>

// A flat toolbar button with a picture or a caption. Flat (auto-raise) is the look of an
// option that is on; raised, of one that is off. `Tag` is a free integer for commands that
// keep state in the button.
class SpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit SpeedButton(QWidget* parent) : QToolButton(parent) {
        setAutoRaise(true);
        setFocusPolicy(Qt::NoFocus);
    }

    bool flat() const { return autoRaise(); }
    void setFlat(bool on) { setAutoRaise(on); }

    int Tag = 0;
};

// A menu command. `Tag` is a free integer for commands that keep state in the item.
class MenuItem : public QAction {
    Q_OBJECT
public:
    MenuItem(const QString& caption, QObject* parent) : QAction(caption, parent) {}

    int Tag = 0;
};
