// Background work: without threads, queues whose jobs run on the main thread between frames;
// with them, a queue held while a frame the player waits for is made.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/frame_work.hpp"
#include "platform/work_queue.hpp"

namespace {

using engine::RunFrameWork;
using engine::WorkQueue;

TEST(FrameWork, AQueueWithoutThreadsRunsItsJobsOnlyBetweenFramesUrgentOnesFirst) {
  std::vector<std::string> ran;
  WorkQueue queue(0, "test");
  queue.Post([&] { ran.push_back("later"); }, false);
  queue.Post([&] { ran.push_back("urgent"); }, true);
  queue.Post([&] { ran.push_back("last"); }, false);
  EXPECT_TRUE(ran.empty());  // nothing beside the frame
  EXPECT_FALSE(RunFrameWork(1.0));
  EXPECT_EQ(ran, (std::vector<std::string>{"urgent", "later", "last"}));
  EXPECT_FALSE(RunFrameWork(1.0));  // nothing left: nothing runs twice
  EXPECT_EQ(ran.size(), 3u);
}

TEST(FrameWork, AHeldQueueStartsOnlyUrgentJobsUntilReleased) {
  if (!engine::kHasThreads) GTEST_SKIP() << "no threads to hold";
  WorkQueue queue(1, "test");
  std::atomic<bool> laterRan{false};
  std::promise<void> urgentDone, laterDone;
  queue.Hold(true);
  queue.Post(
      [&] {
        laterRan = true;
        laterDone.set_value();
      },
      false);
  queue.Post([&] { urgentDone.set_value(); }, true);
  urgentDone.get_future().wait();
  EXPECT_FALSE(laterRan) << "the worker waits with it queued";
  queue.Hold(false);
  laterDone.get_future().wait();
  EXPECT_TRUE(laterRan);
}

TEST(FrameWork, ASpentBudgetStillRunsOneJobAndLeavesTheRestForLaterFrames) {
  int ran = 0;
  WorkQueue queue(0, "test");
  for (int i = 0; i < 3; ++i) queue.Post([&] { ++ran; }, false);
  for (int frame = 1; frame <= 3; ++frame) {
    RunFrameWork(0);
    EXPECT_EQ(ran, frame);
  }
  EXPECT_FALSE(RunFrameWork(0));
}

TEST(FrameWork, EveryQueueGetsItsTurnAndAGoneQueueIsForgottenWithItsJobs) {
  std::vector<std::string> ran;
  WorkQueue first(0, "first");
  auto second = std::make_unique<WorkQueue>(0, "second");
  for (int i = 0; i < 2; ++i) {
    first.Post([&] { ran.push_back("first"); }, false);
    second->Post([&] { ran.push_back("second"); }, false);
  }
  EXPECT_FALSE(RunFrameWork(1.0));
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "first", "second"}));

  second->Post([&] { ran.push_back("never"); }, false);
  second.reset();
  ran.clear();
  EXPECT_FALSE(RunFrameWork(1.0));
  EXPECT_TRUE(ran.empty());
}

TEST(FrameWork, AJobMayPostMoreWorkThatRunsInTheSameBudget) {
  int ran = 0;
  WorkQueue queue(0, "test");
  queue.Post(
      [&] {
        ++ran;
        queue.Post([&] { ++ran; }, false);
      },
      false);
  EXPECT_FALSE(RunFrameWork(1.0));
  EXPECT_EQ(ran, 2);
}

}  // namespace
