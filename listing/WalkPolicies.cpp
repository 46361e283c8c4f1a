// SPDX-License-Identifier: GPL-3.0-or-later
#include "WalkPolicies.h"

#include <stdexcept>

namespace listavo {

// The formats: a name and the factory its policy file defines. One line each.
#define LISTAVO_WALK_POLICIES(X)                                                                   \
    X("folders", MakeFolderPathsPolicy)                                                            \
    X("names", MakeFileNamesPolicy)                                                                \
    X("details", MakeFileDetailsPolicy)                                                            \
    X("summary", MakeFolderSummaryPolicy)                                                          \
    X("outline", MakeOutlinePolicy)                                                                \
    X("export", MakeExportPolicy)

// Declares each factory ahead of the table, which takes its address. The declarations stand
// outside the unnamed namespace so that they link to the definitions in the policy files; a
// factory listed but not defined fails at link time.
#define LISTAVO_DECLARE_POLICY(name, factory)                                                      \
    std::unique_ptr<WalkPolicy> factory(const PolicySettings&);
LISTAVO_WALK_POLICIES(LISTAVO_DECLARE_POLICY)
#undef LISTAVO_DECLARE_POLICY

namespace {

#define LISTAVO_POLICY_ENTRY(name, factory) RegisteredPolicy{name, &factory},
// Built from the same list as the declarations, so the two cannot drift apart; the entries keep
// the list's order.
const RegisteredPolicy kPolicies[] = {LISTAVO_WALK_POLICIES(LISTAVO_POLICY_ENTRY)};
#undef LISTAVO_POLICY_ENTRY

} // namespace

std::span<const RegisteredPolicy> WalkPolicies() {
    return kPolicies;
}

// The name must match exactly, case included. The result points into the static table, so it stays
// valid and must not be freed.
const RegisteredPolicy* FindWalkPolicy(std::string_view name) {
    for (const RegisteredPolicy& p : kPolicies)
        if (p.name == name)
            return &p;
    return nullptr;
}

// An unregistered name throws std::invalid_argument; call FindWalkPolicy first where the name
// comes from outside.
std::unique_ptr<WalkPolicy> MakeWalkPolicy(std::string_view name, const PolicySettings& settings) {
    const RegisteredPolicy* p = FindWalkPolicy(name);
    if (!p)
        throw std::invalid_argument("no listing format named " + std::string(name));
    return p->make(settings);
}

} // namespace listavo
