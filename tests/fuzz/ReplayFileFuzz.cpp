#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/input/Input.h"
#include "platform/time/GameClock.h"
#include "replay/InputFrameDecoder.h"
#include "replay/ReplayFile.h"
#include "replay/StateHash.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

// What a playback does with an accepted replay, short of the game: the clock restored and run
// frame by frame with its physics steps, the input put together from each frame. A header that
// asks for more than a run (a clock that never stops stepping) shows here as a hang or as
// undefined behaviour.
void PlayIntoClockAndInput(const ravelmoor::Replay& replay) {
  using ravelmoor::GameClock;
  GameClock clock;
  clock.Restore(replay.start.clock);
  ravelmoor::Input input;
  ravelmoor::InputFrameDecoder frames(replay.frames, replay.frameCount);
  double seconds = 0;
  while (frames.Next()) {
    frames.ApplyTo(input);
    clock.BeginFrame(frames.Seconds());
    seconds += clock.UnscaledDeltaTime();
    const int steps = clock.TakePhysicsSteps();
    // A frame counts at most a third of a second: 16 steps, and one more the accumulator owed.
    if (steps > 17) Fail("a frame runs more physics steps than the longest frame may");
    for (int step = 0; step < steps; ++step) {
      clock.BeginPhysicsStep();
      clock.EndPhysicsStep();
    }
    clock.EndFrame();
  }
  if (!frames.Finished() || frames.FramesDecoded() != replay.frameCount) Fail("an accepted frame does not play");
  if (seconds > ravelmoor::ReplayFile::kMaxRunSeconds + 1) Fail("an accepted replay lasts longer than a replay may");
}

}  // namespace

// Any input: the reader must not crash, hang or over-allocate, and must say where it stopped.
// Accepted input: what we read we write back the same, and it plays within its budget.
// The last eight bytes are made the checksum of the rest, so mutations reach the reader behind it:
// a crafted file passes the checksum just so.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using ravelmoor::ReplayFile;
  std::vector<std::uint8_t> bytes(data, data + size);
  if (bytes.size() >= 8) {
    const std::uint64_t checksum = ravelmoor::StateHash::Of(std::span(bytes).first(bytes.size() - 8));
    for (int i = 0; i < 8; ++i)
      bytes[bytes.size() - 8 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(checksum >> (8 * i));
  }
  const ReplayFile::DecodeResult read = ReplayFile::Decode(bytes);
  if (!read.replay) {
    if (read.error.empty() || read.errorOffset > size) {
      std::fprintf(stderr, "rejected without a reason or past the end: offset %zu of %zu\n", read.errorOffset, size);
      std::abort();
    }
    return 0;
  }
  const std::vector<std::uint8_t> written = ReplayFile::Encode(*read.replay);
  const ReplayFile::DecodeResult reread = ReplayFile::Decode(written);
  if (!reread.replay) {
    std::fprintf(stderr, "our own replay is rejected at byte %zu: %s\n", reread.errorOffset, reread.error.c_str());
    std::abort();
  }
  if (ReplayFile::Encode(*reread.replay) != written) Fail("writing what we read back gives other bytes");
  PlayIntoClockAndInput(*read.replay);
  return 0;
}
