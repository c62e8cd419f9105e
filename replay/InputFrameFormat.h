#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>

#include "platform/input/Input.h"
#include "platform/maths/Vector3.h"

namespace ravelmoor::input_frame {

// A frame is a flags byte, then only what changed since the frame before, in this order.
enum Flag : std::uint8_t {
  kTime = 1,      // the frame time: 8 bytes, a double's bits
  kPointer = 2,   // a pointer byte (PointerFlag), then the changed parts
  kTouches = 4,   // the count, then each finger: its id and x, y as float bits
  kPresses = 64,  // the count of buttons pressed by name, then each name
  kKeys = 8,      // the count of keys that went down or up, then each (name << 1 | down)
  kStick = 16,    // x and y as float bits
  kScreen = 32,   // width and height
  kAllFlags = 127,
};

enum PointerFlag : std::uint8_t {
  kPointerHeld = 1,  // the held state itself, in kPointerHeldValue
  kPointerPresses = 2,
  kPointerReleases = 4,
  kPointerPosition = 8,
  kPointerLastPress = 16,
  kPointerLastRelease = 32,
  kAllPointerFlags = 63,
  kPointerHeldValue = 64,
};

// A name (a key's or a pressed button's) is its number in the run's table; the first use of a
// number one past the table's end brings the name itself: its length, then its bytes.
constexpr int kMaxNames = 64;
constexpr std::size_t kMaxNameLength = 63;

// What the frames carry, as of the last frame written or read: each side keeps one, and a frame
// holds only what differs from it.
struct FrameInput {
  double seconds = 0;
  Input::PointerState pointer;
  std::array<std::int64_t, Input::kMaxTouches> fingers{};
  std::array<Vector3, Input::kMaxTouches> touches{};
  int touchCount = 0;
  std::bitset<kMaxNames> keys;  // by name number
  float stickX = 0, stickY = 0;
  int screenWidth = 0, screenHeight = 0;
};

}  // namespace ravelmoor::input_frame
