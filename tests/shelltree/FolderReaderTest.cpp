// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a folder on a worker: order, stopping, failures, the busy indication after a
// moment, and giving up a folder that does not answer.

#include "FolderReader.h"
#include "ScriptedFolder.h"
#include "Waits.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

using namespace listavo;
using namespace treetest;

namespace {

class FolderReaderTest : public ::testing::Test {
protected:
    void SetUp() override { blocksBefore_ = TaskAllocator::instance().LiveBlocks(); }
    void TearDown() override {
        EXPECT_TRUE(WaitFor([] { return AbandonedReadsRunning() == 0; }));
        EXPECT_EQ(TaskAllocator::instance().LiveBlocks(), blocksBefore_) << "a list was not freed";
    }

    FolderReadRequest request() const {
        FolderReadRequest r;
        r.flags = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS;
        r.attributeMask = kTreeAttributeMask;
        return r;
    }

    std::vector<std::string> taken;
    std::function<bool(ReadItem&)> takeAll = [this](ReadItem& r) {
        taken.push_back(ItemName(r.item) + "|" + r.parsingName);
        return true;
    };

private:
    size_t blocksBefore_ = 0;
};

BusyAfterMoment noBusy() {
    return BusyAfterMoment({}, {}, std::chrono::hours(1));
}

TEST_F(FolderReaderTest, ItemsInOrderWithAttributesAndFileNames) {
    auto folder = MakeCom<ScriptedFolder>();
    folder->names = {"b", "a", "c"};
    folder->attributes = SFGAO_FILESYSTEM; // files
    auto req = request();
    req.fileNames = true;
    BusyAfterMoment busy = noBusy();
    uint32_t seen = 0;
    EXPECT_EQ(ReadFolder(
                  folder, req,
                  [&](ReadItem& r) {
                      seen |= r.attributes;
                      return takeAll(r);
                  },
                  busy),
              FolderReadOutcome::Done);
    EXPECT_EQ(taken, (std::vector<std::string>{"b|/scripted/b", "a|/scripted/a", "c|/scripted/c"}));
    EXPECT_EQ(seen, uint32_t(SFGAO_FILESYSTEM));

    // Folders get no parsing name; attributes that cannot be read are 0.
    taken.clear();
    folder->attributes = SFGAO_FILESYSTEM | SFGAO_FOLDER;
    folder->names = {"d"};
    ReadFolder(folder, req, takeAll, busy);
    EXPECT_EQ(taken, std::vector<std::string>{"d|"});
    folder->attributesResult = E_FAIL;
    ReadFolder(
        folder, req,
        [&](ReadItem& r) {
            EXPECT_EQ(r.attributes, 0u);
            return true;
        },
        busy);
}

TEST_F(FolderReaderTest, StopsWhenAskedAndFreesTheRest) {
    auto folder = MakeCom<ScriptedFolder>();
    for (int i = 0; i < 500; ++i)
        folder->names.push_back("n" + std::to_string(i));
    BusyAfterMoment busy = noBusy();
    int calls = 0;
    EXPECT_EQ(ReadFolder(
                  folder, request(), [&](ReadItem&) { return ++calls < 2; }, busy),
              FolderReadOutcome::Stopped);
    EXPECT_EQ(calls, 2);
}

TEST_F(FolderReaderTest, EnumerationFailure) {
    auto folder = MakeCom<ScriptedFolder>();
    folder->names = {"a"};
    folder->enumResult = E_ACCESSDENIED;
    BusyAfterMoment busy = noBusy();
    EXPECT_EQ(ReadFolder(folder, request(), takeAll, busy), FolderReadOutcome::EnumFailed);
    EXPECT_TRUE(taken.empty());
}

TEST_F(FolderReaderTest, BusyShowsOnlyAfterAMoment) {
    auto folder = MakeCom<ScriptedFolder>();
    folder->names = {"a"};
    int shown = 0, hidden = 0;
    {
        // A quick folder: no indication.
        BusyAfterMoment busy([&] { ++shown; }, [&] { ++hidden; }, std::chrono::seconds(30));
        ReadFolder(folder, request(), takeAll, busy);
    }
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(hidden, 0);

    // A folder that answers only once the indication is up.
    std::mutex m;
    std::condition_variable cv;
    bool up = false;
    folder->onEnum = [&] {
        std::unique_lock lock(m);
        cv.wait_for(lock, std::chrono::seconds(20), [&] { return up; });
    };
    {
        BusyAfterMoment busy(
            [&] {
                ++shown;
                std::lock_guard lock(m);
                up = true;
                cv.notify_all();
            },
            [&] { ++hidden; }, std::chrono::milliseconds(20));
        EXPECT_EQ(ReadFolder(folder, request(), takeAll, busy), FolderReadOutcome::Done);
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(hidden, 0) << "the indication stays up for the caller's whole work";
    }
    EXPECT_EQ(hidden, 1);
}

TEST_F(FolderReaderTest, FolderThatDoesNotAnswerIsGivenUp) {
    auto folder = MakeCom<ScriptedFolder>();
    folder->names = {"late"};
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    folder->onEnum = [&] {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return release; });
    };
    auto req = request();
    req.stallTimeout = std::chrono::milliseconds(100);
    BusyAfterMoment busy = noBusy();
    EXPECT_EQ(ReadFolder(folder, req, takeAll, busy), FolderReadOutcome::Stalled);
    EXPECT_TRUE(taken.empty());
    EXPECT_EQ(AbandonedReadsRunning(), 1);
    // Another reading meanwhile gets a worker of its own.
    auto other = MakeCom<ScriptedFolder>();
    other->names = {"x"};
    EXPECT_EQ(ReadFolder(other, request(), takeAll, busy), FolderReadOutcome::Done);
    EXPECT_EQ(taken, std::vector<std::string>{"x|"});
    {
        std::lock_guard lock(m);
        release = true;
    }
    cv.notify_all();
    // The worker ends on its own and frees the late item.
    EXPECT_TRUE(WaitFor([] { return AbandonedReadsRunning() == 0; }));
}

} // namespace
