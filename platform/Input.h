#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/Vector3.h"

namespace ravelmoor {

// Input as the game reads it: the primary pointer (the left mouse button or the first touch) and
// held keys by name. Positions are in pixels with the origin at the bottom-left corner.
class Input {
 public:
  bool IsPointerHeld() const { return pointerHeld_; }
  Vector3 PointerPosition() const { return pointerPosition_; }
  bool IsKeyHeld(std::string_view keyName) const;

  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }

  // Fed by the window's events or by scripted input.
  void PointerDown(float x, float y);
  void PointerMove(float x, float y);
  void PointerUp();
  void SetKey(std::string_view keyName, bool held);
  void SetScreenSize(int width, int height);

 private:
  // Lets IsKeyHeld look a name up by string_view without building a string every frame.
  struct KeyNameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };

  bool pointerHeld_ = false;
  Vector3 pointerPosition_;
  std::unordered_set<std::string, KeyNameHash, std::equal_to<>> keysHeld_;
  int screenWidth_ = 1640;
  int screenHeight_ = 740;
};

}  // namespace ravelmoor
