#include "platform/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "platform/Input.h"
#include "platform/ui/TouchControls.h"

namespace ravelmoor {

namespace {

// A stick must go past half way to move the focus, and back under a third before it moves again,
// so that one push is one step however it wobbles.
constexpr float kStickPush = 0.5f;
constexpr float kStickRest = 0.33f;

bool AnyHeld(const Input& input, std::initializer_list<const char*> keys) {
  for (const char* key : keys) {
    if (input.IsKeyHeld(key)) return true;
  }
  return false;
}

// The direction held now, if any: keys first, then the stick.
bool HeldDirection(const Input& input, bool wasHeld, FocusNavigator::Direction& direction) {
  using Direction = FocusNavigator::Direction;
  struct DirectionKeys {
    Direction direction;
    const char* key;
    const char* controllerKey;
  };
  static constexpr DirectionKeys kKeys[] = {{Direction::Up, "Up", "ControllerUp"},
                                            {Direction::Down, "Down", "ControllerDown"},
                                            {Direction::Left, "Left", "ControllerLeft"},
                                            {Direction::Right, "Right", "ControllerRight"}};
  for (const DirectionKeys& keys : kKeys) {
    if (input.IsKeyHeld(keys.key) || input.IsKeyHeld(keys.controllerKey)) {
      direction = keys.direction;
      return true;
    }
  }
  const float x = input.StickX(), y = input.StickY();
  const float reach = std::max(std::abs(x), std::abs(y));
  if (reach < (wasHeld ? kStickRest : kStickPush)) return false;
  if (std::abs(x) > std::abs(y)) {
    direction = x > 0 ? Direction::Right : Direction::Left;
  } else {
    direction = y > 0 ? Direction::Up : Direction::Down;
  }
  return true;
}

void Unit(FocusNavigator::Direction direction, float& dx, float& dy) {
  using Direction = FocusNavigator::Direction;
  dx = direction == Direction::Right ? 1.0f : direction == Direction::Left ? -1.0f : 0.0f;
  dy = direction == Direction::Up ? 1.0f : direction == Direction::Down ? -1.0f : 0.0f;
}

}  // namespace

bool FocusNavigator::ConfirmHeld(const Input& input, const TouchControls& touch) {
  for (const char* key : {"Return", "Keypad Enter", "ControllerA"}) {
    if (input.IsKeyHeld(key) && !touch.ClaimsKey(key)) return true;
  }
  return false;
}

FocusNavigator::Edges FocusNavigator::Take(const Input& input, const TouchControls& touch) {
  Edges edges;
  Direction direction = Direction::Up;
  const bool directionHeld = HeldDirection(input, directionHeld_, direction);
  if (directionHeld && !directionHeld_) {
    edges.moved = true;
    edges.direction = direction;
  }
  directionHeld_ = directionHeld;
  const bool confirmHeld = ConfirmHeld(input, touch);
  edges.confirm = confirmHeld && !confirmHeld_;
  confirmHeld_ = confirmHeld;
  const bool cancelHeld = AnyHeld(input, {"Escape", "ControllerStart"});
  edges.cancel = cancelHeld && !cancelHeld_;
  cancelHeld_ = cancelHeld;
  return edges;
}

int FocusNavigator::Nearest(std::span<const Target> targets, int from, Direction direction) {
  if (from < 0 || from >= static_cast<int>(targets.size())) return -1;
  float dx = 0, dy = 0;
  Unit(direction, dx, dy);
  const UiRect& origin = targets[from].rect;
  int best = -1;
  float bestScore = std::numeric_limits<float>::max();
  for (int i = 0; i < static_cast<int>(targets.size()); ++i) {
    if (i == from) continue;
    const float offsetX = targets[i].rect.CenterX() - origin.CenterX();
    const float offsetY = targets[i].rect.CenterY() - origin.CenterY();
    const float ahead = offsetX * dx + offsetY * dy;
    // Half a pixel ahead is beside, not ahead: a row of buttons has one centre height.
    if (ahead < 0.5f) continue;
    const float sideways = std::abs(offsetX * dy - offsetY * dx);
    const float score = ahead + 2 * sideways;
    if (score < bestScore) {
      bestScore = score;
      best = i;
    }
  }
  return best;
}

int FocusNavigator::Closest(std::span<const Target> targets, float x, float y) {
  int best = -1;
  float bestDistance = std::numeric_limits<float>::max();
  for (int i = 0; i < static_cast<int>(targets.size()); ++i) {
    const float distance = std::hypot(targets[i].rect.CenterX() - x, targets[i].rect.CenterY() - y);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

int FocusNavigator::Home(std::span<const Target> targets) {
  for (int i = 0; i < static_cast<int>(targets.size()); ++i) {
    if (targets[i].isDefault) return i;
  }
  int top = -1;
  for (int i = 0; i < static_cast<int>(targets.size()); ++i) {
    if (top < 0 || targets[i].rect.CenterY() > targets[top].rect.CenterY()) top = i;
  }
  if (top < 0) return -1;
  // Buttons whose centres lie within half the highest one's height of it share its row.
  const float rowFloor = targets[top].rect.CenterY() - targets[top].rect.height * 0.5f;
  int home = top;
  for (int i = 0; i < static_cast<int>(targets.size()); ++i) {
    if (targets[i].rect.CenterY() >= rowFloor && targets[i].rect.CenterX() < targets[home].rect.CenterX()) home = i;
  }
  return home;
}

}  // namespace ravelmoor
