// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Enumerations and event types of the shell tree control.

#include "ShellTypes.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

class QMenu;
class TShellTree;
class TShellnode;

// What the tree shows of each folder (a set: bit n is the option of position n).
enum TVisOption { TF_FOLDERS = 0, TF_NONFOLDERS = 1, TF_HIDDEN = 2 };

class TVisOptions {
public:
    constexpr TVisOptions() = default;
    constexpr TVisOptions(std::initializer_list<TVisOption> options) {
        for (TVisOption o : options)
            bits_ |= bit(o);
    }
    constexpr bool Contains(TVisOption o) const { return bits_ & bit(o); }
    constexpr TVisOptions With(TVisOption o) const { return fromBits(bits_ | bit(o)); }
    constexpr TVisOptions Without(TVisOption o) const { return fromBits(bits_ & ~bit(o)); }
    constexpr uint8_t Bits() const { return bits_; }
    static constexpr TVisOptions fromBits(uint8_t bits) {
        TVisOptions o;
        o.bits_ = bits & 7;
        return o;
    }
    friend constexpr bool operator==(TVisOptions a, TVisOptions b) { return a.bits_ == b.bits_; }

private:
    static constexpr uint8_t bit(TVisOption o) { return static_cast<uint8_t>(1u << o); }
    uint8_t bits_ = 0;
};

enum TFileSortType { so_Name = 0, so_Size = 1, so_Type = 2, so_Date = 3 };
enum TFileSortOrder { so_Ascending = 0, so_Descending = 1 };
enum TPopupMenuMode { pmm_System = 0, pmm_PopupMenu = 1 };

// The special roots of the tree.
enum TPidls {
    PIDL_DESKTOP,
    PIDL_PROGRAMS,
    PIDL_CONTROLS,
    PIDL_PRINTERS,
    PIDL_PERSONAL,
    PIDL_FAVORITES,
    PIDL_STARTUP,
    PIDL_RECENT,
    PIDL_SENDTO,
    PIDL_BITBUCKET,
    PIDL_STARTMENU,
    PIDL_DESKTOPDIRECTORY,
    PIDL_DRIVES,
    PIDL_NETWORK,
    PIDL_NETHOOD,
    PIDL_FONTS,
    PIDL_TEMPLATES,
    PIDL_USERDEFINED,
};

// The special-folder value a root stands for; -1 for PIDL_USERDEFINED.
int CsidlOf(TPidls root);

// Change filter bits of folder monitors.
enum : uint32_t {
    FILE_NOTIFY_CHANGE_FILE_NAME = 0x1,
    FILE_NOTIFY_CHANGE_DIR_NAME = 0x2,
    FILE_NOTIFY_CHANGE_ATTRIBUTES = 0x4,
};
// The filter that folder monitors use for a set of options.
uint32_t NotifyFilterOf(TVisOptions options);

// Events. Arguments in/out are references.
using TOnFileAddEvent =
    std::function<void(const std::string& Filename, uint32_t Attributes, bool& Allow)>;
using TOnPopupMenuEvent = std::function<void(TShellnode* Node, bool& Allow)>;
using TSysCMenuPopupEvent = std::function<void(TShellnode* Node, int32_t& Menu)>;
using TTVExpandingEvent =
    std::function<void(QObject* Sender, TShellnode* Node, bool& AllowExpansion)>;
using TTVEditingEvent = std::function<void(QObject* Sender, TShellnode* Node, bool& AllowEdit)>;
using TTVEditedEvent = std::function<void(QObject* Sender, TShellnode* Node, std::string& S)>;
using TTVChangedEvent = std::function<void(QObject* Sender, TShellnode* Node)>;
using TNotifyEvent = std::function<void(QObject* Sender)>;
