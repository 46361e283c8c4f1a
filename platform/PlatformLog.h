// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Logging of the shell namespace and of the folder watchers. Like every category of
// Listavo they are silent by default (only warnings would pass, and none is written to
// them); a person diagnosing a problem switches them on with QT_LOGGING_RULES, for example
//   QT_LOGGING_RULES="listavo.monitor.debug=true" listavo
// or "listavo.*=true" for every category. Safe to use from any thread.

#include <QLoggingCategory>

namespace listavo {

// "listavo.namespace": a path or name that did not parse, a change of the mounted volumes.
Q_DECLARE_LOGGING_CATEGORY(logNamespace)
// "listavo.monitor": watches refused (with errno), ended or dropped by the kernel, a queue
// overflow, refreshes that were coalesced.
Q_DECLARE_LOGGING_CATEGORY(logMonitor)

} // namespace listavo
