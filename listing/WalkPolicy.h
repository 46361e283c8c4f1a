// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A listing format for the branch walk. The walk (BranchEngine) reads the folders of a
// branch in parallel, in the order a listing needs them, and hands each folder to a policy,
// which turns it into text. The walk owns order, threads, cancel, progress and the errors
// per folder; a policy owns only what a listing looks like.
//
// How a policy is written
// -----------------------
// 1. Say what the walk must find out, in needs() (asked once, before the walk starts):
//    whether it wants the files at all, which status fields of each file (EntryStatus
//    bits: size, mtime, mode, owner; none costs no status call where the folder gives the
//    entry type), link targets, each folder's own status, the display prefixes, the order
//    of files and subfolders, and whether it wants to hear when a folder's whole branch is
//    done (left(), with the branch's totals). Ask for nothing the format does not show:
//    every status field costs a system call per file.
// 2. format() turns one folder into lines. It is given the folder (name, depth, display
//    prefix, status, whether it could be entered) and its files (only those that match the
//    name pattern, unless needs().matchPattern is false), and writes whole lines, each
//    ending in "\n", into FolderText. It runs on the walk's reading threads, several
//    folders at once: it must be const and keep nothing between calls but what is safe to
//    share. It is called once for every folder, also for one that could not be entered
//    (entered = false, no files).
// 3. passed() and left() run on the writing thread (the thread that started the walk), one
//    folder at a time in writing order: passed() when the walk writes a folder's text,
//    left() when it has written all of its branch. Here a policy may keep state (totals,
//    a current folder) without locks. Text from left() is written at that point.
// 4. Register it: one line in WalkPolicies.cpp names it and its factory. The factory gets
//    the PolicySettings of the command (relative paths, header lines, where totals go).
//
// The walk's own rules hold for every policy: links are never followed, names beginning
// with "." are not entered, the subfolders of a folder are written after its own text (or,
// with sortedLines, merged in list order of whole lines).

#include "BranchWalk.h"
#include "EntryStatus.h"

#include <any>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace listavo {

enum class EntryOrder {
    AsRead,     // as the folder gives them
    Ascending,  // list order
    Descending, // reverse list order
};

struct WalkNeeds {
    bool files = false;          // the folders' files (every entry that is no folder)
    bool matchPattern = true;    // only files whose names match the name part of the pattern
    unsigned status = 0;         // StatusField bits wanted for each file
    bool linkTargets = false;    // the target of each link among the files
    bool folderStatus = false;   // each folder's own status (the `status` bits)
    bool prefixes = true;        // each folder's display prefix
    bool relativePrefix = false; // prefixes relative to the branch root, not from "/"
    EntryOrder fileOrder = EntryOrder::AsRead;
    EntryOrder subfolderOrder = EntryOrder::Descending; // pre-order writing
    // Write every line of the branch in list order of whole lines (the detail listing)
    // instead of folder by folder; subfolderOrder does not apply, left() is not called.
    bool sortedLines = false;
    std::vector<std::string> alsoSorted; // sortedLines: further lines sorted in
    bool leaves = false;                 // call left() after each folder's branch
    bool honoursStopFlag = false;        // enter no further folder while StopFlag is up
    // Folders whose names begin with "." (never entered) among the files, as entries of
    // type Folder, whatever the name pattern; they count in neither ownFiles nor ownBytes.
    bool hiddenFolders = false;
    // Files whose status cannot be read (a folder that may be read but not searched) among
    // the files, with the type the folder gave and `status.mode` 0, instead of left out.
    // Their folder is marked unread either way.
    bool unreadStatus = false;
};

// One file of a folder, as format() is given it.
struct WalkFile {
    std::string_view name;       // as on disk
    bool plain = false;          // printable ASCII but "\": shown as it is (DisplayName)
    EntryStatus status;          // type always; the fields of needs().status (mode 0 when
                                 // they could not be read: see needs().unreadStatus)
    std::string_view linkTarget; // needs().linkTargets, links only; empty when unreadable
};

// One folder, as format() is given it (on a reading thread).
struct WalkFolder {
    std::string_view name;   // as on disk; for the root, the branch root as given
    std::string_view prefix; // display text before its entries: its path as listed, and "/"
    uint32_t depth = 0;      // 0 for the root
    bool entered = false;    // opened and read (maybe not whole: see the walk's result)
    bool listed = false;     // has a "." entry to be listed by (not "/", not a hidden root)
    const EntryStatus* status = nullptr; // needs().folderStatus, when entered
    std::span<const WalkFile> files;     // in needs().fileOrder
    uint64_t ownFiles = 0;               // the files given
    uint64_t ownBytes = 0;               // their sizes (when the status has kStatusSize)
};

// What format() writes for a folder. lineEnds and fast matter only with sortedLines.
struct FolderText {
    std::string text;             // whole lines, each ending in "\n"
    uint64_t lines = 0;           // the number of lines in `text`
    uint64_t files = 0;           // files listed or counted (progress and WalkResult::files)
    std::vector<size_t> lineEnds; // the offset after each line's "\n"
    // Whether each line, from the folder's prefix on, takes the list order's fast path
    // (ListOrder::isFastText); left empty, the walk finds out itself.
    std::vector<char> fast;
    // Whatever format() leaves for passed() (on the writing thread) instead of text, such as
    // the folder's entries as records; dropped once the folder's text is written.
    std::any held;
};

namespace detail::walk {
struct Node;
class Engine;
} // namespace detail::walk

// A folder on the writing thread.
class PassedFolder {
public:
    PassedFolder(const detail::walk::Engine& engine, const detail::walk::Node& node);

    uint32_t depth() const;
    bool entered() const;
    bool listed() const;
    int readError() const; // errno when it could not be opened or read whole
    const EntryStatus* status() const;
    uint64_t ownFiles() const;
    uint64_t ownBytes() const;
    uint64_t branchFiles() const; // left() only: the files of its whole branch
    uint64_t branchBytes() const;
    std::string path() const;     // as on disk (built on each call)
    const std::any& held() const; // what format() left in FolderText::held (passed() only)

private:
    const detail::walk::Engine& engine_;
    const detail::walk::Node& node_;
};

class WalkPolicy {
public:
    virtual ~WalkPolicy() = default;
    virtual WalkNeeds needs() const = 0;
    virtual void format(const WalkFolder& folder, FolderText& out) const = 0;
    virtual void passed(const PassedFolder&) {}
    virtual void left(const PassedFolder&, FolderText&) {}
};

// Walks the branch at `root` (the folder part of `pattern` added) with `policy`, writing its
// lines into `out`.
WalkResult WalkBranch(const std::string& root, std::string_view pattern, WalkPolicy& policy,
                      LineSink& out, const WalkControl& control = {});

} // namespace listavo
