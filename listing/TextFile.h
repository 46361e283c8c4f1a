// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace listavo {

// Saves the pane's text as a plain text file, whatever the name's extension: the bytes as
// given (UTF-8), with every "\r\n" written as "\n". The text goes to a new file in the
// target's folder, which is flushed to the disk and then renamed over the target, so the
// old file stays whole until the new one is complete and survives any failure. A file
// that is replaced keeps its permission bits; a symbolic link is followed and its target
// replaced. Returns an empty string on success, else the reason as a sentence that names
// the file.
std::string SaveTextFile(const std::string& path, std::string_view text);

} // namespace listavo
