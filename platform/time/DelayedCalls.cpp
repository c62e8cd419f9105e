/*
 * Keeps delayed calls in a binary heap and runs those whose time has come on the game clock.
 * Cancelling only marks an entry; RunDue discards it when it reaches the top, or a sweep removes
 * it once many have gathered.
 */
#include "platform/time/DelayedCalls.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"
#include "platform/time/GameClock.h"

namespace ravelmoor {

// The standard heap functions keep the greatest element in front, so "later" as the ordering puts
// the earliest call there.
bool DelayedCalls::LaterThan(const Call& a, const Call& b) {
  return a.dueTime != b.dueTime ? a.dueTime > b.dueTime : a.order > b.order;
}

void DelayedCalls::Push(Call call) {
  calls_.push_back(std::move(call));
  std::push_heap(calls_.begin(), calls_.end(), &DelayedCalls::LaterThan);
}

void DelayedCalls::Schedule(Component& owner, const MethodInfo& method, double delay, double period) {
  Push({Ref<Component>(&owner), &method, clock_.Time() + std::max(delay, 0.0), period, nextOrder_++, false});
}

void DelayedCalls::MarkCancelled(Call& call) {
  // A second cancel must not count again, or PendingCount would come out too low.
  if (call.cancelled) return;
  call.cancelled = true;
  ++cancelledCount_;
}

void DelayedCalls::Cancel(const Component& owner, std::string_view method) {
  for (Call& call : calls_) {
    if (call.owner.Get() == &owner && call.method->name == method) MarkCancelled(call);
  }
  DropCancelledIfMany();
}

void DelayedCalls::CancelAll(const Component& owner) {
  for (Call& call : calls_) {
    if (call.owner.Get() == &owner || !call.owner) MarkCancelled(call);
  }
  DropCancelledIfMany();
}

bool DelayedCalls::IsScheduled(const Component& owner, std::string_view method) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& call) {
    return !call.cancelled && call.owner.Get() == &owner && call.method->name == method;
  });
}

void DelayedCalls::DropCancelledIfMany() {
  // Cancelled calls leave the heap when they come to the top; a long-delayed crowd is swept here.
  if (cancelledCount_ < 32 || cancelledCount_ * 2 < static_cast<int>(calls_.size())) return;
  std::erase_if(calls_, [](const Call& call) { return call.cancelled; });
  // Erasing from the middle breaks the heap order, so it is built anew.
  std::make_heap(calls_.begin(), calls_.end(), &DelayedCalls::LaterThan);
  cancelledCount_ = 0;
}

void DelayedCalls::RunDue() {
  const double now = clock_.Time();
  // Calls scheduled by the calls that run here join the heap, so a zero delay runs this frame.
  while (!calls_.empty() && calls_.front().dueTime <= now + GameClock::kTimeTolerance) {
    std::pop_heap(calls_.begin(), calls_.end(), &DelayedCalls::LaterThan);
    Call call = std::move(calls_.back());
    calls_.pop_back();
    if (call.cancelled) {
      --cancelledCount_;
      continue;
    }
    Component* owner = call.owner.Get();
    if (!owner) continue;
    const MethodInfo& method = *call.method;
    if (call.period > 0) {
      // Counted from the due time, not from now, so late frames cause no drift: due at 1.0 with
      // period 0.5, a frame at 2.0 runs it for 1.0, 1.5 and 2.0.
      call.dueTime += call.period;
      call.order = nextOrder_++;
      // Back in the heap before the method runs, so the method can cancel its own repetition.
      Push(std::move(call));
    }
    method.call(*owner);
  }
}

}  // namespace ravelmoor
