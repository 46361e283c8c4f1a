// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The branch walkers: listings of a folder and everything below it. Each writes the lines
// of the text pane from top to bottom into a LineSink, as the walk produces them.
//
// Every walker reads folders with openat and never follows a symbolic link below the
// root it was given; names that begin with "." are never entered; a folder that cannot be
// read counts as empty, and is named in the result (WalkResult::unreadable). The work is spread
// over one thread per processor; the lines still come in the one order each listing defines.

#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace listavo {

class FileList;
class FolderSource;

// Receives the lines of a listing in blocks: one or more whole lines, each ending in "\n".
// Lines never hold a line break of their own (names go through DisplayName). A walk calls
// write() only on the thread that runs it (never from its reading threads), so a sink
// needs no lock of its own unless others read it while the walk runs.
class LineSink {
public:
    virtual ~LineSink() = default;
    virtual void write(std::string_view lines) = 0;
    // True when the sink gathers what it is given in memory, so that small writes cost
    // nothing and the walk need not gather them into blocks first.
    virtual bool gathers() const { return false; }
    // Called once after the last write, on the writing thread, by whoever runs the listing
    // (BranchWorker): a sink that hands the lines on in the background finishes here.
    virtual void close() {}
};

// Collects the lines as separate strings (for tests and small listings).
class LineCollector : public LineSink {
public:
    void write(std::string_view lines) override;
    bool gathers() const override { return true; }
    std::vector<std::string> lines;
};

// Running counts of a walk, safe to read from another thread while it works. The walk's
// threads add to the counts (atomics) and answer requestFolder() under the mutex; any
// thread may poll.
class WalkProgress {
public:
    std::atomic<uint64_t> folders{0}; // folders read so far
    std::atomic<uint64_t> files{0};   // files listed or counted so far
    // While the walk sorts the lines of a large branch as one (the sorted listings, once
    // the branch is read): how many; 0 otherwise.
    std::atomic<uint64_t> sortingLines{0};
    // Grows with every block of entries the walk reads: a walk whose figures all stand still
    // waits for a disk (or a mount that does not answer).
    std::atomic<uint64_t> blocks{0};

    // The folder being read, asked for and read back: the walk answers the request with
    // the next folder it enters (so a poll costs it one path, not one per folder).
    void requestFolder() { wanted_.store(true, std::memory_order_relaxed); }
    std::string folder() const;

    // For the walk.
    bool folderWanted() { return wanted_.exchange(false, std::memory_order_relaxed); }
    void setFolder(std::string path);

private:
    std::atomic<bool> wanted_{true};
    mutable std::mutex mutex_;
    std::string folder_;
};

// A folder of the branch that could not be opened or not read whole (its lines are
// missing from the listing, as if it were empty), and the reason.
struct UnreadableFolder {
    std::string path; // as on disk
    int error = 0;    // errno
};

struct WalkControl {
    const std::atomic<bool>* cancel = nullptr;   // ends any walk at once; its output is incomplete
    const std::atomic<bool>* stopFlag = nullptr; // StopFlag: read by LiesNamen only
    WalkProgress* progress = nullptr;
    // Reading threads besides the calling one, which writes the lines and reads what it
    // would otherwise wait for: -1 = one per processor, 0 = the calling thread alone.
    int threads = -1;
    // Called on a reading thread after each folder was read (with threads = 0, in reading
    // order); for observers that must act between folders.
    std::function<void()> afterFolder;
    // Called on the writing thread for each folder that could not be read, as the listing
    // comes to it (the same folders, in the same order, as WalkResult::unreadable).
    std::function<void(const UnreadableFolder&)> onUnreadable;
    // Where the folders are read from: the disk when null, else a recorded state of the
    // branch (FolderSource.h), listed as the disk was. Paths stay those of the disk.
    const FolderSource* source = nullptr;
};

enum class WalkStatus {
    Completed,
    Cancelled,  // the cancel flag was raised: the lines written so far are incomplete
    Unreadable, // the branch root is empty or cannot be opened (errno in WalkResult)
};

struct WalkResult {
    WalkStatus status = WalkStatus::Completed;
    int error = 0;      // errno when the root is unreadable
    uint64_t lines = 0; // lines written
    uint64_t folders = 0;
    uint64_t files = 0;
    // The folders that could not be read, in the order the listing passed them. Folders
    // that vanished meanwhile, or that a stop or a cancel left out, are not among them.
    std::vector<UnreadableFolder> unreadable;
    // The folders a raised stop flag kept the walk from entering: found, not read, and
    // nothing below them seen. Above zero, the listing is incomplete though it ended.
    uint64_t leftOut = 0;
};

// The Info button's flag: while raised, LiesNamen enters no further subfolder. The folders
// already entered are still read and their files listed. Lowered when a name listing starts.
extern std::atomic<bool> StopFlag;

// Folder paths of the branch, each ending in "/", every folder above its subfolders and
// subfolders in descending list order. A folder is listed by its "." entry: the file-system
// root has none and is never listed, nor is a branch root whose name begins with ".".
// Paths keep their letter case. `pattern` is a folder part (added to the root) and a name
// part; the name part plays no role for folder lines.
WalkResult LiesVerzeichnisse(const std::string& root, std::string_view pattern, LineSink& out,
                             const WalkControl& control = {});

// Paths of the files of the branch matching the name part of `pattern` (hidden files
// included): a folder's own files first in descending list order, then its subfolders'
// blocks in descending list order. With `relative`, paths are relative to the root.
// Honours control.stopFlag (normally &StopFlag).
WalkResult LiesNamen(const std::string& root, std::string_view pattern, LineSink& out,
                     bool relative, const WalkControl& control = {});

// The detail lines of the branch's files matching the name part of `pattern`:
// NameWithSize(path, size, 255), two blanks, FileTimeText, two blanks, AttrToStr; written
// in list order of whole lines, together with `alsoSorted` (the header lines) in their
// places. The StopFlag is not read.
WalkResult LiesAllesNeu(const std::string& root, std::string_view pattern, bool relative,
                        std::vector<std::string> alsoSorted, LineSink& out,
                        const WalkControl& control = {});

// Totals of a folder summary and where it leaves the current folder.
struct SummaryTotals {
    uint64_t SumFiles = 0;
    uint64_t SumBytes = 0;
    // The folder DirBytes summed last (the topmost folder line); empty when no folder got
    // a line. The current folder moves there after the summary.
    std::string currentFolder;
};

// One line per folder in LiesVerzeichnisse's order: the folder path filled to 100
// characters, its files' bytes, filled to 120, a tab, its number of files. Only the
// folder's own files count (hidden ones included).
WalkResult XTree(const std::string& root, std::string_view pattern, LineSink& out,
                 SummaryTotals& totals, const WalkControl& control = {});

// Makes `folder` the current folder of `list` and returns the sum of its files' sizes.
// False in *ok when the folder cannot be read (the list then keeps its folder).
uint64_t DirBytes(FileList& list, const std::string& folder, bool* ok = nullptr);

// The captions of a folder tree rooted at `root`, fully expanded: the root's path, then
// every folder below in tree order (a folder, then its subfolders in list order), each
// indented by one tab per level. Folders whose names begin with "." are not shown.
WalkResult TreeCaptions(const std::string& root, LineSink& out, const WalkControl& control = {});

// The summary's column header (132 characters) and one folder line.
std::string SummaryColumnHeader();
std::string SummaryLine(std::string_view folderPath, uint64_t bytes, uint64_t files);

// The tree caption lines that the captions copy drops: exactly a tab and "u**", or
// exactly a tab and one blank.
bool IsOutlinePlaceholder(std::string_view line);
void RemoveOutlinePlaceholders(std::vector<std::string>& lines);

} // namespace listavo
