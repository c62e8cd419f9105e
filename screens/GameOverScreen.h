#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/time/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "screens/CanvasHandler.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// The end of a run: counts the score and the cash up, banks the cash, keeps the best score, and
// offers the same run again, its replay, or the main menu.
class GameOverScreen : public Component {
 public:
  Ref<Text> scoreText;
  Ref<Text> cashText;
  Ref<Text> bankText;
  Ref<Text> newHighestScoreText;  // its object starts inactive; only this screen shows it
  Ref<Button> retryButton;
  Ref<Button> menuButton;
  Ref<Button> replayButton;
  Ref<CanvasHandler> canvasHandler;
  float tempScore = 0;  // the score counted so far
  float tempCash = 0;   // the cash counted so far

  void OnEnable() override;
  void Start() override;
  // A balance changed by other means than the count (a rewarded advert) is shown at once.
  void Update() override;

  Routine ScoreTextUpdate();
  Routine CashTextUpdate();
  // Banks and compares what the counts have not yet, saves, and plays the same run again.
  void Restart();
  void BackToMainMenu();
  // Asks the game to play the run just lost from its start; the screen is as it was afterwards.
  void Replay();
  // The bank label from the progress in memory (again after a replay has put it back).
  void ShowBank();
  // The labels as the counts leave them, at once and banking nothing: a replay that ends where
  // the screen came up shows the run's own result.
  void ShowResult();

  bool CashAdded() const { return cashAdded; }
  bool ScoreCompared() const { return scoreCompared; }

  static void Describe(TypeBuilder<GameOverScreen>& type);

 private:
  void SetControlsUsable(bool usable);
  void SaveProgress();

  bool cashAdded = false;
  bool scoreCompared = false;
  double shownBalance_ = 0;  // on the bank label
};

}  // namespace ravelmoor
