#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace ravelmoor {

// One background thread standing in for the far end of the outside services: each job runs on
// it a given delay after it was posted, in the order the delays end. Jobs must not touch the
// engine; they hand their results over through the MainThreadQueue.
//
// The delays count real time when a player is watching (RealTime). Otherwise (Simulated) they
// count the time the main thread gives through AdvanceTo at every frame boundary, and AdvanceTo
// returns only once every job due by then has run, so what a job posts is seen at the same frame
// on every run.
class RemoteWorker {
 public:
  enum class Pace { Simulated, RealTime };

  explicit RemoteWorker(Pace pace) : pace_(pace) {}
  // Runs the jobs already due, drops the others.
  ~RemoteWorker() { Shutdown(); }
  RemoteWorker(const RemoteWorker&) = delete;
  RemoteWorker& operator=(const RemoteWorker&) = delete;

  Pace GetPace() const { return pace_; }

  // Main thread. Runs `job` on the worker `delaySeconds` (>= 0) from now.
  void Post(double delaySeconds, std::function<void()> job);
  // Main thread, at a frame boundary: the simulated time is now `seconds`. In the simulated pace
  // this waits until every job due by then has run.
  void AdvanceTo(double seconds);
  // Runs the jobs already due, drops the rest and stops the thread; later posts are dropped.
  void Shutdown();

  // Jobs posted and not yet run.
  std::size_t Pending() const;

 private:
  using Key = std::pair<double, std::uint64_t>;  // when due (seconds on the pace's clock), order posted

  double NowLocked() const;
  bool FirstDueLocked() const;
  void Run();

  const Pace pace_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::map<Key, std::function<void()>> jobs_;
  std::uint64_t posted_ = 0;
  double simulatedNow_ = 0;
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  bool running_ = false;
  bool stopping_ = false;
  bool stopped_ = false;
  std::thread thread_;
};

}  // namespace ravelmoor
