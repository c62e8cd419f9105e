/*
 * Writes each frame as the difference from last_, the input of the frame before. NotePress
 * collects button names between frames; Encode numbers the held keys, works out which parts
 * changed, writes the flags and then those parts in the order the decoder reads them, and finally
 * updates last_. Names share one table of numbers, and the text of a name goes out with the first
 * use of its number. Call Reset before a new run, and read that run with a new decoder.
 */
#include "replay/InputFrameEncoder.h"

#include <algorithm>
#include <bit>

#include "platform/core/ByteWriter.h"

namespace ravelmoor {
namespace {

using namespace input_frame;

// Compares bits, not values: 0 and -0 count as different, and a NaN equals itself, so playback
// gets exactly the recorded floats.
bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool SameBits(Vector3 a, Vector3 b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y); }

// The change of a float's bits: a pointer that moved a little changes its low bits only.
void WriteBitsChange(ByteWriter& out, float now, float before) {
  // Subtracted as unsigned, so it wraps instead of overflowing, and the decoder's addition wraps
  // back. Going from 1.0 to 0.0 gives -1065353216.
  const auto change =
      static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(now) - std::bit_cast<std::uint32_t>(before));
  out.VarInt(change);
}

void WritePositionChange(ByteWriter& out, Vector3 now, Vector3 before) {
  WriteBitsChange(out, now.x, before.x);
  WriteBitsChange(out, now.y, before.y);
}

}  // namespace

// An empty last_ is also what a new decoder starts from, so the first frame's differences mean the
// same on both sides. Old text may stay in names_, as nameCount_ bounds every lookup.
void InputFrameEncoder::Reset() {
  nameCount_ = 0;
  namesWritten_ = 0;
  pendingCount_ = 0;
  nameOverflow_ = false;
  first_ = true;
  last_ = {};
}

// A name's number is its place in the table. Known names are found first, so they still work when
// the table is full. A new name that does not fit, or is longer than 63 bytes, gives -1 and sets
// nameOverflow_, which makes Encode refuse until Reset.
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
  // namesWritten_ is the number of names the reader knows. A number equal to it is new to the
  // reader, so its text follows.
  if (id == namesWritten_) {
    out.String(names_[static_cast<std::size_t>(id)].View());
    ++namesWritten_;
  }
}

bool InputFrameEncoder::NotePress(std::string_view name) {
  const int id = Intern(name);
  // Also refuses when kMaxPendingPresses presses already wait for the next frame.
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
  // Held keys are numbered before anything is written, so a refused frame leaves neither bytes in
  // out nor a change in last_.
  if (nameOverflow_) return false;

  const Input::PointerState pointer = input.Pointer();
  std::uint8_t pointerFlags = 0;
  if (first_ || pointer.held != last_.pointer.held) pointerFlags |= kPointerHeld;
  if (first_ || pointer.presses != last_.pointer.presses) pointerFlags |= kPointerPresses;
  if (first_ || pointer.releases != last_.pointer.releases) pointerFlags |= kPointerReleases;
  if (first_ || !SameBits(pointer.position, last_.pointer.position)) pointerFlags |= kPointerPosition;
  if (first_ || !SameBits(pointer.lastPress, last_.pointer.lastPress)) pointerFlags |= kPointerLastPress;
  if (first_ || !SameBits(pointer.lastRelease, last_.pointer.lastRelease)) pointerFlags |= kPointerLastRelease;

  // With the counts equal, each finger is compared by its place; the same fingers in another order
  // count as a change.
  bool touchesChanged = first_ || input.TouchCount() != last_.touchCount;
  for (int i = 0; i < input.TouchCount() && !touchesChanged; ++i) {
    const auto index = static_cast<std::size_t>(i);
    touchesChanged =
        input.TouchFinger(i) != last_.fingers[index] || !SameBits(input.TouchPosition(i), last_.touches[index]);
  }

  // A frame equal to the one before, with no presses waiting, is a single zero byte.
  std::uint8_t flags = 0;
  if (first_ || std::bit_cast<std::uint64_t>(seconds) != std::bit_cast<std::uint64_t>(last_.seconds)) flags |= kTime;
  if (pointerFlags != 0) flags |= kPointer;
  if (touchesChanged) flags |= kTouches;
  // Needs no first_: last_.keys is empty after Reset, so a first frame without held keys has
  // nothing to tell.
  if (keys != last_.keys) flags |= kKeys;
  if (first_ || !SameBits(input.StickX(), last_.stickX) || !SameBits(input.StickY(), last_.stickY)) flags |= kStick;
  if (first_ || input.ScreenWidth() != last_.screenWidth || input.ScreenHeight() != last_.screenHeight)
    flags |= kScreen;
  if (pendingCount_ > 0) flags |= kPresses;
  out.U8(flags);

  if (flags & kTime) out.F64(seconds);
  if (flags & kPointer) {
    // The held bit is set whenever the pointer is down, but the reader looks at it only if
    // kPointerHeld is there too. A change of held state and press count alone, with the pointer
    // now down, gives 1 + 2 + 64 = 67.
    out.U8(static_cast<std::uint8_t>(pointerFlags | (pointer.held ? kPointerHeldValue : 0)));
    if (pointerFlags & kPointerPresses) out.VarUint(pointer.presses - last_.pointer.presses);
    if (pointerFlags & kPointerReleases) out.VarUint(pointer.releases - last_.pointer.releases);
    if (pointerFlags & kPointerPosition) WritePositionChange(out, pointer.position, last_.pointer.position);
    if (pointerFlags & kPointerLastPress) WritePositionChange(out, pointer.lastPress, last_.pointer.lastPress);
    if (pointerFlags & kPointerLastRelease) WritePositionChange(out, pointer.lastRelease, last_.pointer.lastRelease);
  }
  if (flags & kTouches) {
    last_.touchCount = input.TouchCount();
    out.VarUint(static_cast<std::uint64_t>(last_.touchCount));
    for (int i = 0; i < last_.touchCount; ++i) {
      const auto index = static_cast<std::size_t>(i);
      last_.fingers[index] = input.TouchFinger(i);
      last_.touches[index] = input.TouchPosition(i);
      out.VarInt(last_.fingers[index]);
      out.F32(last_.touches[index].x);
      out.F32(last_.touches[index].y);
    }
  }
  // Before the keys: the names of presses were taken before this frame's new key names.
  if (flags & kPresses) {
    out.VarUint(static_cast<std::uint64_t>(pendingCount_));
    for (int i = 0; i < pendingCount_; ++i) WriteName(pendingPresses_[static_cast<std::size_t>(i)], out);
  }
  if (flags & kKeys) {
    // Holds the keys that differ either way. If 0 and 2 were held and now 0 and 3 are, it has 2
    // and 3, written as 4 (2 up) and 7 (3 down).
    const std::bitset<kMaxNames> changed = keys ^ last_.keys;
    out.VarUint(changed.count());
    // In the order of the names' numbers, so that a new name always comes right after the last.
    for (int id = 0; id < kMaxNames; ++id) {
      if (!changed.test(static_cast<std::size_t>(id))) continue;
      const bool down = keys.test(static_cast<std::size_t>(id));
      out.VarUint(static_cast<std::uint64_t>(id) << 1 | (down ? 1 : 0));
      // The same rule as in WriteName, written out here because the number shares its value with
      // the down bit.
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
    // A negative size is written as 0, since the cast would make it a huge number.
    out.VarUint(static_cast<std::uint64_t>(std::max(0, input.ScreenWidth())));
    out.VarUint(static_cast<std::uint64_t>(std::max(0, input.ScreenHeight())));
  }

  // Done last, because the differences above are taken from the old values. The touches were
  // already stored while they were written.
  first_ = false;
  last_.seconds = seconds;
  last_.pointer = pointer;
  last_.keys = keys;
  last_.stickX = input.StickX();
  last_.stickY = input.StickY();
  last_.screenWidth = input.ScreenWidth();
  last_.screenHeight = input.ScreenHeight();
  pendingCount_ = 0;
  return true;
}

}  // namespace ravelmoor
