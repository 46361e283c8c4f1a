// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Moving an item into the freedesktop trash of the user (files/ and info/ of the home
// trash). The item is renamed into files/, so it never leaves its file system and is never
// deleted; an item on another file system than the trash is refused with the reason.

#include "ShellEnvironment.h"

#include <string>

namespace listavo {

struct TrashResult {
    bool ok = false;
    std::string trashedAs; // the path in files/
    std::string error;     // why it failed, for the user
};

// `now` (seconds since the epoch, 0 = the current time) is the deletion date written.
TrashResult MoveToTrash(const ShellEnvironment& env, const std::string& path, long long now = 0);

// "%"-escapes a path for the Path= line of a .trashinfo file ("/" and unreserved kept).
std::string TrashInfoPath(const std::string& path);

} // namespace listavo
