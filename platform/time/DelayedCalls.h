#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"

namespace ravelmoor {

class Component;
class GameClock;
struct MethodInfo;

// Operations called by name after a delay, once or repeating, on scaled game time. A call belongs
// to its component and is dropped when the component's object is destroyed.
class DelayedCalls {
 public:
  explicit DelayedCalls(const GameClock& clock) : clock_(clock) { calls_.reserve(64); }

  // period <= 0 calls once.
  void Schedule(Component& owner, const MethodInfo& method, double delay, double period);
  void Cancel(const Component& owner, std::string_view method);
  void CancelAll(const Component& owner);
  bool IsScheduled(const Component& owner, std::string_view method) const;

  // Runs every call that is due, earliest first (equal times in the order they were scheduled).
  void RunDue();
  int PendingCount() const { return static_cast<int>(calls_.size()) - cancelledCount_; }

 private:
  struct Call {
    Ref<Component> owner;
    const MethodInfo* method = nullptr;
    double dueTime = 0;
    double period = 0;
    std::uint64_t order = 0;
    bool cancelled = false;
  };
  // The heap keeps the earliest call on top, so a quiet frame costs one comparison.
  static bool LaterThan(const Call& a, const Call& b);
  void Push(Call call);
  void MarkCancelled(Call& call);
  void DropCancelledIfMany();

  const GameClock& clock_;
  std::vector<Call> calls_;  // a binary heap ordered by LaterThan
  std::uint64_t nextOrder_ = 0;
  int cancelledCount_ = 0;
};

}  // namespace ravelmoor
