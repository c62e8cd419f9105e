#include "platform/threads/MainThreadQueue.h"

#include <utility>

namespace ravelmoor {

void MainThreadQueue::Post(std::function<void()> work) {
  const std::lock_guard<std::mutex> lock(mutex_);
  pending_.push_back(std::move(work));
}

int MainThreadQueue::RunPending() {
  if (held_) return 0;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // The two lists trade buffers, so after a few frames neither allocates.
    running_.swap(pending_);
  }
  // Outside the lock: work may post more work, which then waits for the next call.
  for (std::function<void()>& work : running_) work();
  const int ran = static_cast<int>(running_.size());
  running_.clear();
  return ran;
}

}  // namespace ravelmoor
