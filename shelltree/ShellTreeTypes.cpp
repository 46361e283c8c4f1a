// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellTreeTypes.h"

using namespace listavo;

// Translates two of the tree's settings into plain numbers. A special root becomes the CSIDL value
// by which its folder is looked up, and a set of display options becomes the change bits that
// folder monitors filter by. Both functions depend on their argument alone.
int CsidlOf(TPidls root) {
    switch (root) {
    case PIDL_DESKTOP:
        return CSIDL_DESKTOP;
    case PIDL_PROGRAMS:
        return CSIDL_PROGRAMS;
    case PIDL_CONTROLS:
        return CSIDL_CONTROLS;
    case PIDL_PRINTERS:
        return CSIDL_PRINTERS;
    case PIDL_PERSONAL:
        return CSIDL_PERSONAL;
    case PIDL_FAVORITES:
        return CSIDL_FAVORITES;
    case PIDL_STARTUP:
        return CSIDL_STARTUP;
    case PIDL_RECENT:
        return CSIDL_RECENT;
    case PIDL_SENDTO:
        return CSIDL_SENDTO;
    case PIDL_BITBUCKET:
        return CSIDL_BITBUCKET;
    case PIDL_STARTMENU:
        return CSIDL_STARTMENU;
    case PIDL_DESKTOPDIRECTORY:
        return CSIDL_DESKTOPDIRECTORY;
    case PIDL_DRIVES:
        return CSIDL_DRIVES;
    case PIDL_NETWORK:
        return CSIDL_NETWORK;
    case PIDL_NETHOOD:
        return CSIDL_NETHOOD;
    case PIDL_FONTS:
        return CSIDL_FONTS;
    case PIDL_TEMPLATES:
        return CSIDL_TEMPLATES;
    case PIDL_USERDEFINED:
        break;
    }
    return -1;
}

uint32_t NotifyFilterOf(TVisOptions options) {
    // Attribute changes are part of every filter. Folders alone give 4 | 2 = 6, folders with files
    // 7; TF_HIDDEN adds no bit.
    uint32_t filter = FILE_NOTIFY_CHANGE_ATTRIBUTES;
    if (options.Contains(TF_FOLDERS))
        filter |= FILE_NOTIFY_CHANGE_DIR_NAME;
    if (options.Contains(TF_NONFOLDERS))
        filter |= FILE_NOTIFY_CHANGE_FILE_NAME;
    return filter;
}
