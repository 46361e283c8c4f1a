// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Acts on a modal window that a command under test opens and waits in.

#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Once a modal window is up (within a few seconds), runs `act` on it; `act` must close it.
// Deleting the returned timer calls the watch off.
inline QPointer<QTimer> OnNextModal(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    const QDeadlineTimer deadline(5000);
    QObject::connect(timer, &QTimer::timeout, [timer, act, deadline] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && !deadline.hasExpired())
            return;
        timer->stop();
        timer->deleteLater();
        if (modal)
            act(modal);
    });
    timer->start();
    return timer;
}

// What the modal windows closed by CloseNextModal were.
struct ClosedModal {
    int count = 0;           // modal windows closed
    bool messageBox = false; // the last one was a message box, with this text and title:
    QString text;
    QString title;
};

// Closes the next modal window and notes what it was in `seen`.
inline QPointer<QTimer> CloseNextModal(ClosedModal& seen) {
    return OnNextModal([&seen](QWidget* modal) {
        ++seen.count;
        auto* box = qobject_cast<QMessageBox*>(modal);
        seen.messageBox = box != nullptr;
        if (box) {
            seen.text = box->text();
            seen.title = box->windowTitle();
        }
        modal->close();
    });
}
