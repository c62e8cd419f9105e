#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Autopilot.h"
#include "app/RunReport.h"
#include "game/GameManager.h"
#include "persistence/SaveDataCodec.h"
#include "persistence/SaveLoad.h"
#include "game/GameTypes.h"
#include "platform/AppServices.h"
#include "platform/ContentStore.h"
#include "platform/Engine.h"
#include "platform/GameClock.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/ScriptedInput.h"
#include "platform/WorkerThread.h"
#include "platform/World.h"
#include "replay/ByteWriter.h"
#include "replay/InputFrameDecoder.h"
#include "replay/InputFrameEncoder.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayLibrary.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayPace.h"
#include "replay/RunRecorder.h"
#include "tests/support/TestFolder.h"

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
    RegisterGameTypes(engine->GetTypes());
    AddGameStateFigures(*engine);
    EXPECT_TRUE(engine->GetContent().LoadProject());
    return engine;
  }

  // The autopilot drives for `seconds` of frames as `frameTime` gives them, with presses by name.
  Recorded Record(std::uint64_t seed, double seconds, double (*frameTime)(int), std::vector<Press> presses = {}) {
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
    }
    recorder.Finish();
    return {recorder.LastRun(), StateOf(*engine)};
  }

  struct Played {
    ReplayPlayer::Outcome outcome;
    std::string state;
  };
  Played Play(std::shared_ptr<const Replay> replay) {
    std::unique_ptr<Engine> engine = NewEngine(replay->seed);
    ReplayPlayer player(replay, "test.replay");
    EXPECT_EQ(player.Begin(*engine), "");
    while (!player.Finished()) player.StepFrame(*engine);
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
  engine->GetApp().EndPlayback();
  EXPECT_EQ(StateOf(*engine), gameOver);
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
      {"a tap within one frame", [](Input& in, InputFrameEncoder&) { in.PointerDown(10.25f, 20); in.PointerUp(); }},
      {"a press held and moved", [](Input& in, InputFrameEncoder&) { in.PointerDown(400, 300); in.PointerMove(401.5f, 290); }},
      {"a second finger", [](Input& in, InputFrameEncoder&) { in.TouchAt(7, 1500, 100); in.TouchAt(-3, 12, 13); }},
      {"a finger lifted", [](Input& in, InputFrameEncoder&) { in.TouchUp(7); }},
      {"keys", [](Input& in, InputFrameEncoder&) { in.SetKey("Space", true); in.SetKey("Left", true); }},
      {"a key up, a new one down", [](Input& in, InputFrameEncoder&) { in.SetKey("Space", false); in.SetKey("Keypad Enter", true); }},
      {"the stick", [](Input& in, InputFrameEncoder&) { in.SetStickX(-0.35f); in.SetStickY(1); }},
      {"the screen", [](Input& in, InputFrameEncoder&) { in.SetScreenSize(820, 370); }},
      {"presses", [](Input&, InputFrameEncoder& e) { e.NotePress("VIEW"); e.NotePress("Left"); }},
      {"a release and a new press", [](Input& in, InputFrameEncoder&) { in.PointerUp(); in.PointerDown(5, 6); }},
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
    for (const char* key : {"Space", "Left", "Keypad Enter", "Escape"}) EXPECT_EQ(played.IsKeyHeld(key), expected.IsKeyHeld(key)) << key;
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
