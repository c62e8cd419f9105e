#pragma once

#include <memory>
#include <string>

#include "platform/Engine.h"
#include "replay/ReplayPlayer.h"

namespace ravelmoor {

enum class ReplaySpeed { Half, Normal, Double, Quadruple };

// A replay watched inside the game: its own engine plays the recorded run while the game's
// engine waits untouched (the game-over screen stays as it was), at ½×, 1×, 2× or 4× of the
// recorded frames per shown frame. Closing the viewer is the way back.
class ReplayViewer {
 public:
  // `like` gives the content and data folders; the viewer's engine is silent. Null, with
  // `error` set, when the replay cannot play on this content.
  static std::unique_ptr<ReplayViewer> Open(const EngineConfig& like, std::shared_ptr<const Replay> replay,
                                            std::string name, std::string& error);

  Engine& GetEngine() { return *engine_; }
  const ReplayPlayer& Player() const { return player_; }
  ReplaySpeed Speed() const { return speed_; }
  void SetSpeed(ReplaySpeed speed) { speed_ = speed; }
  static float Factor(ReplaySpeed speed);
  // One shown frame: plays the recorded frames its speed owes (at ½× one every other call).
  // Returns how many it played.
  int Tick();
  bool Finished() const { return player_.Finished(); }

 private:
  ReplayViewer(std::unique_ptr<Engine> engine, std::shared_ptr<const Replay> replay, std::string name);

  std::unique_ptr<Engine> engine_;
  ReplayPlayer player_;
  ReplaySpeed speed_ = ReplaySpeed::Normal;
  float owed_ = 0;  // recorded frames owed to the shown ones
};

}  // namespace ravelmoor
