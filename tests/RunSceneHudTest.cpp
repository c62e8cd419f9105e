#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "garage/EnviornmentData.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Matrix4.h"
#include "platform/time/GameClock.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiSystem.h"
#include "police/PoliceSpawner.h"
#include "screens/CanvasHandler.h"
#include "screens/PursuitNews.h"
#include "tests/support/ScreenLayoutChecks.h"
#include "tests/support/ShippedGameScene.h"
#include "vehicles/PlayerSpawner.h"

namespace ravelmoor::testing {
namespace {

// The shipped run scene's HUD, tapped where a player's finger would land.
class RunSceneHudTest : public ShippedGameScene {
 protected:
  GameObject& Find(const std::string& path) {
    GameObject* object = GetWorld().Find(path);
    EXPECT_NE(object, nullptr) << path;
    return *object;
  }
  const std::string& Label(const std::string& path) { return Find(path).GetComponent<Text>()->text; }
  // A tap in the middle of the control, through the interface's hit test: nothing may cover it.
  void Tap(const std::string& path) {
    const UiRect rect = Find(path).GetComponent<RectTransform>()->ScreenRect();
    UiSystem& ui = GetEngine().GetUi();
    ASSERT_TRUE(ui.HandlePointer(UiSystem::PointerPhase::Down, rect.CenterX(), rect.CenterY())) << path;
    ASSERT_TRUE(ui.HandlePointer(UiSystem::PointerPhase::Up, rect.CenterX(), rect.CenterY())) << path;
  }
  // Whole pixels from the top of the screen to the bottom of the control.
  float DepthFromTop(const std::string& path) {
    const UiRect rect = Find(path).GetComponent<RectTransform>()->ScreenRect();
    return static_cast<float>(GetEngine().GetInput().ScreenHeight()) - rect.y;
  }
};

TEST_F(RunSceneHudTest, TheHudShowsTheRunAndItsControlsWork) {
  RunSeconds(2);
  // Refreshed within the last tenth of a second; the fixed-width text compares as the time does.
  const float score = LevelManager::Instance->score;
  EXPECT_LE(Label("Canvas/HUD/ScoreDisplayer/TimeText"), GameManager::TimeDisplayUpdate(score));
  EXPECT_GE(Label("Canvas/HUD/ScoreDisplayer/TimeText"), GameManager::TimeDisplayUpdate(score - 0.11f));
  EXPECT_EQ(Label("Canvas/HUD/ScoreDisplayer/CashText"), "Cash : 57");
  EXPECT_EQ(Label("Canvas/HUD/NewsChannelTab/Headline"),
            "Police chase a getaway car through Ravelmoor's market square");
  EXPECT_GT(Find("Canvas/HUD/ScoreDisplayer/HeatBar/HeatFill").GetComponent<Image>()->fillAmount, 0.05f);

  // Every control sits in the top band, where a held finger does not steer.
  for (const char* control : {"Canvas/HUD/PauseButton", "Canvas/HUD/CameraButton", "Canvas/HUD/SongButton"}) {
    EXPECT_LE(DepthFromTop(control), 200) << control;
  }

  Tap("Canvas/HUD/CameraButton");
  EXPECT_TRUE(GameManager::instance->thirdPersonCamera);
  EXPECT_TRUE(Find("ThirdPersonCamera").GetComponent<Camera>()->IsEnabled());
  EXPECT_EQ(Label("Canvas/HUD/CameraButton/Label"), "Camera#2");

  Tap("Canvas/HUD/SongButton");
  EXPECT_EQ(GameManager::instance->selectedGameMusic, 1);
  EXPECT_EQ(Label("Canvas/HUD/SongButton/Label"), "Song#2");

  Tap("Canvas/HUD/PauseButton");
  EXPECT_TRUE(GameManager::instance->paused);
  EXPECT_EQ(GetEngine().GetClock().TimeScale(), 0);
  EXPECT_TRUE(Find("Canvas/PauseScreen").IsActiveSelf());
  const float pausedAt = LevelManager::Instance->score;
  RunSeconds(1);
  EXPECT_EQ(LevelManager::Instance->score, pausedAt);
  EXPECT_TRUE(problems.empty()) << problems.front();
}

// Driving straight down the first street behind the third-person camera, the road 10 to 30 ahead
// of the vehicle shows below the time panel, not under it.
TEST_F(RunSceneHudTest, InTheThirdPersonViewTheRoadAheadShowsBelowTheTimePanel) {
  RunFrame();
  Tap("Canvas/HUD/CameraButton");
  RunSeconds(4.5);
  constexpr int kWidth = 1640, kHeight = 740;
  GetEngine().GetUi().BuildDrawList(kWidth, kHeight);
  const float panelBottom = Find("Canvas/HUD/ScoreDisplayer").GetComponent<RectTransform>()->ScreenRect().y;
  const Camera& camera = *Find("ThirdPersonCamera").GetComponent<Camera>();
  const Matrix4 toScreen = camera.ProjectionMatrix(static_cast<float>(kWidth) / kHeight) * camera.ViewMatrix();
  const Transform& vehicle = PlayerSpawner::instance->player->GetTransform();
  for (const float ahead : {10.0f, 20.0f, 30.0f}) {
    const Vector3 road = vehicle.Position() + vehicle.Forward() * ahead;
    const float fromBottom = (toScreen.TransformPoint(road).y + 1) * 0.5f * kHeight;
    EXPECT_LT(fromBottom, panelBottom) << ahead << " ahead shows " << kHeight - fromBottom
                                       << " px from the top; the panel reaches " << kHeight - panelBottom;
  }
  EXPECT_FALSE(GameManager::instance->dead);
}

struct TierCase {
  float heat;
  float score;
  const char* tier;
  const char* next;
  const char* inTier;
};

// The run stands still (paused, the time scale left at 1, so the HUD refreshes) while the heat is
// set along a run's course; heat only climbs, so the cases run in order in one run.
TEST_F(RunSceneHudTest, TheTierDisplayNamesTheTierTheSpawnerBringsItsNextThresholdAndTheTimeInIt) {
  RunFrame();
  GameManager::instance->paused = true;
  const TierCase cases[] = {
      {5, 5, "CARS", "VANS AT 12.5", "00:05:00"},
      {12.5f, 12.5f, "CARS", "VANS AT 12.5", "00:12:50"},  // exactly half: the ticks bring nothing yet
      {14, 14, "VANS", "ALL OUT AT 25", "00:01:50"},
      {25, 25, "ALL OUT", "MAX", "00:00:00"},
      {25, 61.5f, "ALL OUT", "MAX", "00:36:50"},  // the ceiling holds, the time at it runs on
  };
  LevelManager& run = *LevelManager::Instance.Get();
  for (const TierCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "heat " << c.heat << ", score " << c.score);
    run.heat = c.heat;
    run.score = c.score;
    RunSeconds(0.15);
    EXPECT_EQ(Label("Canvas/HUD/ScoreDisplayer/TierText"), c.tier);
    EXPECT_EQ(Label("Canvas/HUD/ScoreDisplayer/NextTierText"), c.next);
    EXPECT_EQ(Label("Canvas/HUD/ScoreDisplayer/TierTimeText"), c.inTier);
  }
  EXPECT_TRUE(problems.empty()) << problems.front();
}

// A designer's other ceiling moves every threshold with it, on the label and the meter's mark.
TEST_F(RunSceneHudTest, TheThresholdsFollowTheRunsCeiling) {
  LevelManager::Instance->maxHeat = 40;
  RunFrame();
  GameManager::instance->paused = true;
  RunSeconds(0.15);
  EXPECT_EQ(Label("Canvas/HUD/ScoreDisplayer/NextTierText"), "VANS AT 20");
  EXPECT_FLOAT_EQ(Find("Canvas/HUD/ScoreDisplayer/HeatBar/TierMark").GetComponent<RectTransform>()->anchorMin.x,
                  PoliceSpawner::TierHeat(VehicleType::Van, 40) / 40);
  LevelManager::Instance->heat = 30;
  RunSeconds(0.15);
  EXPECT_EQ(Label("Canvas/HUD/ScoreDisplayer/NextTierText"), "ALL OUT AT 40");
}

// The ticker's milestones, changed in place before the HUD starts: the news tab's text at every
// change, with the run's time when it came.
class RunSceneNewsTest : public RunSceneHudTest {
 protected:
  void SetUp() override {
    RunSceneHudTest::SetUp();
    news_ = static_cast<PursuitNews*>(GetEngine().GetContent().TryGetAsset("PursuitNews"));
    ASSERT_NE(news_, nullptr);
  }
  // Frame by frame until the run's time reaches `seconds`, noting each new headline.
  void RunUntil(float seconds) {
    while (LevelManager::Instance->score < seconds) {
      RunFrame();
      const std::string& shown = Label("Canvas/HUD/NewsChannelTab/Headline");
      if (seen.empty() || seen.back().first != shown) seen.emplace_back(shown, LevelManager::Instance->score);
    }
  }
  PursuitNews* news_ = nullptr;
  std::vector<std::pair<std::string, float>> seen;
};

TEST_F(RunSceneNewsTest, EachMilestoneShowsOnceInTurnAndTheNewsComesBackBetween) {
  const std::string place = "Police chase a getaway car through Ravelmoor's market square";
  news_->secondsShown = 1;
  news_->milestones = {{PursuitEvent::SecondsSurvived, 1, "One second"},
                       {PursuitEvent::CarsSpawned, 1, "First car"},
                       {PursuitEvent::SecondsSurvived, 3, "Three seconds"},
                       {PursuitEvent::SecondsSurvived, 6, "Six seconds"}};
  RunUntil(5.5f);
  ASSERT_FALSE(GameManager::instance->dead) << "the run must outlast the milestones";
  std::vector<std::string> order;
  for (const auto& [headline, at] : seen) order.push_back(headline);
  // The car enters at the spawner's first tick, 3 s in, with the third second: both show, in turn.
  EXPECT_EQ(order, (std::vector<std::string>{place, "One second", place, "First car", "Three seconds", place}));
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_NEAR(seen[1].second, 1.0f, 0.11f);
  EXPECT_NEAR(seen[2].second - seen[1].second, 1.0f, 0.02f) << "up for secondsShown";
  EXPECT_NEAR(seen[4].second - seen[3].second, 1.0f, 0.02f) << "the second waits its turn";

  // After the death the tab is hidden and says what it said; nothing comes after.
  GameManager::instance->dead = true;
  RunSeconds(2);
  EXPECT_FALSE(Find("Canvas/HUD/NewsChannelTab").IsActiveSelf());
  EXPECT_EQ(Label("Canvas/HUD/NewsChannelTab/Headline"), place);
  EXPECT_TRUE(problems.empty()) << problems.front();
}

class HudLayoutTest : public RunSceneHudTest, public ::testing::WithParamInterface<ScreenSize> {};

// The widest texts the HUD can meet: the longest headline of the catalogue, a long run, a rich one.
TEST_P(HudLayoutTest, EveryLabelFitsItsBoxAndNoControlCoversAnother) {
  RunFrame();
  GameManager::instance->dead = true;  // the labels keep what is written into them
  std::string longest, longestTier;
  for (const Environments& entry : GameManager::instance->envData->enviornments) {
    if (entry.headline.size() > longest.size()) longest = entry.headline;
  }
  const CanvasHandler& hud = *Find("Canvas/HUD").GetComponent<CanvasHandler>();
  for (const PursuitMilestone& milestone : hud.pursuitNews->milestones) {
    if (milestone.headline.size() > longest.size()) longest = milestone.headline;
  }
  for (const std::string& name : hud.tierNames) {
    if (name.size() > longestTier.size()) longestTier = name;
  }
  Find("Canvas/HUD/NewsChannelTab/Headline").GetComponent<Text>()->text = longest;
  Find("Canvas/HUD/ScoreDisplayer/TierText").GetComponent<Text>()->text = longestTier;
  Find("Canvas/HUD/ScoreDisplayer/NextTierText").GetComponent<Text>()->text = longestTier + " AT 88.8";
  Find("Canvas/HUD/ScoreDisplayer/TierTimeText").GetComponent<Text>()->text = "88:88:88";
  Find("Canvas/HUD/ScoreDisplayer/TimeText").GetComponent<Text>()->text = "88:88:88";
  Find("Canvas/HUD/ScoreDisplayer/CashText").GetComponent<Text>()->text = "Cash : 8888888";
  Find("Canvas/HUD/CameraButton/Label").GetComponent<Text>()->text = "Camera#2";
  Find("Canvas/HUD/SongButton/Label").GetComponent<Text>()->text = "Song#88";

  const UiDrawList& drawn = GetEngine().GetUi().BuildDrawList(GetParam().width, GetParam().height);
  EXPECT_GT(ExpectEveryGlyphInsideItsBox(drawn, GetParam()), 50);

  const char* controls[] = {"Canvas/HUD/PauseButton",    "Canvas/HUD/CameraButton",   "Canvas/HUD/SongButton",
                            "Canvas/HUD/ScoreDisplayer", "Canvas/HUD/NewsChannelTab", "TouchControls/Brake"};
  ExpectApart(controls, [this](const std::string& path) -> GameObject& { return Find(path); });
  const char* rows[] = {"Canvas/HUD/ScoreDisplayer/TimeText",     "Canvas/HUD/ScoreDisplayer/CashText",
                        "Canvas/HUD/ScoreDisplayer/TierText",     "Canvas/HUD/ScoreDisplayer/HeatBar",
                        "Canvas/HUD/ScoreDisplayer/NextTierText", "Canvas/HUD/ScoreDisplayer/TierTimeText"};
  ExpectApart(rows, [this](const std::string& path) -> GameObject& { return Find(path); });
}

// The pause screen and the game-over screen over the run, on the same shapes.
TEST_P(HudLayoutTest, ThePauseAndGameOverScreensAreReadableAndTheirControlsApart) {
  RunFrame();
  const auto find = [this](const std::string& path) -> GameObject& { return Find(path); };
  Tap("Canvas/HUD/PauseButton");
  RunFrame();
  {
    SCOPED_TRACE("the pause screen");
    const UiDrawList& drawn = GetEngine().GetUi().BuildDrawList(GetParam().width, GetParam().height);
    EXPECT_GT(ExpectEveryGlyphInsideItsBox(drawn, GetParam()), 20);
    const char* controls[] = {"Canvas/PauseScreen/Panel/ResumeButton", "Canvas/PauseScreen/Panel/RestartButton",
                              "Canvas/PauseScreen/Panel/MainMenuButton", "Canvas/PauseScreen/Panel/SettingsButton"};
    ExpectApart(controls, find);
  }
  Find("Canvas/PauseScreen").SetActive(false);
  Find("Canvas/GameOverScreen").SetActive(true);
  RunFrame();
  {
    SCOPED_TRACE("the game-over screen");
    const UiDrawList& drawn = GetEngine().GetUi().BuildDrawList(GetParam().width, GetParam().height);
    EXPECT_GT(ExpectEveryGlyphInsideItsBox(drawn, GetParam()), 20);
    const char* controls[] = {"Canvas/GameOverScreen/Panel/RetryButton", "Canvas/GameOverScreen/Panel/ReplayButton",
                              "Canvas/GameOverScreen/Panel/MenuButton"};
    ExpectApart(controls, find);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLayoutTest, ScreensOfEveryShape());

}  // namespace
}  // namespace ravelmoor::testing
