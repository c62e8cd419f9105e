#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/maths/Vector3.h"

namespace ravelmoor {

class Log;

// Input as the game reads it: the primary pointer (the left mouse button or the first touch),
// held keys by name ("Left", "A", "Space"; a game controller's south button is "ControllerA")
// and the axes "Horizontal" and "Vertical". Positions are in pixels with the origin at the bottom-left corner.
class Input {
 public:
  // A stick this close to the centre, as a fraction of full deflection, reads as centred: worn
  // sticks rest a little off it.
  static constexpr float kStickDeadZone = 0.2f;

  explicit Input(Log* log = nullptr) : log_(log) {}

  bool IsPointerHeld() const { return pointerHeld_; }
  Vector3 PointerPosition() const { return pointerPosition_; }
  // Presses and releases counted since the start, with where the last of each happened, so a
  // press and release between two frames is not lost (see PointerEdges).
  std::uint32_t PointerPressCount() const { return pressCount_; }
  std::uint32_t PointerReleaseCount() const { return releaseCount_; }
  Vector3 LastPressPosition() const { return lastPressPosition_; }
  Vector3 LastReleasePosition() const { return lastReleasePosition_; }
  bool IsKeyHeld(std::string_view keyName) const;
  // Times the key went down since the start: a tap that is down and up again between two frames
  // still counts, as the pointer's presses do.
  std::uint32_t KeyPressCount(std::string_view keyName) const;
  // "Horizontal": −1, 0 or +1 from the arrow keys and A/D (both held read 0);
  // with no key held, the controller's left stick, 0 inside the dead zone and rising from there
  // to ±1. "Vertical" the same from Up/W (+1), Down/S (−1) and the stick pushed forward (+1).
  // An unknown axis name reads 0; the first one met is logged.
  float GetAxis(std::string_view axisName) const;

  // Every finger on a touch screen, the primary pointer's among them, so on-screen controls can
  // be held with one finger while another steers. More than kMaxTouches fingers are not seen.
  // They are in the order they went down, the latest last.
  static constexpr int kMaxTouches = 10;
  int TouchCount() const { return touchCount_; }
  Vector3 TouchPosition(int index) const { return touches_[index].position; }

  std::int64_t TouchFinger(int index) const { return touches_[index].finger; }

  // Everything the pointer did, as a replay keeps it and puts it back: the presses and releases
  // it counted, so the frame's edges come out the same.
  struct PointerState {
    bool held = false;
    std::uint32_t presses = 0;
    std::uint32_t releases = 0;
    Vector3 position;
    Vector3 lastPress;
    Vector3 lastRelease;
  };
  PointerState Pointer() const;
  void RestorePointer(const PointerState& state);
  // Every held key's name, in no particular order; allocates nothing.
  template <class Visit>
  void ForEachHeldKey(Visit&& visit) const {
    for (const std::string& name : keysHeld_) visit(std::string_view(name));
  }
  void ReleaseAllKeys() { keysHeld_.clear(); }
  void ReleaseAllTouches() {
    touchCount_ = 0;
    primaryFingerHeld_ = false;
  }

  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }

  // Fed by the window's events or by scripted input.
  void PointerDown(float x, float y);
  void PointerMove(float x, float y);
  void PointerUp();
  // A finger put down or moved; and lifted.
  void TouchAt(std::int64_t finger, float x, float y);
  void TouchUp(std::int64_t finger);
  // A finger as a touch screen reports it: a touch, and the primary pointer while it is the
  // first finger down, until it lifts.
  void FingerDown(std::int64_t finger, float x, float y);
  void FingerMove(std::int64_t finger, float x, float y);
  void FingerUp(std::int64_t finger);
  // Whether a finger, not the mouse, holds the primary pointer.
  bool PointerIsFinger() const { return primaryFingerHeld_; }
  // Whether the device has a touch screen, as the window's system reports it; never offscreen or
  // headless, where only scripted fingers touch.
  bool HasTouchScreen() const { return touchScreen_; }
  void SetTouchScreen(bool present) { touchScreen_ = present; }
  void SetKey(std::string_view keyName, bool held);
  // The left stick's sideways deflection, −1 full left to +1 full right, before the dead zone.
  void SetStickX(float deflection);
  float StickX() const { return stickX_; }
  // The left stick's forward deflection, −1 full back to +1 full forward, before the dead zone.
  void SetStickY(float deflection);
  float StickY() const { return stickY_; }
  void SetScreenSize(int width, int height);

 private:
  // Lets IsKeyHeld look a name up by string_view without building a string every frame.
  struct KeyNameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };

  struct Touch {
    std::int64_t finger = 0;
    Vector3 position;
  };

  Log* log_;
  bool pointerHeld_ = false;
  std::uint32_t pressCount_ = 0;
  std::uint32_t releaseCount_ = 0;
  Vector3 lastPressPosition_;
  Vector3 lastReleasePosition_;
  std::array<Touch, kMaxTouches> touches_{};
  int touchCount_ = 0;
  bool primaryFingerHeld_ = false;
  bool touchScreen_ = false;
  std::int64_t primaryFinger_ = 0;
  Vector3 pointerPosition_;
  std::unordered_set<std::string, KeyNameHash, std::equal_to<>> keysHeld_;
  std::unordered_map<std::string, std::uint32_t, KeyNameHash, std::equal_to<>> keyPresses_;
  float stickX_ = 0;
  float stickY_ = 0;
  mutable bool warnedUnknownAxis_ = false;
  int screenWidth_ = 1640;
  int screenHeight_ = 740;
};

}  // namespace ravelmoor
