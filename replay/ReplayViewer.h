#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/GameDifficulty.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/input/Input.h"
#include "platform/maths/Random.h"
#include "platform/time/GameClock.h"
#include "replay/ReplayPace.h"
#include "replay/ReplayPlayer.h"
#include "replay/RunRecorder.h"

namespace ravelmoor {

class Engine;
class ReplayControls;

// A replay watched in the running game, with its controls (ReplayControls) over it: each shown
// frame hands the player's input to the controls, then plays as many recorded frames as the
// speed asks with the recording's input in place of the player's. Nothing is saved or posted
// meanwhile (PlaybackMode), and the way back leaves the game as it was:
// - after a run (the game-over screen's REPLAY): the rest of the run and the frames recorded
//   after it play at once, so the game-over screen stands as it did before REPLAY was pressed;
//   the progress kept at the start is put back;
// - from another screen (the best run): the progress, the clock and the random numbers are put
//   back and that screen's scene loads again;
// - alone (`--replay` with a window): the game quits.
class ReplayViewer {
 public:
  enum class WayBack { GameOverScreen, Scene, Quit };

  ReplayViewer(std::shared_ptr<const Replay> replay, std::string name);

  // Each returns what is wrong, else empty; on an error the game is as it was.
  std::string BeginAfterRun(Engine& engine, RunRecorder::Afterword afterword);
  std::string BeginFrom(Engine& engine, std::string scene);
  std::string BeginAlone(Engine& engine, ReplaySpeed speed);

  // One shown frame of `seconds` of real time.
  void ShownFrame(Engine& engine, double seconds);
  // The way back has been taken (the controls' BACK, Escape, or the game's own end).
  bool Done() const { return done_; }
  WayBack Way() const { return way_; }

  ReplayPlayer& Player() { return player_; }
  const ReplayPlayer& Player() const { return player_; }
  // The controls on screen, or null.
  ReplayControls* Controls() const;

 private:
  std::string Begin(Engine& engine, WayBack way);
  void PlayRecordedFrames(Engine& engine, double seconds);
  void PassPausedStretch(Engine& engine);
  void ShowRunResult();
  void HideRunControls(Engine& engine, bool hidden);
  void GoBack(Engine& engine);
  void PutProgressBack(Engine& engine);

  static constexpr std::array<const char*, 4> kRunControls = {"PauseButton", "CameraButton", "SongButton", "Brake"};

  ReplayPlayer player_;
  WayBack way_ = WayBack::Quit;
  bool done_ = false;
  bool resultShown_ = false;
  std::array<Ref<GameObject>, kRunControls.size()> runControls_;
  Ref<GameObject> controls_;
  std::vector<std::uint8_t> afterword_;
  std::uint32_t afterwordFrames_ = 0;
  std::string returnScene_;
  // The game as it stood before the replay.
  std::vector<std::uint8_t> progress_;
  // The game state's flags and choices that the save record leaves out.
  struct Flags {
    bool paused = false;
    bool dead = false;
    bool inGarge = false;
    bool inCar = false;
    GameDifficulty gameDifficulty = GameDifficulty::None;
    int selectedCar = 0;
    int selectedEnv = 0;
    int selectedGameMusic = 0;
    bool thirdPersonCamera = false;
  };
  Flags flags_;
  GameClock::State clock_;
  Random::State random_;
  Input playerInput_;    // the player's input while a shown frame plays recorded ones
  Input recordedInput_;  // the recording's, between shown frames: each frame's changes follow on from it
};

}  // namespace ravelmoor
