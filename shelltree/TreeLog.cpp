// SPDX-License-Identifier: GPL-3.0-or-later
#include "TreeLog.h"

// Warnings and above only, and the tree writes none: nothing unless the rules ask for it.
Q_LOGGING_CATEGORY(logTree, "listavo.tree", QtWarningMsg)
