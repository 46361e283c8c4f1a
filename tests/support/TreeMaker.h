// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The tree maker of the tests and benchmarks (tests/tools/mktree.py): the same profile
// always gives the same tree of awkward entries.

#include <string>

// Makes the tree of `profile` ("small", "nasty" or "bench") at `root`, which must not exist
// yet. Answers "" when it was made, else what went wrong.
std::string MakeTree(const std::string& root, const std::string& profile = "small");
