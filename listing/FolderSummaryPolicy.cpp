// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes and files per folder (XTree): one line per folder in the folder listing's order,
// counting the folder's own files (hidden ones included, whatever the name pattern), and
// the totals of all folder lines.

#include "WalkPolicies.h"

namespace listavo {

namespace {

class FolderSummaryPolicy final : public WalkPolicy {
public:
    explicit FolderSummaryPolicy(SummaryTotals* totals) : totals_(totals) {}

    WalkNeeds needs() const override {
        WalkNeeds n;
        n.files = true;
        n.matchPattern = false;
        n.status = kStatusSize;
        return n;
    }

    void format(const WalkFolder& folder, FolderText& out) const override {
        if (!folder.entered || !folder.listed)
            return;
        out.text = SummaryLine(folder.prefix, folder.ownBytes, folder.ownFiles);
        out.text += '\n';
        out.lines = 1;
        out.files = folder.ownFiles;
    }

    // The totals, and the topmost folder with a line, which becomes the current folder.
    void passed(const PassedFolder& folder) override {
        if (!totals_ || !folder.entered() || !folder.listed())
            return;
        totals_->SumBytes += folder.ownBytes();
        totals_->SumFiles += folder.ownFiles();
        if (!currentSet_) {
            totals_->currentFolder = folder.path();
            currentSet_ = true;
        }
    }

private:
    SummaryTotals* totals_;
    bool currentSet_ = false;
};

} // namespace

std::unique_ptr<WalkPolicy> MakeFolderSummaryPolicy(const PolicySettings& settings) {
    return std::make_unique<FolderSummaryPolicy>(settings.totals);
}

} // namespace listavo
