// SPDX-License-Identifier: GPL-3.0-or-later
// Folder paths (LiesVerzeichnisse): each folder by its "." entry, its path and "/".

#include "WalkPolicies.h"

namespace listavo {

namespace {

class FolderPathsPolicy final : public WalkPolicy {
public:
    WalkNeeds needs() const override { return {}; }

    void format(const WalkFolder& folder, FolderText& out) const override {
        if (!folder.entered || !folder.listed)
            return;
        out.text = folder.prefix;
        out.text += '\n';
        out.lines = 1;
    }
};

} // namespace

std::unique_ptr<WalkPolicy> MakeFolderPathsPolicy(const PolicySettings&) {
    return std::make_unique<FolderPathsPolicy>();
}

} // namespace listavo
