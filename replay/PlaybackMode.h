#pragma once

#include <cstdint>
#include <vector>

namespace ravelmoor {

class Engine;

// The game while a replay plays, set at its edges rather than checked in each component: the
// outside services post nothing, show no advert and report no score, the save sink keeps
// nothing and gives the progress the run began with, the player's settings and preferences come
// back as they were at the end (PlayerSettings), what the outside services answer waits for the
// player's own game (a reward earned just before is banked after), and the game asks for no
// other replay.
// What the replayed run banks stays in the replayed state; the viewer puts the player's own
// progress back on the way out.
class PlaybackMode {
 public:
  static void Begin(Engine& engine, std::vector<std::uint8_t> recordedSave);
  static void End(Engine& engine);
  static bool IsOn(Engine& engine);
};

}  // namespace ravelmoor
