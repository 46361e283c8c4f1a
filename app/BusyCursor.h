// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

// Shows the busy cursor for the life of the object, so every way out of a command puts the
// previous cursor back.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    // Another shape: Qt::BusyCursor while work runs in the background and the window
    // stays usable.
    explicit BusyCursor(Qt::CursorShape shape) { QApplication::setOverrideCursor(shape); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};
