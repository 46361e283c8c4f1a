// SPDX-License-Identifier: GPL-3.0-or-later
// The tree's captions (TreeCaptions): the root's path, then each folder's name indented by
// one tab per level, subfolders in list order. A folder that cannot be entered still has
// its caption, as in the tree.

#include "WalkPolicies.h"
#include "WalkText.h"

namespace listavo {

namespace {

class OutlinePolicy final : public WalkPolicy {
public:
    WalkNeeds needs() const override {
        WalkNeeds n;
        n.prefixes = false;
        n.subfolderOrder = EntryOrder::Ascending;
        return n;
    }

    void format(const WalkFolder& folder, FolderText& out) const override {
        out.text.assign(folder.depth, '\t');
        AppendDisplayName(out.text, folder.name);
        out.text += '\n';
        out.lines = 1;
    }
};

} // namespace

std::unique_ptr<WalkPolicy> MakeOutlinePolicy(const PolicySettings&) {
    return std::make_unique<OutlinePolicy>();
}

} // namespace listavo
