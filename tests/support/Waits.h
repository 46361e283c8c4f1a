// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Waiting for something to happen without a fixed pause: a condition is asked again until
// it holds or the time is up. With Qt, the event loop runs meanwhile (queued signals,
// timers, deferred deletes); without it, the caller's thread only waits.

#include <chrono>
#include <functional>
#include <thread>

#ifdef QT_TESTLIB_LIB
#include <QTest>

inline bool WaitFor(const std::function<bool()>& done, int ms = 5000) {
    return QTest::qWaitFor(done, ms);
}
#endif

// For tests without an event loop: another thread makes the condition true. The limit is
// generous, for busy machines and sanitized builds; a wait that holds returns at once.
inline bool WaitUntil(const std::function<bool()>& done, int ms = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}
