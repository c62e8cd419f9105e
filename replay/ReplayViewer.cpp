/*
 * Shows a replay inside the running game and hands the game back afterwards. BeginAfterRun,
 * BeginFrom and BeginAlone each choose a way back and go through Begin, which keeps the game's
 * progress, flags, clock, random numbers and input before the player loads the run's scene.
 * ShownFrame then swaps the recorded input in while recorded frames play and the player's own back
 * after them. GoBack ends the viewing by the chosen way, and ShownFrame does nothing from then on.
 */
#include "replay/ReplayViewer.h"

#include <utility>

#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "persistence/SaveDataCodec.h"
#include "persistence/SaveLoad.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/content/ContentStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/host/AppServices.h"
#include "platform/ui/UiSystem.h"
#include "replay/PlaybackMode.h"
#include "replay/ReplayControls.h"
#include "screens/GameOverScreen.h"

namespace ravelmoor {
namespace {

constexpr const char* kControlsTemplate = "ReplayControls";
// Two minutes of frames at the game's rate: a long pause passes in a few shown frames.
constexpr int kPausedFramesPerShownFrame = 59 * 120;

}  // namespace

ReplayViewer::ReplayViewer(std::shared_ptr<const Replay> replay, std::string name)
    : player_(std::move(replay), std::move(name)) {}

// The afterword's bytes are copied, so they last until GoBack plays them, whatever becomes of
// their source.
std::string ReplayViewer::BeginAfterRun(Engine& engine, RunRecorder::Afterword afterword) {
  afterword_.assign(afterword.frames.begin(), afterword.frames.end());
  afterwordFrames_ = afterword.frameCount;
  return Begin(engine, WayBack::GameOverScreen);
}

std::string ReplayViewer::BeginFrom(Engine& engine, std::string scene) {
  returnScene_ = std::move(scene);
  return Begin(engine, WayBack::Scene);
}

std::string ReplayViewer::BeginAlone(Engine& engine, ReplaySpeed speed) {
  std::string problem = Begin(engine, WayBack::Quit);
  // Set after Begin, which puts the controls at normal speed.
  if (problem.empty()) {
    if (ReplayControls* controls = Controls()) controls->SetSpeed(speed);
  }
  return problem;
}

std::string ReplayViewer::Begin(Engine& engine, WayBack way) {
  way_ = way;
  // Looked up before anything is changed, so a missing template leaves the game as it was.
  const TemplateRef controls = engine.GetContent().GetTemplate(kControlsTemplate);
  if (!controls)
    return "the replay's controls cannot be shown: " + engine.GetContent().WhyNoTemplate(kControlsTemplate);
  const GameManager* game = GameManager::instance.Get();
  if (const SaveLoad* save = SaveLoad::instance.Get(); save && game)
    progress_ = SaveDataCodec::Encode(save->MakeRecord(*game));
  if (game) {
    // The values go in by position, so their order has to follow the fields of flags_;
    // PutProgressBack writes the same nine back.
    flags_ = {game->paused,           game->dead,        game->inGarge,     game->inCar,
              game->gameDifficulty,   game->selectedCar, game->selectedEnv, game->selectedGameMusic,
              game->thirdPersonCamera};
  }
  clock_ = engine.GetClock().Capture();
  random_ = engine.GetRandom().Capture();
  recordedInput_ = engine.GetInput();
  if (std::string problem = player_.Begin(engine); !problem.empty()) {
    // Playback mode tells the two kinds of failure apart: refused content never turned it on and
    // needs no undoing, while a failed load has already moved the clock.
    if (PlaybackMode::IsOn(engine)) {  // the scene did not load: the game goes on as it was
      PlaybackMode::End(engine);
      engine.GetClock().Restore(clock_);
    }
    return problem;
  }
  HideRunControls(engine, true);
  GameObject* shown = engine.GetWorld().Instantiate(controls);
  controls_.Reset(shown);
  if (ReplayControls* view = Controls()) {
    const GameManager* replayed = GameManager::instance.Get();
    view->SetView(replayed && replayed->thirdPersonCamera ? ReplayControls::View::ThirdPerson
                                                          : ReplayControls::View::Isometric);
    view->SetSpeed(ReplaySpeed::Normal);
    view->ShowFrame(0, player_.TotalSeconds());
    // Laid out from the start, so the controls can be found and pressed before the first frame.
    engine.GetUi().Layout(engine.GetInput().ScreenWidth(), engine.GetInput().ScreenHeight());
  } else {
    engine.GetLog().Error("the template \"" + std::string(kControlsTemplate) +
                          "\" has no ReplayControls on its top object; the replay plays without controls");
  }
  return {};
}

ReplayControls* ReplayViewer::Controls() const {
  GameObject* object = controls_.Get();
  return object ? object->GetComponent<ReplayControls>() : nullptr;
}

void ReplayViewer::ShownFrame(Engine& engine, double seconds) {
  if (done_) return;
  ReplayControls* controls = Controls();
  Input& input = engine.GetInput();
  if (controls) {
    controls->TakePlayerInput(input, static_cast<float>(seconds));
    if (controls->BackRequested()) {
      GoBack(engine);
      return;
    }
  }
  // The engine has one Input, so the two sides take turns in it. recordedInput_ carries the
  // recording's state from one shown frame to the next: a key it holds down stays down between
  // them, whatever the player presses.
  playerInput_ = input;
  input = recordedInput_;
  if (controls) controls->StepAside(true);
  PlayRecordedFrames(engine, seconds);
  recordedInput_ = input;
  if (controls) {
    controls->StepAside(false);
    controls->ShowFrame(player_.Seconds(engine), player_.TotalSeconds());
  }
  input = playerInput_;
}

void ReplayViewer::PlayRecordedFrames(Engine& engine, double seconds) {
  if (ReplayControls* controls = Controls()) {
    ReplayPace& pace = controls->Pace();
    // At half speed a shown frame of 0.02 s owes 0.01. One recorded frame of 0.02 s is played and
    // leaves -0.01, the next shown frame brings that to 0 and plays none, and the one after plays
    // again.
    pace.Owe(seconds);
    while (pace.FrameDue() && !player_.AtRunEnd()) {
      player_.StepFrame(engine);
      pace.Played(player_.FrameSeconds());
    }
  } else if (!player_.AtRunEnd()) {
    player_.StepFrame(engine);
  }
  PassPausedStretch(engine);
  if (player_.AtRunEnd() && !resultShown_) ShowRunResult();
}

// The run stood still while paused, and the pause screen and the settings are not the run: a
// paused stretch is passed at once (a long one over a few shown frames).
void ReplayViewer::PassPausedStretch(Engine& engine) {
  // These steps are not charged to the pace, so no debt is left from the pause. The limit is 7080
  // steps: a pause of 10000 frames is spread over two shown frames. The manager is asked again
  // each time, as a step can end the pause.
  for (int frames = 0; frames < kPausedFramesPerShownFrame && !player_.AtRunEnd(); ++frames) {
    const GameManager* game = GameManager::instance.Get();
    if (!game || !game->paused) return;
    player_.StepFrame(engine);
  }
}

// The recording ends as the game-over screen comes up, before its counts have run.
void ReplayViewer::ShowRunResult() {
  // Set before the screen is looked for, so this is tried once even if there is none.
  resultShown_ = true;
  const LevelManager* run = LevelManager::Instance.Get();
  const GameObject* screen = run ? run->gameOverScreen.Get() : nullptr;
  if (screen && screen->IsActiveInHierarchy()) {
    if (GameOverScreen* gameOver = screen->GetComponent<GameOverScreen>()) gameOver->ShowResult();
  }
}

// The run's own pause, camera, song and brake controls stay where the recorded taps find them,
// but the player's taps go to the replay's controls, so they are not drawn.
void ReplayViewer::HideRunControls(Engine& engine, bool hidden) {
  if (hidden) {
    for (std::size_t i = 0; i < kRunControls.size(); ++i)
      runControls_[i].Reset(engine.GetWorld().FindActiveByName(kRunControls[i]));
  }
  // Showing them again goes by the references kept when hiding, not by name; a control that is
  // gone by then is skipped.
  for (Ref<GameObject>& control : runControls_) {
    if (GameObject* object = control.Get()) engine.GetUi().SetUndrawn(*object, hidden);
    if (!hidden) control.Reset();
  }
}

void ReplayViewer::GoBack(Engine& engine) {
  done_ = true;
  HideRunControls(engine, false);
  Input& input = engine.GetInput();
  playerInput_ = input;
  switch (way_) {
    case WayBack::Quit:
      // Nothing is put back here, as the game is closing.
      engine.GetApp().Quit();
      return;
    case WayBack::GameOverScreen:
      if (GameObject* controls = controls_.Get()) {
        if (ReplayControls* view = Controls()) view->StepAside(true);
        engine.GetWorld().Destroy(*controls);
      }
      // The rest of the run goes on from the recording's own input. It has to be played before
      // PutProgressBack, which ends playback mode and with it the guard against saving.
      input = recordedInput_;
      player_.FinishNow(engine, afterword_, afterwordFrames_);
      PutProgressBack(engine);
      if (const LevelManager* run = LevelManager::Instance.Get()) {
        const GameObject* screen = run->gameOverScreen.Get();
        if (GameOverScreen* gameOver = screen ? screen->GetComponent<GameOverScreen>() : nullptr) gameOver->ShowBank();
      }
      break;
    case WayBack::Scene:
      PutProgressBack(engine);
      // Clock and random numbers go back before the load, so what wakes with the scene finds the
      // game's own values.
      engine.GetClock().Restore(clock_);
      engine.GetRandom().Restore(random_);
      if (!engine.GetWorld().LoadSceneNow(returnScene_)) {
        engine.GetLog().Error("after the replay, the scene \"" + returnScene_ + "\" does not load again");
      }
      break;
  }
  input = playerInput_;
  // The recording's taps, and the player's on the controls, are nobody's in the game.
  engine.GetUi().ForgetInputChanges();
}

void ReplayViewer::PutProgressBack(Engine& engine) {
  GameManager* game = GameManager::instance.Get();
  SaveLoad* save = SaveLoad::instance.Get();
  if (game && save && !progress_.empty()) {
    const SaveDecodeResult kept = SaveDataCodec::Decode(progress_);
    if (kept.data) save->ApplyRecord(*kept.data, *game);
  }
  // Only the return to a scene needs the flags from before the replay. On the game-over screen
  // they stay as the replayed run left them.
  if (game && way_ == WayBack::Scene) {
    game->paused = flags_.paused;
    game->dead = flags_.dead;
    game->inGarge = flags_.inGarge;
    game->inCar = flags_.inCar;
    game->gameDifficulty = flags_.gameDifficulty;
    game->selectedCar = flags_.selectedCar;
    game->selectedEnv = flags_.selectedEnv;
    game->selectedGameMusic = flags_.selectedGameMusic;
    game->thirdPersonCamera = flags_.thirdPersonCamera;
  }
  // Reached even when there was no progress to put back or it did not decode, so playback mode
  // does not outlast the replay.
  PlaybackMode::End(engine);
}

}  // namespace ravelmoor
