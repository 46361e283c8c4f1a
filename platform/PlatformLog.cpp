// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlatformLog.h"

namespace listavo {

// Warnings and above only: no message of these categories is one, so nothing is written
// unless the rules ask for it.
Q_LOGGING_CATEGORY(logNamespace, "listavo.namespace", QtWarningMsg)
Q_LOGGING_CATEGORY(logMonitor, "listavo.monitor", QtWarningMsg)

} // namespace listavo
