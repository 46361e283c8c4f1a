// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSystemFolder.h"

#include "DirReader.h"
#include "PathUtils.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace listavo {

namespace {

// Enough for a few hundred names a read; a tree reads many small folders.
constexpr size_t kEnumerationBuffer = 32 * 1024;

// The entries of one folder, read once when the enumeration is made; each entry's status is
// looked up when it is handed out, so one that vanished in between is left out.
class FileSystemEnumerator final : public IEnumIDList {
public:
    // The whole name list is read here, so `Next` and `Reset` never read the directory again. Both
    // early returns leave `names_` empty, and `Next` then ends at once with S_FALSE instead of an
    // error.
    FileSystemEnumerator(ComPtr<FileSystemFolder> folder, uint32_t flags)
        : folder_(std::move(folder)), flags_(flags) {
        snapshot_ = std::make_shared<DirSnapshot>(folder_->context().env, folder_->ownPath());
        if (!snapshot_->valid())
            return; // an unreadable folder enumerates as empty
        // The enumerator owns the snapshot and the folder can only look it up while it lives.
        // Publishing it lets `childAttributes` reuse the open descriptor and the remembered status
        // during the enumeration.
        folder_->setLiveSnapshot(snapshot_);
        // A descriptor of its own: the snapshot's stays for the look-ups.
        DirReader reader(kEnumerationBuffer);
        if (reader.openAt(snapshot_->fd(), ".", kFolderOpenFlags) != 0)
            return;
        const bool hidden = flags_ & SHCONTF_INCLUDEHIDDEN;
        reader.forEach([&](const DirEntry& e) {
            if (hidden || e.name[0] != '.')
                names_.push_back({std::string(e.view()), e.type});
        });
        // Without SHCONTF_FOLDERS no folder is handed out, so nothing needs announcing. Entries of
        // unknown type are included because they may turn out to be folders, and the order of
        // `names_` is kept because it is the order `Next` hands items out in.
        if (flags_ & SHCONTF_FOLDERS) {
            std::vector<std::string> folders;
            for (const Name& n : names_)
                if (n.type == EntryType::Folder || n.type == EntryType::Unknown)
                    folders.push_back(n.name);
            snapshot_->expectFolders(std::move(folders));
        }
    }

    HRESULT Next(uint32_t count, LPITEMIDLIST* items, uint32_t* fetched) override {
        if (!items || (count > 1 && !fetched))
            return E_POINTER;
        uint32_t got = 0;
        // Entries filtered out or vanished advance `pos_` but not `got`, so a call goes on until
        // it has `count` items or the names run out.
        while (got < count && pos_ < names_.size()) {
            const Name& n = names_[pos_++];
            // The folder bit of the entry type spares a lookup of entries left out anyway.
            if (n.type != EntryType::Unknown && !wanted(n.type == EntryType::Folder))
                continue;
            struct stat st;
            // The second `wanted` check settles entries of unknown type, and those replaced by
            // another kind since the directory was read.
            if (!snapshot_->lookup(n.name, st) || !wanted(S_ISDIR(st.st_mode)))
                continue;
            LPITEMIDLIST item = EncodeItem(&TaskAllocator::instance(), EntryData(n.name, st));
            if (!item) {
                // Stepping back keeps the entry for a later call, and leaves `pos_` below the end
                // so that the check after the loop can tell failed memory from exhausted names.
                --pos_;
                break;
            }
            snapshot_->remember(n.name, st);
            items[got++] = item;
        }
        if (fetched)
            *fetched = got;
        // With three matching names and a `count` of 5, `got` is 3 and `pos_` is at the end, so
        // the result is S_FALSE. Only a failed allocation leaves names over while `got` is short.
        if (got < count && pos_ < names_.size())
            return E_OUTOFMEMORY;
        return got == count ? S_OK : S_FALSE;
    }

    HRESULT Reset() override {
        // Only the position goes back: entries made since the enumerator was constructed do not
        // appear.
        pos_ = 0;
        return S_OK;
    }

    HRESULT Skip(uint32_t count) override {
        // Skipping runs through `Next` so that filtered and vanished entries are not counted as
        // skipped. The items it allocates belong to this method and are freed below.
        std::vector<LPITEMIDLIST> skipped(count);
        uint32_t got = 0;
        const HRESULT hr = Next(count, skipped.data(), &got);
        for (uint32_t i = 0; i < got; ++i)
            FreePidl(&TaskAllocator::instance(), skipped[i]);
        return hr;
    }

private:
    struct Name {
        std::string name;
        EntryType type;
    };

    bool wanted(bool folder) const {
        return folder ? (flags_ & SHCONTF_FOLDERS) : (flags_ & SHCONTF_NONFOLDERS);
    }

    ComPtr<FileSystemFolder> folder_;
    uint32_t flags_;
    std::shared_ptr<DirSnapshot> snapshot_;
    std::vector<Name> names_;
    size_t pos_ = 0;
};

// A slash would let the rename move the entry into another folder, and an embedded NUL would cut
// the name short once passed on through `c_str()`. Length is checked separately by `renameChild`.
bool validName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

} // namespace

FileSystemFolder::FileSystemFolder(std::shared_ptr<const ShellContext> context, std::string path)
    : NamespaceFolder(std::move(context)), path_(TrimTrailingSlashes(path)) {}

std::string FileSystemFolder::ownName(uint32_t flags) const {
    if ((flags & SHGDN_FORPARSING) && !(flags & SHGDN_INFOLDER))
        return path_;
    return std::string(LastComponent(path_));
}

// Shares the running enumeration's open folder if there is one. Otherwise it opens the folder for
// this caller alone and does not store it; the lock is released first, so a slow open holds up no
// other thread.
std::shared_ptr<DirSnapshot> FileSystemFolder::snapshot() {
    {
        std::lock_guard lock(liveMutex_);
        if (auto live = live_.lock())
            return live;
    }
    return std::make_shared<DirSnapshot>(context().env, path_);
}

// A later enumeration replaces the earlier one here; the earlier enumerator still works with its
// own snapshot.
void FileSystemFolder::setLiveSnapshot(const std::shared_ptr<DirSnapshot>& snapshot) {
    std::lock_guard lock(liveMutex_);
    live_ = snapshot;
}

HRESULT FileSystemFolder::EnumObjects(WindowId, uint32_t flags, ComPtr<IEnumIDList>& out) {
    noteEnumeration(flags);
    out = MakeCom<FileSystemEnumerator>(ComPtr<FileSystemFolder>(this), flags);
    return S_OK;
}

// Only the kind recorded in the item is checked. The folder is not opened, so one removed since
// still binds and then enumerates as empty.
HRESULT FileSystemFolder::bindChild(const ItemData& item, ComPtr<NamespaceFolder>& out) {
    if (item.kind != ItemKind::Folder)
        return E_INVALIDARG; // files, links and specials are not folders
    out = MakeCom<FileSystemFolder>(contextPtr(), JoinPath(path_, item.name));
    return S_OK;
}

std::string FileSystemFolder::childPath(const ItemData& item) const {
    return JoinPath(path_, item.name);
}

std::string FileSystemFolder::childName(const ItemData& item, uint32_t flags) const {
    if ((flags & SHGDN_FORPARSING) && !(flags & SHGDN_INFOLDER))
        return childPath(item);
    return item.name;
}

HRESULT FileSystemFolder::childAttributes(const ItemData& item, uint32_t requested, uint32_t& out) {
    auto snap = snapshot();
    // Only valid snapshots are ever published, so an invalid one was opened just now and `errno`
    // still tells why that failed.
    if (!snap->valid())
        return HResultFromErrno(errno);
    struct stat st;
    if (!snap->lookup(item.name, st))
        return HResultFromErrno(ENOENT);
    // Validation asks whether the item is still the one its bytes describe.
    if ((requested & SFGAO_VALIDATE) && (static_cast<uint64_t>(st.st_dev) != item.dev ||
                                         static_cast<uint64_t>(st.st_ino) != item.ino))
        return HResultFromErrno(ENOENT);
    // The result may hold bits that were not requested: here `requested` only gates the costly
    // has-subfolder and share answers.
    out = snap->attributes(item.name, st, requested, hiddenCounted());
    return S_OK;
}

// Walks the path one component at a time from an open descriptor, collecting an item for each. For
// "a/b/c" it opens a and b but only takes the status of c, so the last component may be a file, a
// link or an unreadable folder. A link earlier in the path ends the walk with ENOTDIR.
HRESULT FileSystemFolder::parseRelative(const std::string& relative, LPITEMIDLIST* list) {
    const std::vector<std::string> parts = SplitPath(relative);
    if (parts.empty())
        return E_INVALIDARG;
    int fd = OpenFolder(path_);
    if (fd < 0)
        return HResultFromErrno(errno);
    std::vector<ItemData> items;
    HRESULT hr = S_OK;
    for (size_t i = 0; i < parts.size(); ++i) {
        // The parent is not a child of this folder, so it has no place in a list of nested items.
        if (parts[i] == "..") {
            hr = E_INVALIDARG;
            break;
        }
        struct stat st;
        if (::fstatat(fd, parts[i].c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            hr = HResultFromErrno(errno);
            break;
        }
        items.push_back(EntryData(parts[i], st));
        if (i + 1 == parts.size())
            break;
        if (!S_ISDIR(st.st_mode)) {
            hr = HResultFromErrno(ENOTDIR);
            break;
        }
        const int next =
            ::openat(fd, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // Saved before `close`, which may overwrite it.
        const int err = errno;
        ::close(fd);
        // Assigned before the check, so after a failed open `fd` is negative and the cleanup below
        // does not close the old descriptor twice.
        fd = next;
        if (fd < 0) {
            hr = HResultFromErrno(err);
            break;
        }
    }
    if (fd >= 0)
        ::close(fd);
    if (FAILED(hr))
        return hr;
    // The 2 is for the zero bytes that end the list. Items of 40 and 52 bytes would need 94: the
    // second is written at 40 and the terminator at 92.
    size_t total = 2;
    for (const auto& d : items)
        total += EncodedItemSize(d);
    auto* p = static_cast<uint8_t*>(TaskAllocator::instance().Alloc(total));
    if (!p)
        return E_OUTOFMEMORY;
    size_t at = 0;
    for (const auto& d : items) {
        WriteItem(d, p + at);
        at += EncodedItemSize(d);
    }
    p[at] = p[at + 1] = 0;
    *list = reinterpret_cast<LPITEMIDLIST>(p);
    return S_OK;
}

HRESULT FileSystemFolder::ParseDisplayName(WindowId, const std::string& name, uint32_t* eaten,
                                           LPITEMIDLIST* list, uint32_t* attributes) {
    if (!list)
        return E_POINTER;
    *list = nullptr;
    std::string relative = name;
    // An absolute path must lie strictly below this folder. For a folder /home/u, "/home/u/docs/a"
    // is walked as docs then a, while "/home/u" itself is refused.
    if (!name.empty() && name[0] == '/') {
        const std::string path = TrimTrailingSlashes(name);
        if (!PathIsBelow(path, path_) || path == path_)
            return E_INVALIDARG;
        relative = PathRemainder(path, path_);
    }
    HRESULT hr = parseRelative(relative, list);
    // `name.size()` is the length of the name as given, not of the shortened `relative`.
    return finishParse(hr, list, attributes, eaten, name.size());
}

HRESULT FileSystemFolder::renameChild(WindowId, const ItemData& item, const std::string& name,
                                      LPITEMIDLIST* newList) {
    if (!validName(name))
        return E_INVALIDARG;
    // The limit is in bytes: 100 characters of three bytes each make 300, over the 255 that Linux
    // allows.
    if (name.size() > NAME_MAX)
        return HResultFromErrno(ENAMETOOLONG);
    const int fd = OpenFolder(path_);
    if (fd < 0)
        return HResultFromErrno(errno);
    HRESULT hr = S_OK;
    struct stat st, target;
    // Rename only the entry the item names, not another one that took its name since.
    if (::fstatat(fd, item.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        hr = HResultFromErrno(errno);
    else if (static_cast<uint64_t>(st.st_dev) != item.dev ||
             static_cast<uint64_t>(st.st_ino) != item.ino)
        hr = HResultFromErrno(ENOENT);
    else if (name != item.name) {
        // Found out beforehand because RENAME_NOREPLACE would refuse a change such as "Readme" to
        // "README" where both names reach the same entry.
        const bool sameEntry = ::fstatat(fd, name.c_str(), &target, AT_SYMLINK_NOFOLLOW) == 0 &&
                               target.st_dev == st.st_dev && target.st_ino == st.st_ino;
        int rc;
        if (sameEntry) {
            // Only the letter case differs on a file system that ignores it.
            rc = ::renameat(fd, item.name.c_str(), fd, name.c_str());
        } else {
            // Refuses an existing target within the rename itself, leaving no gap between a check
            // and the move.
            rc = ::renameat2(fd, item.name.c_str(), fd, name.c_str(), RENAME_NOREPLACE);
            if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
                // The file system cannot refuse to replace; look first instead.
                if (::fstatat(fd, name.c_str(), &target, AT_SYMLINK_NOFOLLOW) == 0) {
                    // `rc` is still nonzero from the failed `renameat2`, so the common check below
                    // reports this value.
                    errno = EEXIST;
                } else {
                    rc = ::renameat(fd, item.name.c_str(), fd, name.c_str());
                }
            }
        }
        if (rc != 0)
            hr = HResultFromErrno(errno);
    }
    // Also reached when the name was unchanged, so the caller gets an item then too. The status is
    // taken again under the new name.
    if (SUCCEEDED(hr) && newList) {
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            hr = HResultFromErrno(errno);
        else if (!(*newList = EncodeItem(&TaskAllocator::instance(), EntryData(name, st))))
            hr = E_OUTOFMEMORY;
    }
    ::close(fd);
    return hr;
}

} // namespace listavo
