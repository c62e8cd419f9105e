/*
 * Checks what the bank text, the pause screen and the game-over screen show, and what their
 * controls do to the bank, the best score, the clock, the scene and the save file. The fixture's
 * tests write figures straight into the GameManager and LevelManager singletons, open a screen
 * with Pause or ShowGameOver, then work its controls. The figures go in first because a screen
 * takes them when it is shown. GameManager's totals last across scene loads, a run's cash does
 * not, and a newly requested scene is there only after a further frame.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "audio/MusicController.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "persistence/SaveFile.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/Text.h"
#include "screens/BankDisplay.h"
#include "screens/GameOverScreen.h"
#include "tests/support/ShippedEngine.h"
#include "tests/support/TestFolder.h"

namespace ravelmoor::testing {
namespace {

// A tie goes to the even neighbour, so 2.5 shows 2 but 3.5 shows 4. The narrowing to float comes
// first: 16777217 is 2^24 + 1, which a float cannot hold, so it becomes 16777216 before any
// rounding to whole numbers.
TEST(BankDisplayTest, RoundsTheBalanceAsAFloatHalvesToEven) {
  const struct {
    double balance;
    const char* shown;
  } cases[] = {
      {0, "Bank : 0"},
      {2.5, "Bank : 2"},
      {3.5, "Bank : 4"},
      {7.25, "Bank : 7"},
      {1234567, "Bank : 1234567"},
      {16777217, "Bank : 16777216"},  // past float's whole numbers the float's value shows
      {-2.5, "Bank : -2"},
  };
  for (const auto& c : cases) EXPECT_EQ(BankDisplay(c.balance), c.shown) << c.balance;
}

// The shipped run scene, its run manager's figures set by hand.
class RunScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = FreshTestFolder("runscreens");
    game_ = std::make_unique<ShippedEngine>(folder_);
    ASSERT_TRUE(game_->Start("GameScene"));
    game_->RunFrame();
  }
  void TearDown() override {
    game_.reset();
    std::filesystem::remove_all(folder_);
  }

  // Both singletons are looked up at every call; a reference kept across a scene load could name
  // an object of the old scene.
  GameManager& State() { return *GameManager::instance.Get(); }
  LevelManager& Run() { return *LevelManager::Instance.Get(); }
  const std::string& Label(const char* path) { return game_->Get<Text>(path).text; }
  // Reads the file back from disk, so it shows what was written and not what is in memory. A
  // failed read gives -1, which equals none of the balances expected here.
  double SavedBank() {
    const SaveFile::ReadResult saved = SaveFile(folder_ / "Ravelmoor.dat").Read();
    EXPECT_TRUE(saved.data) << saved.error;
    return saved.data ? saved.data->currency : -1;
  }
  // Pauses as the HUD's pause control does.
  void Pause() {
    State().PauseGame();
    State().StopTimeScale();
    game_->Find("Canvas/PauseScreen").SetActive(true);
  }
  // The run ends; its own timers are dropped so that the figures set here stay as they are.
  void ShowGameOver(int cash, float score) {
    // The frame after setting dead lets the scripts act on the death before the figures go in, and
    // GameOverScreenDisplay comes last so that the screen opens on those figures.
    State().dead = true;
    game_->RunFrame();
    Run().CancelInvoke();
    Run().cash = cash;
    Run().score = score;
    Run().GameOverScreenDisplay();
  }
  GameOverScreen& Screen() { return game_->Get<GameOverScreen>("Canvas/GameOverScreen"); }
  bool ControlsUsable() {
    return game_->Get<Button>("Canvas/GameOverScreen/Panel/RetryButton").interactable &&
           game_->Get<Button>("Canvas/GameOverScreen/Panel/MenuButton").interactable;
  }

  std::filesystem::path folder_;
  std::unique_ptr<ShippedEngine> game_;
};

TEST_F(RunScreensTest, ThePauseScreenShowsTheBankWithItsSignTheTimeAndThePlace) {
  State().totalCurrency = 3.5;
  // 61.5 seconds is 1 minute, 1 second and 50 hundredths, shown as 01:01:50.
  Run().score = 61.5f;
  Pause();
  EXPECT_EQ(Label("Canvas/PauseScreen/Panel/Bank"), "Bank : 4$") << "the sign directly behind the digits";
  EXPECT_EQ(Label("Canvas/PauseScreen/Panel/Time"), "01:01:50");
  EXPECT_EQ(Label("Canvas/PauseScreen/Panel/EnvName"), "Ravelmoor Town");
  State().totalCurrency = 7.25;
  game_->RunFrame();
  EXPECT_EQ(Label("Canvas/PauseScreen/Panel/Bank"), "Bank : 4$") << "filled at the showing only";

  game_->Click("Canvas/PauseScreen/Panel/SettingsButton");
  game_->RunFrame();
  EXPECT_TRUE(game_->Find("Canvas/PauseScreen/SettingsScreen").IsActiveInHierarchy()) << "over the paused run";
  EXPECT_TRUE(game_->GetEngine().GetRender().Settings().Resolution()) << "its start-up ran with time stopped";
  game_->Click("Canvas/PauseScreen/SettingsScreen/Panel/BackButton");
  EXPECT_FALSE(game_->Find("Canvas/PauseScreen/SettingsScreen").IsActiveSelf());

  game_->Click("Canvas/PauseScreen/Panel/ResumeButton");
  EXPECT_FALSE(State().paused);
  EXPECT_EQ(game_->Clock().TimeScale(), 1);
  EXPECT_FALSE(game_->Find("Canvas/PauseScreen").IsActiveSelf());
  Pause();
  EXPECT_EQ(Label("Canvas/PauseScreen/Panel/Bank"), "Bank : 7$");
}

TEST_F(RunScreensTest, LeavingThroughThePauseScreenEarnsNothingAndLeavesTheNextRunUnpaused) {
  State().totalCurrency = 900;
  State().highestScore = 10;
  // Both figures would show if the run counted: 400 would raise the bank to 1300, and a score of
  // 30 beats the best of 10.
  Run().cash = 400;
  Run().score = 30;
  Pause();
  game_->Click("Canvas/PauseScreen/Panel/MainMenuButton");
  EXPECT_EQ(game_->Clock().TimeScale(), 1);
  EXPECT_FALSE(State().paused);
  EXPECT_EQ(SavedBank(), 900) << "saved on the way out, the run's cash not banked";
  game_->RunFrame();
  EXPECT_EQ(game_->Scene(), "MainMenu");
  EXPECT_EQ(State().totalCurrency, 900);
  EXPECT_EQ(State().highestScore, 10);

  game_->GetWorld().LoadScene("GameScene");
  game_->RunFrame();
  Pause();
  game_->Click("Canvas/PauseScreen/Panel/RestartButton");
  EXPECT_EQ(game_->Clock().TimeScale(), 1) << "the restart's delay must be able to run out";
  // Counted after the click and before the delay, so exactly one load must fall within the 1.05
  // seconds.
  const int loads = game_->GetWorld().ScenesLoaded();
  game_->RunSeconds(1.05);
  EXPECT_EQ(game_->GetWorld().ScenesLoaded(), loads + 1);
  EXPECT_FALSE(State().paused);
  EXPECT_EQ(game_->Clock().TimeScale(), 1);
  EXPECT_EQ(State().totalCurrency, 900);
  EXPECT_EQ(game_->problems, std::vector<std::string>{});
}

TEST_F(RunScreensTest, ARunWithoutCashLetsThePlayerOnAtOnce) {
  State().totalCurrency = 2.5;
  ShowGameOver(0, 12);
  game_->RunFrame();
  EXPECT_TRUE(ControlsUsable());
  EXPECT_EQ(Label("Canvas/GameOverScreen/Panel/Cash"), "Cash : 0 $") << "the scene's text stays";
  EXPECT_EQ(Label("Canvas/GameOverScreen/Panel/Bank"), "Bank : 2");
  EXPECT_EQ(Label("Canvas/HUD/NewsChannelTab/Headline"), "Car chase at  LOCATION  end with crash");
  EXPECT_FALSE(game_->Find("Canvas/HUD/ScoreDisplayer").IsActiveSelf());
  game_->RunSeconds(0.5);
  EXPECT_EQ(Label("Canvas/GameOverScreen/Panel/Score"), "00:12:00");
  // CashAdded tells of a finished count, so with no cash to count it stays false although the
  // controls are open.
  EXPECT_FALSE(Screen().CashAdded());
}

TEST_F(RunScreensTest, TheCashCountsUpInWholeNumbersWithTheCoinAndBanksOnce) {
  State().totalCurrency = 100;
  ShowGameOver(517, 20);
  game_->RunFrame();
  EXPECT_FALSE(ControlsUsable());
  EXPECT_EQ(Label("Canvas/GameOverScreen/Panel/Bank"), "Bank : 100");
  bool coinHeard = false;
  // Runs until the count has banked, at most 120 frames, so a count that never ends fails at the
  // ASSERT below.
  for (int frame = 0; frame < 120 && !Screen().CashAdded(); ++frame) {
    game_->RunFrame();
    const std::string& cash = Label("Canvas/GameOverScreen/Panel/Cash");
    EXPECT_EQ(cash.find('.'), std::string::npos) << cash;
    coinHeard = coinHeard || MusicController::Instance->coin->IsPlaying();
    // Asked again because the frame just run may have finished the count and unlocked the
    // controls.
    if (!Screen().CashAdded()) {
      EXPECT_FALSE(ControlsUsable()) << cash;
    }
  }
  ASSERT_TRUE(Screen().CashAdded());
  EXPECT_TRUE(coinHeard);
  EXPECT_EQ(Label("Canvas/GameOverScreen/Panel/Cash"), "Cash : 517 $");
  EXPECT_EQ(Label("Canvas/GameOverScreen/Panel/Bank"), "Bank : 617");
  EXPECT_TRUE(ControlsUsable());
  EXPECT_EQ(State().totalCurrency, 617);

  game_->Click("Canvas/GameOverScreen/Panel/RetryButton");
  EXPECT_EQ(State().totalCurrency, 617) << "banked by the count, not again";
  EXPECT_EQ(SavedBank(), 617);
  game_->RunFrame();
  EXPECT_EQ(game_->Scene(), "GameScene");
  EXPECT_NE(LevelManager::Instance->cash, 517) << "a fresh run";
}

TEST_F(RunScreensTest, RestartBeforeTheCountEndsBanksTheWholeCashOnce) {
  State().totalCurrency = 100;
  ShowGameOver(517, 20);
  // Two frames leave the count of 517 under way, which the ASSERT makes sure of.
  game_->RunFrame();
  game_->RunFrame();
  ASSERT_FALSE(Screen().CashAdded());
  // Called directly, since the controls stay locked while the count runs. It must bank all 517 and
  // not just the part counted so far: 100 + 517 = 617.
  Screen().Restart();
  EXPECT_EQ(State().totalCurrency, 617);
  EXPECT_EQ(SavedBank(), 617);
  game_->RunFrame();
  EXPECT_EQ(State().totalCurrency, 617) << "the count was stopped before it could bank";
}

// The comparison is strict: 42 against 42 is no new best, 42.01 is.
TEST_F(RunScreensTest, OnlyABetterScoreIsANewBest) {
  const struct {
    float best;
    float score;
    bool newBest;
    float bestAfter;
  } cases[] = {{42, 42, false, 42}, {42, 42.01f, true, 42.01f}, {42, 5, false, 42}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.score) + " against " + std::to_string(c.best));
    game_->GetWorld().LoadScene("GameScene");
    game_->RunFrame();
    game_->RunFrame();  // the new run has started, so its start-up no longer clears the death
    // Set after the load and before the showing, and in every case, because GameManager carries
    // the best score of the case before into the new run.
    State().highestScore = c.best;
    ShowGameOver(0, c.score);
    game_->RunSeconds(0.3);
    EXPECT_EQ(game_->Find("Canvas/GameOverScreen/Panel/NewBest").IsActiveSelf(), c.newBest);
    EXPECT_EQ(State().highestScore, c.bestAfter);
    game_->Click("Canvas/GameOverScreen/Panel/MenuButton");
    EXPECT_EQ(State().highestScore, c.bestAfter) << "the menu control compares nothing";
    game_->RunFrame();
    EXPECT_EQ(game_->Scene(), "MainMenu");
  }
}

}  // namespace
}  // namespace ravelmoor::testing
