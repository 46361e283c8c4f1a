// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellTypes.h"

#include <cstring>

namespace listavo {

// Turns a result code into text, trying a carried errno first and the fixed codes after it: errno
// 2 travels as 0x81FF0002, comes back as 2 and gives strerror's text, while E_FAIL reaches the
// default.
std::string ResultMessage(HRESULT hr) {
    if (const int err = ErrnoFromResult(hr))
        return std::strerror(err);
    switch (hr) {
    case S_OK:
        return "Success";
    case S_FALSE:
        return "Done";
    case E_NOTIMPL:
        return "Not implemented";
    case E_NOINTERFACE:
        return "No such interface";
    case E_POINTER:
        return "Invalid pointer";
    case E_ACCESSDENIED:
        return "Access denied";
    case E_OUTOFMEMORY:
        return "Out of memory";
    case E_INVALIDARG:
        return "Invalid argument";
    default:
        return "Unspecified error";
    }
}

} // namespace listavo
