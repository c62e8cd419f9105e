#include "platform/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "platform/input/Input.h"
#include "platform/ui/TouchControls.h"

namespace ravelmoor {

namespace {

// A stick must go past half way to move the focus, and back under a third before it moves again,
// so that one push is one step however it wobbles.
constexpr float kStickPush = 0.5f;
constexpr float kStickRest = 0.33f;

struct DirectionKeys {
  FocusNavigator::Direction direction;
  const char* key;
  const char* controllerKey;
};
constexpr DirectionKeys kDirectionKeys[] = {{FocusNavigator::Direction::Up, "Up", "ControllerUp"},
                                            {FocusNavigator::Direction::Down, "Down", "ControllerDown"},
                                            {FocusNavigator::Direction::Left, "Left", "ControllerLeft"},
                                            {FocusNavigator::Direction::Right, "Right", "ControllerRight"}};
constexpr const char* kConfirmKeys[] = {"Return", "Keypad Enter", "ControllerA"};
constexpr const char* kCancelKeys[] = {"Escape", "ControllerStart"};

// The direction the stick is pushed now, if any.
bool StickDirection(const Input& input, bool wasPushed, FocusNavigator::Direction& direction) {
  using Direction = FocusNavigator::Direction;
  const float x = input.StickX(), y = input.StickY();
  const float reach = std::max(std::abs(x), std::abs(y));
  if (reach < (wasPushed ? kStickRest : kStickPush)) return false;
  if (std::abs(x) > std::abs(y)) {
    direction = x > 0 ? Direction::Right : Direction::Left;
  } else {
    direction = y > 0 ? Direction::Up : Direction::Down;
  }
  return true;
}

// Whether `key` went down since `seen` was last brought up to date: counted presses, so a tap
// that was down and up again between two frames is not lost.
bool PressedSince(const Input& input, const char* key, std::uint32_t& seen) {
  const std::uint32_t presses = input.KeyPressCount(key);
  if (presses == seen) return false;
  seen = presses;
  return true;
}

void Unit(FocusNavigator::Direction direction, float& dx, float& dy) {
  using Direction = FocusNavigator::Direction;
  dx = direction == Direction::Right ? 1.0f : direction == Direction::Left ? -1.0f : 0.0f;
  dy = direction == Direction::Up ? 1.0f : direction == Direction::Down ? -1.0f : 0.0f;
}

}  // namespace

bool FocusNavigator::ConfirmHeld(const Input& input, const TouchControls& touch) {
  for (const char* key : kConfirmKeys) {
    if (input.IsKeyHeld(key) && !touch.ClaimsKey(key)) return true;
  }
  return false;
}

FocusNavigator::Edges FocusNavigator::Take(const Input& input, const TouchControls& touch) {
  Edges edges;
  for (std::size_t i = 0; i < std::size(kDirectionKeys); ++i) {
    const DirectionKeys& keys = kDirectionKeys[i];
    // Both are brought up to date, so a press seen now is not seen again next frame.
    const bool pressed = PressedSince(input, keys.key, directionPresses_[2 * i]) |
                         PressedSince(input, keys.controllerKey, directionPresses_[2 * i + 1]);
    if (pressed && !edges.moved) {
      edges.moved = true;
      edges.direction = keys.direction;
    }
  }
  Direction stick = Direction::Up;
  const bool stickPushed = StickDirection(input, stickPushed_, stick);
  if (stickPushed && !stickPushed_ && !edges.moved) {
    edges.moved = true;
    edges.direction = stick;
  }
  stickPushed_ = stickPushed;
  for (std::size_t i = 0; i < std::size(kConfirmKeys); ++i) {
    if (PressedSince(input, kConfirmKeys[i], confirmPresses_[i]) && !touch.ClaimsKey(kConfirmKeys[i])) {
      edges.confirm = true;
    }
  }
  for (std::size_t i = 0; i < std::size(kCancelKeys); ++i) {
    if (PressedSince(input, kCancelKeys[i], cancelPresses_[i])) edges.cancel = true;
  }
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
