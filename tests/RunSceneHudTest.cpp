#include <gtest/gtest.h>

#include <string>

#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "garage/EnviornmentData.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/time/GameClock.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/ScreenLayoutChecks.h"
#include "tests/support/ShippedGameScene.h"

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

class HudLayoutTest : public RunSceneHudTest, public ::testing::WithParamInterface<ScreenSize> {};

// The widest texts the HUD can meet: the longest headline of the catalogue, a long run, a rich one.
TEST_P(HudLayoutTest, EveryLabelFitsItsBoxAndNoControlCoversAnother) {
  RunFrame();
  GameManager::instance->dead = true;  // the labels keep what is written into them
  std::string longest;
  for (const Environments& entry : GameManager::instance->envData->enviornments) {
    if (entry.headline.size() > longest.size()) longest = entry.headline;
  }
  Find("Canvas/HUD/NewsChannelTab/Headline").GetComponent<Text>()->text = longest;
  Find("Canvas/HUD/ScoreDisplayer/TimeText").GetComponent<Text>()->text = "88:88:88";
  Find("Canvas/HUD/ScoreDisplayer/CashText").GetComponent<Text>()->text = "Cash : 8888888";
  Find("Canvas/HUD/CameraButton/Label").GetComponent<Text>()->text = "Camera#2";
  Find("Canvas/HUD/SongButton/Label").GetComponent<Text>()->text = "Song#88";

  const UiDrawList& drawn = GetEngine().GetUi().BuildDrawList(GetParam().width, GetParam().height);
  EXPECT_GT(ExpectEveryGlyphInsideItsBox(drawn, GetParam()), 50);

  const char* controls[] = {"Canvas/HUD/PauseButton",    "Canvas/HUD/CameraButton",   "Canvas/HUD/SongButton",
                            "Canvas/HUD/ScoreDisplayer", "Canvas/HUD/NewsChannelTab", "TouchControls/Brake"};
  ExpectApart(controls, [this](const std::string& path) -> GameObject& { return Find(path); });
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
