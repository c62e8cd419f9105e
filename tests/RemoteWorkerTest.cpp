/*
 * Checks when RemoteWorker runs the jobs posted to it, first at the Simulated pace, where the test
 * moves the clock with AdvanceTo, then at the RealTime pace, where delays really pass. The jobs
 * write their names into an Answers list, and the tests drain it with Take and compare names and
 * order.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/threads/RemoteWorker.h"

namespace ravelmoor::testing {
namespace {

// What the worker's jobs did, in order, kept under a lock as they run on its thread.
struct Answers {
  std::mutex mutex;
  std::vector<std::string> seen;
  void Add(std::string what) {
    const std::lock_guard<std::mutex> lock(mutex);
    seen.push_back(std::move(what));
  }
  std::vector<std::string> Take() {
    const std::lock_guard<std::mutex> lock(mutex);
    // Taking empties the list, so each check sees just the jobs that ran since the one before.
    return std::exchange(seen, {});
  }
};

TEST(RemoteWorkerTest, InSimulatedTimeAJobRunsAtTheFrameItIsDueInTheOrderTheDelaysEnd) {
  RemoteWorker worker(RemoteWorker::Pace::Simulated);
  Answers answers;
  worker.Post(0.5, [&] { answers.Add("slow"); });
  worker.Post(0.2, [&] { answers.Add("quick"); });
  worker.Post(0.2, [&] { answers.Add("quick, posted later"); });
  worker.Post(0, [&] { answers.Add("at once"); });
  // "slow" is due at 0.5, between two frames, so it runs at 0.6, the first frame at or past that
  // time.
  const struct {
    double now;
    std::vector<std::string> due;
  } frames[] = {{0.0, {"at once"}}, {0.19, {}}, {0.2, {"quick", "quick, posted later"}}, {0.49, {}}, {0.6, {"slow"}}};
  for (const auto& frame : frames) {
    worker.AdvanceTo(frame.now);
    EXPECT_EQ(answers.Take(), frame.due) << "at " << frame.now;
  }
  EXPECT_EQ(worker.Pending(), 0u);
  worker.Post(0.1, [&] { answers.Add("counted from the last frame"); });
  worker.AdvanceTo(0.65);
  EXPECT_TRUE(answers.Take().empty()) << "0.1 s from 0.6";
  worker.AdvanceTo(0.7);
  EXPECT_EQ(answers.Take(), std::vector<std::string>{"counted from the last frame"});
}

TEST(RemoteWorkerTest, ShutdownRunsWhatIsDueDropsTheRestAndTakesNoMore) {
  // Declared outside the worker's block because the jobs refer to it and it is read after the
  // worker is gone.
  Answers answers;
  {
    RemoteWorker worker(RemoteWorker::Pace::Simulated);
    worker.Post(0, [&] { answers.Add("due"); });
    worker.Post(5, [&] { answers.Add("never"); });
    worker.Shutdown();
    worker.Post(0, [&] { answers.Add("after"); });
    worker.AdvanceTo(10);
    EXPECT_EQ(worker.Pending(), 0u);
  }
  EXPECT_EQ(answers.Take(), std::vector<std::string>{"due"});
}

TEST(RemoteWorkerTest, InRealTimeAJobRunsOnceItsDelayIsOver) {
  RemoteWorker worker(RemoteWorker::Pace::RealTime);
  Answers answers;
  worker.Post(0.01, [&] { answers.Add("later"); });
  worker.Post(0, [&] { answers.Add("first"); });
  while (worker.Pending() > 0) std::this_thread::yield();
  EXPECT_EQ(answers.Take(), (std::vector<std::string>{"first", "later"}));
}

}  // namespace
}  // namespace ravelmoor::testing
