#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/GameStateFigures.h"
#include "app/GameTypes.h"
#include "app/RunReport.h"
#include "autopilot/Autopilot.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "persistence/SaveDataCodec.h"
#include "persistence/SaveLoad.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/content/ContentStore.h"
#include "platform/core/ByteWriter.h"
#include "platform/core/World.h"
#include "platform/host/AppServices.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/threads/MainThreadQueue.h"
#include "platform/threads/WorkerThread.h"
#include "platform/time/GameClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "replay/BestRunReplay.h"
#include "replay/InputFrameDecoder.h"
#include "replay/InputFrameEncoder.h"
#include "replay/OrbitView.h"
#include "replay/PlaybackMode.h"
#include "replay/ReplayControls.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayLibrary.h"
#include "replay/ReplayPace.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayViewer.h"
#include "replay/RunRecorder.h"
#include "replay/RunState.h"
#include "screens/GameOverScreen.h"
#include "tests/support/CommandRun.h"
#include "tests/support/TestFolder.h"
#include "vehicles/PlayerSpawner.h"

namespace ravelmoor::testing {
namespace {

using ::testing::HasSubstr;

// A pause control for the run screen, as the HUD's will be: buttons pressed by name.
// About 59 frames a second, never two alike, with one hitch longer than a frame may count.
double UnevenFrame(int frame) {
  if (frame == 400) return 0.5;
  return (1.0 / 59) * (1 + 0.45 * std::sin(frame * 0.7) + 0.1 * std::cos(frame * 2.3));
}
double EvenFrame(int) { return 1.0 / 59; }

// The game's state; a replay posts nothing to the outside services, so their figures stay out.
std::string StateOf(Engine& engine) {
  nlohmann::json state = nlohmann::json::parse(BuildRunReport(engine))["state"];
  state.erase("services");
  return state.dump();
}

// Runs on a copy of the shipped content, so tests can change it; the run pauses through the HUD's
// pause control and the pause screen's resume, pressed by name.
class ReplayTest : public ::testing::Test {
 protected:
  struct Recorded {
    std::shared_ptr<const Replay> replay;
    std::string state;  // the report's state when the recording ended
  };
  struct Press {
    double at;
    const char* name;
  };

  void SetUp() override {
    folder_ = FreshTestFolder("replay");
    content_ = folder_ / "content";
    std::filesystem::copy(RAVELMOOR_CONTENT_DIR, content_, std::filesystem::copy_options::recursive);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::unique_ptr<Engine> NewEngine(std::uint64_t seed) {
    auto engine = std::make_unique<Engine>(EngineConfig{content_, folder_ / "data", seed});
    engine->GetLog().SetStderrEnabled(false);
    engine->GetLog().AddSink([this](LogLevel level, std::string_view message) {
      if (level == LogLevel::Warning) warnings.emplace_back(message);
    });
    RegisterGameTypes(*engine);
    AddGameStateFigures(*engine);
    EXPECT_TRUE(engine->GetContent().LoadProject());
    return engine;
  }

  // The autopilot drives for `seconds` of frames as `frameTime` gives them, with presses by name.
  using FrameWatch = std::function<void(Engine&)>;

  Recorded Record(std::uint64_t seed, double seconds, double (*frameTime)(int), std::vector<Press> presses = {},
                  const FrameWatch& afterFrame = {}) {
    std::unique_ptr<Engine> engine = NewEngine(seed);
    EXPECT_TRUE(engine->GetWorld().LoadSceneNow("GameScene"));
    WorkerThread worker;
    RunRecorder recorder(*engine, worker, std::nullopt, seed, "test");
    Autopilot autopilot(seed);
    for (int frame = 0; engine->GetClock().UnscaledTime() < seconds; ++frame) {
      while (!presses.empty() && presses.front().at <= engine->GetClock().UnscaledTime()) {
        ScriptedInputEvent press;
        press.kind = ScriptedInputEvent::Kind::Press;
        press.name = presses.front().name;
        recorder.NotePress(press.name);
        ScriptedInput::Deliver(press, *engine);
        presses.erase(presses.begin());
      }
      autopilot.DriveBeforeFrame(*engine);
      recorder.BeforeFrame(frameTime(frame));
      engine->RunFrame(frameTime(frame));
      recorder.AfterFrame();
      if (afterFrame) afterFrame(*engine);
    }
    recorder.Finish();
    return {recorder.LastRun(), StateOf(*engine)};
  }

  struct Played {
    ReplayPlayer::Outcome outcome;
    std::string state;
  };
  Played Play(std::shared_ptr<const Replay> replay, const FrameWatch& afterFrame = {}) {
    std::unique_ptr<Engine> engine = NewEngine(replay->seed);
    ReplayPlayer player(replay, "test.replay");
    EXPECT_EQ(player.Begin(*engine), "");
    while (!player.Finished()) {
      player.StepFrame(*engine);
      if (afterFrame) afterFrame(*engine);
    }
    return {player.Result(), StateOf(*engine)};
  }

  std::filesystem::path folder_;
  std::filesystem::path content_;
  std::vector<std::string> warnings;
};

TEST_F(ReplayTest, UnevenFramesWithAPauseInThemReproduce) {
  const Recorded recorded = Record(3, 16, UnevenFrame, {{5, "PauseButton"}, {7.5, "ResumeButton"}});
  const Replay& replay = *recorded.replay;
  ASSERT_GT(replay.frameCount, 900u);
  // The pause held the game's time still for two and a half seconds.
  EXPECT_NEAR(replay.start.clock.unscaledTime, 0, 1e-12);
  EXPECT_EQ(replay.checkpoints.size(), 16u);  // 1 to 16 s, the last frame the last of them
  EXPECT_EQ(replay.checkpoints.back().frame, replay.frameCount - 1);
  EXPECT_GT(replay.final.score, 5);

  const Played played = Play(recorded.replay);
  EXPECT_TRUE(played.outcome.Reproduced()) << (warnings.empty() ? "" : warnings.front());
  EXPECT_EQ(played.outcome.frames, replay.frameCount);
  EXPECT_EQ(played.outcome.checked, 16);
  EXPECT_EQ(played.state, recorded.state);
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// The news tab's text at each change, with the run's time: presentation the replay does not
// record, so it shows the same only because the run it follows is the same.
struct HeadlineChange {
  std::string text;
  float score;
  bool operator==(const HeadlineChange&) const = default;
};

void PrintTo(const HeadlineChange& change, std::ostream* out) { *out << change.score << " \"" << change.text << "\""; }

TEST_F(ReplayTest, AReplayShowsTheSameHeadlinesAtTheSameTimes) {
  const auto noteHeadlines = [](std::vector<HeadlineChange>& changes) {
    return [&changes](Engine& engine) {
      const GameObject* headline = engine.GetWorld().Find("Canvas/HUD/NewsChannelTab/Headline");
      if (!headline || !LevelManager::Instance) return;
      const std::string& text = headline->GetComponent<Text>()->text;
      if (changes.empty() || changes.back().text != text) changes.push_back({text, LevelManager::Instance->score});
    };
  };
  std::vector<HeadlineChange> recorded, played;
  const Recorded run = Record(1, 20, UnevenFrame, {}, noteHeadlines(recorded));
  ASSERT_GE(recorded.size(), 4u) << "the place's news and the first milestones: " << ::testing::PrintToString(recorded);
  EXPECT_TRUE(Play(run.replay, noteHeadlines(played)).outcome.Reproduced());
  EXPECT_EQ(played, recorded);
}

TEST_F(ReplayTest, ThePauseIsInTheRecordedRun) {
  const Recorded recorded = Record(3, 9, EvenFrame, {{5, "PauseButton"}, {7.5, "ResumeButton"}});
  const Recorded unpaused = Record(3, 9, EvenFrame);
  EXPECT_NEAR(unpaused.replay->final.score - recorded.replay->final.score, 2.5, 0.1);
}

TEST_F(ReplayTest, TheFirstDivergingSecondIsReportedAndThePlaybackGoesOn) {
  const Recorded recorded = Record(5, 8, EvenFrame);
  struct Case {
    const char* what;
    void (*spoil)(Replay&);
    bool diverges;
    bool figuresMatch;
  };
  const Case cases[] = {
      {"a state hash at second 4", [](Replay& r) { r.checkpoints[3].hash ^= 1; }, true, true},
      {"the final cash", [](Replay& r) { r.final.cash += 1; }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    warnings.clear();
    auto spoilt = std::make_shared<Replay>(*recorded.replay);
    c.spoil(*spoilt);
    const Played played = Play(spoilt);
    EXPECT_FALSE(played.outcome.Reproduced());
    EXPECT_EQ(played.outcome.frames, spoilt->frameCount);  // played on to the end
    EXPECT_EQ(played.outcome.figuresMatch, c.figuresMatch);
    EXPECT_EQ(played.outcome.firstDivergence.has_value(), c.diverges);
    if (c.diverges) {
      EXPECT_NEAR(*played.outcome.firstDivergence, 4, 0.02);
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_THAT(warnings[0], HasSubstr("diverges from the recording at second 4."));
    }
  }
}

TEST_F(ReplayTest, OtherContentIsRefusedBeforeAnythingPlays) {
  const Recorded recorded = Record(2, 1, EvenFrame);
  std::ofstream(content_ / "templates/PoliceCar.json", std::ios::app) << "\n";
  std::unique_ptr<Engine> engine = NewEngine(2);
  ReplayPlayer player(recorded.replay, "old.replay");
  EXPECT_THAT(player.Begin(*engine), HasSubstr("old.replay: recorded with other content than is installed"));
  EXPECT_EQ(engine->GetWorld().ActiveSceneName(), "");
  EXPECT_FALSE(engine->GetApp().IsPlayback());
}

// Content whose files were reworked without changing what they build lists its earlier hashes,
// so that the players' replays go on playing; only the scene a hash was listed for is let in.
TEST_F(ReplayTest, EarlierContentListedAsBuildingTheSameStillPlays) {
  const Recorded recorded = Record(2, 1, EvenFrame);
  std::ofstream(content_ / "templates/PoliceCar.json", std::ios::app) << "\n";
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016" PRIx64, recorded.replay->contentHash);
  struct Case {
    const char* listedScene;
    bool plays;
  };
  for (const Case& listed : {Case{"GameScene", true}, Case{"SaltmarshDocks", false}}) {
    SCOPED_TRACE(listed.listedScene);
    std::ofstream(content_ / "data/EarlierContent.json")
        << R"({ "type": "EarlierContent", "revision": "test", "sameAsInstalled": [ { "scene": ")" << listed.listedScene
        << R"(", "contentHash": ")" << hash << R"(" } ] })";
    std::unique_ptr<Engine> engine = NewEngine(2);
    ReplayPlayer player(recorded.replay, "old.replay");
    const std::string refusal = player.Begin(*engine);
    if (!listed.plays) {
      EXPECT_THAT(refusal, HasSubstr("old.replay: recorded with other content than is installed"));
      continue;
    }
    ASSERT_EQ(refusal, "");
    while (!player.Finished()) player.StepFrame(*engine);
    EXPECT_TRUE(player.Result().Reproduced()) << "diverged at " << player.Result().firstDivergence.value_or(-1);
    EXPECT_EQ(StateOf(*engine), recorded.state);
  }
}

TEST_F(ReplayTest, ALaterRunOfTheSessionReproducesOnItsOwn) {
  std::unique_ptr<Engine> engine = NewEngine(8);
  ASSERT_TRUE(engine->GetWorld().LoadSceneNow("GameScene"));
  WorkerThread worker;  // before the recorder, which posts to it
  RunRecorder recorder(*engine, worker, std::nullopt, 8, "test");
  Autopilot autopilot(8);
  auto frame = [&] {
    autopilot.DriveBeforeFrame(*engine);
    recorder.BeforeFrame(1.0 / 59);
    engine->RunFrame(1.0 / 59);
    recorder.AfterFrame();
  };
  for (int i = 0; i < 59 * 3; ++i) frame();
  engine->GetWorld().LoadScene("GameScene");  // a retry
  frame();
  const std::shared_ptr<const Replay> first = recorder.LastRun();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->frameCount, 59u * 3);  // the frame that left the scene is not the run's
  for (int i = 0; i < 59 * 6; ++i) frame();
  recorder.Finish();
  const std::shared_ptr<const Replay> second = recorder.LastRun();
  ASSERT_NE(second, first);
  EXPECT_GT(second->start.clock.unscaledTime, 3);
  const std::string state = StateOf(*engine);
  // The run scene's singletons are the process's: one engine at a time.
  engine.reset();

  const Played played = Play(second);
  EXPECT_TRUE(played.outcome.Reproduced()) << ::testing::PrintToString(warnings);
  EXPECT_EQ(played.state, state);
}

// A run recorded on a first run plays back without the first-run hint, and sets nothing.
TEST_F(ReplayTest, AReplayNeverShowsTheFirstRunHint) {
  const Recorded recorded = Record(3, 2, EvenFrame);
  ASSERT_FALSE(SaveDataCodec::Decode(recorded.replay->start.saveRecord).data->tutorialComplete);
  std::unique_ptr<Engine> engine = NewEngine(recorded.replay->seed);
  ReplayPlayer player(recorded.replay, "test.replay");
  ASSERT_EQ(player.Begin(*engine), "");
  int framesWithTheHint = 0;
  while (!player.Finished()) {
    player.StepFrame(*engine);
    const GameObject* hint = engine->GetWorld().Find("Canvas/HUD/FirstRunHint");
    if (hint && hint->IsActiveInHierarchy()) ++framesWithTheHint;
  }
  EXPECT_EQ(framesWithTheHint, 0);
  EXPECT_TRUE(player.Result().Reproduced()) << ::testing::PrintToString(warnings);
}

// The game-over screen's REPLAY, as the app will run it: in the game's own engine (the run
// scene's singletons allow one engine at a time), watched at 2x, then the way back plays out
// the rest at once and puts the progress back: the game is where it was.
TEST_F(ReplayTest, TheRunJustLostPlaysInTheGameAndTheWayBackLeavesItAsItWas) {
  std::unique_ptr<Engine> engine = NewEngine(6);
  ASSERT_TRUE(engine->GetWorld().LoadSceneNow("GameScene"));
  WorkerThread worker;
  RunRecorder recorder(*engine, worker, std::nullopt, 6, "test");
  Autopilot autopilot(6);
  for (int frame = 0; frame < 59 * 150 && (frame == 0 || recorder.Recording()); ++frame) {
    autopilot.DriveBeforeFrame(*engine);
    recorder.BeforeFrame(1.0 / 59);
    engine->RunFrame(1.0 / 59);
    recorder.AfterFrame();
  }
  ASSERT_FALSE(recorder.Recording()) << "the run did not end";
  const std::string gameOver = StateOf(*engine);
  ASSERT_THAT(gameOver, HasSubstr("\"gameOver\":true"));
  SaveLoad& save = *SaveLoad::instance.Get();
  const std::vector<std::uint8_t> progress = SaveDataCodec::Encode(save.MakeRecord(*GameManager::instance.Get()));

  ReplayPlayer player(recorder.LastRun(), "the run just lost");
  ASSERT_EQ(player.Begin(*engine), "");
  ReplayPace pace;
  pace.SetSpeed(ReplaySpeed::Double);
  for (int shown = 0; shown < 59 * 5; ++shown) {
    for (int frame = pace.Tick(); frame > 0; --frame) player.StepFrame(*engine);
  }
  EXPECT_NEAR(player.Seconds(*engine), 10, 0.05);
  player.FinishNow(*engine);
  EXPECT_TRUE(player.Result().Reproduced()) << ::testing::PrintToString(warnings);

  save.ApplyRecord(*SaveDataCodec::Decode(progress).data, *GameManager::instance.Get());
  PlaybackMode::End(*engine);
  EXPECT_EQ(StateOf(*engine), gameOver);
}

// A key held over many frames is one press, in the recording and in its playback: Escape held
// for half a second pauses once (and, held again later, resumes once), it does not toggle the
// pause every frame.
TEST_F(ReplayTest, AKeyHeldOverManyFramesIsPressedOnceInThePlayback) {
  std::unique_ptr<Engine> engine = NewEngine(5);
  ASSERT_TRUE(engine->GetWorld().LoadSceneNow("GameScene"));
  WorkerThread worker;
  RunRecorder recorder(*engine, worker, std::nullopt, 5, "test");
  Autopilot autopilot(5);
  bool pausedMidway = false;
  for (int frame = 0; frame < 59 * 6; ++frame) {
    if (frame == 120 || frame == 240) engine->GetInput().SetKey("Escape", true);
    if (frame == 150 || frame == 270) engine->GetInput().SetKey("Escape", false);
    autopilot.DriveBeforeFrame(*engine);
    recorder.BeforeFrame(1.0 / 59);
    engine->RunFrame(1.0 / 59);
    recorder.AfterFrame();
    if (frame == 200) pausedMidway = GameManager::instance->paused;
  }
  ASSERT_TRUE(pausedMidway);
  ASSERT_FALSE(GameManager::instance->paused);
  recorder.Finish();
  const std::shared_ptr<const Replay> replay = recorder.LastRun();
  const std::string state = StateOf(*engine);
  engine.reset();

  const Played played = Play(replay);
  EXPECT_TRUE(played.outcome.Reproduced()) << ::testing::PrintToString(warnings);
  EXPECT_EQ(played.state, state);
}

// The game-over screen as the player reads it.
struct GameOverLook {
  std::string score, cash, bank;
  bool newBest = false;
  bool retry = false, menu = false, replay = false;
  bool operator==(const GameOverLook&) const = default;
};
void PrintTo(const GameOverLook& look, std::ostream* out) {
  *out << look.score << " | " << look.cash << " | " << look.bank << (look.newBest ? " | new best" : "")
       << " | usable:" << (look.retry ? " retry" : "") << (look.menu ? " menu" : "") << (look.replay ? " replay" : "");
}
GameOverLook LookOf() {
  const GameObject* screen = LevelManager::Instance ? LevelManager::Instance->gameOverScreen.Get() : nullptr;
  const GameOverScreen* gameOver = screen ? screen->GetComponent<GameOverScreen>() : nullptr;
  if (!gameOver || !screen->IsActiveInHierarchy()) return {};
  return {gameOver->scoreText->text,
          gameOver->cashText->text,
          gameOver->bankText->text,
          gameOver->newHighestScoreText->Object().IsActiveInHierarchy(),
          gameOver->retryButton->interactable,
          gameOver->menuButton->interactable,
          gameOver->replayButton->interactable};
}

// Every file of a folder with its bytes, to see that nothing was written.
std::map<std::string, std::string> FilesIn(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  if (!std::filesystem::exists(folder)) return files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().filename() != "ravelmoor.log") {
      files[entry.path().lexically_relative(folder).string()] = ReadWholeFile(entry.path());
    }
  }
  return files;
}

// A finger's tap on the middle of a laid-out control, between two shown frames.
void Tap(Engine& engine, ReplayViewer& viewer, const char* name) {
  const GameObject* object = engine.GetWorld().FindActiveByName(name);
  ASSERT_NE(object, nullptr) << name;
  const UiRect& rect = object->GetComponent<RectTransform>()->ScreenRect();
  ASSERT_GT(rect.width, 0) << name;
  engine.GetInput().PointerDown(rect.CenterX(), rect.CenterY());
  viewer.ShownFrame(engine, 1.0 / 59);
  engine.GetInput().PointerUp();
  viewer.ShownFrame(engine, 1.0 / 59);
}

// The game-over screen's REPLAY, pressed by name as a player's tap would: the run plays from its
// start with the replay's controls over it, nothing is saved meanwhile, and BACK leaves the game
// exactly where it stood before the press: the same labels, bank, best and usable buttons, the
// same state down to the physics, and the count does not bank a second time.
TEST_F(ReplayTest, TheReplayControlPlaysTheRunAndComesBackToTheScreenAsItStood) {
  std::unique_ptr<Engine> engine = NewEngine(6);
  ASSERT_TRUE(engine->GetWorld().LoadSceneNow("GameScene"));
  WorkerThread worker;
  RunRecorder recorder(*engine, worker, std::nullopt, 6, "test");
  Autopilot autopilot(6);
  auto frame = [&](bool drive) {
    if (drive) autopilot.DriveBeforeFrame(*engine);
    recorder.BeforeFrame(1.0 / 59);
    engine->RunFrame(1.0 / 59);
    recorder.AfterFrame();
  };
  for (int i = 0; i < 59 * 60 && (i == 0 || recorder.Recording()); ++i) frame(true);
  ASSERT_FALSE(recorder.Recording()) << "the run did not end";
  // The count runs up to the bank; the player lifts the steering finger.
  engine->GetInput().PointerUp();
  for (int i = 0; i < 59 * 10 && !LookOf().replay; ++i) frame(false);
  for (int i = 0; i < 30; ++i) frame(false);
  // The death's interstitial advert, if one was loaded, is closed as a player closes it.
  for (int i = 0; i < 59 * 10 && engine->GetWorld().FindActiveByName("AdvertCanvas"); ++i) {
    if (engine->GetWorld().FindActiveByName("CloseAdButton")) {
      engine->GetUi().PressButton("CloseAdButton");
    }
    frame(false);
  }
  const GameOverLook before = LookOf();
  ASSERT_TRUE(before.replay && before.retry && before.menu);
  const std::string state = StateOf(*engine);
  const std::uint64_t hash = RunState::Hash(*engine);
  const auto files = FilesIn(folder_ / "data");

  ScriptedInputEvent press;
  press.kind = ScriptedInputEvent::Kind::Press;
  press.name = "ReplayButton";
  recorder.NotePress(press.name);
  ScriptedInput::Deliver(press, *engine);
  frame(false);
  const std::optional<std::filesystem::path> request = engine->GetApp().TakeReplayRequest();
  ASSERT_TRUE(request.has_value());
  EXPECT_TRUE(request->empty());  // the run just lost

  ReplayViewer viewer(recorder.LastRun(), "the run just lost");
  ASSERT_EQ(viewer.BeginAfterRun(*engine, recorder.LastRunAfterword()), "");
  EXPECT_TRUE(engine->GetApp().IsPlayback());
  ASSERT_NE(viewer.Controls(), nullptr);
  EXPECT_EQ(LookOf(), GameOverLook{});  // the run plays from its start, the screen not yet shown
  for (const char* control : {"ReplayCameraButton", "ReplayCameraButton", "ReplaySpeed2Button"}) {
    ASSERT_EQ(engine->GetUi().PressButton(control), UiSystem::PressResult::Pressed) << control;
    viewer.ShownFrame(*engine, 1.0 / 59);
  }
  EXPECT_EQ(viewer.Controls()->CurrentView(), ReplayControls::View::Orbit);
  EXPECT_EQ(viewer.Controls()->Speed(), ReplaySpeed::Double);
  for (int shown = 0; shown < 59 * 3; ++shown) viewer.ShownFrame(*engine, 1.0 / 59);
  EXPECT_NEAR(viewer.Player().Seconds(*engine), 2.0 * (3 + 1.0 / 59) + 2.0 / 59, 0.05);
  EXPECT_EQ(viewer.Controls()->progressText->text.substr(0, 8), "00:06 / ");
  EXPECT_EQ(FilesIn(folder_ / "data"), files);

  ASSERT_EQ(engine->GetUi().PressButton("ReplayBackButton"), UiSystem::PressResult::Pressed);
  viewer.ShownFrame(*engine, 1.0 / 59);
  ASSERT_TRUE(viewer.Done());
  recorder.ResumeAfterPlayback();
  EXPECT_TRUE(viewer.Player().Result().Reproduced()) << ::testing::PrintToString(warnings);
  EXPECT_FALSE(engine->GetApp().IsPlayback());
  EXPECT_EQ(LookOf(), before);
  EXPECT_EQ(StateOf(*engine), state);
  EXPECT_EQ(RunState::Hash(*engine), hash);
  EXPECT_EQ(FilesIn(folder_ / "data"), files);
  // The game goes on from there: no second count, no second banking, no new run recorded.
  for (int i = 0; i < 59 * 3; ++i) frame(false);
  EXPECT_EQ(LookOf(), before);
  EXPECT_FALSE(recorder.Recording());
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// The controls, tapped as a finger does: each speed plays its share of recorded frames per shown
// frame and is then the one not usable; the camera control goes round the run's two chase cameras
// and the orbit, and the view follows the chosen one.
TEST_F(ReplayTest, TheSpeedAndCameraControlsDoWhatTheySay) {
  const Recorded recorded = Record(4, 8, EvenFrame);
  std::unique_ptr<Engine> engine = NewEngine(4);
  ReplayViewer viewer(recorded.replay, "test.replay");
  ASSERT_EQ(viewer.BeginAlone(*engine, ReplaySpeed::Normal), "");
  ReplayControls& controls = *viewer.Controls();
  viewer.ShownFrame(*engine, 1.0 / 59);  // the controls' first look at the input
  struct Speed {
    const char* button;
    ReplaySpeed speed;
    std::uint32_t framesPer8;
  };
  const Speed speeds[] = {{"ReplaySpeed4Button", ReplaySpeed::Quadruple, 32},
                          {"ReplaySpeedHalfButton", ReplaySpeed::Half, 4},
                          {"ReplaySpeed2Button", ReplaySpeed::Double, 16},
                          {"ReplaySpeed1Button", ReplaySpeed::Normal, 8}};
  for (const Speed& s : speeds) {
    SCOPED_TRACE(s.button);
    Tap(*engine, viewer, s.button);
    EXPECT_EQ(controls.Speed(), s.speed);
    for (const Speed& other : speeds) {
      const Button* button = engine->GetWorld().FindActiveByName(other.button)->GetComponent<Button>();
      EXPECT_EQ(button->interactable, other.speed != s.speed) << other.button;
    }
    const std::uint32_t from = viewer.Player().Result().frames;
    for (int shown = 0; shown < 8; ++shown) viewer.ShownFrame(*engine, 1.0 / 59);
    EXPECT_EQ(viewer.Player().Result().frames - from, s.framesPer8);
  }

  const Camera* view = controls.viewCamera.Get();
  const Camera* isometric = engine->GetWorld().Find("IsometricCamera")->GetComponent<Camera>();
  const Camera* thirdPerson = engine->GetWorld().Find("ThirdPersonCamera")->GetComponent<Camera>();
  EXPECT_EQ(Camera::Rendering(*engine), view);
  struct View {
    ReplayControls::View view;
    const char* label;
    const Camera* follows;
  };
  const View views[] = {{ReplayControls::View::ThirdPerson, "VIEW: CHASE", thirdPerson},
                        {ReplayControls::View::Orbit, "VIEW: ORBIT", nullptr},
                        {ReplayControls::View::Isometric, "VIEW: TOP", isometric}};
  ASSERT_EQ(controls.CurrentView(), ReplayControls::View::Isometric);
  for (const View& v : views) {
    SCOPED_TRACE(v.label);
    Tap(*engine, viewer, "ReplayCameraButton");
    EXPECT_EQ(controls.CurrentView(), v.view);
    EXPECT_EQ(controls.cameraLabel->text, v.label);
    const Vector3 at = view->GetTransform().Position();
    if (v.follows) {
      EXPECT_EQ(at, v.follows->GetTransform().Position());
      EXPECT_EQ(view->orthographic, v.follows->orthographic);
    } else {
      const Vector3 player = PlayerSpawner::instance->player->GetTransform().Position();
      EXPECT_NEAR((at - player - Vector3{0, OrbitView::kLookHeight, 0}).Length(), OrbitView::kDistance, 1e-3);
      EXPECT_FALSE(view->orthographic);
    }
  }
  // A drag beside the controls turns the orbit; one that begins on the controls does not.
  Tap(*engine, viewer, "ReplayCameraButton");
  Tap(*engine, viewer, "ReplayCameraButton");
  ASSERT_EQ(controls.CurrentView(), ReplayControls::View::Orbit);
  Input& input = engine->GetInput();
  const float yaw = controls.Orbit().Yaw();
  input.PointerDown(800, 500);
  viewer.ShownFrame(*engine, 1.0 / 59);
  input.PointerMove(800 + 1640 / 8.0f, 500);
  viewer.ShownFrame(*engine, 1.0 / 59);
  input.PointerUp();
  viewer.ShownFrame(*engine, 1.0 / 59);
  EXPECT_NEAR(controls.Orbit().Yaw(), std::fmod(yaw + 45, 360.0f), 0.01);
  input.PointerDown(40, 40);  // on the bar
  viewer.ShownFrame(*engine, 1.0 / 59);
  input.PointerMove(400, 40);
  viewer.ShownFrame(*engine, 1.0 / 59);
  input.PointerUp();
  viewer.ShownFrame(*engine, 1.0 / 59);
  EXPECT_NEAR(controls.Orbit().Yaw(), std::fmod(yaw + 45, 360.0f), 0.01);
  // Escape is the way back; alone, that ends the launch.
  input.SetKey("Escape", true);
  viewer.ShownFrame(*engine, 1.0 / 59);
  EXPECT_TRUE(viewer.Done());
  EXPECT_TRUE(engine->GetApp().IsQuitRequested());
}

// Watched in the game, the recording keeps up with the clock of the display, however fast it
// draws: one second shown is one second of the run at 1x, two at 2x.
TEST_F(ReplayTest, AReplayOnScreenKeepsUpWithTheClockAtEverySpeed) {
  const Recorded recorded = Record(4, 12, EvenFrame);
  struct Case {
    ReplaySpeed speed;
    double shownFrame;  // seconds of real time per shown frame
    double runSeconds;  // of the run after two seconds shown
  };
  const Case cases[] = {{ReplaySpeed::Normal, 1.0 / 30, 2},
                        {ReplaySpeed::Normal, 1.0 / 120, 2},
                        {ReplaySpeed::Double, 1.0 / 30, 4},
                        {ReplaySpeed::Quadruple, 1.0 / 20, 8},
                        {ReplaySpeed::Half, 1.0 / 30, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << ReplayPace::Factor(c.speed) << "x, shown frames of " << c.shownFrame << " s");
    std::unique_ptr<Engine> engine = NewEngine(4);
    ReplayViewer viewer(recorded.replay, "test.replay");
    ASSERT_EQ(viewer.BeginAlone(*engine, c.speed), "");
    const int shown = static_cast<int>(std::lround(2 / c.shownFrame));
    for (int frame = 0; frame < shown; ++frame) viewer.ShownFrame(*engine, c.shownFrame);
    EXPECT_NEAR(viewer.Player().Seconds(*engine), c.runSeconds, 1.0 / 59 + 1e-6);
  }
}

// The recording ends as the game-over screen comes up; a replay watched to its end shows that
// screen with the run's time and cash on it, not the labels the count would have started from.
TEST_F(ReplayTest, AReplayWatchedToItsEndShowsTheRunsResult) {
  const Recorded recorded = Record(6, 65, EvenFrame);
  ASSERT_TRUE(recorded.replay->final.dead) << "the run did not end";
  std::unique_ptr<Engine> engine = NewEngine(6);
  ReplayViewer viewer(recorded.replay, "test.replay");
  ASSERT_EQ(viewer.BeginAlone(*engine, ReplaySpeed::Quadruple), "");
  for (int shown = 0; shown < 59 * 30 && !viewer.Player().AtRunEnd(); ++shown) viewer.ShownFrame(*engine, 1.0 / 59);
  ASSERT_TRUE(viewer.Player().AtRunEnd());
  ASSERT_TRUE(viewer.Player().Result().Reproduced());
  const GameOverLook look = LookOf();
  EXPECT_EQ(look.score, GameManager::TimeDisplayUpdate(recorded.replay->final.score));
  EXPECT_EQ(look.cash, "Cash : " + std::to_string(recorded.replay->final.cash) + " $");
  viewer.ShownFrame(*engine, 1.0 / 59);
  EXPECT_EQ(LookOf(), look) << "the last frame stands";
}

// The profile's "Watch best run": asks for the data folder's best run, which plays in the game
// and comes back to the screen it was asked from, with the progress and the clock as they were.
TEST_F(ReplayTest, TheBestRunIsWatchedFromAnotherScreenAndTheWayBackReturnsToIt) {
  const Recorded recorded = Record(2, 3, EvenFrame);
  std::unique_ptr<Engine> engine = NewEngine(2);
  ASSERT_TRUE(engine->GetWorld().LoadSceneNow("MainMenu"));
  for (int i = 0; i < 30; ++i) engine->RunFrame(1.0 / 59);
  GameObject& profile = engine->GetWorld().CreateObject("Profile");
  BestRunReplay& best = profile.AddComponent<BestRunReplay>();
  EXPECT_FALSE(best.HasBestRun());
  best.WatchBestRun();
  EXPECT_FALSE(engine->GetApp().TakeReplayRequest().has_value());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("no best run has been kept yet"));
  warnings.clear();

  const ReplayLibrary library(ReplayLibrary::FolderIn(engine->GetApp().DataFolder()));
  std::filesystem::create_directories(library.Folder());
  ASSERT_EQ(ReplayFile::Write(library.BestPath(), *recorded.replay), "");
  ASSERT_TRUE(best.HasBestRun());
  best.WatchBestRun();
  const std::optional<std::filesystem::path> request = engine->GetApp().TakeReplayRequest();
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(*request, library.BestPath());

  const std::string menuState = StateOf(*engine);
  const double clock = engine->GetClock().UnscaledTime();
  ReplayFile::ReadResult read = ReplayFile::Read(*request);
  ASSERT_TRUE(read.replay) << read.error;
  ReplayViewer viewer(std::make_shared<const Replay>(std::move(*read.replay)), request->string());
  ASSERT_EQ(viewer.BeginFrom(*engine, "MainMenu"), "");
  EXPECT_EQ(engine->GetWorld().ActiveSceneName(), "GameScene");
  while (!viewer.Player().AtRunEnd()) viewer.ShownFrame(*engine, 1.0 / 59);
  EXPECT_TRUE(viewer.Player().Result().Reproduced()) << ::testing::PrintToString(warnings);
  for (int shown = 0; shown < 10; ++shown) viewer.ShownFrame(*engine, 1.0 / 59);  // the end stays on screen
  viewer.Controls()->Back();
  viewer.ShownFrame(*engine, 1.0 / 59);
  ASSERT_TRUE(viewer.Done());
  EXPECT_EQ(engine->GetWorld().ActiveSceneName(), "MainMenu");
  EXPECT_FALSE(engine->GetApp().IsPlayback());
  EXPECT_EQ(engine->GetClock().UnscaledTime(), clock);
  EXPECT_EQ(StateOf(*engine), menuState);
}

// best.replay is the run whose score the game took as its best: a longer run left by RESTART never
// was, so the shorter one that ended on the game-over screen is the best run.
TEST_F(ReplayTest, TheBestReplayIsTheRunWhoseScoreBecameTheBest) {
  std::unique_ptr<Engine> engine = NewEngine(4);
  ASSERT_TRUE(engine->GetWorld().LoadSceneNow("GameScene"));
  const ReplayLibrary library(ReplayLibrary::FolderIn(engine->GetApp().DataFolder()));
  std::shared_ptr<const Replay> abandoned, lost;
  {
    WorkerThread worker;  // before the recorder, which posts to it; done with its files when it goes
    RunRecorder recorder(*engine, worker, library, 4, "test");
    Autopilot autopilot(4);
    const auto frame = [&] {
      autopilot.DriveBeforeFrame(*engine);
      recorder.BeforeFrame(1.0 / 59);
      engine->RunFrame(1.0 / 59);
      recorder.AfterFrame();
    };
    const auto press = [&](const char* name) {
      ScriptedInputEvent event;
      event.kind = ScriptedInputEvent::Kind::Press;
      event.name = name;
      recorder.NotePress(name);
      ScriptedInput::Deliver(event, *engine);
      for (int i = 0; i < 5; ++i) frame();
    };
    while (engine->GetClock().UnscaledTime() < 6) frame();
    press("PauseButton");
    press("RestartButton");
    const double pressed = engine->GetClock().UnscaledTime();
    while (!recorder.LastRun() && engine->GetClock().UnscaledTime() < pressed + 3) frame();
    abandoned = recorder.LastRun();
    ASSERT_TRUE(abandoned);
    const double restarted = engine->GetClock().UnscaledTime();
    while (engine->GetClock().UnscaledTime() < restarted + 2) frame();
    GameManager::instance.Get()->dead = true;  // the car is wrecked
    while (recorder.Recording() && engine->GetClock().UnscaledTime() < restarted + 10) frame();
    lost = recorder.LastRun();
    ASSERT_NE(lost, abandoned);
    for (int i = 0; i < 30; ++i) frame();
  }
  ASSERT_FALSE(abandoned->final.dead);
  ASSERT_TRUE(lost->final.dead);
  ASSERT_GT(abandoned->final.score, lost->final.score);
  const ReplayFile::ReadResult best = ReplayFile::Read(library.BestPath());
  ASSERT_TRUE(best.replay) << best.error;
  EXPECT_EQ(best.replay->final.score, lost->final.score);
  EXPECT_EQ(ReplayFile::Encode(*best.replay), ReplayFile::Encode(*lost));
}

// An outside service's answer can arrive while a replay plays (a rewarded advert's reward, sent
// just before WATCH BEST RUN): it is for the player's game, so it waits for the way back instead
// of landing in the replayed run's progress, which the way back puts aside.
TEST_F(ReplayTest, ARewardThatArrivesDuringAReplayIsBankedAfterIt) {
  const Recorded recorded = Record(2, 3, EvenFrame);
  std::unique_ptr<Engine> engine = NewEngine(2);
  ASSERT_TRUE(engine->GetWorld().LoadSceneNow("MainMenu"));
  for (int i = 0; i < 30; ++i) engine->RunFrame(1.0 / 59);
  const double balance = GameManager::instance->totalCurrency;
  ReplayViewer viewer(recorded.replay, "best.replay");
  engine->GetMainThreadQueue().Post([] { GameManager::instance->FreeCoinsReward(); });
  ASSERT_EQ(viewer.BeginFrom(*engine, "MainMenu"), "");
  for (int shown = 0; shown < 59; ++shown) viewer.ShownFrame(*engine, 1.0 / 59);
  viewer.Controls()->Back();
  viewer.ShownFrame(*engine, 1.0 / 59);
  ASSERT_TRUE(viewer.Done());
  engine->RunFrame(1.0 / 59);
  EXPECT_EQ(GameManager::instance->totalCurrency, balance + 100);
}

TEST(OrbitViewTest, DragsKeysAndIdleTimeTurnIt) {
  struct Case {
    const char* what;
    void (*act)(OrbitView&);
    float yaw, pitch;
  };
  const Case cases[] = {
      {"a quarter of the width to the right",
       [](OrbitView& o) {
         o.Drag(0.25f, 0);
         o.Advance(0.1f);
       },
       90, 28},
      {"to the left, round past zero",
       [](OrbitView& o) {
         o.Drag(-0.125f, 0);
         o.Advance(0.1f);
       },
       315, 28},
      {"up tilts it down, no lower than its least",
       [](OrbitView& o) {
         o.Drag(0, 0.5f);
         o.Advance(0.1f);
       },
       0, OrbitView::kMinPitch},
      {"the right arrow for a second",
       [](OrbitView& o) {
         o.Turn(1, 1);
         o.Advance(1);
       },
       OrbitView::kKeyTurn, 28},
      {"left alone, still at first", [](OrbitView& o) { o.Advance(1); }, 0, 28},
      {"left alone for longer, turning slowly",
       [](OrbitView& o) {
         o.Advance(1);
         o.Advance(1);
       },
       OrbitView::kIdleTurn, 28},
      {"touched again, it waits again",
       [](OrbitView& o) {
         o.Advance(2);
         o.Drag(0, 0);
         o.Advance(0.1f);
         o.Advance(1);
       },
       2 * OrbitView::kIdleTurn, 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OrbitView orbit;
    const float start = orbit.Yaw();
    c.act(orbit);
    EXPECT_NEAR(std::fmod(orbit.Yaw() - start + 360, 360.0f), c.yaw, 1e-3);
    EXPECT_NEAR(orbit.Pitch(), c.pitch, 1e-3);
  }
  // Wherever it is, it looks at the point from its distance.
  OrbitView orbit;
  orbit.Drag(0.3f, -0.1f);
  const Vector3 target{5, 0, -7};
  const Vector3 eye = orbit.Position(target);
  const Vector3 look = target + Vector3{0, OrbitView::kLookHeight, 0};
  EXPECT_NEAR((eye - look).Length(), OrbitView::kDistance, 1e-3);
  const Vector3 forward = orbit.Rotation(target) * Vector3::Forward();
  const Vector3 toward = (look - eye).Normalized();
  EXPECT_NEAR(Vector3::Dot(forward, toward), 1, 1e-4);
}

TEST(ReplayPaceTest, EachSpeedPlaysItsShareOfRecordedFrames) {
  struct Case {
    ReplaySpeed speed;
    std::vector<int> ticks;
  };
  const Case cases[] = {{ReplaySpeed::Half, {0, 1, 0, 1, 0, 1}},
                        {ReplaySpeed::Normal, {1, 1, 1, 1, 1, 1}},
                        {ReplaySpeed::Double, {2, 2, 2, 2, 2, 2}},
                        {ReplaySpeed::Quadruple, {4, 4, 4, 4, 4, 4}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ReplayPace::Factor(c.speed));
    ReplayPace pace;
    pace.SetSpeed(c.speed);
    std::vector<int> ticks;
    for (std::size_t i = 0; i < c.ticks.size(); ++i) ticks.push_back(pace.Tick());
    EXPECT_EQ(ticks, c.ticks);
  }
  ReplaySpeed speed = ReplaySpeed::Normal;
  EXPECT_TRUE(ReplayPace::Parse("0.5", speed));
  EXPECT_EQ(speed, ReplaySpeed::Half);
  EXPECT_FALSE(ReplayPace::Parse("3", speed));
}

// Every kind of input change, frame after frame, comes back exactly as the engine saw it.
TEST(ReplayInputFramesTest, EveryInputChangeComesBackWhole) {
  struct Step {
    const char* what;
    void (*change)(Input&, InputFrameEncoder&);
  };
  const Step steps[] = {
      {"nothing", [](Input&, InputFrameEncoder&) {}},
      {"a tap within one frame",
       [](Input& in, InputFrameEncoder&) {
         in.PointerDown(10.25f, 20);
         in.PointerUp();
       }},
      {"a press held and moved",
       [](Input& in, InputFrameEncoder&) {
         in.PointerDown(400, 300);
         in.PointerMove(401.5f, 290);
       }},
      {"a second finger",
       [](Input& in, InputFrameEncoder&) {
         in.TouchAt(7, 1500, 100);
         in.TouchAt(-3, 12, 13);
       }},
      {"a finger lifted", [](Input& in, InputFrameEncoder&) { in.TouchUp(7); }},
      {"keys",
       [](Input& in, InputFrameEncoder&) {
         in.SetKey("Space", true);
         in.SetKey("Left", true);
       }},
      {"a key up, a new one down",
       [](Input& in, InputFrameEncoder&) {
         in.SetKey("Space", false);
         in.SetKey("Keypad Enter", true);
       }},
      {"the stick",
       [](Input& in, InputFrameEncoder&) {
         in.SetStickX(-0.35f);
         in.SetStickY(1);
       }},
      {"the screen", [](Input& in, InputFrameEncoder&) { in.SetScreenSize(820, 370); }},
      {"presses",
       [](Input&, InputFrameEncoder& e) {
         e.NotePress("VIEW");
         e.NotePress("Left");
       }},
      {"a release and a new press",
       [](Input& in, InputFrameEncoder&) {
         in.PointerUp();
         in.PointerDown(5, 6);
       }},
  };
  Input recorded;
  InputFrameEncoder encoder;
  std::vector<std::uint8_t> bytes;
  ByteWriter out(bytes);
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    steps[i].change(recorded, encoder);
    ASSERT_TRUE(encoder.Encode(0.015 + static_cast<double>(i % 3) * 0.001, recorded, out));
  }
  Input played;
  played.SetKey("Escape", true);  // whatever else reached it is replaced
  InputFrameDecoder decoder(bytes, static_cast<std::uint32_t>(std::size(steps)));
  Input expected;
  InputFrameEncoder unused;
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(steps[i].what);
    steps[i].change(expected, unused);
    ASSERT_TRUE(decoder.Next()) << decoder.Reader().Error();
    decoder.ApplyTo(played);
    EXPECT_EQ(decoder.Seconds(), 0.015 + static_cast<double>(i % 3) * 0.001);
    const Input::PointerState a = played.Pointer(), b = expected.Pointer();
    EXPECT_EQ(a.held, b.held);
    EXPECT_EQ(a.presses, b.presses);
    EXPECT_EQ(a.releases, b.releases);
    EXPECT_EQ(a.position.x, b.position.x);
    EXPECT_EQ(a.position.y, b.position.y);
    EXPECT_EQ(a.lastPress.x, b.lastPress.x);
    EXPECT_EQ(a.lastRelease.y, b.lastRelease.y);
    ASSERT_EQ(played.TouchCount(), expected.TouchCount());
    for (int t = 0; t < played.TouchCount(); ++t) {
      EXPECT_EQ(played.TouchFinger(t), expected.TouchFinger(t));
      EXPECT_EQ(played.TouchPosition(t).x, expected.TouchPosition(t).x);
    }
    for (const char* key : {"Space", "Left", "Keypad Enter", "Escape"})
      EXPECT_EQ(played.IsKeyHeld(key), expected.IsKeyHeld(key)) << key;
    EXPECT_EQ(played.StickX(), expected.StickX());
    EXPECT_EQ(played.StickY(), expected.StickY());
    EXPECT_EQ(played.ScreenWidth(), expected.ScreenWidth());
    if (std::string_view(steps[i].what) == "presses") {
      EXPECT_EQ(decoder.Presses(), (std::vector<std::string>{"VIEW", "Left"}));
    } else {
      EXPECT_TRUE(decoder.Presses().empty());
    }
  }
  EXPECT_TRUE(decoder.Finished());
}

}  // namespace
}  // namespace ravelmoor::testing
