#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/time/Routine.h"

namespace ravelmoor {

class Component;
class GameClock;

// Runs the timed routines of every component. A routine belongs to its component and is stopped
// when the component's object is deactivated or destroyed.
class RoutineRunner {
 public:
  explicit RoutineRunner(const GameClock& clock) : clock_(clock) { routines_.reserve(64); }
  ~RoutineRunner();
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  // Runs the routine at once up to its first wait.
  void Start(Component& owner, std::string_view name, Routine routine);
  // Stops every routine of `owner` started under `name`.
  void Stop(const Component& owner, std::string_view name);
  void StopAll(const Component& owner);
  bool IsRunning(const Component& owner, std::string_view name) const;
  int RunningCount() const;

  // Resumes the routines whose wait is over.
  void ResumeDue();

 private:
  struct Running {
    Ref<Component> owner;
    std::string name;
    Routine::Handle handle;
    double dueTime = 0;
    std::uint64_t earliestFrame = 0;
    bool stopped = false;
    bool executing = false;
  };

  // Resumes entry `index` once and records its next wait, or finishes it.
  void Resume(std::size_t index);
  void Finish(Running& routine);
  void RemoveFinished();

  const GameClock& clock_;
  std::vector<Running> routines_;
  int passDepth_ = 0;
  bool anyFinished_ = false;  // spares quiet frames the sweep
};

}  // namespace ravelmoor
