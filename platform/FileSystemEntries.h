// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// File-system entries as items: their bytes from a (not followed) status, their attributes,
// and the open folder that an enumeration and the attribute queries after it share.

#include "ItemData.h"
#include "ShellEnvironment.h"

#include <ctime>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace listavo {

class SubfolderProbe;

// The item of an entry named `name` with status `st`.
ItemData EntryData(const std::string& name, const struct stat& st);

// One open folder. An enumeration keeps one alive while it runs, so the attribute queries
// for the items it hands out look them up relative to it, and the last item handed out is
// not looked up twice.
class DirSnapshot {
public:
    // Opens `path`; valid() is false (errno set) when it cannot be opened.
    DirSnapshot(const ShellEnvironment& env, std::string path);
    ~DirSnapshot();
    DirSnapshot(const DirSnapshot&) = delete;
    DirSnapshot& operator=(const DirSnapshot&) = delete;

    bool valid() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }

    // The status of an entry (links not followed); false when it does not exist.
    bool lookup(const std::string& name, struct stat& st);
    // Remembers the status of the entry just handed out.
    void remember(const std::string& name, const struct stat& st);

    // The SFGAO bits of an entry, out of `requested`; hidden folders count for the
    // has-subfolder bit with `hiddenCounted`. An entry that may not answer (on a network or
    // FUSE file system, or a mount point) is waited for a short bound only: past it, it gets
    // SFGAO_HASSUBFOLDER | SFGAO_ISSLOW (SubfolderAsker).
    uint32_t attributes(const std::string& name, const struct stat& st, uint32_t requested,
                        bool hiddenCounted);
    // The entries that may be folders, in the order their attributes will be asked for:
    // when many of them have no has-subfolder answer kept, the rest are probed ahead on a
    // thread of their own (SubfolderProbe).
    void expectFolders(std::vector<std::string> names);

private:
    void readFolderInfo();
    bool hasSubfolder(const std::string& name, const struct stat& st, bool hiddenCounted,
                      bool& late);
    bool isShared(const std::string& path);

    std::string sharesDir_;
    std::string path_;
    int fd_ = -1;
    bool haveLast_ = false;
    std::string lastName_;
    struct stat lastStat_ {};
    bool infoRead_ = false;
    bool writable_ = false; // entries may be made and removed here
    bool sticky_ = false;
    uid_t owner_ = 0;
    uid_t user_ = 0; // the process's effective user
    bool readOnlyFs_ = false;
    dev_t device_ = 0;               // the folder's own
    bool mayStall_ = false;          // on a file system that may stop answering
    std::vector<dev_t> lateDevices_; // a look into them did not answer in time
    bool sharesRead_ = false;
    std::set<std::string> shares_;
    std::vector<std::string> expected_; // until a probe takes them
    size_t unknown_ = 0;                // has-subfolder answers not kept, so far
    std::unique_ptr<SubfolderProbe> probe_;
};

// Whether the folder `name` in `dirfd` holds at least one folder, a hidden one (its name
// begins with ".") only with `hiddenCounted`; reads its entries only up to the first folder
// that counts.
bool HasSubfolder(int dirfd, const std::string& name, bool hiddenCounted);
// The same for a folder whose status (links not followed) is `st`: an answer found before
// for the folder as it is now is given again without reading it (`kept` then true).
bool HasSubfolder(int dirfd, const std::string& name, const struct stat& st, bool hiddenCounted,
                  bool* kept = nullptr);
// The answer kept for a folder with status `st`, without looking into it.
bool KeptSubfolderAnswer(const struct stat& st, bool hiddenCounted, bool& has);
// The clock against which a folder counts as left alone long enough for its answer to be
// kept (the real time unless set; tests set a later one). Null puts the real time back.
void SetSubfolderAnswerClock(std::function<timespec()> clock);

// Whether the effective user `euid` of the process may write to a file with status `st`, by
// its mode bits.
bool MayWrite(const struct stat& st, uid_t euid);

// The folder paths shared through Samba user shares (one file per share in `sharesDir`).
std::set<std::string> ReadUserShares(const std::string& sharesDir);

// Attributes of a folder given by path (home, a volume, a bookmark): folder, file system,
// has-subfolder (hidden folders counting with `hiddenCounted`), share, drop target, ghosted,
// as requested.
uint32_t FolderPathAttributes(const ShellEnvironment& env, const std::string& path,
                              uint32_t requested, bool hiddenCounted);

} // namespace listavo
