// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A gate a scripted folder's worker waits at until the test opens it; once open, every
// later reading goes through.

#include <condition_variable>
#include <mutex>

struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    void Wait() {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return open; });
    }
    void Open() {
        std::lock_guard lock(m);
        open = true;
        cv.notify_all();
    }
};
