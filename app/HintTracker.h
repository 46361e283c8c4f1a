// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QWidget;

// The application's current hint: the status tip of the widget under the mouse, or of its
// nearest parent that has one, empty where none has. Widgets keep their hints as status
// tips; none of them shows a tool tip. Watches the whole application while it lives.
class HintTracker : public QObject {
    Q_OBJECT
public:
    explicit HintTracker(QObject* parent = nullptr);
    ~HintTracker() override;

    QString hint() const { return hint_; }

    // The hint that a widget under the mouse gives: its own or its nearest parent's.
    static QString HintOf(const QWidget* widget);

Q_SIGNALS:
    // The mouse moved onto another widget; hint() tells the new hint.
    void hintChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setHint(const QString& hint);

    QString hint_;
};
