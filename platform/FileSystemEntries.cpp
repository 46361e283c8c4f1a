// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSystemEntries.h"

#include "DirReader.h"
#include "EntryStatus.h"
#include "PathUtils.h"
#include "SubfolderAsker.h"
#include "SubfolderProbe.h"

#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <optional>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace listavo {

namespace {

// The first subfolder is usually among the first entries: read a few at a time.
constexpr size_t kSubfolderProbeBuffer = 4096;

const std::vector<gid_t>& processGroups() {
    static const std::vector<gid_t> groups = [] {
        std::vector<gid_t> g;
        const int n = ::getgroups(0, nullptr);
        if (n > 0) {
            g.resize(static_cast<size_t>(n));
            if (::getgroups(n, g.data()) != n)
                g.clear();
        }
        g.push_back(::getegid());
        return g;
    }();
    return groups;
}

ItemKind kindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return ItemKind::Folder;
    if (S_ISREG(mode))
        return ItemKind::File;
    if (S_ISLNK(mode))
        return ItemKind::Link;
    return ItemKind::Special;
}

} // namespace

ItemData EntryData(const std::string& name, const struct stat& st) {
    ItemData d;
    d.kind = kindOf(st.st_mode);
    // Specials keep their file type, for their icon.
    d.flags = d.kind == ItemKind::Special ? static_cast<uint8_t>((st.st_mode & S_IFMT) >> 12) : 0;
    d.dev = static_cast<uint64_t>(st.st_dev);
    d.ino = static_cast<uint64_t>(st.st_ino);
    d.size = static_cast<uint64_t>(st.st_size);
    d.mtimeSec = static_cast<int64_t>(st.st_mtim.tv_sec);
    d.mtimeNsec = static_cast<uint32_t>(st.st_mtim.tv_nsec);
    d.name = name;
    return d;
}

bool MayWrite(const struct stat& st, uid_t euid) {
    if (euid == 0)
        return true;
    if (st.st_uid == euid)
        return st.st_mode & S_IWUSR;
    for (gid_t g : processGroups())
        if (g == st.st_gid)
            return st.st_mode & S_IWGRP;
    return st.st_mode & S_IWOTH;
}

bool HasSubfolder(int dirfd, const std::string& name, bool hiddenCounted) {
    DirReader reader(kSubfolderProbeBuffer);
    if (reader.openAt(dirfd, name.c_str(), kSubfolderOpenFlags | O_NONBLOCK) != 0)
        return false;
    bool found = false;
    reader.forEach([&](const DirEntry& e) {
        if (!hiddenCounted && e.name[0] == '.')
            return true;
        EntryStatus st;
        found =
            e.type == EntryType::Folder ||
            (e.type == EntryType::Unknown && StatusAt(reader.fd(), e.name, kStatusType, st) == 0 &&
             st.type == EntryType::Folder);
        return !found;
    });
    return found;
}

namespace {

// Has-subfolder answers by folder, kept while the folder stays as it was: making, removing
// or renaming an entry in a folder moves its modification and change times, and so does a
// change of its mode. An answer is only kept when the folder had been left alone for a
// while before it was looked at, so that a change within one tick of the file system's
// clock cannot pass unseen. Reading a folder again then opens none of its subfolders that
// stayed as they were. Asked and filled by every reading worker at once: `mutex_` guards
// the table.
class SubfolderAnswers {
public:
    static SubfolderAnswers& instance() {
        static SubfolderAnswers* const answers = new SubfolderAnswers; // used by workers
        return *answers;
    }

    bool find(const struct stat& st, bool hidden, bool& has) {
        std::lock_guard lock(mutex_);
        const auto it = answers_.find(keyOf(st, hidden));
        if (it == answers_.end() || !same(it->second, st))
            return false;
        has = it->second.has;
        return true;
    }

    void keep(const struct stat& st, bool hidden, bool has, const timespec& askedAt) {
        // A folder changed shortly before it was looked at may change again within the same
        // tick of its clock (or a clock elsewhere, for a network file system).
        const auto newest = std::max(st.st_mtim.tv_sec, st.st_ctim.tv_sec);
        if (askedAt.tv_sec - newest < kSettled)
            return;
        std::lock_guard lock(mutex_);
        if (answers_.size() >= kMaxAnswers)
            answers_.clear();
        answers_[keyOf(st, hidden)] = Answer{st.st_mtim, st.st_ctim, has};
    }

private:
    static constexpr time_t kSettled = 2; // seconds
    static constexpr size_t kMaxAnswers = 1 << 20;

    struct Key {
        uint64_t dev, ino;
        bool hidden;
        bool operator==(const Key& o) const {
            return dev == o.dev && ino == o.ino && hidden == o.hidden;
        }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<uint64_t>()(k.ino * 0x9E3779B97F4A7C15ull ^ k.dev ^ k.hidden);
        }
    };
    struct Answer {
        timespec mtime, ctime;
        bool has;
    };

    static Key keyOf(const struct stat& st, bool hidden) {
        return Key{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), hidden};
    }
    static bool same(const Answer& a, const struct stat& st) {
        return a.mtime.tv_sec == st.st_mtim.tv_sec && a.mtime.tv_nsec == st.st_mtim.tv_nsec &&
               a.ctime.tv_sec == st.st_ctim.tv_sec && a.ctime.tv_nsec == st.st_ctim.tv_nsec;
    }

    std::mutex mutex_;
    std::unordered_map<Key, Answer, KeyHash> answers_;
};

std::mutex clockMutex;
std::function<timespec()> answerClock;

timespec answerTime() {
    {
        std::lock_guard lock(clockMutex);
        if (answerClock)
            return answerClock();
    }
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

} // namespace

void SetSubfolderAnswerClock(std::function<timespec()> clock) {
    std::lock_guard lock(clockMutex);
    answerClock = std::move(clock);
}

bool KeptSubfolderAnswer(const struct stat& st, bool hiddenCounted, bool& has) {
    return SubfolderAnswers::instance().find(st, hiddenCounted, has);
}

bool HasSubfolder(int dirfd, const std::string& name, const struct stat& st, bool hiddenCounted,
                  bool* kept) {
    bool has = false;
    const bool found = SubfolderAnswers::instance().find(st, hiddenCounted, has);
    if (kept)
        *kept = found;
    if (found)
        return has;
    const timespec now = answerTime();
    has = HasSubfolder(dirfd, name, hiddenCounted);
    // Should the folder have changed since `st` was taken, its times moved on: the answer
    // is then never given for it as it is now.
    SubfolderAnswers::instance().keep(st, hiddenCounted, has, now);
    return has;
}

std::set<std::string> ReadUserShares(const std::string& sharesDir) {
    std::set<std::string> shares;
    DirReader reader(kSubfolderProbeBuffer);
    if (reader.open(sharesDir) != 0)
        return shares;
    reader.forEach([&](const DirEntry& e) {
        if (e.name[0] == '.')
            return;
        std::ifstream in(JoinPath(sharesDir, e.view()));
        for (std::string line; std::getline(in, line);)
            if (line.rfind("path=", 0) == 0 && line.size() > 5)
                shares.insert(TrimTrailingSlashes(line.substr(5)));
    });
    return shares;
}

uint32_t FolderPathAttributes(const ShellEnvironment& env, const std::string& path,
                              uint32_t requested, bool hiddenCounted) {
    uint32_t a = SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR | SFGAO_HASPROPSHEET |
                 SFGAO_CANCOPY | SFGAO_CANLINK;
    const std::string_view last = LastComponent(path);
    if (!last.empty() && last[0] == '.')
        a |= SFGAO_GHOSTED;
    if ((requested & SFGAO_DROPTARGET) &&
        ::faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) == 0)
        a |= SFGAO_DROPTARGET;
    if (requested & SFGAO_HASSUBFOLDER) {
        // Home, a volume, a bookmark: any of them may be a mount that does not answer.
        const SubfolderAnswer has = AskSubfolder(path, hiddenCounted, kSubfolderAnswerBound);
        if (has != SubfolderAnswer::No)
            a |= SFGAO_HASSUBFOLDER;
        if (has == SubfolderAnswer::Late)
            a |= SFGAO_ISSLOW;
    }
    if ((requested & SFGAO_SHARE) &&
        ReadUserShares(env.userShares).count(TrimTrailingSlashes(path)))
        a |= SFGAO_SHARE;
    return a;
}

DirSnapshot::DirSnapshot(const ShellEnvironment& env, std::string path)
    : sharesDir_(env.userShares), path_(std::move(path)) {
    fd_ = OpenFolder(path_);
}

DirSnapshot::~DirSnapshot() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool DirSnapshot::lookup(const std::string& name, struct stat& st) {
    if (haveLast_ && name == lastName_) {
        st = lastStat_;
        return true;
    }
    return fd_ >= 0 && ::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

void DirSnapshot::remember(const std::string& name, const struct stat& st) {
    haveLast_ = true;
    lastName_ = name;
    lastStat_ = st;
}

void DirSnapshot::readFolderInfo() {
    infoRead_ = true;
    // Asked once per folder, not twice per item: a system call each, which a folder of
    // 50,000 subfolders felt.
    user_ = ::geteuid();
    struct stat st;
    if (fd_ < 0 || ::fstat(fd_, &st) != 0)
        return;
    sticky_ = st.st_mode & S_ISVTX;
    owner_ = st.st_uid;
    device_ = st.st_dev;
    writable_ = ::faccessat(fd_, ".", W_OK | X_OK, AT_EACCESS) == 0;
    struct statfs fs;
    if (::fstatfs(fd_, &fs) == 0) {
        readOnlyFs_ = fs.f_flags & ST_RDONLY;
        mayStall_ = MayStallFileSystem(static_cast<long>(fs.f_type));
    }
}

bool DirSnapshot::isShared(const std::string& path) {
    if (!sharesRead_) {
        sharesRead_ = true;
        shares_ = ReadUserShares(sharesDir_);
    }
    return shares_.count(path) > 0;
}

uint32_t DirSnapshot::attributes(const std::string& name, const struct stat& st, uint32_t requested,
                                 bool hiddenCounted) {
    if (!infoRead_)
        readFolderInfo();
    uint32_t a = SFGAO_FILESYSTEM | SFGAO_HASPROPSHEET | SFGAO_CANCOPY | SFGAO_CANLINK;
    const bool folder = S_ISDIR(st.st_mode);
    if (folder)
        a |= SFGAO_FOLDER | SFGAO_FILESYSANCESTOR;
    if (S_ISLNK(st.st_mode))
        a |= SFGAO_LINK;
    if (!name.empty() && name[0] == '.')
        a |= SFGAO_GHOSTED;
    // Renaming and removing need write access to this folder; in a sticky folder (such as
    // /tmp) only the owner of the entry or of the folder may do it.
    if (writable_ && (!sticky_ || user_ == 0 || st.st_uid == user_ || owner_ == user_))
        a |= SFGAO_CANRENAME | SFGAO_CANDELETE | SFGAO_CANMOVE;
    if (folder && !readOnlyFs_ && MayWrite(st, user_))
        a |= SFGAO_DROPTARGET;
    bool late = false;
    if (folder && (requested & SFGAO_HASSUBFOLDER) && hasSubfolder(name, st, hiddenCounted, late))
        a |= SFGAO_HASSUBFOLDER;
    if (late)
        a |= SFGAO_ISSLOW;
    if (folder && (requested & SFGAO_SHARE) && isShared(JoinPath(path_, name)))
        a |= SFGAO_SHARE;
    return a;
}

void DirSnapshot::expectFolders(std::vector<std::string> names) {
    expected_ = std::move(names);
}

bool DirSnapshot::hasSubfolder(const std::string& name, const struct stat& st, bool hiddenCounted,
                               bool& late) {
    if (mayStall_ || st.st_dev != device_) {
        // A folder that may not answer holds up none of its siblings: it is looked into on a
        // thread of its own and waited for a short bound; past it, it may have subfolders.
        // Once one of a device did not answer, the rest of it is not waited for either.
        bool has = false;
        if (KeptSubfolderAnswer(st, hiddenCounted, has))
            return has;
        if (std::find(lateDevices_.begin(), lateDevices_.end(), st.st_dev) == lateDevices_.end()) {
            switch (AskSubfolder(fd_, name, st, hiddenCounted, kSubfolderAnswerBound)) {
            case SubfolderAnswer::No:
                return false;
            case SubfolderAnswer::Yes:
                return true;
            case SubfolderAnswer::Late:
                lateDevices_.push_back(st.st_dev);
                break;
            }
        }
        late = true;
        return true;
    }
    // Worth a thread of its own only for many subfolders of which few answers are kept.
    constexpr size_t kManyFolders = 1024;
    constexpr size_t kUnknownBeforeProbing = 64;
    if (probe_)
        if (const std::optional<bool> answer = probe_->take(name))
            return *answer;
    bool kept = false;
    const bool has = HasSubfolder(fd_, name, st, hiddenCounted, &kept);
    if (!kept && !probe_ && expected_.size() >= kManyFolders && ++unknown_ == kUnknownBeforeProbing)
        probe_ = std::make_unique<SubfolderProbe>(fd_, std::move(expected_), hiddenCounted);
    return has;
}

} // namespace listavo
