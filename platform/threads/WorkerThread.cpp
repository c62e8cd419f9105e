/*
 * Runs posted jobs one at a time on a thread that lives as long as the object, with one mutex
 * guarding the queue and flags.
 */
#include "platform/threads/WorkerThread.h"

#include <utility>

namespace ravelmoor {

// thread_ is declared last, so everything Run uses exists before it starts.
WorkerThread::WorkerThread() : thread_([this] { Run(); }) {}

WorkerThread::~WorkerThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void WorkerThread::Post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void WorkerThread::WaitUntilIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void WorkerThread::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    // Stopping still runs what was handed over: a replay written at quit must reach the disk.
    if (jobs_.empty()) return;
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    // The job has left the queue but not finished, so WaitUntilIdle needs this flag besides the
    // empty queue.
    busy_ = true;
    lock.unlock();
    job();
    lock.lock();
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}

}  // namespace ravelmoor
