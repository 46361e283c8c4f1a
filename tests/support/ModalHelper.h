// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Acts on a modal window that a command under test opens and waits in.

#include <QApplication>
#include <QDeadlineTimer>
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
