#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace ravelmoor {

// Work handed over from other threads (outside SDK callbacks) to run on the main thread at the
// start of the next frame, in the order it was posted.
class MainThreadQueue {
 public:
  void Post(std::function<void()> work);
  // Main thread only. Runs what was posted before the call; work posted while it runs waits for
  // the next call. Returns how many items ran.
  int RunPending();
  // While held, RunPending runs nothing: what the outside sends for the game as it stands waits
  // until it stands so again (the end of a replay, which plays another game state meanwhile).
  void Hold(bool held) { held_ = held; }

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
  std::vector<std::function<void()>> running_;
  bool held_ = false;  // main thread only
};

}  // namespace ravelmoor
