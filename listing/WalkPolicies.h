// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The registered listing formats of the branch walk, by name. A new format is a policy file
// (see WalkPolicy.h) and one line in WalkPolicies.cpp.

#include "WalkPolicy.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace listavo {

struct ExportRun;

// What a command passes to the format it runs.
struct PolicySettings {
    bool relative = false;               // paths relative to the branch root
    std::vector<std::string> alsoSorted; // lines sorted in with a sorted listing's lines
    SummaryTotals* totals = nullptr;     // where a summary leaves its totals
    ExportRun* exportRun = nullptr;      // the export's writer and totals
};

using PolicyFactory = std::unique_ptr<WalkPolicy> (*)(const PolicySettings&);

struct RegisteredPolicy {
    std::string_view name;
    PolicyFactory make;
};

std::span<const RegisteredPolicy> WalkPolicies();
// The format named `name`, or nullptr.
const RegisteredPolicy* FindWalkPolicy(std::string_view name);
// Makes the format named `name`; it must be registered.
std::unique_ptr<WalkPolicy> MakeWalkPolicy(std::string_view name, const PolicySettings& settings);

} // namespace listavo
