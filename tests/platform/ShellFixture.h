// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A whole environment for the namespace in a temporary tree: home with XDG folders, a
// desktop folder, a trash, a mount table, sysfs flags, volume labels and user shares. The
// namespace is pointed at it for the test and back at the previous context afterwards;
// every test also checks that it gave back every list it was handed.

#include "ShellEnvironment.h"
#include "ShellFolder.h"
#include "TaskAllocator.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <grp.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace listavo::test {

inline std::string RealPath(const std::string& p) {
    char buf[PATH_MAX];
    return ::realpath(p.c_str(), buf) ? std::string(buf) : p;
}

inline void WriteFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

// The names of everything an enumerator yields, through a folder's in-folder names.
inline std::vector<std::string> EnumNames(IShellFolder* folder, uint32_t flags) {
    std::vector<std::string> names;
    ComPtr<IEnumIDList> e;
    if (folder->EnumObjects(0, flags, e) != S_OK)
        return names;
    e->Reset();
    LPITEMIDLIST item = nullptr;
    uint32_t fetched = 0;
    while (e->Next(1, &item, &fetched) == S_OK && fetched == 1) {
        names.push_back(GetItemName(folder, item, SHGDN_NORMAL));
        FreePidl(&TaskAllocator::instance(), item);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Runs `check` as an ordinary user and answers what it answered: directly when the tests do
// not run as root, else in a child process that gives root up for the "nobody" account
// (the temporary tree is opened to it first).
template <class F> bool AsOrdinaryUser(const std::string& treeRoot, F check) {
    if (::geteuid() != 0)
        return check();
    ::chmod(treeRoot.c_str(), 0755);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        blocksBefore_ = TaskAllocator::instance().LiveBlocks();
        saved_ = CurrentShellContext();
        root = RealPath(tree.root());
        env = ShellEnvironment::Below(root);
        tree.dir("home/Desktop/Projects");
        tree.file("home/Desktop/note.txt", 10);
        tree.dir("home/Documents");
        WriteFile(env.configHome + "/user-dirs.dirs", "# written by xdg-user-dirs-update\n"
                                                      "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                      "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n"
                                                      "XDG_TEMPLATES_DIR=\"$HOME/\"\n");
        tree.dir("home/.local/share/Trash/files");
        tree.dir("home/.local/share/Trash/info");
        tree.dir("mnt/usb stick/photos");
        tree.dir("mnt/share");
        tree.dir("mnt/bind");
        // The removable stick is partition 8:17 of disk sdb.
        tree.dir("sys/devices/sdb/sdb1");
        WriteFile(root + "/sys/devices/sdb/removable", "1\n");
        WriteFile(root + "/sys/devices/sdb/sdb1/uevent", "MAJOR=8\nMINOR=17\nDEVNAME=sdb1\n");
        tree.dir("sys/dev/block");
        tree.link("../../devices/sdb/sdb1", "sys/dev/block/8:17");
        tree.dir("by-label");
        tree.link("../../sdb1", "by-label/USB\\x20KEY");
        WriteFile(env.mountInfo, "21 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                                 "22 21 0:5 / /proc rw,nosuid - proc proc rw\n"
                                 "23 21 0:25 / /run rw - tmpfs tmpfs rw\n"
                                 "24 21 7:0 / /snap/core/1 ro - squashfs /dev/loop0 ro\n"
                                 "25 21 8:17 / " +
                                     root +
                                     "/mnt/usb\\040stick rw - vfat /dev/sdb1 rw\n"
                                     "26 21 0:50 / " +
                                     root +
                                     "/mnt/share rw - nfs4 server:/export rw\n"
                                     "27 21 8:1 /srv/data " +
                                     root +
                                     "/mnt/bind rw - ext4 /dev/sda1 rw\n"
                                     "28 21 0:26 / /sys rw - sysfs sysfs rw\n");
        SetShellEnvironment(env);
    }

    void TearDown() override {
        // Put the previous context back, host and launcher included.
        SetShellEnvironment(saved_->env);
        SetShellCommandHost(saved_->host);
        SetShellLauncher(saved_->launch);
        EXPECT_EQ(TaskAllocator::instance().LiveBlocks(), blocksBefore_) << "a list was not freed";
    }

    ComPtr<IShellFolder> Desktop() {
        ComPtr<IShellFolder> d;
        EXPECT_EQ(SHGetDesktopFolder(d), S_OK);
        return d;
    }

    // The folder of an absolute path.
    ComPtr<IShellFolder> FolderOf(const std::string& path) {
        ComPtr<IShellFolder> desktop = Desktop(), folder;
        ScopedPidl list;
        EXPECT_TRUE(ParsePath(desktop.Get(), path, list.out(), false)) << path;
        if (list)
            desktop->BindToObject(list.get(), folder);
        return folder;
    }

    TempTree tree;
    std::string root;
    ShellEnvironment env;

private:
    size_t blocksBefore_ = 0;
    std::shared_ptr<const ShellContext> saved_;
};

} // namespace listavo::test
