#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/MusicTrack.h"

namespace ravelmoor {

// A piece of music as notes on General MIDI instruments, timed in sixteenth-note steps.
struct ScoreNote {
  int step;    // from the start of the piece
  int length;  // in steps, at least 1
  int key;     // MIDI note number
  int velocity;
};

struct ScorePart {
  std::string name;
  int channel = 0;  // 9 is the drum kit
  int program = 0;  // General MIDI program, 0 to 127
  int bank = 0;
  int volume = 100;  // controller 7
  int pan = 64;      // controller 10: 0 left, 64 centre, 127 right
  int reverb = 40;   // controller 91, the send to the hall
  int chorus = 0;    // controller 93
  int layer = 0;     // the stem it is rendered into, an index of the track's layerNames
  std::vector<ScoreNote> notes;
};

struct Score {
  MusicTrack track;
  std::vector<ScorePart> parts;
};

}  // namespace ravelmoor
