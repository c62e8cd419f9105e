#pragma once

#include <cstdint>
#include <string_view>

#include "autopilot/Autopilot.h"
#include "autopilot/JourneyAdvertWatch.h"
#include "autopilot/JourneyEnvironmentVisit.h"
#include "autopilot/JourneyGarageVisit.h"
#include "autopilot/JourneyMenuServices.h"
#include "game/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace ravelmoor {

class Button;
class Engine;

// The bot that plays the whole game, from the splash on: it accepts the privacy policy, presses
// play, drives (the driving bot), pauses and resumes once a run, waits for the game-over count
// and presses retry, and after every fourth run goes back to the main menu and plays from there.
// A run in which its vehicle is stalled for good (kGiveUpAfter) it leaves through the pause screen.
// At each visit to the main menu it first opens the settings and closes them, then goes to the
// garage and back, so every screen of the journey is pressed through; after every third run it
// goes shopping in the garage instead of looking (JourneyGarageVisit). Then it looks at the
// profile and, when it can afford a place, buys it and starts its next run there
// (JourneyEnvironmentVisit). It agrees to the consent form, closes adverts (watching a rewarded
// one to its end, one per game-over screen and one per garage visit when one is ready), and at
// each menu visit looks at the leaderboard; it signs in by hand once if it can.
// It presses as a player does: it finds the active, usable button by its object's name and taps
// the middle of its rectangle on screen, down in one frame and up in the next. Started in a run
// scene alone, it only drives, as the driving bot always did. At one game-over screen it watches
// the run's replay for a while: the orbit camera at 2x, then back.
class AutopilotJourney {
 public:
  // Seconds of game time into a run before the bot pauses, and of real time it stays paused.
  static constexpr double kPauseAfter = 6;
  static constexpr double kPauseLength = 1.5;
  static constexpr int kRunsBeforeTheMenu = 4;
  static constexpr double kPressAgainAfter = 2;   // real seconds before a tap that did nothing is repeated
  static constexpr int kReplayAtRun = 2;          // the run whose game-over screen's REPLAY it presses
  static constexpr int kReplayShownFrames = 180;  // how long it watches, in shown frames
  // Seconds of game time a vehicle may stand stalled before the bot gives the run up, as a
  // player would: the pause control, then restart (or the menu, when a menu visit is due).
  static constexpr double kGiveUpAfter = 20;
  // Real seconds a new menu scene is looked at before the first tap: what comes up over it in
  // its first frames (the consent form, the privacy notice) is seen before anything is pressed,
  // whichever frame each mode lays its buttons out in.
  static constexpr double kLookAtNewScene = 0.25;

  // In a scene named on the command line that turns out to be a run scene, it only drives.
  AutopilotJourney(std::uint64_t seed, bool namedScene);

  // Sets the pointer and keys for the coming frame.
  void DriveBeforeFrame(Engine& engine);

  int PausesTaken() const { return pausesTaken_; }
  int RunsGivenUp() const { return runsGivenUp_; }
  int PlacesBought() const { return places_.PlacesBought(); }

 private:
  // The active, usable button of that name with a laid-out rectangle, or null.
  static Button* FindButton(Engine& engine, std::string_view name);
  // Starts a tap on the button's middle; false while the pointer is still held for steering.
  bool Press(Engine& engine, Button& button);
  bool PressOnce(Engine& engine, std::string_view name);
  // For steps that check the effect of their last press themselves: no wait before a repeat.
  bool PressNow(Engine& engine, std::string_view name);
  void TapAt(Engine& engine, Vector3 point);
  bool ShopInTheGarage(Engine& engine);
  void NoticeRun(Engine& engine);
  bool LookingAtNewScene(Engine& engine);
  bool HandleRunScreens(Engine& engine);
  bool TryToPause(Engine& engine);
  bool TryToGiveUp(Engine& engine);
  bool TourTheMenu(Engine& engine);
  // True while a replay is watched: this frame was its.
  bool WatchReplay(Engine& engine);

  // The menu visit's look at the settings and the garage, step by step.
  enum class MenuTour { Settings, SettingsBack, Garage, Done };

  Autopilot driver_;
  JourneyAdvertWatch adverts_;
  JourneyAdvertWatch garageAdverts_;  // one rewarded advert per visit to the garage
  JourneyMenuServices menuServices_;
  bool namedScene_;
  bool wholeGame_ = true;
  bool started_ = false;
  bool tapHeld_ = false;         // a tap's press is down; its release comes next frame
  Ref<GameObject> lastPressed_;  // the last button tapped, and when
  double lastPressTime_ = 0;
  Ref<LevelManager> run_;
  MenuTour tour_ = MenuTour::Settings;
  JourneyGarageVisit garageVisit_;
  JourneyEnvironmentVisit places_;
  int runsSeen_ = 0;
  int pausesTaken_ = 0;
  int runsGivenUp_ = 0;
  bool givingUp_ = false;   // paused to leave this run
  bool pauseDone_ = false;  // this run's pause has been taken, or cannot be
  double runStart_ = 0;     // game time the run was first seen
  double pausedAt_ = -1;    // real time of the pause, while paused
  int straightFrames_ = 0;  // frames the driver has kept its hands off the controls
  bool replayPressed_ = false;
  bool backFromReplay_ = false;  // the run manager on screen next is the replayed copy of this run's
  int replayFrames_ = 0;
  int scenesSeen_ = 0;
  double sceneSeenAt_ = 0;  // real time the scene on screen was first seen
};

}  // namespace ravelmoor
