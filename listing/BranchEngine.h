// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The parallel walk behind every branch listing (internal to the listing library); the
// listing's format is a WalkPolicy.

#include "BranchWalk.h"
#include "WalkPolicy.h"

#include <string>

namespace listavo::detail {

struct WalkRequest {
    std::string root;    // the branch root: "/" or a path without trailing "/"
    std::string pattern; // folder part and name part, as the listing passes it
    WalkPolicy* policy = nullptr;
};

WalkResult RunWalk(const WalkRequest& request, LineSink& out, const WalkControl& control);

} // namespace listavo::detail
