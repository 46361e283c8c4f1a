// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramEnd.h"

#include "BackgroundWork.h"

#include <cstdio>
#include <thread>
#include <unistd.h>

namespace listavo {

void EndWithoutStuckWork(int code, std::chrono::milliseconds patience) {
    const auto end = std::chrono::steady_clock::now() + patience;
    while (BackgroundWork::Running() > 0) {
        if (std::chrono::steady_clock::now() >= end) {
            std::fflush(nullptr);
            ::_exit(code);
        }
        // No event loop runs any more: a short look now and then is all there is to do.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace listavo
