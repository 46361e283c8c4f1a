// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Has-subfolder answers for folders that may not answer: folders of a network or FUSE file
// system, and mount points (which may be such a file system, or an automounter that mounts
// one when looked into). Looking into one of them may wait as long as the mount does, and the
// folder that holds it must not wait with it: the look runs on a thread of its own and is
// waited for a short bound only. An answer that has not come by then is Late: the caller
// takes the folder to have subfolders (it shows an arrow) and settles it by looking again
// later, when the look that is still under way has ended alone (its answer is then kept, see
// HasSubfolder).
//
// Threads: asked from any thread; the looks run on threads of this module, which hold a
// descriptor of their own and the name, nothing of the caller's. Threads stuck in a mount
// count against a limit; past it every answer is Late at once.

#include <chrono>
#include <string>
#include <sys/stat.h>

namespace listavo {

enum class SubfolderAnswer { No, Yes, Late };

// Whether the folder `name` in `dirfd` (status `st`, links not followed) holds a folder, a
// hidden one only with `hiddenCounted`, waiting `bound` at most.
SubfolderAnswer AskSubfolder(int dirfd, const std::string& name, const struct stat& st,
                             bool hiddenCounted, std::chrono::milliseconds bound);
// The same for a folder given by its path (nothing kept).
SubfolderAnswer AskSubfolder(const std::string& path, bool hiddenCounted,
                             std::chrono::milliseconds bound);

// How long a caller waits for an answer of a folder that may not answer.
inline constexpr std::chrono::milliseconds kSubfolderAnswerBound{100};

// Whether a file system of this statfs type (f_type) may stop answering for a while: the
// network file systems, FUSE, and the automounter.
bool MayStallFileSystem(long fsType);

// Looks still under way (for tests: what they hold is given back once it is 0).
int SubfolderAsksRunning();

} // namespace listavo
