// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a folder on a worker, handed over in batches through queued calls: order,
// batches, failures, cancelling, and a folder that does not answer, which holds nobody.

#include "FolderReader.h"
#include "Gate.h"
#include "ScriptedFolder.h"
#include "Waits.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>

#include <atomic>
#include <condition_variable>
#include <mutex>

using namespace listavo;
using namespace treetest;

namespace {

// A reading as a receiver sees it: every batch that arrived, and whether it ended.
struct Received {
    std::shared_ptr<FolderRead> read;
    std::vector<std::string> taken;
    std::vector<uint32_t> attributes;
    std::vector<size_t> numbers;
    int announcements = 0;
    bool ended = false;

    void Arrived() {
        ++announcements;
        std::vector<ReadItem> items;
        ended = read->Take(items);
        for (ReadItem& r : items) {
            taken.push_back(ItemName(r.item.get()) + "|" + r.parsingName);
            attributes.push_back(r.attributes);
            numbers.push_back(r.number);
        }
    }
};

class FolderReaderTest : public ::testing::Test {
protected:
    void SetUp() override { blocksBefore_ = TaskAllocator::instance().LiveBlocks(); }
    void TearDown() override {
        EXPECT_TRUE(
            WaitFor([] { return AbandonedReadsRunning() == 0 && FolderReadsAlive() == 0; }));
        EXPECT_EQ(TaskAllocator::instance().LiveBlocks(), blocksBefore_) << "a list was not freed";
    }

    FolderReadRequest request() const {
        FolderReadRequest r;
        r.flags = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS;
        r.attributeMask = kTreeAttributeMask;
        return r;
    }

    std::shared_ptr<Received> Start(const ComPtr<ScriptedFolder>& folder, FolderReadRequest req) {
        auto received = std::make_shared<Received>();
        Received* r = received.get();
        received->read =
            FolderRead::Start(folder, std::move(req), &receiver_, [r] { r->Arrived(); });
        return received;
    }

    QObject receiver_;

private:
    size_t blocksBefore_ = 0;
};

TEST_F(FolderReaderTest, ItemsInOrderWithAttributesAndFileNames) {
    auto folder = MakeCom<ScriptedFolder>();
    folder->names = {"b", "a", "c"};
    folder->attributes = SFGAO_FILESYSTEM; // files
    auto req = request();
    req.fileNames = true;
    auto files = Start(folder, req);
    ASSERT_TRUE(WaitFor([&] { return files->ended; }));
    EXPECT_EQ(files->read->Outcome(), FolderReadOutcome::Done);
    EXPECT_EQ(files->taken,
              (std::vector<std::string>{"b|/scripted/b", "a|/scripted/a", "c|/scripted/c"}));
    EXPECT_EQ(files->numbers, (std::vector<size_t>{0, 1, 2}));
    EXPECT_EQ(files->attributes, std::vector<uint32_t>(3, SFGAO_FILESYSTEM));

    // Folders get no parsing name; attributes that cannot be read are 0.
    auto folders = MakeCom<ScriptedFolder>();
    folders->attributes = SFGAO_FILESYSTEM | SFGAO_FOLDER;
    folders->names = {"d"};
    folders->attributesResult = E_FAIL;
    auto other = Start(folders, req);
    ASSERT_TRUE(WaitFor([&] { return other->ended; }));
    EXPECT_EQ(other->taken, std::vector<std::string>{"d|"});
    EXPECT_EQ(other->attributes, std::vector<uint32_t>{0});
}

TEST_F(FolderReaderTest, ManyItemsComeInFewBatchesEachPreparedOnTheWorker) {
    auto folder = MakeCom<ScriptedFolder>();
    for (int i = 0; i < 2000; ++i)
        folder->names.push_back("n" + std::to_string(i));
    auto req = request();
    req.batchItems = 300;
    req.batchAge = std::chrono::hours(1);
    std::vector<size_t> batches;
    bool finished = false;
    req.prepare = [&](std::vector<ReadItem>& items) { batches.push_back(items.size()); };
    req.finish = [&] { finished = true; };
    auto r = Start(folder, req);
    ASSERT_TRUE(WaitFor([&] { return r->ended; }));
    EXPECT_EQ(r->taken.size(), 2000u);
    EXPECT_EQ(r->taken.front(), "n0|");
    EXPECT_EQ(r->taken.back(), "n1999|");
    EXPECT_EQ(batches, (std::vector<size_t>{300, 300, 300, 300, 300, 300, 200}));
    EXPECT_TRUE(finished);
    EXPECT_LE(r->announcements, 8) << "one queued call per waiting batch at most";
}

TEST_F(FolderReaderTest, EnumerationFailure) {
    auto folder = MakeCom<ScriptedFolder>();
    folder->names = {"a"};
    folder->enumResult = E_ACCESSDENIED;
    auto r = Start(folder, request());
    ASSERT_TRUE(WaitFor([&] { return r->ended; }));
    EXPECT_EQ(r->read->Outcome(), FolderReadOutcome::EnumFailed);
    EXPECT_TRUE(r->taken.empty());
}

TEST_F(FolderReaderTest, AFolderThatDoesNotAnswerHoldsNobodyAndACancelledReadDeliversNothing) {
    auto folder = MakeCom<ScriptedFolder>();
    folder->names = {"late"};
    Gate gate;
    std::atomic<bool> inside{false};
    folder->onEnum = [&] {
        inside = true;
        gate.Wait();
    };
    auto stuck = Start(folder, request());
    ASSERT_TRUE(WaitUntil([&] { return inside.load(); }));
    const auto began = stuck->read->LastProgress();
    // Another reading meanwhile gets a worker of its own and ends.
    auto other = MakeCom<ScriptedFolder>();
    other->names = {"x"};
    auto quick = Start(other, request());
    ASSERT_TRUE(WaitFor([&] { return quick->ended; }));
    EXPECT_EQ(quick->taken, std::vector<std::string>{"x|"});
    EXPECT_FALSE(stuck->ended);
    EXPECT_EQ(stuck->announcements, 0);
    EXPECT_EQ(stuck->read->LastProgress(), began) << "nothing came: the receiver sees the stall";

    // The receiver drops it: the worker is left to end alone and hands nothing over.
    stuck->read->Cancel();
    EXPECT_EQ(AbandonedReadsRunning(), 1);
    gate.Open();
    EXPECT_TRUE(WaitFor([] { return AbandonedReadsRunning() == 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(stuck->announcements, 0);
    EXPECT_TRUE(stuck->taken.empty());
}

TEST_F(FolderReaderTest, AStalledFolderDeliversOnceItAnswers) {
    auto folder = MakeCom<ScriptedFolder>();
    folder->names = {"a", "b"};
    Gate gate;
    folder->onEnum = [&] { gate.Wait(); };
    auto r = Start(folder, request());
    QCoreApplication::processEvents();
    EXPECT_FALSE(r->ended);
    gate.Open();
    ASSERT_TRUE(WaitFor([&] { return r->ended; }));
    EXPECT_EQ(r->taken, (std::vector<std::string>{"a|", "b|"}));
    EXPECT_GT(r->read->LastProgress(), FolderRead::Clock::time_point{});
}

TEST_F(FolderReaderTest, ReadsStuckInAMountLeaveTheirPlacesInThePoolToTheOthers) {
    // More readings stuck than the pool runs at once, then one that would answer.
    // Shared with the workers: those cancelled below may still arrive after the test ends.
    auto gate = std::make_shared<Gate>();
    auto inside = std::make_shared<std::atomic<int>>(0);
    std::vector<std::shared_ptr<Received>> stuck;
    for (int i = 0; i < 12; ++i) {
        auto folder = MakeCom<ScriptedFolder>();
        folder->names = {"late"};
        folder->onEnum = [gate, inside] {
            ++*inside;
            gate->Wait();
        };
        stuck.push_back(Start(folder, request()));
    }
    ASSERT_TRUE(WaitUntil([&] { return inside->load() >= 8; }));
    auto other = MakeCom<ScriptedFolder>();
    other->names = {"x"};
    auto quick = Start(other, request());
    // The receiver nudges the pool while it waits, as the tree does.
    EXPECT_TRUE(WaitFor(
        [&] {
            FolderRead::NudgePool();
            return quick->ended;
        },
        10000));
    EXPECT_EQ(quick->taken, std::vector<std::string>{"x|"});
    for (const auto& r : stuck)
        r->read->Cancel();
    // The receivers let go of their readings; the workers hold the rest until they end.
    stuck.clear();
    quick.reset();
    gate->Open();
    // The readings let go end, also on a machine busy with other tests.
    EXPECT_TRUE(
        WaitFor([] { return AbandonedReadsRunning() == 0 && FolderReadsAlive() == 0; }, 20000));
}

} // namespace
