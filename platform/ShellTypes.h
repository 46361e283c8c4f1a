// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Result codes, flag values and small records of the shell namespace. The values are those
// the tree control and the context-menu code expect of a shell; they are fixed here once.

#include <cstdint>
#include <string>

namespace listavo {

// ---- Result codes -------------------------------------------------------------------------
// S_OK is 0, other successes are positive, failures negative.
using HRESULT = int32_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);

inline constexpr bool SUCCEEDED(HRESULT hr) {
    return hr >= 0;
}
inline constexpr bool FAILED(HRESULT hr) {
    return hr < 0;
}

// A failed system call as a result code: the errno value in the low 16 bits of a failure
// of the program's own facility, so it can be told apart and turned back into a message.
inline constexpr HRESULT kErrnoResultBase = static_cast<HRESULT>(0x81FF0000u);
inline constexpr HRESULT HResultFromErrno(int err) {
    return err == 0 ? E_FAIL : static_cast<HRESULT>(kErrnoResultBase | (err & 0xFFFF));
}
// The errno value carried by a result of HResultFromErrno, or 0 for any other result.
inline constexpr int ErrnoFromResult(HRESULT hr) {
    return (hr & static_cast<HRESULT>(0xFFFF0000u)) == kErrnoResultBase ? (hr & 0xFFFF) : 0;
}
// A readable text for a result code ("No such file or directory", "Unspecified error").
std::string ResultMessage(HRESULT hr);

// CompareIDs answers in the low 16 bits as a signed short: 0 the same item, 1 the first
// after the second, 0xFFFF (-1) the first before the second.
inline constexpr HRESULT MakeCompareResult(int order) {
    return static_cast<HRESULT>(static_cast<uint16_t>(order < 0 ? -1 : (order > 0 ? 1 : 0)));
}
inline constexpr int CompareResultCode(HRESULT hr) {
    return static_cast<int16_t>(static_cast<uint16_t>(hr & 0xFFFF));
}

// A window that owns what a shell call may show; 0 for none. The shell here shows nothing
// itself; the value is handed on to the command host of context menus.
using WindowId = uintptr_t;

inline constexpr size_t MAX_PATH = 260;

// ---- Item attributes (SFGAO) --------------------------------------------------------------
enum : uint32_t {
    SFGAO_CANCOPY = 0x00000001,
    SFGAO_CANMOVE = 0x00000002,
    SFGAO_CANLINK = 0x00000004,
    SFGAO_CANRENAME = 0x00000010,
    SFGAO_CANDELETE = 0x00000020,
    SFGAO_HASPROPSHEET = 0x00000040,
    SFGAO_DROPTARGET = 0x00000100,
    // Slow to ask: here, the item's has-subfolder answer did not come in time (its folder may
    // be a mount that does not answer); SFGAO_HASSUBFOLDER is a guess until it is asked again.
    SFGAO_ISSLOW = 0x00004000,
    SFGAO_LINK = 0x00010000,
    SFGAO_SHARE = 0x00020000,
    // Shown dimmed: the item is hidden (its name begins with ".").
    SFGAO_GHOSTED = 0x00080000,
    SFGAO_VALIDATE = 0x01000000,
    SFGAO_REMOVABLE = 0x02000000,
    SFGAO_COMPRESSED = 0x04000000,
    SFGAO_FILESYSANCESTOR = 0x10000000,
    SFGAO_FOLDER = 0x20000000,
    SFGAO_FILESYSTEM = 0x40000000,
    SFGAO_HASSUBFOLDER = 0x80000000,
};
// Every attribute the tree asks of an enumerated item.
inline constexpr uint32_t kTreeAttributeMask = 0xF60B0177;

// ---- Enumeration flags (SHCONTF) ----------------------------------------------------------
enum : uint32_t {
    SHCONTF_FOLDERS = 0x20,
    SHCONTF_NONFOLDERS = 0x40,
    SHCONTF_INCLUDEHIDDEN = 0x80,
};

// ---- Display-name flags (SHGDN) -----------------------------------------------------------
enum : uint32_t {
    SHGDN_NORMAL = 0x0000,
    SHGDN_INFOLDER = 0x0001,
    SHGDN_FOREDITING = 0x1000,
    SHGDN_FORADDRESSBAR = 0x4000,
    SHGDN_FORPARSING = 0x8000,
};

// ---- Special folders (CSIDL) --------------------------------------------------------------
enum : int {
    CSIDL_DESKTOP = 0,
    CSIDL_PROGRAMS = 2,
    CSIDL_CONTROLS = 3,
    CSIDL_PRINTERS = 4,
    CSIDL_PERSONAL = 5,
    CSIDL_FAVORITES = 6,
    CSIDL_STARTUP = 7,
    CSIDL_RECENT = 8,
    CSIDL_SENDTO = 9,
    CSIDL_BITBUCKET = 10,
    CSIDL_STARTMENU = 11,
    CSIDL_DESKTOPDIRECTORY = 16,
    CSIDL_DRIVES = 17,
    CSIDL_NETWORK = 18,
    CSIDL_NETHOOD = 19,
    CSIDL_FONTS = 20,
    CSIDL_TEMPLATES = 21,
};

// ---- Display names (STRRET) ---------------------------------------------------------------
enum : uint32_t {
    STRRET_WSTR = 0,   // pOleStr: text allocated with the task allocator; the reader frees it
    STRRET_OFFSET = 1, // uOffset: zero-terminated text inside the item list that was asked about
    STRRET_CSTR = 2,   // cStr: the text itself
};

// Text is in the locale's encoding (UTF-8) and may hold any bytes a file name may hold.
// A zeroed record (STRRET_WSTR without a pointer) means "no name".
struct STRRET {
    uint32_t uType = STRRET_WSTR;
    char* pOleStr = nullptr;
    uint32_t uOffset = 0;
    char cStr[MAX_PATH] = {};
};

// ---- File info (SHGetFileInfo) ------------------------------------------------------------
enum : uint32_t {
    SHGFI_LARGEICON = 0x0000,
    SHGFI_SMALLICON = 0x0001,
    SHGFI_OPENICON = 0x0002,
    SHGFI_PIDL = 0x0008,
    SHGFI_DISPLAYNAME = 0x0200,
    SHGFI_TYPENAME = 0x0400,
    SHGFI_ATTRIBUTES = 0x0800,
    SHGFI_SYSICONINDEX = 0x4000,
};

struct SHFILEINFO {
    int iIcon = -1;            // index into the shell image list
    uint32_t dwAttributes = 0; // SHGFI_ATTRIBUTES: the item's SFGAO bits
    std::string szDisplayName; // SHGFI_DISPLAYNAME: the item's normal display name
    std::string szTypeName;    // SHGFI_TYPENAME: a description of the item's type
};

} // namespace listavo
