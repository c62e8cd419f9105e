/*
 * Keeps a list of component methods to call later, once or repeatedly, and runs those that have
 * come due by the game clock. Entries are marked cancelled first and erased afterwards, at once
 * when idle or at the end of RunDue.
 */
#include "platform/DelayedCalls.h"

#include <algorithm>

#include "platform/Component.h"
#include "platform/GameClock.h"
#include "platform/TypeInfo.h"

namespace ravelmoor {

// A negative delay counts as zero, and a period of zero or less means a single call. The entry
// keeps the method's address, so the MethodInfo must outlive it.
void DelayedCalls::Schedule(Component& owner, const MethodInfo& method, double delay, double period) {
  calls_.push_back({Ref<Component>(&owner), &method, clock_.Time() + std::max(delay, 0.0), period, nextOrder_++, false});
}

void DelayedCalls::Cancel(const Component& owner, std::string_view method) {
  for (Call& call : calls_) {
    if (call.owner.Get() == &owner && call.method->name == method) call.cancelled = true;
  }
  if (!running_) RemoveCancelled();
}

void DelayedCalls::CancelAll(const Component& owner) {
  for (Call& call : calls_) {
    // Entries whose owner is already gone are swept out along with this owner's.
    if (call.owner.Get() == &owner || !call.owner) call.cancelled = true;
  }
  if (!running_) RemoveCancelled();
}

bool DelayedCalls::IsScheduled(const Component& owner, std::string_view method) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& call) {
    return !call.cancelled && call.owner.Get() == &owner && call.method->name == method;
  });
}

int DelayedCalls::PendingCount() const {
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [](const Call& call) { return !call.cancelled; }));
}

void DelayedCalls::RunDue() {
  running_ = true;
  const double now = clock_.Time();
  for (;;) {
    // Calls scheduled by the calls that run here join the search, so a zero delay runs this frame.
    Call* earliest = nullptr;
    for (Call& call : calls_) {
      if (call.cancelled || call.dueTime > now) continue;
      // Calls due at the same time run in the order they were numbered.
      if (!earliest || call.dueTime < earliest->dueTime ||
          (call.dueTime == earliest->dueTime && call.order < earliest->order)) {
        earliest = &call;
      }
    }
    if (!earliest) break;

    Component* owner = earliest->owner.Get();
    const MethodInfo* method = earliest->method;
    if (earliest->period > 0) {
      // The period is added to the due time, not to now, so a late frame catches up: due at 1.0
      // with period 0.5 and now at 2.2, it runs for 1.0, 1.5 and 2.0, and is next due at 2.5.
      earliest->dueTime += earliest->period;
      earliest->order = nextOrder_++;
    } else {
      // Marked before the call is made, so the method can schedule itself again and IsScheduled
      // does not count the entry being run.
      earliest->cancelled = true;
    }
    if (!owner) {
      earliest->cancelled = true;
      continue;
    }
    // The call may schedule more, which can move the vector: nothing of `earliest` is used after it.
    method->call(*owner);
  }
  running_ = false;
  RemoveCancelled();
}

void DelayedCalls::RemoveCancelled() {
  std::erase_if(calls_, [](const Call& call) { return call.cancelled; });
}

}  // namespace ravelmoor
