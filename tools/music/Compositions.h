#pragma once

#include <optional>
#include <string_view>

#include "tools/music/Score.h"

namespace ravelmoor {

// The game's music, composed here as scores: the splash jingle, the menu theme, the three
// pursuit tracks and the game-over sting. Each piece's lengths come from kMusicTracks.
class Compositions {
 public:
  // The score of the piece named as its clip, or nothing for an unknown name.
  static std::optional<Score> For(std::string_view name);
  // How loud the piece is rendered (RMS of the samples, 0 to 1).
  static float LoudnessOf(std::string_view name);

  static Score IntroJingle();
  static Score MenuMusic();
  static Score RunMusicA();
  static Score RunMusicB();
  static Score RunMusicC();
  static Score GameOverSting();
};

}  // namespace ravelmoor
