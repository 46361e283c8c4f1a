// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The namespace on a temporary tree for one test: the test builds its home, mounts and
// trash below `root`, points the namespace at `env` with EnterSandbox(), and LeaveSandbox()
// puts the previous context back (command host and launcher included) and checks that every
// identifier list handed out meanwhile was given back. For tests that link the platform.

#include "Files.h"
#include "ShellEnvironment.h"
#include "TaskAllocator.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class ShellSandbox {
private:
    // First of all, so that nothing the sandbox makes counts as handed out before.
    size_t blocksBefore_ = listavo::TaskAllocator::instance().LiveBlocks();
    std::shared_ptr<const listavo::ShellContext> saved_ = listavo::CurrentShellContext();

protected:
    void EnterSandbox() { listavo::SetShellEnvironment(env); }

    void LeaveSandbox() {
        listavo::SetShellEnvironment(saved_->env);
        listavo::SetShellCommandHost(saved_->host);
        listavo::SetShellLauncher(saved_->launch);
        EXPECT_EQ(listavo::TaskAllocator::instance().LiveBlocks(), blocksBefore_)
            << "a list was not freed";
    }

    // Whether every list handed out since the sandbox was made has come back.
    bool ListsGivenBack() const {
        return listavo::TaskAllocator::instance().LiveBlocks() == blocksBefore_;
    }

    TempTree tree;
    std::string root = RealPath(tree.root());
    listavo::ShellEnvironment env = listavo::ShellEnvironment::Below(root);
};
