// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The fixed parts of the exported web page (HtmlExportWriter): the head with the inline
// style and the body's frame, and the inline script that reads the data elements written
// between the two and shows the tree, the search and the file table. Nothing of the page
// loads anything from elsewhere; its content security policy forbids it.

#include <string_view>

namespace listavo {

// The page's own texts are English, or German with `german` (the window's German
// interface); the data are the same.
std::string_view HtmlPageHead(bool german = false);
std::string_view HtmlPageTail(bool german = false);

} // namespace listavo
