/*
 * Turns recorded frames back into input. Next reads one frame and changes in last_ only the parts
 * its flags name, checking the values as they come; ApplyTo then brings an Input to the whole of
 * last_. Presses are not applied there: they are handed out by Presses until the following Next.
 * The first failure ends the stream, since Finished is then true and Next returns false. Check
 * runs the same decoding over all the frames without an Input.
 */
#include "replay/InputFrameDecoder.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/time/GameClock.h"

namespace ravelmoor {
namespace {

using namespace input_frame;

// Screen coordinates, in pixels: a finger or pointer may be off the screen, but not this far.
constexpr float kMaxCoordinate = 1 << 20;

bool OnAnyScreen(float value) { return std::abs(value) <= kMaxCoordinate; }

float ChangedBits(ByteReader& in, float before) {
  const auto change = static_cast<std::uint32_t>(static_cast<std::int32_t>(in.VarInt()));
  // Undoes WriteBitsChange: the sum is unsigned and wraps, so a change of either sign gives back
  // the exact bits. From 100.0 (0x42C80000) a change of 65536 gives 0x42C90000, which is 100.5.
  const float value = std::bit_cast<float>(std::bit_cast<std::uint32_t>(before) + change);
  // The bits can also come out as NaN; it fails the comparison in OnAnyScreen and is refused with
  // the rest.
  if (in.Ok() && !OnAnyScreen(value)) in.Fail("a pointer position that is not a point on a screen");
  return value;
}

Vector3 ChangedPosition(ByteReader& in, Vector3 before) {
  const float x = ChangedBits(in, before.x);
  const float y = ChangedBits(in, before.y);
  return {x, y, 0};
}

constexpr int kMaxScreenSide = 1 << 16;

}  // namespace

InputFrameDecoder::Problem InputFrameDecoder::Check(std::span<const std::uint8_t> frames, std::uint32_t frameCount,
                                                    std::size_t baseOffset, double maxSeconds) {
  InputFrameDecoder decoder(frames, frameCount, baseOffset);
  double seconds = 0;
  while (!decoder.Finished()) {
    // Taken before the frame is read, so that the message about the length points to the frame's
    // start and not past its end.
    const std::size_t at = decoder.reader_.Offset();
    if (!decoder.Next()) break;
    seconds += std::min(decoder.Seconds(), GameClock::kMaximumDeltaTime);
    if (seconds > maxSeconds) {
      return {"frame " + std::to_string(decoder.decoded_) + " runs past " +
                  std::to_string(static_cast<long long>(maxSeconds)) + " seconds, longer than a replay may last",
              at};
    }
  }
  if (!decoder.reader_.Ok()) return {decoder.reader_.Error(), decoder.reader_.ErrorOffset()};
  // The frame count and the bytes must run out together: reading all the frames is not enough if
  // something is left over.
  if (!decoder.reader_.AtEnd()) {
    return {std::to_string(decoder.reader_.Remaining()) + " bytes after the last of " + std::to_string(frameCount) +
                " frames",
            decoder.reader_.Offset()};
  }
  return {};
}

InputFrameDecoder::InputFrameDecoder(std::span<const std::uint8_t> frames, std::uint32_t frameCount,
                                     std::size_t baseOffset)
    : reader_(frames, baseOffset), frameCount_(frameCount) {}

// Names, last_ and the count of decoded frames stay, as the new frames refer to them. With 100
// frames decoded and 50 more given, the end moves to 150. Frames still unread in the old span are
// dropped, and a failed decoder stays failed.
void InputFrameDecoder::Continue(std::span<const std::uint8_t> frames, std::uint32_t frameCount) {
  if (!reader_.Ok()) return;
  reader_ = ByteReader(frames, 0);
  frameCount_ = decoded_ + frameCount;
}

// Numbers are given out in order of first use. With two names known, 0 and 1 are looked up, 2
// reads a new name from the stream, and 3 fails because name 2 has not been given yet.
std::string InputFrameDecoder::ReadName(std::uint64_t id) {
  if (id < names_.size()) return names_[id];
  if (id != names_.size()) {
    reader_.Fail("name " + std::to_string(id) + " is used before name " + std::to_string(names_.size()));
    return {};
  }
  if (names_.size() == static_cast<std::size_t>(kMaxNames)) {
    reader_.Fail("more than " + std::to_string(kMaxNames) + " names");
    return {};
  }
  std::string name = reader_.String("name", kMaxNameLength);
  if (reader_.Ok() && name.empty()) reader_.Fail("an empty name");
  names_.push_back(name);
  return name;
}

bool InputFrameDecoder::Next() {
  if (Finished()) return false;
  ByteReader& in = reader_;
  // Presses belong to one frame only, unlike the input in last_, which carries over.
  presses_.clear();
  const std::uint8_t flags = in.U8();
  if (in.Ok() && (flags & ~kAllFlags) != 0) in.Fail("frame " + std::to_string(decoded_ + 1) + " has unknown flags");
  // The parts in this mask have no earlier frame to take their values from. Touches, keys and
  // presses may be left out, since they start out empty.
  if (in.Ok() && decoded_ == 0 &&
      (flags & (kTime | kPointer | kStick | kScreen)) != (kTime | kPointer | kStick | kScreen)) {
    in.Fail("the first frame does not give the whole input");
  }
  if (flags & kTime) {
    last_.seconds = in.F64();
    // Check adds these times up: a NaN would make its limit test false for good, and a negative
    // time would take seconds off the total.
    if (in.Ok() && !(std::isfinite(last_.seconds) && last_.seconds >= 0))
      in.Fail("a frame time that is not a number of seconds");
  }
  if (flags & kPointer) {
    const std::uint8_t pointerFlags = in.U8();
    if (in.Ok() && (pointerFlags & ~(kAllPointerFlags | kPointerHeldValue)) != 0)
      in.Fail("a pointer change with unknown flags");
    // The held state is a value of its own, while the two counts below come as increases and the
    // positions as changes of bits. The order of these reads must stay that of Encode.
    if (pointerFlags & kPointerHeld) last_.pointer.held = (pointerFlags & kPointerHeldValue) != 0;
    if (pointerFlags & kPointerPresses) last_.pointer.presses += static_cast<std::uint32_t>(in.VarUint());
    if (pointerFlags & kPointerReleases) last_.pointer.releases += static_cast<std::uint32_t>(in.VarUint());
    if (pointerFlags & kPointerPosition) last_.pointer.position = ChangedPosition(in, last_.pointer.position);
    if (pointerFlags & kPointerLastPress) last_.pointer.lastPress = ChangedPosition(in, last_.pointer.lastPress);
    if (pointerFlags & kPointerLastRelease) last_.pointer.lastRelease = ChangedPosition(in, last_.pointer.lastRelease);
  }
  if (flags & kTouches) {
    last_.touchCount = static_cast<int>(in.Count("touch", Input::kMaxTouches, 9));
    for (int i = 0; i < last_.touchCount && in.Ok(); ++i) {
      const auto index = static_cast<std::size_t>(i);
      last_.fingers[index] = in.VarInt();
      last_.touches[index].x = in.F32();
      last_.touches[index].y = in.F32();
      if (in.Ok() && !(OnAnyScreen(last_.touches[index].x) && OnAnyScreen(last_.touches[index].y)))
        in.Fail("a touch that is not a point on a screen");
    }
  }
  if (flags & kPresses) {
    const std::size_t count = in.Count("press", 64, 1);
    for (std::size_t i = 0; i < count && in.Ok(); ++i) presses_.push_back(ReadName(in.VarUint()));
  }
  if (flags & kKeys) {
    const std::size_t count = in.Count("key change", kMaxNames, 1);
    for (std::size_t i = 0; i < count && in.Ok(); ++i) {
      const std::uint64_t entry = in.VarUint();
      const std::uint64_t id = entry >> 1;
      // Called for its effect: it takes in a new name or fails on a number out of turn. After it
      // succeeds, id is below kMaxNames, so the set below cannot throw.
      ReadName(id);
      if (in.Ok()) last_.keys.set(static_cast<std::size_t>(id), (entry & 1) != 0);
    }
  }
  if (flags & kStick) {
    last_.stickX = in.F32();
    last_.stickY = in.F32();
    if (in.Ok() && !(std::abs(last_.stickX) <= 1 && std::abs(last_.stickY) <= 1))
      in.Fail("a stick beyond full deflection");
  }
  if (flags & kScreen) {
    const std::uint64_t width = in.VarUint();
    const std::uint64_t height = in.VarUint();
    // Checked before the casts, so the sizes of an accepted frame fit an int unchanged.
    if (in.Ok() && (width > kMaxScreenSide || height > kMaxScreenSide)) in.Fail("a screen larger than any display");
    last_.screenWidth = static_cast<int>(width);
    last_.screenHeight = static_cast<int>(height);
  }
  // A damaged frame is not counted, but last_ may already hold part of it, so ApplyTo is for use
  // after a Next that returned true.
  if (!in.Ok()) return false;
  ++decoded_;
  return true;
}

// Gives the first such key only, copied into stray. The caller releases it after the walk over the
// held keys has ended, then asks again until none is left.
bool InputFrameDecoder::FindStrayKey(const Input& input, std::string& stray) const {
  bool found = false;
  input.ForEachHeldKey([&](std::string_view key) {
    if (found) return;
    for (std::size_t id = 0; id < names_.size(); ++id) {
      if (names_[id] == key) return;  // held in this frame, or it would have been let go above
    }
    stray = key;
    found = true;
  });
  return found;
}

void InputFrameDecoder::ApplyTo(Input& input) const {
  input.RestorePointer(last_.pointer);
  // Touches are put down afresh each frame in the recorded order, so none is left over from
  // before.
  input.ReleaseAllTouches();
  for (int i = 0; i < last_.touchCount; ++i) {
    const auto index = static_cast<std::size_t>(i);
    input.TouchAt(last_.fingers[index], last_.touches[index].x, last_.touches[index].y);
  }
  // Only the keys that changed: a key held on from the frame before is not pressed again, so its
  // press count (which moves the focus, presses and cancels) comes out as it was recorded.
  for (std::size_t id = 0; id < names_.size(); ++id) {
    const bool held = last_.keys.test(id);
    if (input.IsKeyHeld(names_[id]) != held) input.SetKey(names_[id], held);
  }
  // Anything else holding a key in between lets go of it.
  for (std::string stray; FindStrayKey(input, stray);) input.SetKey(stray, false);
  input.SetStickX(last_.stickX);
  input.SetStickY(last_.stickY);
  input.SetScreenSize(last_.screenWidth, last_.screenHeight);
}

}  // namespace ravelmoor
