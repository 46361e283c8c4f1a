// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the window program ends once its event loop has ended (the window closed, the
// settings saved). Work that was cancelled winds down for a moment (a cancelled export takes
// its temporary file away); work stuck in a system call on a mount that does not answer is
// not waited for: the process then ends at once, with what it writes flushed, and the stuck
// threads with it. A thread waiting for a FUSE file system that has taken its request ends
// only when that answers; the window is gone and the settings saved by then all the same.

#include <chrono>

namespace listavo {

// Returns when no background work runs any more (the program then ends as usual); ends the
// process with `code` when some still runs after `patience`.
void EndWithoutStuckWork(int code,
                         std::chrono::milliseconds patience = std::chrono::milliseconds(500));

} // namespace listavo
