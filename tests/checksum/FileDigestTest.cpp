// SPDX-License-Identifier: GPL-3.0-or-later
// Reading files for their checksums: what is opened and what not, a file that changes
// while it is read, the readers' order and cancel, and how a rotating disk is told.

#include "FileDigest.h"
#include "ChecksumRun.h"
#include "DeviceKinds.h"
#include "Files.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <fstream>

using namespace listavo;

namespace {

FileDigest digest(const std::string& path, DigestReading reading = {}, size_t readSize = 4096) {
    Digester d(ChecksumAlgorithm::Sha256);
    std::vector<char> buffer(readSize);
    return DigestFile(path, d, buffer, reading);
}

} // namespace

// A regular file is read whole; a FIFO (whose open would wait for a writer without
// O_NONBLOCK, and whose read would) and a folder are never opened; a link is not followed
// unless asked; a missing file says ENOENT.
TEST(FileDigest, OpensOnlyRegularFiles) {
    TempTree t;
    const std::string file = t.file("f");
    WriteFile(file, std::string(10000, 'x'));
    ASSERT_EQ(::mkfifo(t.path("fifo").c_str(), 0644), 0);
    t.link("f", "link");
    t.dir("folder");

    const FileDigest f = digest(file);
    EXPECT_EQ(f.outcome, DigestOutcome::Ok);
    EXPECT_EQ(f.hex, DigestHex(ChecksumAlgorithm::Sha256, std::string(10000, 'x')));
    EXPECT_EQ(f.bytes, 10000u);
    EXPECT_EQ(f.size, 10000u);

    EXPECT_EQ(digest(t.path("fifo")).outcome, DigestOutcome::NotRegular);
    EXPECT_EQ(digest(t.path("folder")).outcome, DigestOutcome::NotRegular);
    EXPECT_EQ(digest(t.path("link")).outcome, DigestOutcome::NotRegular);
    DigestReading follow;
    follow.followLinks = true;
    EXPECT_EQ(digest(t.path("link"), follow).hex, f.hex);
    const FileDigest gone = digest(t.path("nothing"));
    EXPECT_EQ(gone.outcome, DigestOutcome::Unreadable);
    EXPECT_EQ(gone.error, ENOENT);
}

// A file written to while it is read is reported, whether it grows or is rewritten in place
// with the same size; one left alone between the reads is not.
TEST(FileDigest, ReportsAFileThatChangesWhileRead) {
    TempTree t;
    const std::string file = t.file("f");
    WriteFile(file, std::string(64 * 1024, 'a'));
    struct Case {
        const char* what;
        std::function<void()> write;
        DigestOutcome outcome;
    };
    const Case cases[] = {
        {"grows", [&] { std::ofstream(file, std::ios::app) << "more"; }, DigestOutcome::Changed},
        {"rewritten in place",
         [&] {
             const int fd = ::open(file.c_str(), O_WRONLY);
             ASSERT_GE(fd, 0);
             ASSERT_EQ(::pwrite(fd, "b", 1, 0), 1);
             ::close(fd);
         },
         DigestOutcome::Changed},
        {"left alone", [] {}, DigestOutcome::Ok},
    };
    for (const Case& c : cases) {
        bool written = false;
        DigestReading reading;
        reading.afterRead = [&] {
            if (!written)
                c.write();
            written = true;
        };
        // Another second, so that a write is seen in the time too where the clock is coarse.
        t.setTime("f", time(nullptr) - 10);
        EXPECT_EQ(digest(file, reading).outcome, c.outcome) << c.what;
    }
}

// Many files through several readers come back in the order given, each with its own
// digest; a raised cancel makes the rest come back cancelled at once.
TEST(ChecksumRun, DeliversInOrderAndCancels) {
    TempTree t;
    std::vector<std::string> paths;
    for (int i = 0; i < 300; ++i) {
        const std::string p = t.file("f" + std::to_string(i));
        WriteFile(p, std::string(size_t(i * 97 % 5000), char('a' + i % 26)));
        paths.push_back(p);
    }
    ChecksumSettings settings;
    settings.readers = 4;
    settings.readSize = 1024;
    settings.maxWaiting = 16;
    ChecksumProgress progress;
    settings.progress = &progress;
    std::vector<std::pair<uint64_t, std::string>> got;
    {
        ChecksumRun run(settings,
                        [&](uint64_t i, const FileDigest& d) { got.emplace_back(i, d.hex); });
        for (const std::string& p : paths)
            run.add(p, 1);
        run.finish();
    }
    ASSERT_EQ(got.size(), paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(got[i].first, i);
        EXPECT_EQ(got[i].second, DigestHex(ChecksumAlgorithm::Sha256, ReadFile(paths[i])));
    }
    EXPECT_EQ(progress.filesDone.load(), paths.size());
    EXPECT_EQ(progress.filesTotal.load(), paths.size());
    EXPECT_EQ(progress.bytesTotal.load(), paths.size());

    std::atomic<bool> cancel{false};
    settings.cancel = &cancel;
    settings.progress = nullptr;
    size_t delivered = 0, cancelled = 0;
    ChecksumRun run(settings, [&](uint64_t, const FileDigest& d) {
        ++delivered;
        cancelled += d.outcome == DigestOutcome::Cancelled;
        if (delivered == 10)
            cancel = true;
    });
    for (const std::string& p : paths)
        run.add(p);
    run.finish();
    EXPECT_EQ(delivered, paths.size());
    EXPECT_GE(cancelled, paths.size() - 10 - 4 * 16);
}

// A rotating disk is told by its queue in sysfs, a partition by its disk's; a file system
// without a block device by its mount source.
TEST(DeviceKinds, ToldBySysfsAndMountSource) {
    TempTree t;
    auto flag = [&](const std::string& rel, const char* v) {
        WriteFile(t.file(rel), std::string(v) + "\n");
    };
    flag("block/sda/queue/rotational", "1");
    t.dir("block/sda/sda2");
    flag("block/nvme0n1/queue/rotational", "0");
    t.dir("dev/block");
    ASSERT_EQ(::symlink("../../block/sda", t.path("dev/block/8:0").c_str()), 0);
    ASSERT_EQ(::symlink("../../block/sda/sda2", t.path("dev/block/8:2").c_str()), 0);
    ASSERT_EQ(::symlink("../../block/nvme0n1", t.path("dev/block/259:0").c_str()), 0);
    const std::string sys = t.path("");
    EXPECT_TRUE(DeviceKinds::BlockDeviceRotational(makedev(8, 0), sys));
    EXPECT_TRUE(DeviceKinds::BlockDeviceRotational(makedev(8, 2), sys));
    EXPECT_FALSE(DeviceKinds::BlockDeviceRotational(makedev(259, 0), sys));
    EXPECT_FALSE(DeviceKinds::BlockDeviceRotational(makedev(7, 0), sys)); // unknown

    const std::string mountinfo =
        "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
        "36 22 0:45 / /data rw,relatime shared:9 - btrfs /dev/sdb1 rw,space_cache\n"
        "40 22 0:50 / /tmp rw shared:2 - tmpfs tmpfs rw\n";
    EXPECT_EQ(DeviceKinds::MountSource(mountinfo, makedev(0, 45)), "/dev/sdb1");
    EXPECT_EQ(DeviceKinds::MountSource(mountinfo, makedev(0, 50)), "tmpfs");
    EXPECT_EQ(DeviceKinds::MountSource(mountinfo, makedev(0, 99)), "");
}
