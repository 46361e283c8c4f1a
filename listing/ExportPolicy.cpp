// SPDX-License-Identifier: GPL-3.0-or-later
// Export: every entry of the branch as an ExportEntry record for an EntryWriter. The
// reading threads keep each folder's entries as they were read (format()); the writing
// thread turns them into records and hands them on: a folder's files as it is passed, the
// folder itself as its branch is left, with the branch's totals. No text goes to the walk's
// output; the writer writes its own.

#include "ExportWalk.h"
#include "FolderSearch.h"
#include "FolderSource.h"
#include "OwnerNames.h"
#include "PathText.h"
#include "TextFormat.h"
#include "WalkPolicies.h"

#include <sys/stat.h>

namespace listavo {

namespace {

// One folder's entries as a reading thread found them.
struct HeldEntries {
    struct Item {
        uint32_t nameOff = 0;
        uint32_t nameLen = 0;
        uint32_t targetOff = 0;
        uint32_t targetLen = 0;
        EntryStatus status;
        bool hasTarget = false;
    };
    std::string bytes; // names and link targets
    std::vector<Item> items;
    std::string_view at(uint32_t off, uint32_t len) const { return {bytes.data() + off, len}; }
};

ExportType typeOf(const EntryStatus& st) {
    switch (st.type) {
    case EntryType::Folder:
        return ExportType::Folder;
    case EntryType::Link:
        return ExportType::Link;
    case EntryType::File:
        return S_ISREG(st.mode) || st.mode == 0 ? ExportType::File : ExportType::Other;
    default:
        return ExportType::Other;
    }
}

class ExportPolicy final : public WalkPolicy {
public:
    explicit ExportPolicy(ExportRun* run) : run_(run) {}

    WalkNeeds needs() const override {
        WalkNeeds n;
        n.files = true;
        n.status = kStatusSize | kStatusMtime | kStatusMode | kStatusOwner;
        n.linkTargets = true;
        n.folderStatus = true;
        n.prefixes = false;
        n.fileOrder = EntryOrder::Ascending;
        n.subfolderOrder = EntryOrder::Ascending;
        n.leaves = true;
        n.hiddenFolders = true;
        n.unreadStatus = true;
        return n;
    }

    void format(const WalkFolder& folder, FolderText& out) const override {
        HeldEntries held;
        size_t bytes = 0;
        for (const WalkFile& f : folder.files)
            bytes += f.name.size() + f.linkTarget.size();
        held.bytes.reserve(bytes);
        held.items.reserve(folder.files.size());
        for (const WalkFile& f : folder.files) {
            HeldEntries::Item& i = held.items.emplace_back();
            i.nameOff = uint32_t(held.bytes.size());
            i.nameLen = uint32_t(f.name.size());
            held.bytes.append(f.name);
            i.status = f.status;
            if (f.status.type == EntryType::Link && !f.linkTarget.empty()) {
                i.hasTarget = true;
                i.targetOff = uint32_t(held.bytes.size());
                i.targetLen = uint32_t(f.linkTarget.size());
                held.bytes.append(f.linkTarget);
            }
        }
        out.files = held.items.size();
        out.held = std::move(held);
    }

    void passed(const PassedFolder& folder) override {
        if (!run_ || !run_->writer)
            return;
        const std::string path = folder.path();
        if (!run_->begun) {
            run_->rootPath = path;
            run_->writer->begin(run_->header);
            run_->begun = true;
        }
        const HeldEntries* held = std::any_cast<HeldEntries>(&folder.held());
        if (!held)
            return;
        const std::string base = relative(path);
        for (const HeldEntries::Item& i : held->items) {
            const std::string_view name = held->at(i.nameOff, i.nameLen);
            e_.path = base;
            if (!e_.path.empty())
                e_.path += '/';
            e_.path.append(name);
            fill(i.status, name);
            e_.target.clear();
            if (i.hasTarget)
                e_.target.assign(held->at(i.targetOff, i.targetLen));
            e_.targetKnown = i.hasTarget; // a link's target is never empty
            e_.entered = e_.type != ExportType::Folder;
            count(e_);
            run_->writer->entry(e_);
        }
    }

    void left(const PassedFolder& folder, FolderText&) override {
        if (!run_ || !run_->writer || !run_->begun)
            return;
        const std::string path = folder.path();
        const std::string rel = relative(path);
        e_.path = rel.empty() ? "." : rel;
        // A folder that could not be entered is looked up by its path; where that fails too
        // (its parent may be read but not searched), only its type is known.
        EntryStatus st;
        if (const EntryStatus* s = folder.status())
            st = *s;
        if (st.mode == 0 && !run_->source &&
            StatusAt(AT_FDCWD, path.c_str(),
                     kStatusSize | kStatusMtime | kStatusMode | kStatusOwner, st) != 0)
            st = EntryStatus{};
        st.type = EntryType::Folder;
        fill(st, LastComponent(path));
        e_.target.clear();
        e_.targetKnown = true;
        e_.entered = true;
        e_.opened = folder.entered();
        e_.ownFiles = folder.ownFiles();
        e_.ownBytes = folder.ownBytes();
        e_.branchFiles = folder.branchFiles();
        e_.branchBytes = folder.branchBytes();
        e_.error = folder.readError();
        ++run_->totals.folders;
        run_->writer->entry(e_);
    }

private:
    std::string relative(const std::string& path) const {
        const std::string& root = run_->rootPath;
        if (path.size() <= root.size())
            return {};
        return path.substr(root == "/" ? 1 : root.size() + 1);
    }

    // The entry's type and details; a status whose mode is 0 could not be read (statx always
    // gives the type bits): its details are unknown.
    void fill(const EntryStatus& st, std::string_view name) {
        e_.type = typeOf(st);
        e_.ownFiles = e_.ownBytes = e_.branchFiles = e_.branchBytes = 0;
        e_.error = 0;
        e_.detailsKnown = st.mode != 0;
        if (!e_.detailsKnown) {
            e_.size = 0;
            e_.mtime = timespec{};
            e_.mode = e_.uid = e_.gid = 0;
            e_.owner.clear();
            e_.group.clear();
            e_.attributes.clear();
            return;
        }
        e_.size = st.size;
        e_.mtime = st.mtime;
        e_.mode = st.mode;
        e_.uid = st.uid;
        e_.gid = st.gid;
        // A recorded state names owners as they were named where it was recorded.
        if (!run_->source || !run_->source->userName(st.uid, e_.owner))
            e_.owner = names_.user(st.uid);
        if (!run_->source || !run_->source->groupName(st.gid, e_.group))
            e_.group = names_.group(st.gid);
        e_.attributes = AttrToStr(AttributesOf(name, st.mode));
    }

    void count(const ExportEntry& e) {
        ExportTotals& t = run_->totals;
        switch (e.type) {
        case ExportType::File:
            ++t.files;
            break;
        case ExportType::Folder:
            ++t.folders;
            return; // a hidden folder: its size is no file's
        case ExportType::Link:
            ++t.links;
            break;
        case ExportType::Other:
            ++t.other;
            break;
        }
        if (e.detailsKnown)
            t.bytes += e.size;
    }

    ExportRun* run_;
    OwnerNames names_; // the writing thread's alone
    ExportEntry e_;    // reused: its strings keep their room
};

} // namespace

std::unique_ptr<WalkPolicy> MakeExportPolicy(const PolicySettings& settings) {
    return std::make_unique<ExportPolicy>(settings.exportRun);
}

} // namespace listavo
