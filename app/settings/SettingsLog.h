// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Logging of the settings file, "listavo.settings": which file is used (portable or in the
// user's configuration folder), a file set aside as damaged, an entry ignored, a save that
// failed. Silent by default; on with QT_LOGGING_RULES="listavo.settings.debug=true".

#include <QLoggingCategory>

namespace listavo {
Q_DECLARE_LOGGING_CATEGORY(logSettings)
}
