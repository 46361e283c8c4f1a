// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Logging of the folder tree, "listavo.tree": refreshes asked for and done, what a reading
// merged (children kept, added, gone), a folder that did not answer. Silent by default; on
// with QT_LOGGING_RULES="listavo.tree.debug=true" (see PlatformLog.h).

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(logTree)
