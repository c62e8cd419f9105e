#include "replay/ReplayPace.h"

#include <algorithm>
#include <string_view>

#include "platform/time/GameClock.h"

namespace ravelmoor {

float ReplayPace::Factor(ReplaySpeed speed) {
  switch (speed) {
    case ReplaySpeed::Half:
      return 0.5f;
    case ReplaySpeed::Normal:
      return 1;
    case ReplaySpeed::Double:
      return 2;
    case ReplaySpeed::Quadruple:
      return 4;
  }
  return 1;
}

bool ReplayPace::Parse(const char* text, ReplaySpeed& speed) {
  const std::string_view value = text;
  if (value == "0.5") {
    speed = ReplaySpeed::Half;
  } else if (value == "1") {
    speed = ReplaySpeed::Normal;
  } else if (value == "2") {
    speed = ReplaySpeed::Double;
  } else if (value == "4") {
    speed = ReplaySpeed::Quadruple;
  } else {
    // The caller's speed keeps its old value.
    return false;
  }
  return true;
}

int ReplayPace::Tick() {
  // At half speed owed_ reaches 0.5, then 1, so calls return 0, 1, 0, 1. The factors are exact in
  // binary, so nothing drifts.
  owed_ += Factor(speed_);
  const int frames = static_cast<int>(owed_);
  owed_ -= static_cast<float>(frames);
  return frames;
}

void ReplayPace::Owe(double seconds) { owedSeconds_ = std::min(owedSeconds_ + seconds * Factor(speed_), kMostOwed); }

// A frame is due once it is owed at all: the recording runs at most one frame ahead of the clock.
bool ReplayPace::FrameDue() const { return owedSeconds_ > GameClock::kTimeTolerance; }

}  // namespace ravelmoor
