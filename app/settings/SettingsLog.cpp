// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsLog.h"

namespace listavo {
// Warnings and above only, and the store writes none: nothing unless the rules ask for it.
Q_LOGGING_CATEGORY(logSettings, "listavo.settings", QtWarningMsg)
} // namespace listavo
