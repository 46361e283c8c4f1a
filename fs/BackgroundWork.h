// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Work on threads that nobody waits for: a folder read, a listing or a walk that may be stuck
// in a system call on a mount that does not answer. Each such thread holds a BackgroundWork
// while it runs; the program asks how many run when it ends, and does not wait for ones that
// stay stuck (see app/main.cpp).

#include <atomic>

namespace listavo {

class BackgroundWork {
public:
    BackgroundWork() { count().fetch_add(1, std::memory_order_relaxed); }
    ~BackgroundWork() { count().fetch_sub(1, std::memory_order_release); }
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    // How many run now, on any thread.
    static int Running() { return count().load(std::memory_order_acquire); }

private:
    static std::atomic<int>& count() {
        static std::atomic<int> running{0};
        return running;
    }
};

} // namespace listavo
