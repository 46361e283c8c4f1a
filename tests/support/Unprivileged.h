// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs a piece of a test in a child process that holds no root privileges, so that
// permission checks apply even when the tests run as root (as in CI): as root the child
// becomes the user nobody (65534) before it runs the function. Fixtures the child must
// reach need modes that let nobody in.

#include <functional>
#include <grp.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// The function's text result comes back through a pipe; RunInChild(f, false) keeps the
// privileges, for a child that only needs limits of its own. Throws when the child fails.
std::string RunInChild(const std::function<std::string()>& f, bool dropRoot = true);

inline std::string RunUnprivileged(const std::function<std::string()>& f) {
    return RunInChild(f, true);
}

// Runs `check` as an ordinary user and answers what it answered: directly when the tests do
// not run as root, else in a child process that gives root up for the user nobody (the
// folder `treeRoot` is opened to it first).
bool AsOrdinaryUser(const std::string& treeRoot, const std::function<bool()>& check);
