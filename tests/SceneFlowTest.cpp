/*
 * Drives the shipped game from scene to scene and checks when each change comes, where it leads
 * and what is heard meanwhile. One table of passages feeds two tests: the first measures each
 * delay in game time, the second stops the time scale to show that the delay waits with it. The
 * remaining tests follow the selected place, the music and the objects that live through loads.
 * Engines are built on the fixture's folder, started in a named scene and given a frame before
 * anything is pressed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "game/GameManager.h"
#include "garage/EnviornmentData.h"
#include "platform/audio/AudioSource.h"
#include "platform/host/AppServices.h"
#include "screens/Restart.h"
#include "tests/support/ShippedEngine.h"
#include "tests/support/TestFolder.h"

namespace ravelmoor::testing {
namespace {

class SceneFlowTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = FreshTestFolder("sceneflow"); }
  // GoogleTest calls this even when an ASSERT has ended the body early. The engines are locals of
  // the body, so they are gone before their folder is removed.
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Fresh for each test but shared by the engines that one test builds in turn.
  std::filesystem::path folder_;
};

// One way from a scene to the next and how long it takes, in game time.
struct Passage {
  const char* from;
  const char* how;
  std::function<void(ShippedEngine&)> press;  // nothing: the scene goes on by itself
  double delay;
  const char* to;
};

const Passage kPassages[] = {
    {"Splash", "the splash", nullptr, 3, "MainMenu"},
    {"MainMenu", "the play control", [](ShippedEngine& game) { game.Click("Canvas/MenuPanel/PlayButton"); }, 1,
     "GameScene"},
    {"Garage", "the back control", [](ShippedEngine& game) { game.Click("Canvas/BackButton"); }, 0.75, "MainMenu"},
    {"GameScene", "RestartMethod", [](ShippedEngine& game) { game.Get<Restart>("SceneFlow").RestartMethod(); }, 1,
     "GameScene"},
    {"GameScene", "PauseScreenRestart",
     [](ShippedEngine& game) { game.Get<Restart>("SceneFlow").PauseScreenRestart(); }, 1, "GameScene"},
};

TEST_F(SceneFlowTest, EachWayOnTakesItsDelayOfGameTime) {
  for (const Passage& passage : kPassages) {
    SCOPED_TRACE(std::string(passage.from) + " by " + passage.how);
    ShippedEngine game(folder_);
    ASSERT_TRUE(game.Start(passage.from));
    game.RunFrame();
    if (passage.press) passage.press(game);
    // Taken after the first frame, so the load that started the game is not counted.
    const int loads = game.GetWorld().ScenesLoaded();
    // Stops 0.05 s short of the delay and then steps 0.05 s past it: for the splash that is 2.95 s
    // without a load and 3.05 s with exactly one.
    game.RunSeconds(passage.delay - 0.05);
    EXPECT_EQ(game.GetWorld().ScenesLoaded(), loads) << "too early";
    EXPECT_EQ(game.Scene(), passage.from);
    game.RunSeconds(0.1);
    // A restart leads from GameScene to GameScene, where the name is the same before and after, so
    // only the count proves that the scene was loaded again.
    EXPECT_EQ(game.GetWorld().ScenesLoaded(), loads + 1);
    EXPECT_EQ(game.Scene(), passage.to);
    EXPECT_EQ(game.problems, std::vector<std::string>{});
  }
}

// The run's headline and the pause screen name the selected place, so PLAY goes there too.
TEST_F(SceneFlowTest, PlayStartsTheRunInTheSelectedPlace) {
  struct Case {
    int selected;  // -1: none
    const char* scene;
  };
  // Place 0 and no selection at all both lead to GameScene.
  for (const Case c : {Case{1, "SaltmarshDocks"}, Case{0, "GameScene"}, Case{-1, "GameScene"}}) {
    SCOPED_TRACE(c.selected);
    ShippedEngine game(folder_);
    ASSERT_TRUE(game.Start("MainMenu"));
    game.RunFrame();
    // Writes every flag and not just the chosen one, which clears a selection that was there
    // before. The last case counts on no place having the id -1.
    for (Environments& place : GameManager::instance->envData->enviornments) place.selected = place.id == c.selected;
    game.Click("Canvas/MenuPanel/PlayButton");
    game.RunSeconds(1.05);
    EXPECT_EQ(game.Scene(), c.scene);
  }
}

TEST_F(SceneFlowTest, NoDelayRunsOutWhileTheTimeScaleIsZero) {
  for (const Passage& passage : kPassages) {
    SCOPED_TRACE(std::string(passage.from) + " by " + passage.how);
    ShippedEngine game(folder_);
    ASSERT_TRUE(game.Start(passage.from));
    // Set before the first frame, because the splash starts its wait without a press and must not
    // get any running time either.
    game.Clock().SetTimeScale(0);
    game.RunFrame();
    if (passage.press) passage.press(game);
    const int loads = game.GetWorld().ScenesLoaded();
    // More than three times the longest delay in the table, so a wait that ignored the time scale
    // would end in here.
    game.RunSeconds(10);
    EXPECT_EQ(game.GetWorld().ScenesLoaded(), loads) << "time stood still";
    game.Clock().SetTimeScale(1);
    // Long enough for the full delay even though none of it passed during the stop.
    game.RunSeconds(passage.delay + 0.05);
    EXPECT_EQ(game.GetWorld().ScenesLoaded(), loads + 1);
    EXPECT_EQ(game.Scene(), passage.to);
  }
}

TEST_F(SceneFlowTest, TheSplashPlaysTheJingleAloneAndTheMenuLeadsOnAtOnce) {
  ShippedEngine game(folder_);
  ASSERT_TRUE(game.Start("Splash"));
  game.RunFrame();
  EXPECT_TRUE(game.Get<AudioSource>("Splash/IntroSound").IsPlaying());
  EXPECT_FALSE(game.Get<AudioSource>("Application/GameMusic").IsPlaying()) << "no run music over the jingle";
  EXPECT_EQ(game.Clock().TargetFrameRate(), 60);
  game.RunSeconds(3.1);
  ASSERT_EQ(game.Scene(), "MainMenu");
  EXPECT_TRUE(game.Get<AudioSource>("Application/MainMenuMusic").IsPlaying());

  game.Click("Canvas/MenuPanel/GarageButton");
  game.RunFrame();
  EXPECT_EQ(game.Scene(), "Garage") << "the garage opens in the frame of the press";
  EXPECT_TRUE(game.Get<AudioSource>("Application/MainMenuMusic").IsPlaying()) << "the menu music carries on";
  game.Click("Canvas/BackButton");
  // Just past the 0.75 s of the back control.
  game.RunSeconds(0.8);
  ASSERT_EQ(game.Scene(), "MainMenu");
  game.Click("Canvas/MenuPanel/QuitButton");
  EXPECT_TRUE(game.GetEngine().GetApp().IsQuitRequested());
  EXPECT_EQ(game.problems, std::vector<std::string>{});
}

TEST_F(SceneFlowTest, TheApplicationsObjectsLiveOnceAcrossEveryScene) {
  ShippedEngine game(folder_);
  ASSERT_TRUE(game.Start("MainMenu"));
  game.RunFrame();
  GameObject* application = game.GetWorld().Find("Application");
  ASSERT_NE(application, nullptr);
  for (const char* scene : {"Garage", "GameScene", "MainMenu", "GameScene"}) {
    game.GetWorld().LoadScene(scene);
    // The load takes effect at the end of the first frame. The second is the new scene's own first
    // frame, and its duplicate Application is removed only when that ends.
    game.RunFrame();
    game.RunFrame();
    ASSERT_EQ(game.Scene(), scene);
    int copies = 0;
    game.GetWorld().ForEachObject([&](GameObject& object) { copies += object.Name() == "Application"; });
    EXPECT_EQ(copies, 1) << scene << ": the later copy is gone at the end of its first frame";
    // Compares addresses, since a count of one would also hold if the later copy had replaced the
    // first.
    EXPECT_EQ(game.GetWorld().Find("Application"), application) << scene;
  }
  EXPECT_EQ(game.problems, std::vector<std::string>{});
}

}  // namespace
}  // namespace ravelmoor::testing
