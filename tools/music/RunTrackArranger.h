#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/music/Score.h"
#include "tools/music/ScoreWriter.h"

namespace ravelmoor {

// What a pursuit track is made of; the arranger turns it into a score with a four-bar intro
// and a looped body of sections. Patterns are one bar of sixteenths (see ScoreWriter).
struct RunTrackDesign {
  enum class Section { Verse, Chorus, Breakdown, Build, Bridge };
  struct Part {
    int program;
    int volume;
    int pan = 64;
    int reverb = 40;
    int chorus = 0;
    int octave = 0;
  };

  MusicTrack track;
  int tonic;
  std::array<int, 7> scale;
  std::uint32_t seed;

  int kit;  // the drum kit's program in the percussion bank
  Part bass, rhythm, pad, lead, arpeggio, stabs;

  std::string_view kick, snare, hat, chorusHat, halfKick, halfSnare;
  std::string_view verseBass, chorusBass, breakBass;
  std::string_view rhythmPattern, chorusRhythm, arpeggioPattern, stabPattern;

  std::vector<Harmony> introChords, verseChords, chorusChords, bridgeChords;  // one a bar, cycled
  std::string_view verseTune, chorusTune, bridgeTune;                         // repeated to fill

  std::vector<std::pair<Section, int>> body;  // the sections and their bars, in order
};

class RunTrackArranger {
 public:
  static Score Arrange(const RunTrackDesign& design);
};

}  // namespace ravelmoor
