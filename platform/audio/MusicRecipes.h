#pragma once

#include "platform/audio/ClipLibrary.h"

namespace ravelmoor {

// The game's music: a jingle and three looping tracks of drums, bass, chords and a tune, each
// written out bar by bar and synthesized. A track's length is a whole number of bars, so it
// loops on the beat.
class MusicRecipes {
 public:
  static constexpr double kIntroJingleSeconds = 2.6;
  static constexpr double kMenuMusicSeconds = 8 * 4 * 60.0 / 96;    // 8 bars at 96 beats a minute
  static constexpr double kRunMusicASeconds = 16 * 4 * 60.0 / 140;  // 16 bars at 140
  static constexpr double kRunMusicBSeconds = 12 * 4 * 60.0 / 120;  // 12 bars at 120

  static ClipSamples IntroJingle();
  static ClipSamples MenuMusic();
  static ClipSamples RunMusicA();
  static ClipSamples RunMusicB();
};

}  // namespace ravelmoor
