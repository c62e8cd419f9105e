/*
 * Checks that work posted to the queue from another thread runs on the thread that calls
 * RunPending, in posting order, and that the call returns how many items it ran. One test posts
 * everything first, one posts from inside a running item, and one posts while the queue is being
 * drained.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <thread>
#include <vector>

#include "platform/threads/MainThreadQueue.h"

namespace ravelmoor {
namespace {

TEST(MainThreadQueueTest, WorkPostedOnAnotherThreadRunsHereInOrder) {
  MainThreadQueue queue;
  std::vector<int> ran;
  std::vector<std::thread::id> ranOn;
  const int count = 1000;
  std::thread poster([&] {
    for (int i = 0; i < count; ++i) {
      queue.Post([&ran, &ranOn, i] {
        ran.push_back(i);
        ranOn.push_back(std::this_thread::get_id());
      });
    }
  });
  // Joining first means all 1000 items are queued, so a single call must run them all.
  poster.join();

  EXPECT_EQ(queue.RunPending(), count);

  std::vector<int> expected(count);
  std::iota(expected.begin(), expected.end(), 0);
  EXPECT_EQ(ran, expected);
  EXPECT_EQ(ranOn, std::vector<std::thread::id>(count, std::this_thread::get_id()));
  EXPECT_EQ(queue.RunPending(), 0);
}

TEST(MainThreadQueueTest, WorkPostedWhileRunningWaitsForTheNextCall) {
  MainThreadQueue queue;
  std::vector<const char*> ran;
  queue.Post([&] {
    ran.push_back("first");
    // This item arrives during the first call, which must return 2 and leave it for the second.
    queue.Post([&] { ran.push_back("posted by first"); });
  });
  queue.Post([&] { ran.push_back("second"); });

  EXPECT_EQ(queue.RunPending(), 2);
  EXPECT_EQ(ran, (std::vector<const char*>{"first", "second"}));

  EXPECT_EQ(queue.RunPending(), 1);
  EXPECT_EQ(ran, (std::vector<const char*>{"first", "second", "posted by first"}));
}

TEST(MainThreadQueueTest, PostingWhileTheMainThreadRunsLosesAndReordersNothing) {
  MainThreadQueue queue;
  const int count = 20000;
  // It needs no lock: the poster only queues the lambdas, and they touch the vector on this
  // thread.
  std::vector<int> ran;
  std::atomic<bool> postingDone = false;
  std::thread poster([&] {
    for (int i = 0; i < count; ++i) queue.Post([&ran, i] { ran.push_back(i); });
    postingDone = true;
  });

  int total = 0;
  int calls = 0;
  while (!postingDone) {
    total += queue.RunPending();
    ++calls;
  }
  poster.join();
  // Items posted after the loop's last call are still queued, so one more call after the join
  // collects them.
  total += queue.RunPending();

  EXPECT_EQ(total, count) << "over " << calls << " calls";
  std::vector<int> expected(count);
  std::iota(expected.begin(), expected.end(), 0);
  EXPECT_EQ(ran, expected);
}

}  // namespace
}  // namespace ravelmoor
