#include "autopilot/AutopilotJourney.h"

#include <cstdio>
#include <string>
#include <utility>

#include "game/GameManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/time/GameClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "replay/ReplayControls.h"

namespace ravelmoor {

AutopilotJourney::AutopilotJourney(std::uint64_t seed, bool namedScene) : driver_(seed), namedScene_(namedScene) {}

Button* AutopilotJourney::FindButton(Engine& engine, std::string_view name) {
  GameObject* object = engine.GetWorld().FindActiveByName(name);
  if (!object) return nullptr;
  Button* button = object->GetComponent<Button>();
  const RectTransform* rect = object->GetComponent<RectTransform>();
  if (!button || !rect || !button->IsActiveAndEnabled() || !button->interactable) return nullptr;
  const UiRect& screen = rect->ScreenRect();
  return screen.width > 0 && screen.height > 0 ? button : nullptr;
}

bool AutopilotJourney::Press(Engine& engine, Button& button) {
  Input& input = engine.GetInput();
  if (input.IsPointerHeld()) {  // a steering finger comes off first, a frame before the tap
    driver_.LetGo(engine);
    return false;
  }
  const UiRect& screen = button.Object().GetComponent<RectTransform>()->ScreenRect();
  input.PointerDown(screen.CenterX(), screen.CenterY());
  tapHeld_ = true;
  lastPressed_.Reset(&button.Object());
  lastPressTime_ = engine.GetClock().UnscaledTime();
  return true;
}

bool AutopilotJourney::PressOnce(Engine& engine, std::string_view name) {
  Button* button = FindButton(engine, name);
  if (!button) return false;
  // A tap that changed nothing is tried again after a while, as a player would.
  if (lastPressed_.Get() == &button->Object() && engine.GetClock().UnscaledTime() - lastPressTime_ < kPressAgainAfter) {
    return false;
  }
  Press(engine, *button);
  return true;
}

bool AutopilotJourney::PressNow(Engine& engine, std::string_view name) {
  Button* button = FindButton(engine, name);
  return button && Press(engine, *button);
}

void AutopilotJourney::TapAt(Engine& engine, Vector3 point) {
  engine.GetInput().PointerDown(point.x, point.y);
  tapHeld_ = true;
  lastPressed_.Reset();
  lastPressTime_ = engine.GetClock().UnscaledTime();
}

// True while the shopping trip has this frame; false when it is over and BACK may follow.
bool AutopilotJourney::ShopInTheGarage(Engine& engine) {
  const JourneyGarageVisit::Action action = garageVisit_.Step(engine);
  switch (action.kind) {
    case JourneyGarageVisit::Action::Kind::Press:
      PressNow(engine, action.button);
      return true;
    case JourneyGarageVisit::Action::Kind::Tap:
      TapAt(engine, action.point);
      return true;
    case JourneyGarageVisit::Action::Kind::Wait:
      return true;
    case JourneyGarageVisit::Action::Kind::Done:
      return false;
  }
  return false;
}

void AutopilotJourney::DriveBeforeFrame(Engine& engine) {
  if (!started_) {
    started_ = true;
    wholeGame_ = !(namedScene_ && LevelManager::Instance);
  }
  if (!wholeGame_) {
    driver_.DriveBeforeFrame(engine);
    return;
  }
  if (tapHeld_) {
    engine.GetInput().PointerUp();
    tapHeld_ = false;
    // The resume tap lets time run in this very frame, which the driver drives as if never paused.
    if (run_ && lastPressed_ && lastPressed_->Name() == "ResumeButton") driver_.DriveBeforeFrame(engine);
    return;
  }
  if (WatchReplay(engine)) return;
  NoticeRun(engine);
  const auto press = [this, &engine](std::string_view name) { return PressOnce(engine, name); };
  if (!run_ && LookingAtNewScene(engine)) return;
  if (adverts_.HandleAdvert(engine, press)) return;
  if (PressOnce(engine, "ConsentAgreeButton")) return;
  if (PressOnce(engine, "AcceptButton")) return;
  if (!run_) {
    // A menu: play from the main menu; any other screen leads back to it.
    if (menuServices_.Step(engine, press)) return;
    if (TourTheMenu(engine)) return;
    if (places_.Step(engine, press)) return;
    if (PressOnce(engine, "PlayButton")) return;
    const bool inGarage = engine.GetWorld().ActiveSceneName() == "Garage";
    if (inGarage && garageAdverts_.WatchOne(press)) return;
    if (inGarage && ShopInTheGarage(engine)) return;
    if (engine.GetWorld().ActiveSceneName() != "MainMenu") PressOnce(engine, "BackButton");
    return;
  }
  if (adverts_.WatchOne(press)) return;
  if (HandleRunScreens(engine)) return;
  if (TryToGiveUp(engine)) return;
  driver_.DriveBeforeFrame(engine);
  TryToPause(engine);
}

bool AutopilotJourney::LookingAtNewScene(Engine& engine) {
  const double now = engine.GetClock().UnscaledTime();
  if (const int loaded = engine.GetWorld().ScenesLoaded(); loaded != scenesSeen_) {
    scenesSeen_ = loaded;
    sceneSeenAt_ = now;
  }
  return now - sceneSeenAt_ < kLookAtNewScene;
}

void AutopilotJourney::NoticeRun(Engine& engine) {
  LevelManager* current = LevelManager::Instance.Get();
  if (current == run_.Get()) return;
  run_.Reset(current);
  if (std::exchange(backFromReplay_, false)) return;
  if (!current) return;
  tour_ = MenuTour::Settings;
  places_.StartVisit();
  menuServices_.NewVisit();
  adverts_.NewVisit();
  garageAdverts_.NewVisit();
  if (runsSeen_ > 0) driver_.StartNewRun();
  ++runsSeen_;
  pauseDone_ = false;
  givingUp_ = false;
  pausedAt_ = -1;
  straightFrames_ = 0;
  runStart_ = engine.GetClock().Time();
}

// True while the tour has this frame: a press made, or a screen still on its way.
bool AutopilotJourney::TourTheMenu(Engine& engine) {
  const bool inMenu = engine.GetWorld().ActiveSceneName() == "MainMenu";
  switch (tour_) {
    case MenuTour::Settings:
      if (!inMenu) return false;
      if (PressOnce(engine, "SettingsButton")) tour_ = MenuTour::SettingsBack;
      return true;
    case MenuTour::SettingsBack:
      if (PressOnce(engine, "BackButton")) tour_ = MenuTour::Garage;
      return true;
    case MenuTour::Garage:
      if (!inMenu) {
        tour_ = MenuTour::Done;  // in the garage: its BACK leads to the menu, and PLAY follows
        return false;
      }
      PressOnce(engine, "GarageButton");
      return true;
    case MenuTour::Done:
      return false;
  }
  return false;
}

// The replay's controls while they show: the orbit camera, 2x, a few seconds of watching, back.
bool AutopilotJourney::WatchReplay(Engine& engine) {
  Button* back = FindButton(engine, "ReplayBackButton");
  if (!back) return false;
  const ReplayControls* controls = engine.GetWorld().FindComponent<ReplayControls>();
  Button* step = nullptr;
  if (controls && controls->CurrentView() != ReplayControls::View::Orbit) {
    step = FindButton(engine, "ReplayCameraButton");
  } else if (controls && controls->Speed() != ReplaySpeed::Double) {
    step = FindButton(engine, "ReplaySpeed2Button");
  } else if (++replayFrames_ >= kReplayShownFrames) {
    step = back;
    backFromReplay_ = true;
  }
  if (step) Press(engine, *step);
  return true;
}

// The game-over count and the pause screen, while they show. True when this frame was theirs.
bool AutopilotJourney::HandleRunScreens(Engine& engine) {
  if (runsSeen_ == kReplayAtRun && !replayPressed_ && PressOnce(engine, "ReplayButton")) {
    replayPressed_ = true;
    return true;
  }
  const bool shopping = garageVisit_.DueAfterRun(runsSeen_);
  const bool backToMenu = shopping || runsSeen_ % kRunsBeforeTheMenu == 0;
  if (PressOnce(engine, backToMenu ? "MenuButton" : "RetryButton")) return true;
  if (FindButton(engine, "RetryButton")) return true;  // counting, or the press is on its way
  Button* resume = FindButton(engine, "ResumeButton");
  if (!resume) {
    pausedAt_ = -1;
    return false;
  }
  if (givingUp_) {
    PressOnce(engine, backToMenu ? "MainMenuButton" : "RestartButton");
    return true;
  }
  const double now = engine.GetClock().UnscaledTime();
  if (pausedAt_ < 0) pausedAt_ = now;
  if (now - pausedAt_ >= kPauseLength) PressOnce(engine, "ResumeButton");
  return true;
}

// True while the bot is leaving a stalled run: its hands come off the controls in one frame,
// the pause control is tapped in the next.
bool AutopilotJourney::TryToGiveUp(Engine& engine) {
  if (givingUp_ || driver_.StalledSeconds() < kGiveUpAfter) return false;
  if (GameManager::instance && GameManager::instance->dead) return false;
  Button* pause = FindButton(engine, "PauseButton");
  if (!pause) return false;
  if (engine.GetInput().IsPointerHeld() || driver_.BrakeHeld()) {
    driver_.LetGo(engine);
    return true;
  }
  Press(engine, *pause);
  const Vector3 at = driver_.StalledAt();
  char where[64];
  std::snprintf(where, sizeof where, " s at (%.1f, %.1f)", at.x, at.z);
  engine.GetLog().Info("autopilot: the vehicle has not got anywhere for " +
                       std::to_string(static_cast<int>(kGiveUpAfter)) + where + "; this run is given up");
  givingUp_ = true;
  ++runsGivenUp_;
  return true;
}

// Pauses in a frame in which the driver had, and keeps, its hands off the controls: the press
// lands in the top band or on the middle column, where a held pointer changes no steering, so
// the run goes on after the pause exactly as it would have without it.
bool AutopilotJourney::TryToPause(Engine& engine) {
  const bool handsOff = driver_.SteerHeld() == 0 && !driver_.BrakeHeld() && !engine.GetInput().IsPointerHeld();
  straightFrames_ = handsOff ? straightFrames_ + 1 : 0;
  if (pauseDone_ || engine.GetClock().Time() - runStart_ < kPauseAfter || straightFrames_ < 2) return false;
  pauseDone_ = true;
  if (GameManager::instance && GameManager::instance->dead) return false;  // the HUD has put the control away
  Button* pause = FindButton(engine, "PauseButton");
  if (!pause) {
    engine.GetLog().Info("autopilot: no usable \"PauseButton\" button in " + engine.GetWorld().ActiveSceneName() +
                         "; this run is not paused");
    return false;
  }
  Press(engine, *pause);
  ++pausesTaken_;
  return true;
}

}  // namespace ravelmoor
