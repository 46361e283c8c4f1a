// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Has-subfolder answers for the subfolders of one folder, worked out ahead on a thread of
// their own, from the last subfolder backwards, while the reading asks for them from the
// first one on. A folder of 50,000 subfolders read for the first time opens every one of
// them (a few system calls each); two threads halve that wait. Each entry is claimed by
// exactly one side, so no subfolder is opened twice.
//
// Threads: made, asked (take) and destroyed on the reading's thread. The probing thread
// shares only its table with it and reads through a descriptor of its own; it is never
// waited for (a folder on a mount that stopped answering may hold it for good), and it
// ends at the next entry once this object is gone.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace listavo {

class SubfolderProbe {
public:
    // Starts probing `names`, entries of the open folder `dirfd` (which the probe does not
    // keep: it opens its own).
    SubfolderProbe(int dirfd, std::vector<std::string> names, bool hiddenCounted);
    ~SubfolderProbe();
    SubfolderProbe(const SubfolderProbe&) = delete;
    SubfolderProbe& operator=(const SubfolderProbe&) = delete;

    // The answer for `name` when the thread has it; otherwise the entry is the caller's to
    // probe (nothing is given) and the thread leaves it alone.
    std::optional<bool> take(const std::string& name);

private:
    struct Table;
    static void Run(Table& table);

    std::shared_ptr<Table> table_;
    std::unordered_map<std::string_view, size_t> index_; // into table_->names
};

} // namespace listavo
