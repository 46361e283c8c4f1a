// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The walk's log (listavo.walk): folders that could not be read, walks cancelled or stopped
// by the stop flag, folders opened from the root for want of descriptors, reading threads.
// Off by default; QT_LOGGING_RULES="listavo.walk.debug=true" switches it on.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcWalk)
