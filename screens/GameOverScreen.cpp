/*
 * Runs the end of a run as two routines side by side, one counting the score up and one the cash,
 * each handing its total to the LevelManager when it gets there. The flags cashAdded and
 * scoreCompared record which totals were handed over, so that Restart can settle the rest itself.
 * The buttons are locked until the cash is banked, and the score's count has no part in unlocking
 * them. Progress is saved on leaving by Restart or BackToMainMenu, not when a count ends.
 */
#include "screens/GameOverScreen.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "audio/MusicController.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "persistence/SaveLoad.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/host/AppServices.h"
#include "platform/time/GameClock.h"
#include "screens/BankDisplay.h"

namespace ravelmoor {
namespace {

constexpr float kCountRate = 1000;  // units counted per second of frame time
constexpr double kCountStep = 0.01;

// std::round comes first because printf formatting on its own usually takes halves to the even
// number: 12.5 has to read 13, not 12. The largest float has 39 digits, so the buffer has room to
// spare.
std::string CashLine(float cash) {
  char digits[64];
  // Whole numbers, halves away from zero.
  std::snprintf(digits, sizeof digits, "%.0f", static_cast<double>(std::round(cash)));
  return std::string("Cash : ") + digits + " $";
}

}  // namespace

void GameOverScreen::OnEnable() {
  // Cleared at every showing, before the early return below, so that flags from an earlier showing
  // cannot make Restart skip the banking.
  cashAdded = false;
  scoreCompared = false;
  const LevelManager* run = LevelManager::Instance.Get();
  const GameManager* game = GameManager::instance.Get();
  if (!run || !game) {
    GetLog().Error("GameOverScreen: shown without a LevelManager and a GameManager; nothing to count");
    return;
  }
  // Tested before the score's count reaches CompareScore, while highestScore is still the best of
  // the earlier runs. An equal score is not a new best.
  if (run->score > game->highestScore) {
    if (Text* label = newHighestScoreText.Get()) label->Object().SetActive(true);
  }
}

void GameOverScreen::Start() {
  if (CanvasHandler* hud = canvasHandler.Get()) {
    if (Text* headline = hud->newsHeadline.Get()) headline->text = "Car chase at  LOCATION  end with crash";
    if (GameObject* score = hud->scoreDisplayer.Get()) score->SetActive(false);
  } else {
    GetLog().WarningOnce("GameOverScreen.hud", "GameOverScreen on " + Object().Path() +
                                                   ": canvasHandler is not set; the HUD keeps its headline and score");
  }
  // Locked before the counts start, because CashTextUpdate unlocks the buttons itself when there
  // is no cash to count; the other order could lock them again for good.
  SetControlsUsable(false);
  ShowBank();
  StartRoutine("ScoreTextUpdate");
  StartRoutine("CashTextUpdate");
}

void GameOverScreen::Update() {
  const GameManager* game = GameManager::instance.Get();
  if (game && game->totalCurrency != shownBalance_) ShowBank();
}

// Each pass adds 1000 times the frame time, so a frame of 0.02 s adds 20. For a score of 45 the
// count goes 20, 40, 60, and after the wait it is set back to exactly 45, which is what gets
// compared. A score of 0 never enters the loop, so scoreCompared stays false and Restart does the
// comparing.
Routine GameOverScreen::ScoreTextUpdate() {
  tempScore = 0;
  LevelManager* run = LevelManager::Instance.Get();
  if (!run) co_return;
  while (tempScore < run->score) {
    tempScore += kCountRate * GetClock().DeltaTime();
    if (Text* label = scoreText.Get()) label->text = GameManager::TimeDisplayUpdate(tempScore);
    co_await WaitSeconds{kCountStep};
    if (tempScore >= run->score) {
      tempScore = run->score;
      if (Text* label = scoreText.Get()) label->text = GameManager::TimeDisplayUpdate(tempScore);
      run->CompareScore(tempScore);
      scoreCompared = true;
      co_return;
    }
  }
}

Routine GameOverScreen::CashTextUpdate() {
  tempCash = 0;
  LevelManager* run = LevelManager::Instance.Get();
  if (!run) co_return;
  // With nothing to count the loop below never runs, so its own unlocking at the end would not be
  // reached.
  if (run->cash <= 0) SetControlsUsable(true);
  while (tempCash < static_cast<float>(run->cash)) {
    tempCash += kCountRate * GetClock().DeltaTime();
    if (Text* label = cashText.Get()) label->text = CashLine(tempCash);
    co_await WaitSeconds{kCountStep};
    // Played once for each counting step, after its wait; without a controller or a coin source
    // the count goes on silently.
    if (AudioSource* coin = MusicController::Instance ? MusicController::Instance->coin.Get() : nullptr) coin->Play();
    if (tempCash >= static_cast<float>(run->cash)) {
      tempCash = static_cast<float>(run->cash);
      if (Text* label = cashText.Get()) label->text = CashLine(tempCash);
      // Banking comes before ShowBank, so the label shows the new balance, and before the
      // unlocking, so no button can be pressed while the cash is still pending.
      run->AddToTotalCurrency(static_cast<int>(tempCash));
      cashAdded = true;
      ShowBank();
      SetControlsUsable(true);
      co_return;
    }
  }
}

void GameOverScreen::Restart() {
  // The count does not look at cashAdded, so stopping it is what keeps its last step from banking
  // the cash a second time.
  StopRoutine("CashTextUpdate");
  if (LevelManager* run = LevelManager::Instance.Get()) {
    if (!cashAdded) run->AddToTotalCurrency(run->cash);
    if (!scoreCompared) run->CompareScore(run->score);
  }
  // Once banked by either path, a second press or the count's last step must not bank again.
  cashAdded = true;
  scoreCompared = true;
  // Saved after the banking and comparing above and before the scene is loaded again, so the save
  // includes this run.
  SaveProgress();
  GetWorld().LoadScene(GetWorld().ActiveSceneName());
}

void GameOverScreen::BackToMainMenu() {
  GetWorld().LoadScene("MainMenu");
  SaveProgress();
}

void GameOverScreen::Replay() { GetEngine().GetApp().RequestReplay(); }

void GameOverScreen::SetControlsUsable(bool usable) {
  for (const Ref<Button>* control : {&retryButton, &menuButton, &replayButton}) {
    if (Button* button = control->Get()) button->interactable = usable;
  }
}

void GameOverScreen::ShowBank() {
  Text* label = bankText.Get();
  const GameManager* game = GameManager::instance.Get();
  if (!game) return;
  // Recorded even when there is no label; otherwise Update would see a difference and call this
  // again every frame.
  shownBalance_ = game->totalCurrency;
  if (label) label->text = BankDisplay(game->totalCurrency);
}

// Touches only the labels: tempScore, tempCash and both flags stay as they are, so a later Restart
// still settles what is owed.
void GameOverScreen::ShowResult() {
  const LevelManager* run = LevelManager::Instance.Get();
  if (!run) return;
  // A count that never runs leaves its label as the scene has it.
  if (Text* label = scoreText.Get(); label && run->score > 0) label->text = GameManager::TimeDisplayUpdate(run->score);
  if (Text* label = cashText.Get(); label && run->cash > 0) label->text = CashLine(static_cast<float>(run->cash));
}

void GameOverScreen::SaveProgress() {
  if (SaveLoad* save = SaveLoad::instance.Get()) {
    save->Save();
  } else {
    GetLog().WarningOnce("GameOverScreen.save",
                         "GameOverScreen: no SaveLoad in the application; progress is not saved");
  }
}

void GameOverScreen::Describe(TypeBuilder<GameOverScreen>& type) {
  type.Field("scoreText", &GameOverScreen::scoreText)
      .Field("cashText", &GameOverScreen::cashText)
      .Field("bankText", &GameOverScreen::bankText)
      .Field("newHighestScoreText", &GameOverScreen::newHighestScoreText)
      .Field("retryButton", &GameOverScreen::retryButton)
      .Field("menuButton", &GameOverScreen::menuButton)
      .Field("replayButton", &GameOverScreen::replayButton)
      .Field("canvasHandler", &GameOverScreen::canvasHandler)
      .Field("tempScore", &GameOverScreen::tempScore)
      .Field("tempCash", &GameOverScreen::tempCash);
  type.Method("Restart", &GameOverScreen::Restart)
      .Method("BackToMainMenu", &GameOverScreen::BackToMainMenu)
      .Method("Replay", &GameOverScreen::Replay);
  // Start and Restart refer to the routines by these strings, so a rename has to be made in all of
  // these places.
  type.Routine("ScoreTextUpdate", &GameOverScreen::ScoreTextUpdate)
      .Routine("CashTextUpdate", &GameOverScreen::CashTextUpdate);
}

}  // namespace ravelmoor
