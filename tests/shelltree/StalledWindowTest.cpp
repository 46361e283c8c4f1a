// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on a mount that stops answering (a FUSE file system held on command): the
// selected folder's names and its listings are read on workers, the Info button ends a job
// stuck in the mount at once, and quitting while a read is stuck ends the program with the
// settings saved.

#include "FolderListingWorker.h"
#include "LoopGap.h"
#include "ModalHelper.h"
#include "ProgramEnd.h"
#include "StallFs.h"
#include "TForm1.h"
#include "TreeFixture.h"

#include "BranchWorker.h"

#include <QSignalSpy>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

using namespace listavo;
using namespace treetest;

namespace {

class StalledWindowTest : public TreeFixture {
protected:
    void SetUp() override {
        TreeFixture::SetUp();
        fs = std::make_unique<StallFs>(path("mnt"),
                                       std::vector<std::string>{"fast/x", "stall/s1", "stall/s2"});
        if (!fs->Mounted())
            GTEST_SKIP() << "FUSE cannot be mounted here: " << fs->Why();
    }
    void TearDown() override {
        if (fs)
            fs->Release(); // stuck workers end before the window goes
        w.reset();
        fs.reset();
        TreeFixture::TearDown();
    }

    void OpenWindow() {
        w = std::make_unique<TForm1>();
        w->AboutOnFirstShow = false;
        w->show();
        Settle(*w->ShellTree1);
    }

    // Selects a folder of the mount in the tree and clicks it, as a person would.
    void ClickFolder(const std::string& rel) {
        bool there = false;
        w->ShellTree1->SetPath(path(rel), [&] { there = true; });
        ASSERT_TRUE(WaitFor([&] { return there; }, 10000));
        w->ShellTree1Click(w->ShellTree1);
    }

    // Presses the Info button; its box closes once `ended` holds (or after a few seconds).
    void PressInfo(const std::function<bool()>& ended) {
        OnNextModal([ended](QWidget* box) {
            auto* poll = new QTimer(box);
            poll->setInterval(5);
            const QDeadlineTimer deadline(5000);
            QObject::connect(poll, &QTimer::timeout, box, [box, ended, deadline] {
                if (ended() || deadline.hasExpired())
                    box->close();
            });
            poll->start();
        });
        w->BInfoClick(w->BInfo);
    }

    std::unique_ptr<StallFs> fs;
    std::unique_ptr<TForm1> w;
};

TEST_F(StalledWindowTest, TheNamesAndAListingOfAStalledFolderWaitOnWorkersAndInfoEndsTheListing) {
    OpenWindow();
    ClickFolder("mnt/fast");
    ASSERT_TRUE(WaitFor([&] { return w->PendingFolder().empty(); }));
    EXPECT_EQ(w->FileListBox1.folder(), path("mnt/fast"));
    w->RichEdit1->setLines({"kept"});

    fs->Hold("readdir /stall");
    const LoopGap gap;
    ClickFolder("mnt/stall");
    EXPECT_EQ(w->PendingFolder(), path("mnt/stall")) << "its names are on their way";
    EXPECT_EQ(w->RichEdit1->line(0), QStringLiteral("kept"));
    // A listing meanwhile lists that folder: it waits for the mount on its worker.
    w->DB1Click(w->DB1);
    EXPECT_TRUE(w->FolderListings->isRunning());
    PressInfo([&] { return !w->FolderListings->isRunning(); });
    EXPECT_FALSE(w->FolderListings->isRunning()) << "the Info button ended it";
    EXPECT_EQ(w->RichEdit1->lineCount(), 0) << "the listing's pane, nothing in it";
    EXPECT_LE(gap.LongestMs(), 100) << "the window answered throughout";

    // When the mount answers, the folder becomes the current one; the cancelled listing
    // delivers nothing.
    w->RichEdit1->setLines({"typed meanwhile"});
    fs->Release();
    ASSERT_TRUE(WaitFor([&] { return w->PendingFolder().empty(); }, 10000));
    EXPECT_EQ(w->FileListBox1.folder(), path("mnt/stall"));
    EXPECT_EQ(w->RichEdit1->line(0), QStringLiteral("typed meanwhile")) << "never cleared late";
    w->DB1Click(w->DB1);
    ASSERT_TRUE(WaitFor([&] { return !w->FolderListings->isRunning(); }, 10000));
}

TEST_F(StalledWindowTest, InfoEndsABranchWalkStuckInAFolderThatDoesNotAnswer) {
    OpenWindow();
    ClickFolder("mnt");
    fs->Hold("readdir /stall");
    quint64 folders = 0;
    QObject::connect(w->Branches, &BranchWorker::progress, w.get(),
                     [&](quint64, quint64 n, quint64, const QString&) { folders = n; });
    const LoopGap gap;
    w->DB5Click(w->DB5);
    ASSERT_TRUE(w->Branches->isRunning());
    // The mount's root, fast and fast/x are read; stall is not.
    ASSERT_TRUE(WaitFor([&] { return folders >= 3; }, 10000));
    PressInfo([&] { return !w->Branches->isRunning(); });
    EXPECT_FALSE(w->Branches->isRunning()) << "the Info button ended it";
    EXPECT_EQ(w->RichEdit1->lineCount(), 0) << "nothing of it reached the pane";
    EXPECT_LE(gap.LongestMs(), 100) << "the window answered throughout";
    fs->Release();
    ASSERT_TRUE(WaitFor([&] { return w->Branches->runningWalks() == 0; }, 10000));
    EXPECT_EQ(w->RichEdit1->lineCount(), 0) << "its worker ended alone and delivered nothing";
}

TEST_F(StalledWindowTest, QuittingWhileAReadIsStuckEndsTheProgramWithTheSettingsSaved) {
    // The window runs in a child process, which goes to a folder of the mount that does not
    // answer and quits while the reading is stuck; the test holds the mount until the child
    // has ended (a stuck thread that the program waited for would keep it from ending).
    fs->Hold("any /stall");
    const std::string ini = path("child.ini");
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> args = {self, "--gtest_also_run_disabled_tests",
                                     "--gtest_filter=StalledWindowChild.DISABLED_QuitsWhileStuck"};
    std::vector<std::string> vars = {"LISTAVO_CHILD_FOLDER=" + path("mnt/stall/s1"),
                                     "LISTAVO_CHILD_INI=" + ini};
    for (char** e = environ; *e; ++e)
        vars.emplace_back(*e);
    std::vector<char*> argv, envp;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& v : vars)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    ASSERT_EQ(::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()), 0);
    // Ended: reaped, or its main thread gone (a thread in a FUSE request that the file system
    // has taken leaves only when the file system answers).
    int status = -1;
    bool reaped = false;
    auto ended = [&] {
        if (!reaped && ::waitpid(pid, &status, WNOHANG) == pid)
            reaped = true;
        if (reaped)
            return true;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        const size_t close = line.rfind(')');
        return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
    };
    const bool endedWhileStuck = WaitUntil(ended, 30000);
    fs->Release();
    if (!reaped)
        reaped = ::waitpid(pid, &status, 0) == pid;
    ASSERT_TRUE(endedWhileStuck) << "the program waited for the stuck reading";
    ASSERT_TRUE(reaped);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string saved = ReadFile(ini);
    EXPECT_NE(saved.find("ShellTree1.Path"), std::string::npos);
    EXPECT_NE(saved.find(path("mnt/stall/s1")), std::string::npos)
        << "the settings were saved, with the folder asked for last:\n"
        << saved;
}

// The child of the test above.
TEST(StalledWindowChild, DISABLED_QuitsWhileStuck) {
    const char* folder = std::getenv("LISTAVO_CHILD_FOLDER");
    const char* ini = std::getenv("LISTAVO_CHILD_INI");
    ASSERT_TRUE(folder && ini);
    TForm1 w;
    w.AboutOnFirstShow = false;
    w.IniFileName = QString::fromLocal8Bit(ini);
    w.StartFolder = QString::fromLocal8Bit(folder);
    w.show();
    // The path waits for a reading that has begun and is stuck in the mount.
    ASSERT_TRUE(WaitFor(
        [&] {
            return !w.ShellTree1->PendingPath().empty() && listavo::BackgroundWork::Running() > 0;
        },
        10000));
    w.close();
    EndWithoutStuckWork(0);
    ADD_FAILURE() << "the program went on although a reading was stuck";
}

} // namespace
