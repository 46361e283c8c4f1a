// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How long the event loop of this thread went without running a 1 ms timer while the
// object lived: the longest time a window would not have answered its user. A figure for
// "the window answers within 100 ms" that holds on a busy machine, unlike a wall time.

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

class LoopGap {
public:
    LoopGap() {
        timer_.setInterval(1);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        sinceTick_.start();
        timer_.start();
    }

    // The longest gap so far, in milliseconds (the one running now included).
    qint64 LongestMs() const { return std::max(longest_, sinceTick_.elapsed()); }

private:
    void Tick() { longest_ = std::max(longest_, sinceTick_.restart()); }

    QTimer timer_;
    QElapsedTimer sinceTick_;
    qint64 longest_ = 0;
};
