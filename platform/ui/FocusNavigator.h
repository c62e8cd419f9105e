#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/ui/UiRect.h"

namespace ravelmoor {

class Button;
class Input;
class TouchControls;

// Keyboard and controller focus over a screen's buttons: which key edges happened this frame,
// and where the focus goes, by position on the screen. UiSystem owns one and supplies the
// buttons a pointer could reach.
class FocusNavigator {
 public:
  enum class Direction { Up, Down, Left, Right };

  struct Target {
    Button* button = nullptr;
    UiRect rect;  // screen pixels, bottom-left origin
    bool isDefault = false;
  };

  // What started this frame: at most one direction, and the confirm and cancel presses.
  struct Edges {
    bool moved = false;
    Direction direction = Direction::Up;
    bool confirm = false;
    bool cancel = false;
    bool Any() const { return moved || confirm || cancel; }
  };

  // Arrows, the controller's d-pad or its stick pushed past half way move; Return, keypad Enter
  // or the controller's south button confirm; Escape or the controller's Start cancel. A key
  // held down counts once. A confirm key that a shown touch control listens to is that control's.
  Edges Take(const Input& input, const TouchControls& touch);
  // Whether a confirm key is held now (the focused button shows pressed meanwhile).
  static bool ConfirmHeld(const Input& input, const TouchControls& touch);

  // The target nearest to `from` in `direction`: ahead of its centre, with sideways distance
  // weighing double. -1 when nothing lies that way.
  static int Nearest(std::span<const Target> targets, int from, Direction direction);
  // The nearest target to a point in any direction, or -1.
  static int Closest(std::span<const Target> targets, float x, float y);
  // Where the focus starts: the first target flagged as default, else the top-left-most (the
  // highest row, then the leftmost in it). -1 without targets.
  static int Home(std::span<const Target> targets);

 private:
  // Key presses already taken, per key: the arrows and the d-pad, then confirm, then cancel.
  std::array<std::uint32_t, 8> directionPresses_{};
  std::array<std::uint32_t, 3> confirmPresses_{};
  std::array<std::uint32_t, 2> cancelPresses_{};
  bool stickPushed_ = false;
};

}  // namespace ravelmoor
