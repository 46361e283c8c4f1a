// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A gate a worker waits at until the test opens it (a scripted folder's reading, a walk
// between two folders, the watch hub's thread inside an event); once open, every later
// arrival goes through.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    std::atomic<int> reached{0}; // arrivals so far, open or not

    void Wait() {
        ++reached;
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return open; });
    }
    // Waits at most `patience`: a test that fails before it opens the gate does not hold its
    // worker for ever.
    void WaitAtMost(std::chrono::milliseconds patience) {
        ++reached;
        std::unique_lock lock(m);
        cv.wait_for(lock, patience, [&] { return open; });
    }
    void Open() {
        std::lock_guard lock(m);
        open = true;
        cv.notify_all();
    }
    // For a walk's afterFolder: waits after each folder (at most 20 s) until opened.
    std::function<void()> AfterEachFolder() {
        return [this] { WaitAtMost(std::chrono::seconds(20)); };
    }
};
