#include "replay/InputFrameEncoder.h"

#include <algorithm>
#include <bit>

#include "replay/ByteWriter.h"

namespace ravelmoor {
namespace {

using namespace input_frame;

bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool SameBits(Vector3 a, Vector3 b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y); }

// The change of a float's bits: a pointer that moved a little changes its low bits only.
void WriteBitsChange(ByteWriter& out, float now, float before) {
  const auto change = static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(now) - std::bit_cast<std::uint32_t>(before));
  out.VarInt(change);
}

void WritePositionChange(ByteWriter& out, Vector3 now, Vector3 before) {
  WriteBitsChange(out, now.x, before.x);
  WriteBitsChange(out, now.y, before.y);
}

}  // namespace

void InputFrameEncoder::Reset() {
  nameCount_ = 0;
  namesWritten_ = 0;
  pendingCount_ = 0;
  nameOverflow_ = false;
  first_ = true;
  seconds_ = 0;
  pointer_ = {};
  touchCount_ = 0;
  keys_.reset();
  stickX_ = stickY_ = 0;
  screenWidth_ = screenHeight_ = 0;
}

int InputFrameEncoder::Intern(std::string_view name) {
  for (int i = 0; i < nameCount_; ++i) {
    if (names_[static_cast<std::size_t>(i)].View() == name) return i;
  }
  if (nameCount_ == kMaxNames || name.size() > kMaxNameLength) {
    nameOverflow_ = true;
    return -1;
  }
  Name& slot = names_[static_cast<std::size_t>(nameCount_)];
  std::copy(name.begin(), name.end(), slot.text.begin());
  slot.length = static_cast<std::uint8_t>(name.size());
  return nameCount_++;
}

void InputFrameEncoder::WriteName(int id, ByteWriter& out) {
  out.VarUint(static_cast<std::uint64_t>(id));
  if (id == namesWritten_) {
    out.String(names_[static_cast<std::size_t>(id)].View());
    ++namesWritten_;
  }
}

bool InputFrameEncoder::NotePress(std::string_view name) {
  const int id = Intern(name);
  if (id < 0 || pendingCount_ == kMaxPendingPresses) return false;
  pendingPresses_[static_cast<std::size_t>(pendingCount_++)] = id;
  return true;
}

bool InputFrameEncoder::Encode(double seconds, const Input& input, ByteWriter& out) {
  std::bitset<kMaxNames> keys;
  input.ForEachHeldKey([this, &keys](std::string_view name) {
    const int id = Intern(name);
    if (id >= 0) keys.set(static_cast<std::size_t>(id));
  });
  if (nameOverflow_) return false;

  const Input::PointerState pointer = input.Pointer();
  std::uint8_t pointerFlags = 0;
  if (first_ || pointer.held != pointer_.held) pointerFlags |= kPointerHeld;
  if (first_ || pointer.presses != pointer_.presses) pointerFlags |= kPointerPresses;
  if (first_ || pointer.releases != pointer_.releases) pointerFlags |= kPointerReleases;
  if (first_ || !SameBits(pointer.position, pointer_.position)) pointerFlags |= kPointerPosition;
  if (first_ || !SameBits(pointer.lastPress, pointer_.lastPress)) pointerFlags |= kPointerLastPress;
  if (first_ || !SameBits(pointer.lastRelease, pointer_.lastRelease)) pointerFlags |= kPointerLastRelease;

  bool touchesChanged = first_ || input.TouchCount() != touchCount_;
  for (int i = 0; i < input.TouchCount() && !touchesChanged; ++i) {
    const auto index = static_cast<std::size_t>(i);
    touchesChanged = input.TouchFinger(i) != fingers_[index] || !SameBits(input.TouchPosition(i), touches_[index]);
  }

  std::uint8_t flags = 0;
  if (first_ || std::bit_cast<std::uint64_t>(seconds) != std::bit_cast<std::uint64_t>(seconds_)) flags |= kTime;
  if (pointerFlags != 0) flags |= kPointer;
  if (touchesChanged) flags |= kTouches;
  if (keys != keys_) flags |= kKeys;
  if (first_ || !SameBits(input.StickX(), stickX_) || !SameBits(input.StickY(), stickY_)) flags |= kStick;
  if (first_ || input.ScreenWidth() != screenWidth_ || input.ScreenHeight() != screenHeight_) flags |= kScreen;
  if (pendingCount_ > 0) flags |= kPresses;
  out.U8(flags);

  if (flags & kTime) out.F64(seconds);
  if (flags & kPointer) {
    out.U8(static_cast<std::uint8_t>(pointerFlags | (pointer.held ? kPointerHeldValue : 0)));
    if (pointerFlags & kPointerPresses) out.VarUint(pointer.presses - pointer_.presses);
    if (pointerFlags & kPointerReleases) out.VarUint(pointer.releases - pointer_.releases);
    if (pointerFlags & kPointerPosition) WritePositionChange(out, pointer.position, pointer_.position);
    if (pointerFlags & kPointerLastPress) WritePositionChange(out, pointer.lastPress, pointer_.lastPress);
    if (pointerFlags & kPointerLastRelease) WritePositionChange(out, pointer.lastRelease, pointer_.lastRelease);
  }
  if (flags & kTouches) {
    touchCount_ = input.TouchCount();
    out.VarUint(static_cast<std::uint64_t>(touchCount_));
    for (int i = 0; i < touchCount_; ++i) {
      const auto index = static_cast<std::size_t>(i);
      fingers_[index] = input.TouchFinger(i);
      touches_[index] = input.TouchPosition(i);
      out.VarInt(fingers_[index]);
      out.F32(touches_[index].x);
      out.F32(touches_[index].y);
    }
  }
  // Before the keys: the names of presses were taken before this frame's new key names.
  if (flags & kPresses) {
    out.VarUint(static_cast<std::uint64_t>(pendingCount_));
    for (int i = 0; i < pendingCount_; ++i) WriteName(pendingPresses_[static_cast<std::size_t>(i)], out);
  }
  if (flags & kKeys) {
    const std::bitset<kMaxNames> changed = keys ^ keys_;
    out.VarUint(changed.count());
    // In the order of the names' numbers, so that a new name always comes right after the last.
    for (int id = 0; id < kMaxNames; ++id) {
      if (!changed.test(static_cast<std::size_t>(id))) continue;
      const bool down = keys.test(static_cast<std::size_t>(id));
      out.VarUint(static_cast<std::uint64_t>(id) << 1 | (down ? 1 : 0));
      if (id == namesWritten_) {
        out.String(names_[static_cast<std::size_t>(id)].View());
        ++namesWritten_;
      }
    }
  }
  if (flags & kStick) {
    out.F32(input.StickX());
    out.F32(input.StickY());
  }
  if (flags & kScreen) {
    out.VarUint(static_cast<std::uint64_t>(std::max(0, input.ScreenWidth())));
    out.VarUint(static_cast<std::uint64_t>(std::max(0, input.ScreenHeight())));
  }

  first_ = false;
  seconds_ = seconds;
  pointer_ = pointer;
  keys_ = keys;
  stickX_ = input.StickX();
  stickY_ = input.StickY();
  screenWidth_ = input.ScreenWidth();
  screenHeight_ = input.ScreenHeight();
  pendingCount_ = 0;
  return true;
}

}  // namespace ravelmoor
