/*
 * Drives coroutines from the game clock: Start runs a routine to its first wait, and ResumeDue
 * continues it once that wait is over. Both go through Resume, which reads the wait the coroutine
 * left in its promise. Finished entries stay in the vector while passDepth_ is above 0, so the
 * indexes in use keep pointing at the same routines.
 */
#include "platform/time/RoutineRunner.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/time/GameClock.h"

namespace ravelmoor {

RoutineRunner::~RoutineRunner() {
  for (Running& routine : routines_) {
    if (routine.handle) routine.handle.destroy();
  }
}

void RoutineRunner::Start(Component& owner, std::string_view name, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) return;
  routines_.push_back({Ref<Component>(&owner), std::string(name), handle, 0, 0, false, false});
  // Keeps entries in place while the routine runs, since it may stop others or start more.
  ++passDepth_;
  Resume(routines_.size() - 1);
  --passDepth_;
  if (passDepth_ == 0) RemoveFinished();
}

void RoutineRunner::Stop(const Component& owner, std::string_view name) {
  for (Running& routine : routines_) {
    if (!routine.stopped && routine.owner.Get() == &owner && routine.name == name) Finish(routine);
  }
  if (passDepth_ == 0) RemoveFinished();
}

void RoutineRunner::StopAll(const Component& owner) {
  for (Running& routine : routines_) {
    if (!routine.stopped && routine.owner.Get() == &owner) Finish(routine);
  }
  if (passDepth_ == 0) RemoveFinished();
}

bool RoutineRunner::IsRunning(const Component& owner, std::string_view name) const {
  return std::any_of(routines_.begin(), routines_.end(), [&](const Running& routine) {
    return !routine.stopped && routine.owner.Get() == &owner && routine.name == name;
  });
}

int RoutineRunner::RunningCount() const {
  return static_cast<int>(
      std::count_if(routines_.begin(), routines_.end(), [](const Running& routine) { return !routine.stopped; }));
}

void RoutineRunner::ResumeDue() {
  // A frame in which scaled time does not run resumes nothing: every wait is on game time.
  if (clock_.DeltaTime() <= 0.0f) return;
  ++passDepth_;
  const double now = clock_.Time();
  const std::uint64_t frame = clock_.FrameCount();
  // Routines started during the pass have already run to their first wait.
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Running& routine = routines_[i];
    // An executing routine is passed over because only a suspended coroutine may be resumed.
    if (routine.stopped || routine.executing || frame < routine.earliestFrame ||
        now + GameClock::kTimeTolerance < routine.dueTime) {
      continue;
    }
    Resume(i);
  }
  --passDepth_;
  if (passDepth_ == 0) RemoveFinished();
}

void RoutineRunner::Resume(std::size_t index) {
  Routine::Handle handle = routines_[index].handle;
  // The owner is gone, so the coroutine is destroyed without running again.
  if (!routines_[index].owner) {
    Finish(routines_[index]);
    return;
  }
  routines_[index].executing = true;
  handle.resume();
  // The routine may have started others, which can move the vector: look the entry up again.
  Running& routine = routines_[index];
  routine.executing = false;
  // With executing cleared, Finish can now destroy a coroutine that was stopped during its own
  // run.
  if (routine.stopped || handle.done()) {
    Finish(routine);
    return;
  }
  const RoutineWait wait = handle.promise().wait;
  // Even WaitSeconds{0} waits for another frame. WaitSeconds{0.5} at time 2.0 in frame 100 gives
  // due time 2.5 and earliest frame 101.
  routine.earliestFrame = clock_.FrameCount() + 1;
  routine.dueTime = wait.kind == RoutineWait::Kind::Seconds ? clock_.Time() + wait.seconds : clock_.Time();
}

// Marks the entry and, unless it is executing, destroys its coroutine at once. The entry itself is
// erased later by RemoveFinished, so callers may go on walking the vector.
void RoutineRunner::Finish(Running& routine) {
  routine.stopped = true;
  anyFinished_ = true;
  // A routine that stops itself (or is stopped by what it called) is destroyed once it suspends.
  if (routine.executing || !routine.handle) return;
  routine.handle.destroy();
  routine.handle = {};
}

void RoutineRunner::RemoveFinished() {
  if (!anyFinished_) return;
  anyFinished_ = false;
  for (Running& routine : routines_) {
    if (routine.stopped && routine.handle && !routine.executing) {
      routine.handle.destroy();
      routine.handle = {};
    }
  }
  std::erase_if(routines_, [](const Running& routine) { return routine.stopped && !routine.handle; });
}

}  // namespace ravelmoor
