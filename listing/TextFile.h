// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace listavo {

// Saves the pane's text as a plain text file, whatever the name's extension: the bytes as
// given (UTF-8), with every "\r\n" written as "\n" and a line break after the last line
// when the text has none (an empty text gives an empty file). The name is treated as
// OutputFile says: a file is replaced whole, keeping its mode, owner and group, or, when it
// has other links or its folder may not be written, the text is completed elsewhere and
// copied into it; a link is followed; a device is written as it is. A failure before the
// text is complete leaves the old file as it was. Returns an empty string on success, else
// the reason as a sentence that names the file.
std::string SaveTextFile(const std::string& path, std::string_view text);

} // namespace listavo
