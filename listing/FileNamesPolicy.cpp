// SPDX-License-Identifier: GPL-3.0-or-later
// File paths (LiesNamen): a folder's matching files in descending list order, before its
// subfolders' blocks. The names come from the folder's entry types alone: no status call.

#include "WalkPolicies.h"
#include "WalkText.h"

namespace listavo {

namespace {

class FileNamesPolicy final : public WalkPolicy {
public:
    explicit FileNamesPolicy(bool relative) : relative_(relative) {}

    WalkNeeds needs() const override {
        WalkNeeds n;
        n.files = true;
        n.relativePrefix = relative_;
        n.fileOrder = EntryOrder::Descending;
        n.honoursStopFlag = true;
        return n;
    }

    void format(const WalkFolder& folder, FolderText& out) const override {
        out.text.reserve(folder.files.size() * (folder.prefix.size() + 16));
        for (const WalkFile& f : folder.files) {
            out.text += folder.prefix;
            if (f.plain)
                out.text.append(f.name);
            else
                out.text += DisplayName(f.name);
            out.text += '\n';
        }
        out.lines = folder.files.size();
        out.files = out.lines;
    }

private:
    bool relative_;
};

} // namespace

std::unique_ptr<WalkPolicy> MakeFileNamesPolicy(const PolicySettings& settings) {
    return std::make_unique<FileNamesPolicy>(settings.relative);
}

} // namespace listavo
