// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A whole environment for the namespace in a temporary tree: home with XDG folders, a
// desktop folder, a trash, a mount table, sysfs flags, volume labels and user shares. The
// namespace is pointed at it for the test and back at the previous context afterwards;
// every test also checks that it gave back every list it was handed.

#include "ShellFolder.h"
#include "ShellSandbox.h"
#include "TaskAllocator.h"
#include "Unprivileged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace listavo::test {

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

class ShellFixture : public ::testing::Test, protected ShellSandbox {
protected:
    void SetUp() override {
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
        EnterSandbox();
    }

    void TearDown() override { LeaveSandbox(); }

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
};

} // namespace listavo::test
