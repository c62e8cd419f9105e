/*
 * Runs delayed jobs on one background thread, from a map ordered by due time and then by posting
 * order. Post files a job and wakes the loop in Run, while AdvanceTo moves the simulated clock and
 * waits for that loop to go idle. One mutex guards the shared jobs, clock and flags, and the
 * functions ending in Locked expect the caller to hold it.
 */
#include "platform/threads/RemoteWorker.h"

#include <algorithm>

namespace ravelmoor {

double RemoteWorker::NowLocked() const {
  if (pace_ == Pace::Simulated) return simulatedNow_;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

bool RemoteWorker::FirstDueLocked() const { return !jobs_.empty() && jobs_.begin()->first.first <= NowLocked(); }

void RemoteWorker::Post(double delaySeconds, std::function<void()> job) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (stopped_) return;
  // Started at the first job, so an engine that never talks to a service has no thread.
  if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  // The posting number keeps keys unique: two jobs due at 1.5 both stay in the map and run in
  // posting order.
  jobs_.emplace(Key{NowLocked() + std::max(0.0, delaySeconds), posted_++}, std::move(job));
  wake_.notify_one();
}

void RemoteWorker::AdvanceTo(double seconds) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (pace_ == Pace::RealTime || stopped_) return;
  simulatedNow_ = std::max(simulatedNow_, seconds);
  wake_.notify_one();
  // A job leaves the map before it runs, so an empty map alone would not show that it has
  // finished.
  idle_.wait(lock, [this] { return !running_ && !FirstDueLocked(); });
}

void RemoteWorker::Shutdown() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (stopped_) return;
    stopping_ = true;
    wake_.notify_one();
  }
  if (thread_.joinable()) thread_.join();
  const std::lock_guard<std::mutex> lock(mutex_);
  jobs_.clear();
  stopped_ = true;
}

std::size_t RemoteWorker::Pending() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return jobs_.size() + (running_ ? 1 : 0);
}

void RemoteWorker::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (FirstDueLocked()) {
      std::function<void()> job = std::move(jobs_.begin()->second);
      jobs_.erase(jobs_.begin());
      running_ = true;
      lock.unlock();
      job();
      job = nullptr;  // what it captured goes on this thread too, before the main thread is told
      lock.lock();
      running_ = false;
      idle_.notify_all();
      continue;
    }
    idle_.notify_all();
    // Reached only when no job is due, so jobs already due at shutdown still run and later ones
    // are left for Shutdown to clear.
    if (stopping_) return;
    if (pace_ == Pace::RealTime && !jobs_.empty()) {
      const auto due = start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                    std::chrono::duration<double>(jobs_.begin()->first.first));
      wake_.wait_until(lock, due);
    } else {
      wake_.wait(lock);
    }
  }
}

}  // namespace ravelmoor
